#pragma once
// The chart's geometry as plain functions: palette, value scale, the 3D projection, and the
// whole laid-out picture (Scene) for a rectangle. Painting (chart_painter.h) only walks a Scene,
// so every position, colour and painting order can be checked without drawing.
//
// World coordinates: x runs along the alternatives, y up the values, z into the depth (0 is the
// front). Screen coordinates have y downwards.

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <array>
#include <vector>

#include "core/analyses/chart_palette.h"
#include "ui/chart/chart_model.h"

class QPaintDevice;

namespace ocenium::chart {

/// The colour of point `index` of a series with colour-each-point: 20 clearly distinct colours,
/// repeating after that.
QColor PaletteColor(int index);
inline constexpr int kPaletteSize = static_cast<int>(ocenium::kChartPalette.size());

/// The colour of text that reads best on `background` (black or white).
QColor ContrastingText(const QColor& background);

struct AxisScale {
  double low = 0.0;
  double high = 1.0;
  double step = 0.2;
  std::vector<double> Ticks() const;
};

/// A value axis from `low` to `high` in round steps (1, 2 or 5 times a power of ten) with at
/// most `maxTicks` intervals; it starts at zero unless a value is negative, and always holds
/// zero.
AxisScale NiceScale(double low, double high, int maxTicks);

struct Vec3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

/// Maps world points onto the screen plane (before fitting into a rectangle).
class Projection {
 public:
  /// The orthogonal view: the front face as it is, the depth drawn up and to the right at 45
  /// degrees (`depthShift` = screen length of one unit of depth along each axis).
  static Projection Oblique(double depthShift = kObliqueShift);
  /// A real view of a box of this size turned by `rotation` about the vertical axis and by
  /// `elevation` about the horizontal axis (degrees), seen with perspective 0 (parallel) .. 100.
  static Projection Rotated(const Vec3& boxSize, int rotation, int elevation, int perspective);

  QPointF Project(const Vec3& p) const;
  /// True when a face through `point` whose outward normal is `normal` turns towards the eye.
  bool Faces(const Vec3& point, const Vec3& normal) const;
  /// How far a box centred at `centre` lies from the eye, for boxes that stand side by side
  /// along x (every bar of a chart): painting in decreasing order paints back to front.
  double Remoteness(const Vec3& centre) const;

  bool oblique() const { return oblique_; }

  static constexpr double kObliqueShift = 0.70710678118654752;

 private:
  bool oblique_ = true;
  double shift_ = kObliqueShift;
  // Rotated view: centre of the box, rotation matrix rows (world -> camera), eye distance.
  Vec3 centre_;
  std::array<double, 9> m_{1, 0, 0, 0, 1, 0, 0, 0, 1};
  double distance_ = 0.0;  ///< 0: parallel
  Vec3 eye_;               ///< world position of the eye (perspective)
  Vec3 direction_;         ///< world direction of sight (from the eye into the scene)
};

enum class FaceKind { Front, Back, Left, Right, Top, Bottom };

struct BarGeometry {
  int series = 0;  ///< position in the chart's series list
  int point = 0;   ///< index of the point in its series
  QColor color;
  Vec3 low;   ///< world corner with the smallest x, y, z
  Vec3 high;  ///< world corner with the largest x, y, z
  bool negative = false;
  bool endCut = false;  ///< its value lies outside the zoom's window: cut there, without a mark
  QPointF anchor;       ///< screen point the mark's arrow starts from
};

struct Face {
  int bar = 0;  ///< index into Scene::bars
  FaceKind kind = FaceKind::Front;
  QPolygonF polygon;
  QColor color;       ///< flat colour (or the gradient's end)
  QColor lightColor;  ///< the gradient's start; equal to `color` for flat faces
  QPointF gradientStart;
  QPointF gradientEnd;
};

/// Faces painted together: consecutive in painting order, with the same colours. Touching front
/// faces are joined into one outline (a skyline); the lines between bars are drawn separately.
struct FaceRun {
  std::vector<QPolygonF> polygons;
  QColor color;
  QColor lightColor;
  QPointF gradientStart;
  QPointF gradientEnd;
  std::vector<QLineF> edges;
  QColor edgeColor;
  /// Filled smooth where the scene's edges are: a bar narrower than two pixels is filled on the
  /// pixel grid, its outline smooth (#33: smoothing the fills of 400 such bars cost a frame
  /// and showed no smoother edge than their outlines do).
  bool smoothFill = true;
  /// Every edge of its polygons is in `edges` or in the outline of a face painted after it (a
  /// side's front edge, when the front is seen): an unsmoothed fill of it shows no rough edge
  /// under the smooth outlines.
  bool outlined = true;
};

struct TextItem {
  QRectF rect;
  QString text;
  int flags = 0;  ///< Qt::Alignment flags
  QColor color;
};

struct Mark {
  int bar = 0;
  QString text;
  QRectF box;
  QLineF arrow;
  QFont font;            ///< the scene's mark font, or a smaller one where room is short
  bool crowded = false;  ///< no free place was found: it overlaps at its usual place
};

struct LegendItem {
  QRectF colorBox;
  QRectF textRect;
  QColor color;
  QString text;
};

/// Everything to draw, laid out in one rectangle, in painting order.
struct Scene {
  QRectF rect;
  double scale = 1.0;  ///< of fonts, pens and fixed lengths, relative to the window size
  QFont titleFont;
  QFont textFont;
  QFont markFont;
  double penWidth = 1.0;

  bool gradientVisible = false;
  QColor panelColor;
  QColor gradientStart;
  QColor gradientEnd;
  QPointF gradientFrom;
  QPointF gradientTo;

  TextItem title;
  QRectF plotArea;  ///< where walls, bars, axes and marks live
  QRectF boxArea;   ///< the part of the plot the walls' box is fitted to; the zoom's reference
  bool clipToPlot = false;
  /// The free 3D view: its bars' edges run at any angle and are drawn smooth; the orthogonal
  /// and flat views keep them crisp on the pixel grid.
  bool smoothEdges = false;

  QPolygonF backWall;
  QColor backWallColor;
  bool backWallFilled = false;
  std::vector<QPolygonF> sideWalls;  ///< left wall and floor (3D only)
  std::vector<QLineF> gridLines;
  std::vector<QLineF> axisLines;
  std::vector<QLineF> tickLines;
  std::vector<TextItem> axisLabels;

  std::vector<BarGeometry> bars;
  std::vector<Face> faces;    ///< back to front
  std::vector<FaceRun> runs;  ///< the faces as painted
  std::vector<Mark> marks;    ///< one per bar with visible marks in view

  QRectF legendBox;
  std::vector<LegendItem> legendItems;
};

/// Lays out the whole chart to fill `rect`. `scale` sizes fonts, pens, margins and the fixed
/// lengths (arrow, colour box) relative to the chart's window size; `device` is the paint device
/// whose font metrics apply (null: the screen's).
Scene BuildScene(const ChartModel& model, const QRectF& rect, double scale,
                 const QPaintDevice* device = nullptr);

/// The text of a number on the chart: whole numbers without a decimal part, others with the
/// locale's decimal separator.
QString NumberText(double value);

}  // namespace ocenium::chart

#pragma once
// A bar chart widget painted with QPainter: series of points (x, y, label), coloured point by
// point from a fixed palette, drawn as gradient boxes in 2D, in an oblique 3D view or in a real
// rotated 3D view with perspective, with marks, a value axis and a legend. It draws itself
// identically on screen, into an image and onto a printer page (Render), and zooms by mouse.
// It knows nothing of the windows that use it.

#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "ui/chart/ChartSurface.h"
#include "ui/chart/chart_geometry.h"
#include "ui/chart/chart_model.h"

class QVariantAnimation;

namespace ocenium::chart {

class BarChart;

/// One series of a BarChart, addressed by its position in the chart's series list. Every
/// change redraws the chart.
class BarSeries {
 public:
  BarSeries(const BarSeries&) = delete;
  BarSeries& operator=(const BarSeries&) = delete;

  bool Active() const;
  void SetActive(bool active);

  /// Removes every point.
  void Clear();
  /// Adds a point after every point whose x is not greater, so x stays ascending.
  void AddXY(double x, double y, const QString& label);
  int Count() const;
  const BarPoint& Point(int index) const;

  QString Title() const;
  void SetTitle(const QString& title);
  QColor SeriesColor() const;
  void SetSeriesColor(const QColor& color);
  bool ColorEachPoint() const;
  void SetColorEachPoint(bool on);
  ocenium::chart::BarStyle BarStyle() const;
  void SetBarStyle(ocenium::chart::BarStyle style);
  bool MarksVisible() const;
  void SetMarksVisible(bool visible);
  ocenium::chart::MarksStyle MarksStyle() const;
  void SetMarksStyle(ocenium::chart::MarksStyle style);
  int ArrowLength() const;
  void SetArrowLength(int length);

 private:
  friend class BarChart;
  BarSeries(BarChart* chart, std::size_t index) : chart_(chart), index_(index) {}
  SeriesData& Data();
  const SeriesData& Data() const;
  void Changed();

  BarChart* chart_;
  std::size_t index_;
};

class BarChart : public QWidget, public ChartSurface {
  Q_OBJECT

 public:
  explicit BarChart(int seriesCount = 1, QWidget* parent = nullptr);
  ~BarChart() override;

  int SeriesCount() const { return static_cast<int>(series_.size()); }
  BarSeries& Series(int index);
  const ChartModel& Model() const { return model_; }

  QString Title() const { return model_.title; }
  void SetTitle(const QString& title);
  void SetGradient(bool visible, const QColor& start, const QColor& end,
                   GradientDirection direction = GradientDirection::TopBottom);
  bool GradientVisible() const { return model_.gradientVisible; }
  QColor GradientStart() const { return model_.gradientStart; }
  QColor GradientEnd() const { return model_.gradientEnd; }
  GradientDirection GradientDirectionValue() const { return model_.gradientDirection; }
  void SetBackWall(const QColor& color, bool clear);
  bool BackWallClear() const { return model_.backWallClear; }
  QColor BackWallColor() const { return model_.backWallColor; }
  void SetBottomAxisVisible(bool visible);
  bool BottomAxisVisible() const { return model_.bottomAxisVisible; }
  void SetDepthAxis(bool visible, bool labels);
  bool DepthAxisVisible() const { return model_.depthAxisVisible; }
  bool DepthAxisLabels() const { return model_.depthAxisLabels; }
  void SetLegend(LegendStyle style, LegendText text, int colorWidth);
  LegendStyle LegendStyleValue() const { return model_.legendStyle; }
  LegendText LegendTextValue() const { return model_.legendText; }
  int LegendColorWidth() const { return model_.legendColorWidth; }
  /// Always side by side: no chart covers one series' bars with another's.
  MultiBar MultiBarValue() const { return MultiBar::Side; }

  bool View3D() const { return model_.view3D; }
  void SetView3D(bool on);
  int Chart3DPercent() const { return model_.chart3DPercent; }
  /// Depth in percent; the chart accepts 1..100 and keeps a value outside to that range.
  void SetChart3DPercent(int percent);
  const View3DOptions& Options3D() const { return model_.view3DOptions; }
  bool Orthogonal() const { return model_.view3DOptions.orthogonal; }
  void SetOrthogonal(bool on);
  int Rotation() const { return model_.view3DOptions.rotation; }
  void SetRotation(int degrees);  ///< kept to 0..360
  int Elevation() const { return model_.view3DOptions.elevation; }
  void SetElevation(int degrees);  ///< kept to 0..360
  int Perspective() const { return model_.view3DOptions.perspective; }
  void SetPerspective(int percent);  ///< kept to 0..100

  /// Zoom by mouse: drag a rectangle down and to the right to zoom into it, up and to the left
  /// to undo. Animated zoom glides to the new view; otherwise it jumps.
  bool AnimatedZoom() const { return animatedZoom_; }
  void SetAnimatedZoom(bool on) { animatedZoom_ = on; }
  /// Zooms into `area`, given in the widget's coordinates.
  void ZoomInto(const QRectF& area);
  void UndoZoom();
  /// The part of the plot in view, as fractions of the plot area (0, 0, 1, 1 unzoomed).
  QRectF ZoomWindow() const { return model_.zoom; }
  bool Zooming() const;

  /// What precedes an alternative's number in tooltips and in the text equivalent ("Альт.").
  void SetAlternativePrefix(const QString& prefix) { alternativePrefix_ = prefix; }
  /// The tooltip of a bar: its alternative, its series' title and its mark's text.
  QString BarText(int series, int point) const;
  /// The chart as text for screen readers: the title, then a line per alternative with the
  /// marks of its bars in series order ("Альт.1: 90; 70").
  QString TextEquivalent() const;
  /// The bar under `at` (widget coordinates) as {series, point}, or {-1, -1}.
  std::pair<int, int> BarAt(const QPointF& at) const;

  /// The chart laid out in `rect` as Render draws it there.
  Scene Layout(const QRectF& rect, const QPaintDevice* device = nullptr) const;
  /// How many times the chart has been laid out: the last layout is kept until something that
  /// shows changes, so a repaint, a tooltip or a zoom of an unchanged chart lays out nothing.
  int LayoutCount() const { return layoutCount_; }

  // ChartSurface
  QSize SurfaceSize() const override { return size(); }
  bool DoubleBuffered() const override { return doubleBuffered_; }
  void SetDoubleBuffered(bool on) override;
  int PrintResolution() const override { return printResolution_; }
  /// 0: laid out in the device pixels of the target rectangle, fonts and lines in proportion
  /// to its size. n > 0: laid out at n percent of the window size, then stretched to fill it.
  void SetPrintResolution(int resolution) override { printResolution_ = std::max(0, resolution); }
  void Render(QPainter& painter, const QRectF& rect) override;

  QSize sizeHint() const override { return {545, 250}; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  friend class BarSeries;
  /// The keyboard focus, shown over the chart (each chart is a Tab stop).
  void DrawFocusRing(QPainter& painter, const QRect& area);
  /// Something that shows changed: drop the buffered picture and redraw.
  void Changed();
  void SetZoomWindow(const QRectF& window);
  /// The chart laid out in `rect` at `scale` with `device`'s fonts: the kept layout where it
  /// was made for the same, a new one otherwise.
  const Scene& SceneFor(const QRectF& rect, double scale, const QPaintDevice* device) const;
  const Scene& LaidOut(const QRectF& rect, const QPaintDevice* device) const;
  void MoveZoomTo(const QRectF& window);

  ChartModel model_;
  QString alternativePrefix_;
  std::vector<std::unique_ptr<BarSeries>> series_;
  bool doubleBuffered_ = true;
  int printResolution_ = 0;
  bool animatedZoom_ = false;
  struct KeptScene {
    Scene scene;
    QRectF rect;
    double scale = 0.0;
    int dpiX = 0;
    int dpiY = 0;
  };
  mutable std::unique_ptr<KeptScene> kept_;
  mutable int layoutCount_ = 0;
  QImage buffer_;
  bool bufferValid_ = false;
  bool dragging_ = false;
  QPoint dragStart_;
  QPoint dragEnd_;
  QVariantAnimation* zoomAnimation_ = nullptr;
};

}  // namespace ocenium::chart

#pragma once
// What a bar chart shows and how, as plain data: the series with their points and every setting
// that changes the picture. BarChart (bar_chart.h) holds one and redraws when it changes; the
// geometry (chart_geometry.h) reads it and nothing else, so tests can build charts without a
// widget.

#include <QColor>
#include <QRectF>
#include <QString>
#include <vector>

namespace ocenium::chart {

struct BarPoint {
  double x = 0.0;
  double y = 0.0;
  QString label;
};

enum class BarStyle {
  Rectangle,     ///< flat faces
  RectGradient,  ///< faces shaded from a light tint at the top to the full colour
};

// The settings below have the one value the charts window uses; each is kept so that the
// window states it and its tests can check it.

enum class MarksStyle {
  Label,  ///< the point's label
};

enum class LegendStyle {
  Automatic,  ///< set on a chart of one series: the points of the first active series
  Values,     ///< the points of the first active series
};

enum class LegendText {
  XValue,  ///< a point's x value
};

enum class GradientDirection {
  TopBottom,
};

enum class MultiBar {
  Side,  ///< the bars of the active series stand side by side at each x
};

struct SeriesData {
  QString title;
  bool active = true;
  std::vector<BarPoint> points;  ///< ascending x
  QColor seriesColor = Qt::red;  ///< used when colour-each-point is off, and by series legends
  bool colorEachPoint = true;
  BarStyle barStyle = BarStyle::RectGradient;
  bool marksVisible = true;
  MarksStyle marksStyle = MarksStyle::Label;
  int arrowLength = 20;  ///< between a bar and its mark, in pixels of the chart's window size
};

struct View3DOptions {
  bool orthogonal = true;
  int rotation = 345;    ///< degrees about the vertical axis, 0..360
  int elevation = 345;   ///< degrees about the horizontal axis, 0..360
  int perspective = 15;  ///< 0 (parallel) .. 100 (strong)
  bool operator==(const View3DOptions&) const = default;
};

struct ChartModel {
  QString title;
  QColor titleColor;  ///< invalid: black or white, whichever reads better on the panel
  bool gradientVisible = false;
  QColor gradientStart = Qt::white;
  QColor gradientEnd = Qt::white;
  GradientDirection gradientDirection = GradientDirection::TopBottom;
  QColor panelColor = QColor(0xf0, 0xf0, 0xf0);  ///< without a gradient
  QColor backWallColor = Qt::white;
  bool backWallClear = false;  ///< only the wall's frame and grid are drawn
  bool bottomAxisVisible = true;
  bool leftAxisVisible = true;
  bool depthAxisVisible = false;
  bool depthAxisLabels = true;
  bool legendVisible = true;
  LegendStyle legendStyle = LegendStyle::Automatic;
  LegendText legendText = LegendText::XValue;
  int legendColorWidth = 30;  ///< width of a legend item's colour box, pixels at window size
  int barWidthPercent = 70;   ///< share of an x's slot taken by its bars
  bool view3D = true;
  int chart3DPercent = 15;  ///< depth, 1..100
  View3DOptions view3DOptions;
  /// The window of the data in view: across, fractions of the alternatives' span; down,
  /// fractions of the whole value axis from its top. (0, 0, 1, 1): unzoomed.
  QRectF zoom{0.0, 0.0, 1.0, 1.0};
  std::vector<SeriesData> series;
};

}  // namespace ocenium::chart

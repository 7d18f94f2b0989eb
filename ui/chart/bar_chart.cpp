/*
 * Holds a chart's data in one model and turns it into a laid-out scene, which painting, tooltips,
 * zooming and printing all read. Each series object is a thin handle that edits its slot of the
 * model and then reports the change to the chart. A change drops the kept scene and the off-screen
 * image and asks for a repaint, and the next reader lays the chart out anew. Mouse drags and the
 * zoom animation also end in such a change, since the zoom window is part of the model. Screen
 * painting copies the buffered image and draws the drag frame and focus ring over it, while
 * printing draws the scene straight into the given painter.
 */
#include "ui/chart/bar_chart.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QVariantAnimation>
#include <algorithm>

#include "ui/chart/chart_painter.h"

namespace ocenium::chart {

namespace {

// A drag shorter than this is a click, not a zoom.
constexpr int kMinimumDrag = 4;
constexpr int kZoomMilliseconds = 250;
// Used by LaidOut while the widget has an empty size; it matches sizeHint, so change the two
// together.
const QSize kDefaultSurface(545, 250);

// A screen reader reads the chart's values from its description, built when asked.
class BarChartAccessible : public QAccessibleWidget {
 public:
  explicit BarChartAccessible(QWidget* chart) : QAccessibleWidget(chart, QAccessible::Chart) {}
  QString text(QAccessible::Text t) const override {
    // The cast holds because the factory below makes this object only for a BarChart.
    if (t == QAccessible::Description)
      return static_cast<const BarChart*>(widget())->TextEquivalent();
    return QAccessibleWidget::text(t);
  }
};

// Qt passes a class name as the key, so only a chart is answered here; the null result leaves
// other widgets to the remaining factories.
QAccessibleInterface* BarChartAccessibleFactory(const QString& key, QObject* object) {
  if (key == QLatin1String(BarChart::staticMetaObject.className()) && object->isWidgetType())
    return new BarChartAccessible(static_cast<QWidget*>(object));
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// BarSeries

SeriesData& BarSeries::Data() { return chart_->model_.series[index_]; }
// Looked up by index at each call, so the handle keeps no pointer into the series vector.
const SeriesData& BarSeries::Data() const { return chart_->model_.series[index_]; }
void BarSeries::Changed() { chart_->Changed(); }

bool BarSeries::Active() const { return Data().active; }
void BarSeries::SetActive(bool active) {
  // Setting the same state again returns early, which keeps the layout and the buffered image.
  if (Data().active == active) return;
  Data().active = active;
  Changed();
}

void BarSeries::Clear() {
  if (Data().points.empty()) return;
  Data().points.clear();
  Changed();
}

void BarSeries::AddXY(double x, double y, const QString& label) {
  std::vector<BarPoint>& points = Data().points;
  // The upper bound puts a point after those of equal x, so equal points keep the order they were
  // added in: adding 2 to 1, 2, 2, 3 inserts at index 3.
  const auto at = std::upper_bound(points.begin(), points.end(), x,
                                   [](double value, const BarPoint& p) { return value < p.x; });
  points.insert(at, BarPoint{x, y, label});
  Changed();
}

int BarSeries::Count() const { return static_cast<int>(Data().points.size()); }
const BarPoint& BarSeries::Point(int index) const {
  // A bad index throws, a negative one too, because the cast makes it huge. The reference lasts
  // only until the points are next added to or cleared.
  return Data().points.at(static_cast<std::size_t>(index));
}

QString BarSeries::Title() const { return Data().title; }
void BarSeries::SetTitle(const QString& title) {
  Data().title = title;
  Changed();
}
QColor BarSeries::SeriesColor() const { return Data().seriesColor; }
void BarSeries::SetSeriesColor(const QColor& color) {
  Data().seriesColor = color;
  Changed();
}
bool BarSeries::ColorEachPoint() const { return Data().colorEachPoint; }
void BarSeries::SetColorEachPoint(bool on) {
  Data().colorEachPoint = on;
  Changed();
}
BarStyle BarSeries::BarStyle() const { return Data().barStyle; }
void BarSeries::SetBarStyle(ocenium::chart::BarStyle style) {
  Data().barStyle = style;
  Changed();
}
bool BarSeries::MarksVisible() const { return Data().marksVisible; }
void BarSeries::SetMarksVisible(bool visible) {
  Data().marksVisible = visible;
  Changed();
}
MarksStyle BarSeries::MarksStyle() const { return Data().marksStyle; }
void BarSeries::SetMarksStyle(ocenium::chart::MarksStyle style) {
  Data().marksStyle = style;
  Changed();
}
int BarSeries::ArrowLength() const { return Data().arrowLength; }
void BarSeries::SetArrowLength(int length) {
  Data().arrowLength = std::max(0, length);
  Changed();
}

// ---------------------------------------------------------------------------------------------
// BarChart

BarChart::BarChart(int seriesCount, QWidget* parent) : QWidget(parent) {
  // The static initialiser runs once per process, so further charts do not install the factory
  // again.
  static const bool accessible = [] {
    QAccessible::installFactory(BarChartAccessibleFactory);
    return true;
  }();
  Q_UNUSED(accessible);
  seriesCount = std::max(0, seriesCount);
  model_.series.resize(static_cast<std::size_t>(seriesCount));
  for (int i = 0; i < seriesCount; ++i) {
    model_.series[static_cast<std::size_t>(i)].title = QStringLiteral("Series%1").arg(i + 1);
    // Plain new, because the constructor is private and open to BarChart as a friend, which
    // std::make_unique is not.
    series_.push_back(std::unique_ptr<BarSeries>(new BarSeries(this, static_cast<std::size_t>(i))));
  }
  // The whole widget is painted every time: no background to clear first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, move events arrive only while a button is held, which is all a drag needs.
  setMouseTracking(false);
  zoomAnimation_ = new QVariantAnimation(this);
  zoomAnimation_->setDuration(kZoomMilliseconds);
  zoomAnimation_->setEasingCurve(QEasingCurve::OutCubic);
  // Each animation step goes through Changed, so a glide lays the chart out again at every step.
  connect(zoomAnimation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& value) { SetZoomWindow(value.toRectF()); });
}

BarChart::~BarChart() = default;

BarSeries& BarChart::Series(int index) { return *series_.at(static_cast<std::size_t>(index)); }

// Every change to the model must end here: the kept scene is matched by rectangle, scale and
// resolution, not by the model, so a stale one would otherwise be used again. Scene references
// obtained earlier are dead after this call.
void BarChart::Changed() {
  bufferValid_ = false;
  kept_.reset();
  update();
}

// Keeps a single scene, so a print layout replaces the screen's and the next tooltip builds that
// again. The returned reference lasts until a call with other arguments or a change to the chart.
const Scene& BarChart::SceneFor(const QRectF& rect, double scale,
                                const QPaintDevice* device) const {
  // The fonts' metrics follow the device's resolution; no device means the screen's.
  const int dpiX = device ? device->logicalDpiX() : -1;
  const int dpiY = device ? device->logicalDpiY() : -1;
  if (!kept_ || kept_->rect != rect || kept_->scale != scale || kept_->dpiX != dpiX ||
      kept_->dpiY != dpiY) {
    ++layoutCount_;
    kept_ = std::make_unique<KeptScene>(
        KeptScene{BuildScene(model_, rect, scale, device), rect, scale, dpiX, dpiY});
  }
  return kept_->scene;
}

void BarChart::SetTitle(const QString& title) {
  model_.title = title;
  Changed();
}

void BarChart::SetGradient(bool visible, const QColor& start, const QColor& end,
                           GradientDirection direction) {
  model_.gradientVisible = visible;
  model_.gradientStart = start;
  model_.gradientEnd = end;
  model_.gradientDirection = direction;
  Changed();
}

void BarChart::SetBackWall(const QColor& color, bool clear) {
  model_.backWallColor = color;
  model_.backWallClear = clear;
  Changed();
}

void BarChart::SetBottomAxisVisible(bool visible) {
  model_.bottomAxisVisible = visible;
  Changed();
}

void BarChart::SetDepthAxis(bool visible, bool labels) {
  model_.depthAxisVisible = visible;
  model_.depthAxisLabels = labels;
  Changed();
}

void BarChart::SetLegend(LegendStyle style, LegendText text, int colorWidth) {
  model_.legendStyle = style;
  model_.legendText = text;
  model_.legendColorWidth = std::max(0, colorWidth);
  Changed();
}

void BarChart::SetView3D(bool on) {
  model_.view3D = on;
  Changed();
}

void BarChart::SetChart3DPercent(int percent) {
  model_.chart3DPercent = std::clamp(percent, 1, 100);
  Changed();
}

void BarChart::SetOrthogonal(bool on) {
  model_.view3DOptions.orthogonal = on;
  Changed();
}

void BarChart::SetRotation(int degrees) {
  // Clamped, not wrapped: 370 becomes 360 and -10 becomes 0.
  model_.view3DOptions.rotation = std::clamp(degrees, 0, 360);
  Changed();
}

void BarChart::SetElevation(int degrees) {
  model_.view3DOptions.elevation = std::clamp(degrees, 0, 360);
  Changed();
}

void BarChart::SetPerspective(int percent) {
  model_.view3DOptions.perspective = std::clamp(percent, 0, 100);
  Changed();
}

// The chart looks the same either way, so the layout stays and no repaint is requested; turning
// buffering off also frees the image.
void BarChart::SetDoubleBuffered(bool on) {
  doubleBuffered_ = on;
  if (!on) buffer_ = QImage();
  bufferValid_ = false;
}

// ---------------------------------------------------------------------------------------------
// Zoom

void BarChart::SetZoomWindow(const QRectF& window) {
  model_.zoom = window;
  Changed();
}

void BarChart::MoveZoomTo(const QRectF& window) {
  // Stopped first, so that an older glide cannot overwrite the new window. A new glide starts from
  // the window now in the model, even one caught half-way, and so does not jump.
  zoomAnimation_->stop();
  if (!animatedZoom_) {
    SetZoomWindow(window);
    return;
  }
  zoomAnimation_->setStartValue(model_.zoom);
  zoomAnimation_->setEndValue(window);
  zoomAnimation_->start();
}

bool BarChart::Zooming() const { return zoomAnimation_->state() == QAbstractAnimation::Running; }

void BarChart::ZoomInto(const QRectF& area) {
  // Fractions of the box the data is drawn in, which shows the current window.
  const QRectF plot = SceneFor(QRectF(rect()), 1.0, this).boxArea;
  // The box is empty when the layout found no room for it; returning here avoids dividing by zero.
  if (plot.width() <= 0 || plot.height() <= 0) return;
  const QRectF part = area.normalized().intersected(plot);
  // Less than a pixel inside the box, for instance a drag wholly in the legend, zooms nothing.
  if (part.width() < 1 || part.height() < 1) return;
  // The dragged part of what is in view now, as fractions of the box, inside the window.
  const QRectF& z = zoomAnimation_->state() == QAbstractAnimation::Running
                        ? zoomAnimation_->endValue().toRectF()
                        : model_.zoom;
  // While a glide runs, the base is the window it is heading for, so quick successive zooms build
  // on the final view. Example across: a box 400 wide starting at 50 and a drag from 150 to 250
  // give fx 0.25 and fw 0.25; in a window from 0.5 of width 0.5 the new one starts at 0.625 and is
  // 0.125 wide.
  const double fx = (part.left() - plot.left()) / plot.width();
  const double fy = (part.top() - plot.top()) / plot.height();
  const double fw = part.width() / plot.width();
  const double fh = part.height() / plot.height();
  // The vertical fractions count down from the highest value, as the value axis reads them: on an
  // axis of 0 to 100, top 0.25 and height 0.5 show 25 to 75.
  MoveZoomTo(QRectF(z.left() + fx * z.width(), z.top() + fy * z.height(), fw * z.width(),
                    fh * z.height()));
}

// Returns to the whole view in one go, however many zooms led to the current one.
void BarChart::UndoZoom() { MoveZoomTo(QRectF(0, 0, 1, 1)); }

void BarChart::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  dragging_ = true;
  dragStart_ = dragEnd_ = event->position().toPoint();
}

void BarChart::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return QWidget::mouseMoveEvent(event);
  dragEnd_ = event->position().toPoint();
  // Only a repaint, not Changed: the frame is drawn over the buffered picture, so dragging lays
  // nothing out.
  update();
}

void BarChart::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_ || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  dragging_ = false;
  dragEnd_ = event->position().toPoint();
  // Both directions must pass the threshold with the same sign. A drag of (30, 2) or (30, -30)
  // neither zooms nor undoes.
  const QPoint d = dragEnd_ - dragStart_;
  if (d.x() >= kMinimumDrag && d.y() >= kMinimumDrag)
    ZoomInto(QRectF(dragStart_, dragEnd_));
  else if (d.x() <= -kMinimumDrag && d.y() <= -kMinimumDrag)
    UndoZoom();
  // Needed even when nothing zoomed, to wipe the drag frame off the screen.
  update();
}

// ---------------------------------------------------------------------------------------------
// Texts

QString BarChart::BarText(int series, int point) const {
  const SeriesData& s = model_.series.at(static_cast<std::size_t>(series));
  const BarPoint& p = s.points.at(static_cast<std::size_t>(point));
  // All texts go into one arg call, so a "%1" inside a title or label stays as typed instead of
  // being replaced.
  return QStringLiteral("%1%2, %3: %4").arg(alternativePrefix_, NumberText(p.x), s.title, p.label);
}

// Bars are grouped by exactly equal x. With points 1 "90" and 2 "60" in one series and 1 "70" in
// the next, the rows are "90; 70" and "60": a series without a point at an x leaves no gap.
// Inactive series are left out.
QString BarChart::TextEquivalent() const {
  QStringList lines{model_.title};
  // Alternatives in ascending x, each with its bars in series order.
  std::vector<std::pair<double, QStringList>> rows;
  for (const SeriesData& s : model_.series) {
    if (!s.active) continue;
    for (const BarPoint& p : s.points) {
      auto at =
          std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.first == p.x; });
      if (at == rows.end()) at = rows.insert(rows.end(), {p.x, {}});
      at->second.push_back(p.label);
    }
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [x, marks] : rows)
    lines.push_back(alternativePrefix_ + NumberText(x) + QStringLiteral(": ") +
                    marks.join(QStringLiteral("; ")));
  return lines.join(QLatin1Char('\n'));
}

std::pair<int, int> BarChart::BarAt(const QPointF& at) const {
  // The same arguments as for painting the screen, so the hit test sees the very shapes on show.
  const Scene& scene = SceneFor(QRectF(rect()), 1.0, this);
  const BarGeometry* hit = nullptr;
  // Marks are painted last, then faces back to front: look from the top down.
  for (auto m = scene.marks.rbegin(); m != scene.marks.rend() && !hit; ++m)
    if (m->box.contains(at)) hit = &scene.bars[static_cast<std::size_t>(m->bar)];
  for (auto f = scene.faces.rbegin(); f != scene.faces.rend() && !hit; ++f)
    if (f->polygon.containsPoint(at, Qt::OddEvenFill) &&
        (!scene.clipToPlot || scene.plotArea.contains(at)))
      hit = &scene.bars[static_cast<std::size_t>(f->bar)];
  if (!hit) return {-1, -1};
  // These index the model's series and points, not the scene's bars, which lack inactive series
  // and bars outside the zoom, so BarText can take them as they are.
  return {hit->series, hit->point};
}

bool BarChart::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const auto [series, point] = BarAt(help->pos());
    if (series >= 0)
      QToolTip::showText(help->globalPos(), BarText(series, point), this);
    else
      QToolTip::hideText();
    // Taken as handled even with no bar under the pointer, so the base class shows no tooltip of
    // its own.
    return true;
  }
  return QWidget::event(event);
}

// ---------------------------------------------------------------------------------------------
// Drawing

Scene BarChart::Layout(const QRectF& rect, const QPaintDevice* device) const {
  // Returns a copy, which outlives later changes to the kept scene.
  return LaidOut(rect, device);
}

const Scene& BarChart::LaidOut(const QRectF& rect, const QPaintDevice* device) const {
  QSizeF surface = SurfaceSize();
  if (surface.isEmpty()) surface = kDefaultSurface;
  if (printResolution_ > 0) {
    // At resolution 50 an 800 by 400 window is laid out as 400 by 200 at scale 0.5, whatever the
    // target rectangle; Render does the stretching.
    const QSizeF logical = surface * (printResolution_ / 100.0);
    return SceneFor(QRectF(QPointF(0, 0), logical), printResolution_ / 100.0, device);
  }
  // The smaller ratio sizes fonts and lines so they suit the tighter direction, while the scene
  // still fills the rectangle: 545 by 250 into 1090 by 1000 gives 2, not 4.
  const double scale = std::min(rect.width() / surface.width(), rect.height() / surface.height());
  return SceneFor(rect, std::max(scale, 0.05), device);
}

void BarChart::Render(QPainter& painter, const QRectF& rect) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  const Scene& scene = LaidOut(rect, painter.device());
  // Everything is laid out inside `rect` (marks are kept in, the zoom clips itself), so no clip
  // is needed here: clipping every fill would slow the raster engine down.
  painter.save();
  if (printResolution_ > 0) {
    // Laid out at the window's size, then stretched over the rectangle.
    painter.translate(rect.topLeft());
    // The two factors are independent, so a target of other proportions stretches the text as
    // well.
    painter.scale(rect.width() / scene.rect.width(), rect.height() / scene.rect.height());
  }
  DrawScene(painter, scene);
  painter.restore();
}

void BarChart::resizeEvent(QResizeEvent* event) {
  // The kept layout is for the old rectangle and so is not used for the new one.
  bufferValid_ = false;
  QWidget::resizeEvent(event);
}

void BarChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRectF area(rect());
  if (doubleBuffered_) {
    const qreal ratio = devicePixelRatioF();
    // Device pixels, so a move to a screen with another ratio changes the size and rebuilds the
    // image: 545 by 250 at 1.5 is 818 by 375.
    const QSize pixels = (area.size() * ratio).toSize();
    if (!bufferValid_ || buffer_.size() != pixels) {
      buffer_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
      buffer_.setDevicePixelRatio(ratio);
      // The widget's resolution, so that painting and tooltips share one layout.
      buffer_.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
      // At 96 dots per inch this stores 3780 per metre, which reads back as 96, so the image
      // matches the resolution SceneFor compares.
      buffer_.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
      // This painter ends with the block, before the image is drawn onto the widget.
      QPainter image(&buffer_);
      DrawScene(image, SceneFor(area, 1.0, &buffer_));
      bufferValid_ = true;
    }
    painter.drawImage(QPointF(0, 0), buffer_);
  } else {
    DrawScene(painter, SceneFor(area, 1.0, this));
  }
  if (dragging_) {
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    // Normalized because an undo drag runs up and to the left.
    painter.drawRect(QRect(dragStart_, dragEnd_).normalized());
  }
  if (hasFocus()) DrawFocusRing(painter, rect());
}

void BarChart::DrawFocusRing(QPainter& painter, const QRect& area) {
  // On the screen only (printing and export go through Render): a line in the highlight colour
  // between two light ones, so that it shows on the white and on the blue end of the
  // background alike.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(palette().color(QPalette::Base), 1));
  // An outline one pixel wide covers one pixel more than its rectangle each way, hence the -1 to
  // stay inside the widget.
  painter.drawRect(area.adjusted(0, 0, -1, -1));
  painter.setPen(QPen(palette().color(QPalette::Highlight), 3));
  // A pen three wide centred on 2.5 fills pixels 1 to 3, between the light lines on 0 and 4; in a
  // widget 100 wide the right side mirrors this at 99, 96 to 98 and 95.
  painter.drawRect(QRectF(area).adjusted(2.5, 2.5, -2.5, -2.5));
  painter.setPen(QPen(palette().color(QPalette::Base), 1));
  painter.drawRect(area.adjusted(4, 4, -5, -5));
  painter.restore();
}

}  // namespace ocenium::chart

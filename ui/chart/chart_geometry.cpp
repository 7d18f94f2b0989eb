#include "ui/chart/chart_geometry.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLocale>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <unordered_map>
#include <utility>

#include "core/analyses/chart_palette.h"
#include "core/numbers/number_text.h"

namespace ocenium::chart {

namespace {

// Sizes at the chart's window size; a scene multiplies them by its scale.
constexpr double kMargin = 4.0;
constexpr double kTitlePixels = 13.0;
constexpr double kTextPixels = 11.0;
constexpr double kMarkPixels = 11.0;
constexpr double kMarkPadding = 2.0;
constexpr double kTickLength = 4.0;
constexpr double kLegendPadding = 4.0;

double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Minus(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

double Luminance(const QColor& c) {
  auto channel = [](double v) {
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

QColor Mix(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                          static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                          static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

/// The application's font at `pixels` size. Each is made once and kept while the application's
/// font stays: a font made afresh looks its glyph engine up in Qt's font database again, at every
/// layout and in every painter it is set on (#33).
QFont PixelFont(double pixels, bool bold) {
  const int size = std::max(1, static_cast<int>(std::lround(pixels)));
  struct Kept {
    QFont base;
    QFont font;
  };
  static QHash<int, Kept> kept;
  const QFont base;
  const int key = size * 2 + (bold ? 1 : 0);
  if (const auto at = kept.constFind(key); at != kept.constEnd() && at->base == base)
    return at->font;
  if (kept.size() > 256) kept.clear();
  QFont font = base;
  font.setPixelSize(size);
  font.setBold(bold);
  kept.insert(key, {base, font});
  return font;
}

/// The width of `text` in `metrics` (made for `font` on `device`), measured once per font size
/// and device and kept: a layout measures every mark and label, and most texts come back in the
/// next layout, at every step of a turn (#33).
/// The paint device as text widths depend on it: its type and resolution, asked once per layout
/// (a widget looks its screen up at each question).
struct TextDevice {
  int type = -1;
  int dpiX = -1;
  explicit TextDevice(const QPaintDevice* device)
      : type(device ? device->devType() : -1), dpiX(device ? device->logicalDpiX() : -1) {}
};

double TextWidth(const QFontMetricsF& metrics, const QFont& font, const TextDevice& device,
                 const QString& text) {
  struct Key {
    QString text;
    int pixels;
    bool bold;
    int deviceType;
    int dpiX;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return qHashMulti(0, k.text, k.pixels, k.bold, k.deviceType, k.dpiX);
    }
  };
  static std::unordered_map<Key, double, KeyHash> widths;
  const Key key{text, font.pixelSize(), font.bold(), device.type, device.dpiX};
  if (const auto at = widths.find(key); at != widths.end()) return at->second;
  if (widths.size() > 20000) widths.clear();
  const double width = metrics.horizontalAdvance(text);
  widths.emplace(key, width);
  return width;
}

/// The panel's colour at a point, for choosing a readable text colour over it.
QColor PanelColorAt(const Scene& scene, const QPointF& at) {
  if (!scene.gradientVisible) return scene.panelColor;
  const QPointF d = scene.gradientTo - scene.gradientFrom;
  const double length2 = d.x() * d.x() + d.y() * d.y();
  if (length2 <= 0.0) return scene.gradientStart;
  const QPointF v = at - scene.gradientFrom;
  const double t = std::clamp((v.x() * d.x() + v.y() * d.y()) / length2, 0.0, 1.0);
  return Mix(scene.gradientStart, scene.gradientEnd, t);
}

/// Rectangles in a coarse grid of cells, for asking quickly whether a rectangle meets any of
/// them; each carries a tag so that a mark can leave its own bar out. Each cell keeps its own
/// copies of the rectangles that touch it, edges ready to compare: the mark search asks it
/// thousands of times a layout (#33).
class RectGrid {
 public:
  RectGrid(const QRectF& area, double cell)
      : area_(area),
        cell_(cell),
        columns_(std::max(1, static_cast<int>(std::ceil(area.width() / cell)))),
        rows_(std::max(1, static_cast<int>(std::ceil(area.height() / cell)))),
        cells_(static_cast<std::size_t>(columns_ * rows_)) {}

  void Add(const QRectF& r, int tag) {
    // An empty rectangle meets nothing (as QRectF::intersects has it).
    if (!(r.width() > 0 && r.height() > 0)) return;
    const Entry e{r.left(), r.top(), r.right(), r.bottom(), tag};
    Visit(r, [&](std::size_t c) {
      cells_[c].push_back(e);
      return false;
    });
  }
  /// True when `r` meets a rectangle whose tag is not `skip`.
  bool Meets(const QRectF& r, int skip) const {
    if (!(r.width() > 0 && r.height() > 0)) return false;
    const double left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom();
    return Visit(r, [&](std::size_t c) {
      for (const Entry& e : cells_[c])
        if (e.tag != skip && e.left < right && left < e.right && e.top < bottom && top < e.bottom)
          return true;
      return false;
    });
  }

 private:
  struct Entry {
    double left;
    double top;
    double right;
    double bottom;
    int tag;
  };
  // Calls `f` with each cell `r` touches until it returns true; true if it did.
  template <typename F>
  bool Visit(const QRectF& r, F&& f) const {
    auto column = [&](double x) {
      return std::clamp(static_cast<int>(std::floor((x - area_.left()) / cell_)), 0, columns_ - 1);
    };
    auto row = [&](double y) {
      return std::clamp(static_cast<int>(std::floor((y - area_.top()) / cell_)), 0, rows_ - 1);
    };
    const int x0 = column(r.left()), x1 = column(r.right());
    for (int y = row(r.top()), y1 = row(r.bottom()); y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (f(static_cast<std::size_t>(y * columns_ + x))) return true;
    return false;
  }

  QRectF area_;
  double cell_;
  int columns_;
  int rows_;
  std::vector<std::vector<Entry>> cells_;
};

/// A colour made from another (darker, lighter), made once per colour: a layout asks it for
/// every bar, and a chart has a few colours (QColor::darker goes through HSV each time). Only
/// colours given as RGB are kept, by their exact channels.
class ColorMemo {
 public:
  template <typename F>
  QColor Of(const QColor& color, F&& make) {
    if (color.spec() != QColor::Rgb) return make(color);
    const quint64 key = color.rgba64();
    for (const auto& [from, to] : seen_)
      if (from == key) return to;
    seen_.emplace_back(key, make(color));
    return seen_.back().second;
  }

 private:
  std::vector<std::pair<quint64, QColor>> seen_;
};

struct LegendEntry {
  QColor color;
  QString text;
};

std::vector<LegendEntry> LegendEntries(const ChartModel& model) {
  std::vector<LegendEntry> entries;
  if (!model.legendVisible) return entries;
  for (const SeriesData& s : model.series) {
    if (!s.active) continue;
    for (std::size_t i = 0; i < s.points.size(); ++i) {
      const BarPoint& p = s.points[i];
      entries.push_back(
          {s.colorEachPoint ? PaletteColor(static_cast<int>(i)) : s.seriesColor, NumberText(p.x)});
    }
    break;  // the points of the first active series
  }
  return entries;
}

}  // namespace

QColor PaletteColor(int index) {
  const int i = ((index % kPaletteSize) + kPaletteSize) % kPaletteSize;
  return QColor::fromRgb(static_cast<QRgb>(ocenium::kChartPalette[static_cast<std::size_t>(i)]));
}

QColor ContrastingText(const QColor& background) {
  const double l = Luminance(background);
  const double againstBlack = (l + 0.05) / 0.05;
  const double againstWhite = 1.05 / (l + 0.05);
  return againstBlack >= againstWhite ? QColor(Qt::black) : QColor(Qt::white);
}

QString NumberText(double value) {
  if (std::isfinite(value) && value == std::round(value) && std::fabs(value) < 1e15)
    return QString::number(static_cast<qlonglong>(value));
  QString text = QString::number(value, 'g', 15);
  // The separator of the numbers in the window's lines, by the program's one rule.
  const std::string point = QLocale::system().decimalPoint().toStdString();
  return text.replace(QLatin1Char('.'), QLatin1Char(ocenium::DefaultDecimalSeparator(point)));
}

std::vector<double> AxisScale::Ticks() const {
  std::vector<double> ticks;
  if (!(step > 0.0)) return ticks;
  // From the first multiple of the step: a zoomed axis need not begin on one.
  const double first = std::ceil(low / step - 1e-9) * step;
  const auto count = static_cast<int>(std::floor((high - first) / step + 1e-9));
  for (int i = 0; i <= count; ++i) {
    const double t = first + step * i;
    ticks.push_back(std::fabs(t) < step * 1e-9 ? 0.0 : t);
  }
  return ticks;
}

AxisScale NiceScale(double low, double high, int maxTicks) {
  low = std::min(low, 0.0);
  high = std::max(high, 0.0);
  if (!std::isfinite(low) || !std::isfinite(high)) return {};
  if (high - low <= 0.0) high = low + 1.0;
  maxTicks = std::max(1, maxTicks);
  const double rough = (high - low) / maxTicks;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = power * 10.0;
  for (const double f : {1.0, 2.0, 5.0, 10.0}) {
    const double candidate = f * power;
    if (std::ceil(high / candidate - 1e-9) - std::floor(low / candidate + 1e-9) <= maxTicks) {
      step = candidate;
      break;
    }
  }
  AxisScale scale;
  scale.step = step;
  scale.low = std::floor(low / step + 1e-9) * step;
  scale.high = std::ceil(high / step - 1e-9) * step;
  if (scale.high <= scale.low) scale.high = scale.low + step;
  return scale;
}

namespace {

// The value axis of a zoomed view: exactly `low` to `high`, ticks at round steps within.
AxisScale WindowScale(double low, double high, int maxTicks) {
  if (!(high > low)) high = low + 1e-9;
  maxTicks = std::max(1, maxTicks);
  const double power = std::pow(10.0, std::floor(std::log10((high - low) / maxTicks)));
  double step = power * 10.0;
  for (const double f : {1.0, 2.0, 5.0, 10.0}) {
    if (std::floor(high / (f * power) + 1e-9) - std::ceil(low / (f * power) - 1e-9) < maxTicks) {
      step = f * power;
      break;
    }
  }
  return {low, high, step};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Projection

Projection Projection::Oblique(double depthShift) {
  Projection p;
  p.oblique_ = true;
  p.shift_ = depthShift;
  // Points along (-k, -k, 1) land on the same spot: that is the direction of sight.
  p.direction_ = {-depthShift, -depthShift, 1.0};
  return p;
}

Projection Projection::Rotated(const Vec3& boxSize, int rotation, int elevation, int perspective) {
  Projection p;
  p.oblique_ = false;
  p.centre_ = {boxSize.x / 2, boxSize.y / 2, boxSize.z / 2};
  // Turning the scene by -rotation shows the bars' right sides for rotations just below 360,
  // as the orthogonal view does; elevations just below 360 look from above.
  const double theta = -rotation * std::numbers::pi / 180.0;
  const double phi = elevation * std::numbers::pi / 180.0;
  const double ct = std::cos(theta), st = std::sin(theta);
  const double cp = std::cos(phi), sp = std::sin(phi);
  p.m_ = {ct, 0.0, st, st * sp, cp, -ct * sp, -st * cp, sp, ct * cp};
  p.direction_ = {p.m_[6], p.m_[7], p.m_[8]};
  perspective = std::clamp(perspective, 0, 100);
  if (perspective > 0) {
    const double diagonal = std::sqrt(Dot(boxSize, boxSize));
    // Always farther than the box's half diagonal, so no corner comes near the eye.
    p.distance_ = std::max(diagonal, 1.0) * (0.6 + 30.0 / perspective);
    p.eye_ = {p.centre_.x - p.distance_ * p.direction_.x,
              p.centre_.y - p.distance_ * p.direction_.y,
              p.centre_.z - p.distance_ * p.direction_.z};
  }
  return p;
}

QPointF Projection::Project(const Vec3& w) const {
  if (oblique_) return {w.x + w.z * shift_, -w.y - w.z * shift_};
  const Vec3 v = Minus(w, centre_);
  const double x = m_[0] * v.x + m_[1] * v.y + m_[2] * v.z;
  const double y = m_[3] * v.x + m_[4] * v.y + m_[5] * v.z;
  const double z = m_[6] * v.x + m_[7] * v.y + m_[8] * v.z;
  if (distance_ <= 0.0) return {x, -y};
  const double f = distance_ / (distance_ + z);
  return {x * f, -y * f};
}

bool Projection::Faces(const Vec3& point, const Vec3& normal) const {
  if (!oblique_ && distance_ > 0.0) return Dot(normal, Minus(eye_, point)) > 1e-9;
  return -Dot(normal, direction_) > 1e-9;
}

double Projection::Remoteness(const Vec3& centre) const {
  if (!oblique_ && distance_ > 0.0) return std::fabs(centre.x - eye_.x);
  return centre.x * direction_.x;
}

// ---------------------------------------------------------------------------------------------
// Scene

namespace {

// What the stages of one layout share, filled in stage by stage: the sizes at this scale, the
// plot area, the active series' values, the value axis, and the walls' box with its projection
// onto the screen and the bars' places along it.
struct Layout {
  Layout(const ChartModel& chart, double sizeScale, const QPaintDevice* paintDevice,
         const Scene& scene)
      : model(chart),
        scale(sizeScale),
        device(paintDevice),
        textDevice(paintDevice),
        margin(kMargin * sizeScale),
        textFont(scene.textFont),
        textMetrics(scene.textFont, paintDevice),
        markMetrics(scene.markFont, paintDevice) {}

  const ChartModel& model;
  double scale;
  const QPaintDevice* device;
  TextDevice textDevice;
  double margin;
  QFont textFont;
  QFontMetricsF textMetrics;
  QFontMetricsF markMetrics;
  QRectF plot;

  // The active series' values and x positions.
  std::vector<double> xs;  ///< ascending, each once
  double minY = 0.0;
  double maxY = 0.0;
  bool anyPoint = false;
  bool positiveMarks = false;
  bool negativeMarks = false;
  double arrow = 0.0;  ///< the longest arrow of a visible mark
  int activeCount = 0;

  // The value axis and the room kept beside it.
  double markHeight = 0.0;
  double topReserve = 0.0;
  double axisHeight = 0.0;
  QRectF zoom;
  bool zoomed = false;
  AxisScale axis;
  std::vector<double> ticks;
  double labelWidth = 0.0;

  // The walls' box, projected and fitted into `inner`.
  bool depth = false;
  bool oblique = true;
  QRectF inner;
  Projection projection = Projection::Oblique();
  Vec3 box;
  QRectF bounds;
  QPointF fit;
  double backZ = 0.0;
  double frontZ = 0.0;
  double wallX = 0.0;

  // The bars' slots along the box.
  double first = 0.0;
  double unit = 1.0;
  double span = 1.0;
  double zx0 = 0.0;
  double zx1 = 1.0;
  double zero = 0.0;

  QPointF ToScreen(const Vec3& w) const {
    const QPointF d = projection.Project(w) - bounds.center();
    const QPointF q = inner.center() + QPointF(d.x() * fit.x(), d.y() * fit.y());
    return q;
  }
  QPolygonF Polygon(std::initializer_list<Vec3> corners) const {
    QPolygonF poly;
    poly.reserve(static_cast<qsizetype>(corners.size()));
    for (const Vec3& c : corners) poly << ToScreen(c);
    return poly;
  }
  double ValueY(double v) const { return (v - axis.low) / (axis.high - axis.low) * box.y; }
  /// Where the middle of an x's slot lies along the box, in the zoom's window.
  double XAt(double x) const { return ((x - first + unit / 2) / span - zx0) / (zx1 - zx0) * box.x; }
};

void LayOutPanel(Scene& scene, const ChartModel& model) {
  const QRectF& rect = scene.rect;
  scene.panelColor = model.panelColor;
  scene.gradientVisible = model.gradientVisible;
  scene.gradientStart = model.gradientStart;
  scene.gradientEnd = model.gradientEnd;
  // Top to bottom, the one direction there is.
  scene.gradientFrom = rect.topLeft();
  scene.gradientTo = rect.bottomLeft();
}

/// The title band at `top`; returns the top of what lies below it.
double LayOutTitle(Scene& scene, const ChartModel& model, const QFontMetricsF& titleMetrics,
                   double top, double margin) {
  if (model.title.isEmpty()) return top;
  const QRectF& rect = scene.rect;
  scene.title.rect = QRectF(rect.left(), top, rect.width(), titleMetrics.height());
  scene.title.text = model.title;
  scene.title.flags = Qt::AlignCenter;
  scene.title.color = model.titleColor.isValid()
                          ? model.titleColor
                          : ContrastingText(PanelColorAt(scene, scene.title.rect.center()));
  return scene.title.rect.bottom() + margin;
}

/// The legend on the right between `top` and `bottom`, in as many columns as its items need;
/// returns the right edge left for the plot.
double LayOutLegend(Scene& scene, const Layout& layout, double top, double bottom) {
  const QRectF& rect = scene.rect;
  const double scale = layout.scale;
  const double margin = layout.margin;
  const QFontMetricsF& textMetrics = layout.textMetrics;
  const std::vector<LegendEntry> entries = LegendEntries(layout.model);
  if (entries.empty()) return rect.right() - margin;
  const double pad = kLegendPadding * scale;
  const double itemHeight = textMetrics.height() * 1.15;
  const double boxWidth = layout.model.legendColorWidth * scale;
  const double boxHeight = textMetrics.height() * 0.7;
  double textWidth = 0.0;
  for (const LegendEntry& e : entries)
    textWidth =
        std::max(textWidth, TextWidth(textMetrics, scene.textFont, layout.textDevice, e.text));
  const double columnWidth = boxWidth + pad + textWidth;
  const int count = static_cast<int>(entries.size());
  const int fit = std::max(1, static_cast<int>(std::floor((bottom - top - 2 * pad) / itemHeight)));
  const int columns = (count + fit - 1) / fit;
  const int rows = (count + columns - 1) / columns;
  const double width = columns * columnWidth + (columns - 1) * 2 * pad + 2 * pad;
  const double height = rows * itemHeight + 2 * pad;
  scene.legendBox = QRectF(rect.right() - margin - width,
                           top + std::max(0.0, (bottom - top - height) / 2), width, height);
  for (int i = 0; i < count; ++i) {
    const int column = i / rows;
    const int row = i % rows;
    const double x = scene.legendBox.left() + pad + column * (columnWidth + 2 * pad);
    const double y = scene.legendBox.top() + pad + row * itemHeight;
    LegendItem item;
    item.color = entries[static_cast<std::size_t>(i)].color;
    item.text = entries[static_cast<std::size_t>(i)].text;
    item.colorBox = QRectF(x, y + (itemHeight - boxHeight) / 2, boxWidth, boxHeight);
    item.textRect = QRectF(x + boxWidth + pad, y, textWidth, itemHeight);
    scene.legendItems.push_back(item);
  }
  return scene.legendBox.left() - 2 * margin;
}

/// The values and x positions of the active series.
void GatherValues(Layout& layout) {
  for (const SeriesData& s : layout.model.series) {
    if (!s.active) continue;
    ++layout.activeCount;
    for (const BarPoint& p : s.points) {
      layout.xs.push_back(p.x);
      layout.minY = layout.anyPoint ? std::min(layout.minY, p.y) : p.y;
      layout.maxY = layout.anyPoint ? std::max(layout.maxY, p.y) : p.y;
      layout.anyPoint = true;
      if (s.marksVisible) {
        (p.y < 0 ? layout.negativeMarks : layout.positiveMarks) = true;
        layout.arrow = std::max(layout.arrow, s.arrowLength * layout.scale);
      }
    }
  }
  std::sort(layout.xs.begin(), layout.xs.end());
  layout.xs.erase(std::unique(layout.xs.begin(), layout.xs.end()), layout.xs.end());
}

/// The value axis: room for the marks above and below the bars (with `extraRows` rows of marks'
/// height kept free for marks that find no place otherwise), its ticks and its labels' width.
void LayOutValueAxis(Layout& layout, int extraRows) {
  const ChartModel& model = layout.model;
  const double scale = layout.scale;
  const QFontMetricsF& textMetrics = layout.textMetrics;
  const QRectF& plot = layout.plot;
  layout.markHeight = layout.markMetrics.height() + 2 * kMarkPadding * scale;
  const double markHeight = layout.markHeight;
  const double halfText = textMetrics.height() / 2;
  const double room = std::min(extraRows * (markHeight + std::max(1.0, scale)), plot.height() / 4);
  layout.topReserve = layout.positiveMarks ? layout.arrow + markHeight + room : halfText;
  double bottomReserve = layout.negativeMarks ? layout.arrow + markHeight + room : halfText;
  if (model.bottomAxisVisible) bottomReserve += textMetrics.height() + kTickLength * scale;

  layout.axisHeight = plot.height() - layout.topReserve - bottomReserve;
  const int maxTicks =
      std::clamp(static_cast<int>(layout.axisHeight / (textMetrics.height() * 1.8)), 1, 10);
  const AxisScale full =
      NiceScale(layout.anyPoint ? layout.minY : 0.0, layout.anyPoint ? layout.maxY : 1.0, maxTicks);
  // The zoom is a window on the data, as fractions of the whole view's alternatives (across)
  // and values (down, from the top): the axes show that window with labels of their own,
  // instead of a magnified picture whose axis leaves the view (#22).
  layout.zoom =
      model.zoom.isValid() ? model.zoom.intersected(QRectF(0, 0, 1, 1)) : QRectF(0, 0, 1, 1);
  const QRectF& zoom = layout.zoom;
  layout.zoomed = zoom != QRectF(0, 0, 1, 1) && zoom.width() > 1e-6 && zoom.height() > 1e-6;
  const double fullRange = full.high - full.low;
  layout.axis = layout.zoomed ? WindowScale(full.high - zoom.bottom() * fullRange,
                                            full.high - zoom.top() * fullRange, maxTicks)
                              : full;
  layout.ticks = layout.axis.Ticks();
  if (model.leftAxisVisible) {
    for (const double t : layout.ticks)
      layout.labelWidth = std::max(layout.labelWidth, TextWidth(textMetrics, layout.textFont,
                                                                layout.textDevice, NumberText(t)));
    layout.labelWidth += (kTickLength + 2) * scale;
  }
}

/// The box the walls enclose, fitted into what is left of the plot area, and its projection;
/// false when no room is left for it.
bool FitBox(Scene& scene, Layout& layout) {
  const ChartModel& model = layout.model;
  const QRectF& plot = layout.plot;
  layout.depth = model.view3D;
  layout.oblique = !layout.depth || model.view3DOptions.orthogonal;
  const double percent = std::clamp(model.chart3DPercent, 1, 100) / 100.0;
  const View3DOptions& options = model.view3DOptions;
  // Depth follows the plot's width, so a chart keeps its proportions in wider rectangles, and
  // stays shallow enough for the box to keep a front.
  auto depthFor = [percent](const QRectF& r) {
    return std::min(percent * 0.4 * r.width(), 0.9 * std::min(r.width(), r.height()));
  };
  layout.inner = QRectF(plot.left() + layout.labelWidth, plot.top() + layout.topReserve,
                        plot.width() - layout.labelWidth - layout.margin, layout.axisHeight);
  const QRectF& inner = layout.inner;
  Vec3& box = layout.box;
  if (layout.oblique) {
    const double d = layout.depth ? depthFor(inner) : 0.0;
    const double k = Projection::kObliqueShift;
    box = {inner.width() - k * d, inner.height() - k * d, d};
  } else {
    box = {inner.width(), inner.height(), depthFor(inner)};
    layout.projection =
        Projection::Rotated(box, options.rotation, options.elevation, options.perspective);
    // The value axis stands on the box's left outline, with its labels to its left (below).
  }
  if (inner.width() < 1.0 || inner.height() < 1.0 || box.x <= 0.0 || box.y <= 0.0) return false;

  // Fit the projected box into `inner`, centred, then apply the zoom window over the plot area.
  double minX = 0, maxX = 0, minSY = 0, maxSY = 0;
  for (int c = 0; c < 8; ++c) {
    const QPointF q = layout.projection.Project(
        {(c & 1) ? box.x : 0.0, (c & 2) ? box.y : 0.0, (c & 4) ? box.z : 0.0});
    minX = c == 0 ? q.x() : std::min(minX, q.x());
    maxX = c == 0 ? q.x() : std::max(maxX, q.x());
    minSY = c == 0 ? q.y() : std::min(minSY, q.y());
    maxSY = c == 0 ? q.y() : std::max(maxSY, q.y());
  }
  layout.bounds = QRectF(QPointF(minX, minSY), QPointF(maxX, maxSY));
  const QRectF& bounds = layout.bounds;
  // Fitted to the rectangle across and down on its own, so that a turned view fills the chart
  // as the upright ones do instead of shrinking to the turned box's wider outline (#22).
  layout.fit = QPointF(inner.width() / std::max(bounds.width(), 1e-9),
                       inner.height() / std::max(bounds.height(), 1e-9));
  scene.clipToPlot = false;  // a zoomed view cuts its bars to the window itself
  scene.boxArea = inner;
  scene.smoothEdges = !layout.oblique;
  return true;
}

/// Walls: those whose inner side faces the eye, so they stand behind the bars; and the grid.
void LayOutWalls(Scene& scene, Layout& layout) {
  const Projection& projection = layout.projection;
  const Vec3& box = layout.box;
  layout.backZ = projection.Faces({0, 0, box.z}, {0, 0, -1}) ? box.z : 0.0;
  layout.frontZ = box.z - layout.backZ;
  layout.wallX = projection.Faces({0, 0, 0}, {1, 0, 0}) ? 0.0 : box.x;
  const double backZ = layout.backZ;
  const double wallX = layout.wallX;
  scene.backWall =
      layout.Polygon({{0, 0, backZ}, {box.x, 0, backZ}, {box.x, box.y, backZ}, {0, box.y, backZ}});
  scene.backWallColor = layout.model.backWallColor;
  scene.backWallFilled = !layout.model.backWallClear;
  if (layout.depth) {
    scene.sideWalls.push_back(layout.Polygon(
        {{wallX, 0, 0}, {wallX, 0, box.z}, {wallX, box.y, box.z}, {wallX, box.y, 0}}));
    if (projection.Faces({0, 0, 0}, {0, 1, 0}))
      scene.sideWalls.push_back(
          layout.Polygon({{0, 0, 0}, {box.x, 0, 0}, {box.x, 0, box.z}, {0, 0, box.z}}));
  }
  for (const double t : layout.ticks) {
    const double y = layout.ValueY(t);
    scene.gridLines.emplace_back(layout.ToScreen({0, y, backZ}),
                                 layout.ToScreen({box.x, y, backZ}));
    if (layout.depth)
      scene.gridLines.emplace_back(layout.ToScreen({wallX, y, 0}),
                                   layout.ToScreen({wallX, y, box.z}));
  }
}

void LayOutAxes(Scene& scene, const Layout& layout) {
  const ChartModel& model = layout.model;
  const double scale = layout.scale;
  const Vec3& box = layout.box;
  const double wallX = layout.wallX;
  const QPointF centre = layout.ToScreen({box.x / 2, box.y / 2, box.z / 2});
  if (model.leftAxisVisible) {
    // On the vertical edge of the box farthest to the left on the screen: on its outline, where
    // it crosses no bar, and with its labels outside it (#22: a turned view put it at the far
    // end among the far bars' marks). The upright views keep it at the front on the left.
    double axisX = wallX, axisZ = layout.frontZ;
    if (!layout.projection.oblique()) {
      double leftmost = std::numeric_limits<double>::infinity();
      for (const double x : {0.0, box.x})
        for (const double z : {0.0, box.z})
          if (const double at = layout.ToScreen({x, box.y / 2, z}).x(); at < leftmost) {
            leftmost = at;
            axisX = x;
            axisZ = z;
          }
    }
    const QPointF axisLow = layout.ToScreen({axisX, 0, axisZ});
    scene.axisLines.emplace_back(axisLow, layout.ToScreen({axisX, box.y, axisZ}));
    const double side = axisLow.x() <= centre.x() ? -1.0 : 1.0;
    const double tick = kTickLength * scale;
    for (const double t : layout.ticks) {
      const QPointF at = layout.ToScreen({axisX, layout.ValueY(t), axisZ});
      const QPointF end(at.x() + side * tick, at.y());
      scene.tickLines.emplace_back(at, end);
      TextItem label;
      label.text = NumberText(t);
      const double w =
          TextWidth(layout.textMetrics, layout.textFont, layout.textDevice, label.text) + scale;
      const double h = layout.textMetrics.height();
      label.rect = side < 0 ? QRectF(end.x() - scale - w, at.y() - h / 2, w, h)
                            : QRectF(end.x() + scale, at.y() - h / 2, w, h);
      label.flags =
          static_cast<int>((side < 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
      label.color = ContrastingText(PanelColorAt(scene, label.rect.center()));
      // Seen steeply from above or below the axis is short: labels that would run into one
      // another are left out.
      const bool crowded =
          std::any_of(scene.axisLabels.begin(), scene.axisLabels.end(),
                      [&](const TextItem& other) { return other.rect.intersects(label.rect); });
      if (!crowded) scene.axisLabels.push_back(label);
    }
  }
  if (layout.depth && model.depthAxisVisible)
    scene.axisLines.emplace_back(layout.ToScreen({box.x - wallX, 0, 0}),
                                 layout.ToScreen({box.x - wallX, 0, box.z}));
}

/// Bars, side by side within each x's slot.
void LayOutBars(Scene& scene, Layout& layout) {
  const ChartModel& model = layout.model;
  const std::vector<double>& xs = layout.xs;
  const Vec3& box = layout.box;
  layout.first = xs.empty() ? 0.0 : xs.front();
  double& unit = layout.unit;
  for (std::size_t i = 1; i < xs.size(); ++i)
    unit = i == 1 ? xs[i] - xs[i - 1] : std::min(unit, xs[i] - xs[i - 1]);
  if (!(unit > 0.0)) unit = 1.0;
  layout.span = xs.empty() ? 1.0 : xs.back() - layout.first + unit;
  layout.zx0 = layout.zoomed ? layout.zoom.left() : 0.0;
  layout.zx1 = layout.zoomed ? layout.zoom.right() : 1.0;
  const double slot = unit / layout.span / (layout.zx1 - layout.zx0) * box.x;
  const double group = slot * std::clamp(model.barWidthPercent, 1, 100) / 100.0;
  const double barWidth = group / std::max(layout.activeCount, 1);
  layout.zero = layout.ValueY(0.0);
  const double zero = layout.zero;
  int ordinal = 0;
  for (std::size_t si = 0; si < model.series.size(); ++si) {
    const SeriesData& s = model.series[si];
    if (!s.active) continue;
    for (std::size_t pi = 0; pi < s.points.size(); ++pi) {
      const BarPoint& p = s.points[pi];
      const double centreX = layout.XAt(p.x);
      double left = centreX - group / 2 + ordinal * barWidth;
      double right = left + barWidth;
      const double y = layout.ValueY(p.y);
      // Cut to the zoom's window; a bar wholly outside it is not drawn, and a bar whose end
      // lies outside it shows no mark. A bar of height 0 on the window's edge is in it (#33:
      // every zero at the foot of the axis lost its bar and its mark).
      double foot = std::min(zero, y), head = std::max(zero, y);
      if (right <= 0.0 || left >= box.x || head < 0.0 || foot > box.y) continue;
      const bool endCut = p.y < 0 ? foot < 0.0 : head > box.y;
      left = std::max(left, 0.0);
      right = std::min(right, box.x);
      foot = std::max(foot, 0.0);
      head = std::min(head, box.y);
      BarGeometry bar;
      bar.series = static_cast<int>(si);
      bar.point = static_cast<int>(pi);
      bar.color = s.colorEachPoint ? PaletteColor(static_cast<int>(pi)) : s.seriesColor;
      bar.negative = p.y < 0;
      bar.endCut = endCut;
      bar.low = {left, foot, 0.0};
      bar.high = {right, head, box.z};
      const Vec3 anchor{(left + right) / 2, bar.negative ? bar.low.y : bar.high.y, layout.frontZ};
      bar.anchor = layout.ToScreen(anchor);
      scene.bars.push_back(bar);
    }
    ++ordinal;
  }
}

/// Faces, back to front, bar by bar. Every bar is a box, and any two bars lie on either side of a
/// plane x = const, so the bar on the eye's side of that plane is the nearer one: painting whole
/// bars from the farthest to the nearest is back to front at every angle, depth and perspective,
/// and each bar's own visible faces never overlap. Each face is filled and outlined before the
/// next, so no outline of a farther bar runs over a nearer face (#22). A side is cut to the part
/// its touching neighbour does not cover.
void LayOutFaces(Scene& scene, const Layout& layout) {
  const ChartModel& model = layout.model;
  const Projection& projection = layout.projection;
  const Vec3& box = layout.box;
  const bool depth = layout.depth;
  std::vector<std::size_t> order(scene.bars.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto remoteness = [&](std::size_t i) {
    const BarGeometry& b = scene.bars[i];
    return projection.Remoteness(
        {(b.low.x + b.high.x) / 2, (b.low.y + b.high.y) / 2, (b.low.z + b.high.z) / 2});
  };
  // The x a bar belongs to; bars of other x never touch it.
  std::vector<double> slotOf(scene.bars.size());
  for (std::size_t i = 0; i < scene.bars.size(); ++i) {
    const BarGeometry& b = scene.bars[i];
    slotOf[i] = model.series[static_cast<std::size_t>(b.series)]
                    .points[static_cast<std::size_t>(b.point)]
                    .x;
  }
  auto slotRemoteness = [&](double x) {
    const double middle = layout.XAt(x);
    return projection.Remoteness({middle, box.y / 2, box.z / 2});
  };
  scene.faces.reserve(3 * scene.bars.size());
  // Each bar's keys once, not at every comparison of the sort.
  std::vector<std::pair<double, double>> keys(scene.bars.size());
  for (std::size_t i = 0; i < keys.size(); ++i)
    keys[i] = {slotRemoteness(slotOf[i]), remoteness(i)};
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (slotOf[a] != slotOf[b]) return keys[a].first > keys[b].first;
    return keys[a].second > keys[b].second;
  });
  // Shared gradients: light at the end of the value axis away from zero, full colour at zero.
  const QPointF zeroAt = layout.ToScreen({box.x / 2, layout.zero, 0});
  auto gradientEnds = [&](bool negative) {
    const QPointF far = layout.ToScreen({box.x / 2, negative ? 0.0 : box.y, 0});
    return std::pair{QPointF(0, far.y()), QPointF(0, zeroAt.y())};
  };
  // Pairs, not structured bindings: the lambda below captures them, which clang 14 refuses.
  const std::pair<QPointF, QPointF> up = gradientEnds(false);
  const std::pair<QPointF, QPointF> down = gradientEnds(true);
  // Touching neighbours within an x: the bar just left and just right of each bar.
  std::vector<int> leftOf(scene.bars.size(), -1), rightOf(scene.bars.size(), -1);
  std::vector<std::size_t> byLeft(scene.bars.size());
  for (std::size_t i = 0; i < byLeft.size(); ++i) byLeft[i] = i;
  std::sort(byLeft.begin(), byLeft.end(), [&](std::size_t a, std::size_t b) {
    return scene.bars[a].low.x < scene.bars[b].low.x;
  });
  for (std::size_t k = 1; k < byLeft.size(); ++k) {
    const std::size_t a = byLeft[k - 1], b = byLeft[k];
    if (slotOf[a] == slotOf[b] &&
        std::fabs(scene.bars[b].low.x - scene.bars[a].high.x) < 1e-9 * (1 + box.x)) {
      rightOf[a] = static_cast<int>(b);
      leftOf[b] = static_cast<int>(a);
    }
  }
  ColorMemo lighter, sides, bottoms, tops;
  auto addFace = [&](std::size_t bi, FaceKind kind, QPolygonF poly, const QColor& color,
                     bool shaded) {
    const BarGeometry& b = scene.bars[bi];
    const bool gradient =
        model.series[static_cast<std::size_t>(b.series)].barStyle == BarStyle::RectGradient;
    Face f;
    f.bar = static_cast<int>(bi);
    f.kind = kind;
    f.polygon = std::move(poly);
    f.color = color;
    f.lightColor = gradient && shaded
                       ? lighter.Of(color, [](const QColor& c) { return Mix(c, Qt::white, 0.55); })
                       : color;
    // Straight down the screen: the raster engine fills such gradients line by line.
    f.gradientStart = b.negative ? down.first : up.first;
    f.gradientEnd = b.negative ? down.second : up.second;
    scene.faces.push_back(std::move(f));
  };
  // The part of a side at x = `x` that the touching bar `other` (or none) leaves in sight.
  auto sideSpan = [&](const BarGeometry& b, int other) {
    double lo = b.low.y, hi = b.high.y;
    if (other >= 0) {
      const BarGeometry& n = scene.bars[static_cast<std::size_t>(other)];
      if (n.negative == b.negative) {
        if (b.negative)
          hi = std::min(hi, n.low.y);
        else
          lo = std::max(lo, n.high.y);
      }
    }
    return std::pair{lo, hi};
  };
  for (std::size_t start = 0; start < order.size();) {
    std::size_t stop = start + 1;
    for (int set = 0; set < 3; ++set) {
      for (std::size_t o = start; o < stop; ++o) {
        const std::size_t bi = order[o];
        const BarGeometry& b = scene.bars[bi];
        const Vec3 lo = b.low, hi = b.high;
        const double midX = (lo.x + hi.x) / 2, midZ = (lo.z + hi.z) / 2;
        const bool tall = hi.y - lo.y > 1e-9;
        const QColor sideColor = sides.Of(b.color, [](const QColor& c) { return c.darker(135); });
        const bool gradient =
            model.series[static_cast<std::size_t>(b.series)].barStyle == BarStyle::RectGradient;
        if (!depth) {
          // A bar of height 0 is its front seen edge on: its outline draws it as a base line.
          if (set == 2)
            addFace(bi, FaceKind::Front,
                    layout.Polygon(
                        {{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}}),
                    b.color, true);
          continue;
        }
        if (set == 0) {
          if (projection.Faces({midX, lo.y, midZ}, {0, -1, 0}))
            addFace(bi, FaceKind::Bottom,
                    layout.Polygon({{lo.x, lo.y, lo.z},
                                    {hi.x, lo.y, lo.z},
                                    {hi.x, lo.y, hi.z},
                                    {lo.x, lo.y, hi.z}}),
                    bottoms.Of(b.color, [](const QColor& c) { return c.darker(150); }), false);
          if (projection.Faces({midX, hi.y, midZ}, {0, 1, 0}))
            addFace(bi, FaceKind::Top,
                    layout.Polygon({{lo.x, hi.y, lo.z},
                                    {hi.x, hi.y, lo.z},
                                    {hi.x, hi.y, hi.z},
                                    {lo.x, hi.y, hi.z}}),
                    gradient && !b.negative
                        ? tops.Of(b.color, [](const QColor& c) { return Mix(c, Qt::white, 0.4); })
                    : gradient ? Mix(b.color, Qt::white, 0.0)
                               : b.color,
                    false);
        } else if (set == 1 && tall) {
          const bool right = projection.Faces({hi.x, lo.y, midZ}, {1, 0, 0});
          const bool left = projection.Faces({lo.x, lo.y, midZ}, {-1, 0, 0});
          if (!right && !left) continue;
          const double x = right ? hi.x : lo.x;
          const auto [y0, y1] = sideSpan(b, right ? rightOf[bi] : leftOf[bi]);
          if (y1 - y0 <= 1e-9) continue;
          addFace(bi, right ? FaceKind::Right : FaceKind::Left,
                  layout.Polygon({{x, y0, lo.z}, {x, y0, hi.z}, {x, y1, hi.z}, {x, y1, lo.z}}),
                  sideColor, true);
        } else if (set == 2 && tall) {
          if (projection.Faces({midX, lo.y, lo.z}, {0, 0, -1}))
            addFace(bi, FaceKind::Front,
                    layout.Polygon({{lo.x, lo.y, lo.z},
                                    {hi.x, lo.y, lo.z},
                                    {hi.x, hi.y, lo.z},
                                    {lo.x, hi.y, lo.z}}),
                    b.color, true);
          else if (projection.Faces({midX, lo.y, hi.z}, {0, 0, 1}))
            addFace(bi, FaceKind::Back,
                    layout.Polygon({{lo.x, lo.y, hi.z},
                                    {hi.x, lo.y, hi.z},
                                    {hi.x, hi.y, hi.z},
                                    {lo.x, hi.y, hi.z}}),
                    sideColor, true);
        }
      }
    }
    start = stop;
  }
}

/// Runs for painting: a face's fill and its outline, one face at a time (faces of one colour
/// painted together would outline a farther face over a nearer one).
void JoinRuns(Scene& scene, const Layout& layout) {
  const Vec3& box = layout.box;
  auto addEdges = [](FaceRun& run, const QPolygonF& poly) {
    for (qsizetype k = 0; k < poly.size(); ++k)
      run.edges.emplace_back(poly[k], poly[(k + 1) % poly.size()]);
  };
  // A top seen as a sliver narrower than two pixels is all outline: its fill shows it better.
  const double sliver = 2.0 * std::max(layout.scale, 0.5);
  ColorMemo edges;
  std::vector<std::size_t> flat;
  // The bars whose front is seen: it outlines their sides' front edges.
  std::vector<char> frontSeen(scene.bars.size(), 0);
  for (const Face& f : scene.faces)
    if (f.kind == FaceKind::Front) frontSeen[static_cast<std::size_t>(f.bar)] = 1;
  scene.runs.reserve(scene.faces.size());
  for (std::size_t i = 0; i < scene.faces.size();) {
    const Face& head = scene.faces[i];
    FaceRun run;
    run.color = head.color;
    run.lightColor = head.lightColor;
    run.gradientStart = head.gradientStart;
    run.gradientEnd = head.gradientEnd;
    run.edgeColor = edges.Of(head.color, [](const QColor& c) { return c.darker(170); });
    {
      const BarGeometry& b = scene.bars[static_cast<std::size_t>(head.bar)];
      const double z = head.kind == FaceKind::Back ? b.high.z : b.low.z;
      run.smoothFill =
          QLineF(layout.ToScreen({b.low.x, b.low.y, z}), layout.ToScreen({b.high.x, b.low.y, z}))
              .length() >= sliver;
    }
    std::size_t j = i;
    ++j;
    run.polygons.reserve(j - i);
    run.edges.reserve(4 * (j - i));
    // Fronts (or backs) of touching bars that stand on the same side of zero: one skyline.
    flat.clear();
    for (std::size_t k = i; k < j; ++k) {
      const Face& f = scene.faces[k];
      if (f.kind == FaceKind::Front || f.kind == FaceKind::Back)
        flat.push_back(k);
      else {
        run.polygons.push_back(f.polygon);
        // Its first edge runs across the bar.
        const bool thin = (f.kind == FaceKind::Top || f.kind == FaceKind::Bottom) &&
                          QLineF(f.polygon[0], f.polygon[1]).length() < sliver;
        if (f.kind == FaceKind::Left || f.kind == FaceKind::Right) {
          // Its last edge, at the front, is already the front's outline.
          for (qsizetype e = 0; e + 1 < f.polygon.size(); ++e)
            run.edges.emplace_back(f.polygon[e], f.polygon[e + 1]);
          run.outlined = run.outlined && frontSeen[static_cast<std::size_t>(f.bar)] != 0;
        } else if (!thin) {
          addEdges(run, f.polygon);
        } else {
          run.outlined = false;
        }
      }
    }
    std::sort(flat.begin(), flat.end(), [&](std::size_t a, std::size_t b) {
      return scene.bars[static_cast<std::size_t>(scene.faces[a].bar)].low.x <
             scene.bars[static_cast<std::size_t>(scene.faces[b].bar)].low.x;
    });
    for (std::size_t k = 0; k < flat.size();) {
      const BarGeometry& firstBar = scene.bars[static_cast<std::size_t>(scene.faces[flat[k]].bar)];
      const double z =
          scene.faces[flat[k]].kind == FaceKind::Front ? firstBar.low.z : firstBar.high.z;
      const bool negative = firstBar.negative;
      std::size_t m = k + 1;
      auto barAt = [&](std::size_t n) -> const BarGeometry& {
        return scene.bars[static_cast<std::size_t>(scene.faces[flat[n]].bar)];
      };
      while (m < flat.size() && barAt(m).negative == negative &&
             std::fabs(barAt(m).low.x - barAt(m - 1).high.x) < 1e-9 * (1 + box.x))
        ++m;
      // Base along zero, then the far ends of the bars from left to right.
      const double base = negative ? barAt(k).high.y : barAt(k).low.y;
      auto end = [&](std::size_t n) { return negative ? barAt(n).low.y : barAt(n).high.y; };
      QPolygonF sky;
      sky.reserve(static_cast<qsizetype>(2 * (m - k) + 2));
      sky << layout.ToScreen({barAt(k).low.x, base, z});
      for (std::size_t n = k; n < m; ++n) {
        sky << layout.ToScreen({barAt(n).low.x, end(n), z})
            << layout.ToScreen({barAt(n).high.x, end(n), z});
        const double across = QLineF(layout.ToScreen({barAt(n).low.x, base, z}),
                                     layout.ToScreen({barAt(n).high.x, base, z}))
                                  .length();
        if (n + 1 < m && across >= sliver) {
          // The line between two bars, up to the lower of the two (bars too thin to show a
          // fill beside it go without).
          const double shared =
              negative ? std::max(end(n), end(n + 1)) : std::min(end(n), end(n + 1));
          run.edges.emplace_back(layout.ToScreen({barAt(n).high.x, base, z}),
                                 layout.ToScreen({barAt(n).high.x, shared, z}));
        }
      }
      sky << layout.ToScreen({barAt(m - 1).high.x, base, z});
      run.polygons.push_back(sky);
      // The front of a lone bar narrower than two pixels is all outline: in the free view its
      // fill shows it, between the sides' outlines (#33: 1,600 smooth lines a repaint at
      // 20 x 20). A bar of height 0 keeps its outline, the base line that shows it.
      const bool thinFront =
          m == k + 1 && !run.smoothFill && scene.smoothEdges && std::fabs(end(k) - base) > 1e-9;
      if (!thinFront) addEdges(run, sky);
      run.outlined = run.outlined && !thinFront;
      k = m;
    }
    scene.runs.push_back(std::move(run));
    i = j;
  }
}

// A mark's moves aside, in widths of the mark.
constexpr std::array<double, 9> kShifts{0.0, 0.55, -0.55, 1.1, -1.1, 1.65, -1.65, 2.2, -2.2};

/// Where the centre of each bar's mark may stand across: nearer to its own bar's anchor than to
/// the anchor of any bar of another alternative (#33: at 20 alternatives a mark moved aside
/// stood over the next alternative's bar, and a student read the wrong value). Bars of the same
/// alternative (the criteria of "Все критерии") share their place, so a mark may stand over a
/// neighbour of its own group.
std::vector<std::pair<double, double>> OwnCells(const Scene& scene, const ChartModel& model) {
  const std::size_t count = scene.bars.size();
  auto alternative = [&](std::size_t i) {
    const BarGeometry& b = scene.bars[i];
    return model.series[static_cast<std::size_t>(b.series)]
        .points[static_cast<std::size_t>(b.point)]
        .x;
  };
  std::vector<std::size_t> byX(count);
  for (std::size_t i = 0; i < count; ++i) byX[i] = i;
  std::sort(byX.begin(), byX.end(), [&](std::size_t a, std::size_t b) {
    return scene.bars[a].anchor.x() < scene.bars[b].anchor.x();
  });
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  std::vector<std::pair<double, double>> cells(count, {-kInfinity, kInfinity});
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t i = byX[k];
    const double x = scene.bars[i].anchor.x();
    const double own = alternative(i);
    // The nearest anchors of other alternatives on either side; one at the very same x is never
    // nearer, so it bounds nothing.
    for (std::size_t j = k; j-- > 0;) {
      const double other = scene.bars[byX[j]].anchor.x();
      if (alternative(byX[j]) != own && other < x) {
        cells[i].first = (other + x) / 2;
        break;
      }
    }
    for (std::size_t j = k + 1; j < count; ++j) {
      const double other = scene.bars[byX[j]].anchor.x();
      if (alternative(byX[j]) != own && other > x) {
        cells[i].second = (other + x) / 2;
        break;
      }
    }
  }
  return cells;
}

/// Marks above their bars (below for negative values), kept inside the plot area, each over its
/// own bar (OwnCells). No value is hidden: a mark that would cover another mark, the top of
/// another bar or, while there is room, another bar is lifted along a longer arrow or moved
/// aside within its bar's place; where even that finds no place it is set smaller, and as a
/// last resort it overlaps at its usual place (`crowded`). The bars farthest from zero place
/// theirs first.
void PlaceMarks(Scene& scene, const Layout& layout) {
  const ChartModel& model = layout.model;
  const double scale = layout.scale;
  const QRectF& plot = layout.plot;
  std::vector<std::size_t> byOutward(scene.bars.size());
  for (std::size_t i = 0; i < byOutward.size(); ++i) byOutward[i] = i;
  auto outward = [&](std::size_t i) {
    const BarGeometry& b = scene.bars[i];
    return b.negative ? b.anchor.y() : -b.anchor.y();
  };
  std::stable_sort(byOutward.begin(), byOutward.end(), [&](std::size_t a, std::size_t b) {
    if (outward(a) != outward(b)) return outward(a) > outward(b);
    return scene.bars[a].anchor.x() < scene.bars[b].anchor.x();
  });
  const std::vector<std::pair<double, double>> cells = OwnCells(scene, model);
  // Marks stay right of the value axis's labels: one beside them reads as a value of the axis
  // (#33: zoomed into a dense chart, the first bars' marks stood among the axis's labels).
  const double markLeft = std::max(plot.left(), layout.inner.left());
  const double gap = std::max(1.0, scale);
  const double cell = std::max(8.0, 2 * layout.markHeight);
  // Marks already placed and the tops of the bars, each tagged with its bar: a mark keeps clear
  // of all but its own bar's top (its own mark is not placed yet), in one look-up.
  RectGrid placed(plot, cell);
  RectGrid bodies(plot, cell);  // the bars as seen, and the value axis's labels
  for (std::size_t i = 0; i < scene.bars.size(); ++i) {
    const QPointF& at = scene.bars[i].anchor;
    placed.Add(QRectF(at.x() - 0.5, at.y() - 0.5, 1.0, 1.0), static_cast<int>(i));
  }
  {
    std::vector<QRectF> seen(scene.bars.size());
    for (const Face& f : scene.faces) {
      QRectF& r = seen[static_cast<std::size_t>(f.bar)];
      r = r.isNull() ? f.polygon.boundingRect() : r.united(f.polygon.boundingRect());
    }
    for (std::size_t i = 0; i < seen.size(); ++i)
      if (!seen[i].isNull()) bodies.Add(seen[i], static_cast<int>(i));
    // The value axis's labels are kept clear as marks are: a mark over one hides the scale.
    for (const TextItem& label : scene.axisLabels) placed.Add(label.rect, -1);
  }
  // Places beside the usual one, nearest first: a short lift costs less than a move aside. The
  // order is the same for every mark of one size, so it is made once per size, up to the
  // highest lift any mark can take; each mark then skips the lifts beyond its own reach.
  // The nearest places only: a mark farther off than these reads as another bar's.
  constexpr std::size_t kNearest = 60;
  // Once most marks so far found no free place the plot is plainly full (every estimate of a
  // large table at once): the rest try only their nearest few places before they overlap,
  // where the whole search would cost a frame and find nothing (#33).
  constexpr std::size_t kNearestWhenFull = 6;
  struct Candidate {
    double cost;
    int shift;  ///< index into kShifts
    int lift;   ///< in rises
  };
  // Fonts tried in turn where the usual size finds no place, with their metrics and the widths
  // of the few texts marks repeat.
  const std::array<double, 3> fontSteps{1.0, 0.8, 0.65};
  struct MarkFont {
    QFont font;
    QFontMetricsF metrics;
    double pad;
    double height;
    double rise;
    QHash<QString, double> widths;
  };
  double highest = 0.0;  // the longest lift any mark can take: from its bar to the plot's edge
  for (const BarGeometry& b : scene.bars)
    highest =
        std::max(highest, b.negative ? plot.bottom() - b.anchor.y() : b.anchor.y() - plot.top());
  std::vector<MarkFont> markFonts;
  for (const double f : fontSteps) {
    const QFont font = PixelFont(scene.markFont.pixelSize() * f, scene.markFont.bold());
    QFontMetricsF metrics(font, layout.device);
    const double pad = kMarkPadding * scale * f;
    const double height = metrics.height() + 2 * pad;
    markFonts.push_back({font, metrics, pad, height, (height + gap) / 2, {}});
  }
  auto widthOf = [&](MarkFont& f, const QString& text) {
    auto at = f.widths.find(text);
    if (at == f.widths.end())
      at = f.widths.insert(text, TextWidth(f.metrics, f.font, layout.textDevice, text));
    return *at + 2 * f.pad;
  };
  // The order of the lifts and moves aside for a mark of `width`: by cost, then by shift.
  std::vector<Candidate> order;
  auto orderFor = [&](double width, double rise) {
    order.clear();
    const int lifts = static_cast<int>(std::floor(highest / rise)) + 1;
    for (int lift = 0; lift <= lifts; ++lift)
      for (int k = 0; k < static_cast<int>(kShifts.size()); ++k)
        order.push_back(
            {lift * rise + std::fabs(kShifts[static_cast<std::size_t>(k)]) * width * 1.2, k, lift});
    std::sort(order.begin(), order.end(), [](const Candidate& x, const Candidate& y) {
      if (x.cost != y.cost) return x.cost < y.cost;
      return kShifts[static_cast<std::size_t>(x.shift)] >
             kShifts[static_cast<std::size_t>(y.shift)];
    });
  };
  // Orders made so far, by size and text width: marks repeat a few widths.
  struct OrderKey {
    std::size_t step;
    double width;
  };
  std::vector<std::pair<OrderKey, std::vector<Candidate>>> orders;
  auto ordered = [&](std::size_t step, double width) -> const std::vector<Candidate>& {
    for (const auto& [key, list] : orders)
      if (key.step == step && key.width == width) return list;
    orderFor(width, markFonts[step].rise);
    orders.push_back({{step, width}, order});
    return orders.back().second;
  };
  std::size_t tried = 0, crowdedCount = 0;
  for (const std::size_t bi : byOutward) {
    const BarGeometry& b = scene.bars[bi];
    const SeriesData& s = model.series[static_cast<std::size_t>(b.series)];
    if (!s.marksVisible) continue;
    if (b.endCut) continue;  // its value lies outside the zoom's window
    const BarPoint& p = s.points[static_cast<std::size_t>(b.point)];
    // Not a structured binding: the lambdas below capture them, which clang 14 refuses.
    const double cellLo = cells[bi].first;
    const double cellHi = cells[bi].second;
    Mark mark;
    mark.bar = static_cast<int>(bi);
    mark.text = p.label;
    const double length = s.arrowLength * scale;
    const double direction = b.negative ? 1.0 : -1.0;
    auto boxAt = [&](double width, double height, double shift, double lift) {
      const double tip = b.anchor.y() + direction * (length + lift);
      QRectF at(b.anchor.x() - width / 2 + shift * width, b.negative ? tip : tip - height, width,
                height);
      at.moveLeft(std::clamp(at.left(), markLeft, std::max(markLeft, plot.right() - width)));
      at.moveTop(std::clamp(at.top(), plot.top(), std::max(plot.top(), plot.bottom() - height)));
      return at;
    };
    auto own = [&](const QRectF& at) {
      const double centre = at.center().x();
      return centre >= cellLo && centre <= cellHi;
    };
    const bool full = tried >= 16 && crowdedCount * 2 > tried;
    // A zoomed view looks farther: its marks are there to be read, and each stays over its
    // own bar wherever it goes.
    const std::size_t nearest = full ? kNearestWhenFull : layout.zoomed ? 3 * kNearest : kNearest;
    bool done = false;
    for (std::size_t step = 0; step < markFonts.size() && !done; ++step) {
      MarkFont& markFont = markFonts[step];
      const double width = widthOf(markFont, mark.text);
      const double height = markFont.height;
      const double rise = markFont.rise;
      // Lifts up to the edge of the plot: beyond it a mark is held at the edge anyway.
      const double reach = std::max(0.0, b.negative ? plot.bottom() - b.anchor.y() - length - height
                                                    : b.anchor.y() - length - height - plot.top());
      // Which moves aside keep the mark over its own bar (they depend on its width only).
      std::array<signed char, kShifts.size()> allowedKnown{};  // 0 not yet asked, 1 yes, -1 no
      auto allowed = [&](std::size_t k) {
        if (allowedKnown[k] == 0)
          allowedKnown[k] = own(boxAt(width, height, kShifts[k], 0.0)) ? 1 : -1;
        return allowedKnown[k] > 0;
      };
      const std::vector<Candidate>& places = ordered(step, width);
      // A cost past which no place is within reach, whatever its move aside (the last of
      // kShifts is the widest).
      const double beyondReach =
          (reach + std::fabs(kShifts.back()) * width * 1.2) * (1 + 1e-9) + 1e-9;
      // A shorter arrow, where the bar has one, is one place more among the nearest.
      const Candidate shorter{length * 0.75, 0, -1};
      auto test = [&](double shift, double lift, bool strict) {
        const QRectF place = boxAt(width, height, shift, lift);
        const QRectF guard = place.adjusted(-gap, -gap, gap, gap);
        if (placed.Meets(guard, mark.bar) || (strict && bodies.Meets(place, mark.bar)))
          return false;
        mark.box = place;
        mark.font = markFont.font;
        return true;
      };
      // First keep clear of other bars too; then only of marks and bar tops.
      for (int strict = step == 0 && !full ? 1 : 0; strict >= 0 && !done; --strict) {
        std::size_t counted = 0;
        bool shorterDone = length <= 0;
        for (const Candidate& c : places) {
          if (counted >= nearest) break;
          if (!shorterDone &&
              (shorter.cost < c.cost ||
               (shorter.cost == c.cost && kShifts[static_cast<std::size_t>(c.shift)] < 0.0))) {
            shorterDone = true;
            ++counted;
            if (test(0.0, -length * 0.5, strict != 0)) {
              done = true;
              break;
            }
            if (counted >= nearest) break;
          }
          if (c.lift * rise > reach) {
            // The places come by cost, so past this one every lift is beyond reach too.
            if (c.cost > beyondReach) break;
            continue;
          }
          ++counted;
          if (!allowed(static_cast<std::size_t>(c.shift))) continue;
          if (test(kShifts[static_cast<std::size_t>(c.shift)], c.lift * rise, strict != 0)) {
            done = true;
            break;
          }
        }
        if (!done && !shorterDone && counted < nearest && test(0.0, -length * 0.5, strict != 0))
          done = true;
      }
    }
    ++tried;
    if (!done) {
      // Nowhere free: the smallest size at the usual place, over whatever is there.
      MarkFont& smallest = markFonts.back();
      mark.box = boxAt(widthOf(smallest, mark.text), smallest.height, 0.0, 0.0);
      mark.font = smallest.font;
      mark.crowded = true;
      ++crowdedCount;
    }
    placed.Add(mark.box, mark.bar);
    const double tipX = std::clamp(b.anchor.x(), mark.box.left(), mark.box.right());
    mark.arrow = QLineF(b.anchor, QPointF(tipX, b.negative ? mark.box.top() : mark.box.bottom()));
    scene.marks.push_back(mark);
  }
}

// The whole layout, stage by stage, with `extraRows` rows of marks' height kept free beyond the
// bars' ends for marks that find no place otherwise.
Scene LayOut(const ChartModel& model, const QRectF& rect, double scale, const QPaintDevice* device,
             int extraRows) {
  Scene scene;
  scene.rect = rect;
  scene.scale = scale;
  const double margin = kMargin * scale;
  scene.titleFont = PixelFont(kTitlePixels * scale, true);
  scene.textFont = PixelFont(kTextPixels * scale, false);
  scene.markFont = PixelFont(kMarkPixels * scale, false);
  scene.penWidth = std::max(scale, 0.5);
  Layout layout(model, scale, device, scene);

  LayOutPanel(scene, model);
  const double top = LayOutTitle(scene, model, QFontMetricsF(scene.titleFont, device),
                                 rect.top() + margin, margin);
  const double bottom = rect.bottom() - margin;
  const double plotRight = LayOutLegend(scene, layout, top, bottom);
  layout.plot = QRectF(rect.left() + margin, top, std::max(0.0, plotRight - rect.left() - margin),
                       std::max(0.0, bottom - top));
  scene.plotArea = layout.plot;

  GatherValues(layout);
  LayOutValueAxis(layout, extraRows);
  if (!FitBox(scene, layout)) return scene;
  LayOutWalls(scene, layout);
  LayOutAxes(scene, layout);
  LayOutBars(scene, layout);
  LayOutFaces(scene, layout);
  JoinRuns(scene, layout);
  PlaceMarks(scene, layout);
  return scene;
}

}  // namespace

Scene BuildScene(const ChartModel& model, const QRectF& rect, double scale,
                 const QPaintDevice* device) {
  // Marks crowded at their bars' ends get up to three more rows above the bars, while each
  // row still helps and the plot keeps most of its height for the bars.
  Scene scene = LayOut(model, rect, scale, device, 0);
  auto crowded = [](const Scene& s) {
    return std::count_if(s.marks.begin(), s.marks.end(), [](const Mark& m) { return m.crowded; });
  };
  // A zoomed view is there to be read: it also takes rows for marks that had to be set in the
  // smallest size (#33).
  const bool zoomed = model.zoom.isValid() && model.zoom != QRectF(0, 0, 1, 1);
  auto unreadable = [&](const Scene& s) {
    if (!zoomed) return crowded(s);
    return std::count_if(s.marks.begin(), s.marks.end(), [&](const Mark& m) {
      return m.crowded || m.font.pixelSize() < s.markFont.pixelSize() * 0.7;
    });
  };
  // Where most marks are crowded (every estimate of a large table at once) rows above the bars
  // would not make room for them, and each try lays the whole chart out again.
  for (int rows = 1; rows <= 3 && unreadable(scene) > 0 &&
                     crowded(scene) * 4 <= static_cast<std::ptrdiff_t>(scene.marks.size());
       ++rows) {
    Scene roomier = LayOut(model, rect, scale, device, rows);
    if (unreadable(roomier) >= unreadable(scene)) break;
    scene = std::move(roomier);
  }
  return scene;
}

}  // namespace ocenium::chart

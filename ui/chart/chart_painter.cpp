#include "ui/chart/chart_painter.h"

#include <QImage>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QStaticText>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/chart/chart_geometry.h"

namespace ocenium::chart {

namespace {

const QColor kWallLine(0x80, 0x80, 0x80);
// Every colour is opaque: one see-through colour makes a printer's PDF or PostScript page a
// single picture instead of lines and text.
const QColor kGridLine(0x9f, 0x9f, 0x9f);
// The side walls lighten the panel behind them by this much towards white.
constexpr double kSideWallLightening = 0x50 / 255.0;
const QColor kMarkFill(0xff, 0xff, 0xe1);
const QColor kMarkArrow(0x30, 0x30, 0x30);

QColor TowardsWhite(const QColor& color, double amount) {
  const auto mix = [amount](int channel) {
    return static_cast<int>(std::floor(channel + (255 - channel) * amount + 0.5));
  };
  return QColor(mix(color.red()), mix(color.green()), mix(color.blue()));
}

// The panel's own gradient or colour, lightened: looks as a white veil over the panel would.
QBrush SideWallBrush(const Scene& scene) {
  if (!scene.gradientVisible) return TowardsWhite(scene.panelColor, kSideWallLightening);
  QLinearGradient gradient(scene.gradientFrom, scene.gradientTo);
  gradient.setColorAt(0.0, TowardsWhite(scene.gradientStart, kSideWallLightening));
  gradient.setColorAt(1.0, TowardsWhite(scene.gradientEnd, kSideWallLightening));
  return gradient;
}

void DrawText(QPainter& painter, const TextItem& item) {
  if (item.text.isEmpty()) return;
  painter.setPen(item.color);
  painter.drawText(item.rect, item.flags, item.text);
}

/// `text` centred in `rect` as drawText centres one line, laid out once per text and font and
/// kept: most marks' texts come back at every repaint.
void DrawCentredText(QPainter& painter, const QRectF& rect, const QString& text) {
  if (text.isEmpty()) return;
  struct Key {
    QString text;
    QString family;
    int pixels;
    int weight;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return qHashMulti(0, k.text, k.family, k.pixels, k.weight);
    }
  };
  static std::unordered_map<Key, QStaticText, KeyHash> laidOut;
  const QFont& font = painter.font();
  const Key key{text, font.family(), font.pixelSize(), font.weight()};
  auto at = laidOut.find(key);
  if (at == laidOut.end()) {
    if (laidOut.size() > 4096) laidOut.clear();
    QStaticText staticText(text);
    staticText.setTextFormat(Qt::PlainText);
    staticText.setPerformanceHint(QStaticText::AggressiveCaching);
    staticText.prepare(QTransform(), font);
    at = laidOut.emplace(key, std::move(staticText)).first;
  }
  const QSizeF size = at->second.size();
  painter.drawStaticText(QPointF(rect.left() + (rect.width() - size.width()) / 2,
                                 rect.top() + (rect.height() - size.height()) / 2),
                         at->second);
}

/// True when the painter draws on a raster device's pixels one to one (at most moved by whole
/// pixels): what it draws on whole pixels there stays on them.
bool OnPixelGrid(const QPainter& painter) {
  const QPaintEngine* engine = painter.paintEngine();
  if (engine == nullptr || engine->type() != QPaintEngine::Raster) return false;
  const QTransform& t = painter.deviceTransform();
  return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) &&
         t.dy() == std::floor(t.dy());
}

/// Aliased fills written straight into the 32-bit image the painter draws on one to one,
/// unclipped: the pixels whose centres lie inside a polygon, its corners cut to 1/64 of a pixel,
/// as the raster engine's aliased fill sets them, each row in the colour the brush gives it there
/// (#33: the engine's fill of a polygon costs about 10,000 instructions whatever its size, and a
/// 20 x 20 chart has 1,000 faces of a few dozen pixels).
class DirectFill {
 public:
  explicit DirectFill(QPainter& painter) {
    QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster || !OnPixelGrid(painter) ||
        painter.hasClipping() || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
      return;
    QPaintDevice* device = engine->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) return;
    auto* image = static_cast<QImage*>(device);
    if (image->format() != QImage::Format_RGB32 &&
        image->format() != QImage::Format_ARGB32_Premultiplied)
      return;
    if (image->devicePixelRatio() != 1.0) return;
    QRect area(QPoint(0, 0), image->size());
    const QRegion system = engine->systemClip();
    if (!system.isEmpty()) {
      if (system.rectCount() != 1) return;
      area &= system.boundingRect();
    }
    // The engine draws into the same bits at once; constBits does not detach them from it.
    bits_ = const_cast<uchar*>(image->constBits());
    stride_ = image->bytesPerLine();
    area_ = area;
    dx_ = static_cast<int>(painter.deviceTransform().dx());
    dy_ = static_cast<int>(painter.deviceTransform().dy());
    height_ = image->height();
    format_ = image->format();
  }

  bool active() const { return bits_ != nullptr; }

  /// Fills `rect` (whole pixels, in the painter's coordinates) with `color` as fillRect does;
  /// false where it must be left to the painter.
  bool FillRect(const QRect& rect, const QColor& color) {
    if (bits_ == nullptr || color.alpha() != 255 || !rect.isValid()) return false;
    const QRect pixels = rect.translated(dx_, dy_) & area_;
    const QRgb value = color.rgba();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(bits_ + static_cast<qsizetype>(y) * stride_);
      for (int x = pixels.left(); x <= pixels.right(); ++x) line[x] = value;
    }
    return true;
  }

  /// Fills `polygon` with `run`'s paint; false where it must be left to the painter.
  bool Fill(const QPolygonF& polygon, const FaceRun& run) {
    if (bits_ == nullptr || polygon.size() < 3 || polygon.size() > kMaxCorners) return false;
    const std::vector<QRgb>* strip = nullptr;
    QRgb solid = 0;
    if (run.lightColor == run.color) {
      if (run.color.alpha() != 255) return false;
      solid = run.color.rgba();
    } else {
      if (run.gradientStart.x() != run.gradientEnd.x()) return false;
      strip = &Strip(run);
      if (strip->empty()) return false;
    }
    // Corners in 1/64 of a device pixel, cut towards zero as the engine cuts them; each edge
    // crosses the rows whose centres lie below its upper end, down to its lower end included,
    // at a position in 1/65536 of a pixel that steps by a fixed amount from row to row, and a
    // span covers the pixels from one crossing up to the next, both moved by half a pixel.
    std::vector<Edge>& edges = edges_;
    edges.clear();
    // A convex polygon (every face of a bar) crosses each row twice at most.
    bool convex = true;
    {
      int turn = 0;
      const qsizetype m = polygon.size();
      for (qsizetype k = 0; k < m && convex; ++k) {
        const QPointF u = polygon[(k + 1) % m] - polygon[k];
        const QPointF v = polygon[(k + 2) % m] - polygon[(k + 1) % m];
        const double z = u.x() * v.y() - u.y() * v.x();
        const int sign = z > 0 ? 1 : z < 0 ? -1 : 0;
        if (sign != 0 && turn != 0 && sign != turn) convex = false;
        if (sign != 0) turn = sign;
      }
      // Four corners at most: with more, turns of one sense may still wind round twice.
      convex = convex && m <= 4;
    }
    const qsizetype n = polygon.size();
    int firstRow = std::numeric_limits<int>::max(), lastRow = std::numeric_limits<int>::min();
    for (qsizetype k = 0; k < n; ++k) {
      const QPointF& p = polygon[k];
      const QPointF& q = polygon[(k + 1) % n];
      double px = (p.x() + dx_) * 64, py = (p.y() + dy_) * 64;
      double qx = (q.x() + dx_) * 64, qy = (q.y() + dy_) * 64;
      if (!(std::fabs(px) < 1e7 && std::fabs(py) < 1e7 && std::fabs(qx) < 1e7 &&
            std::fabs(qy) < 1e7))
        return false;
      std::int64_t ax = qRound64(px), ay = qRound64(py);
      std::int64_t bx = qRound64(qx), by = qRound64(qy);
      // Outside the image (or its clip) the engine cuts the polygon: left to it.
      const auto column = [](std::int64_t v) { return static_cast<int>(v >> 6); };
      if (column(ax) < area_.left() || column(ax) > area_.right() || column(ay) < area_.top() ||
          column(ay) > area_.bottom())
        return false;
      int winding = 1;
      if (ay > by) {
        std::swap(ax, bx);
        std::swap(ay, by);
        winding = -1;
      }
      const int top = static_cast<int>((ay + 32) >> 6), bottom = static_cast<int>((by - 32) >> 6);
      if (top > bottom) continue;
      Edge& e = edges.emplace_back();
      e.top = top;
      e.bottom = bottom;
      e.winding = winding;
      const std::int64_t from = 32768 + (ax * 1024);
      if (bx == ax) {
        e.x = from;
      } else {
        const double slope = double(bx - ax) / double(by - ay);
        e.step = static_cast<std::int64_t>(slope * 65536.0);
        e.x = from + ((e.step * ((std::int64_t(top) << 16) + 32768 - ay * 1024)) >> 16);
      }
      firstRow = std::min(firstRow, top);
      lastRow = std::max(lastRow, bottom);
    }
    if (edges.empty()) return true;
    // An upright rectangle (every front of the upright views): one span, row after row.
    if (edges.size() == 2 && edges[0].step == 0 && edges[1].step == 0 &&
        edges[0].top == edges[1].top && edges[0].bottom == edges[1].bottom) {
      const int from =
          std::max(area_.left(), static_cast<int>(std::min(edges[0].x, edges[1].x) >> 16));
      const int to =
          std::min(area_.right() + 1, static_cast<int>(std::max(edges[0].x, edges[1].x) >> 16));
      for (int row = firstRow; row <= lastRow && from < to; ++row) {
        const QRgb colour = strip ? (*strip)[static_cast<std::size_t>(row)] : solid;
        auto* line = reinterpret_cast<QRgb*>(bits_ + static_cast<qsizetype>(row) * stride_);
        for (int x = from; x < to; ++x) line[x] = colour;
      }
      return true;
    }
    if (convex) {
      // Two crossings a row at most: the span between the leftmost and the rightmost.
      const int rows = lastRow - firstRow + 1;
      left_.assign(static_cast<std::size_t>(rows), std::numeric_limits<std::int64_t>::max());
      right_.assign(static_cast<std::size_t>(rows), std::numeric_limits<std::int64_t>::min());
      for (std::size_t k = 0; k < edges.size(); ++k) {
        const Edge& e = edges[k];
        std::int64_t x = e.x;
        for (int row = e.top; row <= e.bottom; ++row, x += e.step) {
          const auto r = static_cast<std::size_t>(row - firstRow);
          left_[r] = std::min(left_[r], x);
          right_[r] = std::max(right_[r], x);
        }
      }
      for (int row = firstRow; row <= lastRow; ++row) {
        const auto r = static_cast<std::size_t>(row - firstRow);
        const int from = std::max(area_.left(), static_cast<int>(left_[r] >> 16));
        const int to = std::min(area_.right() + 1, static_cast<int>(right_[r] >> 16));
        if (from >= to) continue;
        const QRgb colour = strip ? (*strip)[static_cast<std::size_t>(row)] : solid;
        auto* line = reinterpret_cast<QRgb*>(bits_ + static_cast<qsizetype>(row) * stride_);
        for (int x = from; x < to; ++x) line[x] = colour;
      }
      return true;
    }
    std::array<std::pair<std::int64_t, int>, kMaxCorners> cross{};
    for (int row = firstRow; row <= lastRow; ++row) {
      std::size_t count = 0;
      for (std::size_t k = 0; k < edges.size(); ++k) {
        const Edge& e = edges[k];
        if (row < e.top || row > e.bottom) continue;
        cross[count++] = {e.x + e.step * (row - e.top), e.winding};
      }
      std::sort(cross.begin(), cross.begin() + static_cast<std::ptrdiff_t>(count));
      const QRgb colour = strip ? (*strip)[static_cast<std::size_t>(row)] : solid;
      auto* line = reinterpret_cast<QRgb*>(bits_ + static_cast<qsizetype>(row) * stride_);
      int winding = 0;
      for (std::size_t c = 0; c + 1 < count; ++c) {
        winding += cross[c].second;
        if (winding == 0) continue;
        const int from = std::max(area_.left(), static_cast<int>(cross[c].first >> 16));
        const int to = std::min(area_.right() + 1, static_cast<int>(cross[c + 1].first >> 16));
        for (int x = from; x < to; ++x) line[x] = colour;
      }
    }
    return true;
  }

 private:
  static constexpr qsizetype kMaxCorners = 64;

  /// The colour of each device row as the painter fills it with `run`'s gradient (straight down
  /// the screen, so the same across a row): one column filled by the painter itself, kept
  /// between repaints (a chart's gradients stay as long as its size and colours do).
  const std::vector<QRgb>& Strip(const FaceRun& run) {
    struct Kept {
      QRgb light, colour;
      double from, to;
      int dy, height;
      QImage::Format format;
      std::vector<QRgb> rows;
    };
    static std::vector<Kept> kept;
    const QRgb light = run.lightColor.rgba(), colour = run.color.rgba();
    const double from = run.gradientStart.y(), to = run.gradientEnd.y();
    for (const Kept& k : kept)
      if (k.light == light && k.colour == colour && k.from == from && k.to == to && k.dy == dy_ &&
          k.height == height_ && k.format == format_)
        return k.rows;
    if (kept.size() >= 256) kept.clear();
    Kept& k = kept.emplace_back(Kept{light, colour, from, to, dy_, height_, format_, {}});
    if (qAlpha(light) != 255 || qAlpha(colour) != 255) return k.rows;
    QImage column(1, height_, format_);
    column.fill(Qt::black);
    {
      QPainter p(&column);
      p.translate(0, dy_);
      QLinearGradient gradient(run.gradientStart, run.gradientEnd);
      gradient.setColorAt(0.0, run.lightColor);
      gradient.setColorAt(1.0, run.color);
      p.fillRect(QRectF(0, -dy_, 1, height_), gradient);
    }
    k.rows.resize(static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y)
      k.rows[static_cast<std::size_t>(y)] =
          reinterpret_cast<const QRgb*>(column.constScanLine(y))[0];
    return k.rows;
  }

  struct Edge {
    int top = 0, bottom = 0, winding = 0;
    std::int64_t x = 0, step = 0;
  };
  std::vector<Edge> edges_;
  std::vector<std::int64_t> left_, right_;
  uchar* bits_ = nullptr;
  qsizetype stride_ = 0;
  QRect area_;
  int dx_ = 0, dy_ = 0, height_ = 0;
  QImage::Format format_ = QImage::Format_RGB32;
};
/// Where the raster engine's unsmoothed one-pixel line with square ends from `from` to `to`
/// (upright or level) begins and ends along it, in pixels, the end excluded: each end is cut to
/// 1/64 of a pixel (not rounded) and the line runs half a pixel beyond it.
std::pair<int, int> PlainSpan(double from, double to) {
  const auto fixed = [](double v) { return static_cast<int>(v * 64); };
  const int a = std::min(fixed(from), fixed(to)), b = std::max(fixed(from), fixed(to));
  return {a >> 6, (b + 64) >> 6};
}

/// True when `polygon` is an upright rectangle; `pixels` are then those an unsmoothed fill of it
/// sets: the pixels whose centres lie inside it, its position cut to 1/64 of a pixel.
bool PlainRectangle(const QPolygonF& polygon, QRect& pixels) {
  if (polygon.size() != 4) return false;
  for (qsizetype k = 0; k < 4; ++k) {
    const QPointF& a = polygon[k];
    const QPointF& b = polygon[(k + 1) % 4];
    if (a.x() != b.x() && a.y() != b.y()) return false;
  }
  const QRectF bounds = polygon.boundingRect();
  if (bounds.width() <= 0 || bounds.height() <= 0) return false;
  const auto first = [](double v) { return (static_cast<int>(v * 64) + 31) >> 6; };
  const int left = first(bounds.left()), right = first(bounds.right());
  const int top = first(bounds.top()), bottom = first(bounds.bottom());
  pixels = QRect(left, top, right - left, bottom - top);
  return true;
}

/// `lines` in `color` with an unsmoothed one-pixel pen: the upright and level ones as the
/// pixels the raster engine's line drawing sets, filled at once (#33: it sets them one by one,
/// 2,000 lines of outline a repaint at 20 x 20), the others drawn as lines.
void DrawPlainLines(QPainter& painter, DirectFill& direct, const std::vector<QLineF>& lines,
                    const QColor& color, std::vector<QLineF>& slanted) {
  const auto fillRect = [&](const QRect& rect) {
    if (!direct.FillRect(rect, color)) painter.fillRect(rect, color);
  };
  slanted.clear();
  // Across the line: the pixel its position, cut to 1/64, lies in.
  const auto pixel = [](double v) { return static_cast<int>(v * 64) >> 6; };
  for (const QLineF& line : lines) {
    // A point (Qt draws one pixel for it) and a slanted line stay Qt's.
    const bool point = line.p1() == line.p2();
    if (!point && line.x1() == line.x2()) {
      const auto [top, bottom] = PlainSpan(line.y1(), line.y2());
      fillRect(QRect(pixel(line.x1()), top, 1, bottom - top));
    } else if (!point && line.y1() == line.y2()) {
      const auto [left, right] = PlainSpan(line.x1(), line.x2());
      fillRect(QRect(left, pixel(line.y1()), right - left, 1));
    } else {
      slanted.push_back(line);
    }
  }
  if (!slanted.empty()) painter.drawLines(slanted.data(), static_cast<int>(slanted.size()));
}

/// A mark drawn on whole pixels: its box and an upright arrow as solid fills, its text laid out
/// once per text and font (#33: smoothing 400 boxes and laying out 400 texts cost most of a
/// frame at 20 x 20). The box covers what a smooth rectangle with `pen` would, edges rounded to
/// the nearest pixel.
void DrawPixelMark(QPainter& painter, DirectFill& direct, const Mark& mark, double pen,
                   const QPen& arrowPen) {
  const auto fillRect = [&](const QRect& rect, const QColor& color) {
    if (!direct.FillRect(rect, color)) painter.fillRect(rect, color);
  };
  const double half = pen / 2;
  const auto at = [](double v) { return static_cast<int>(std::lround(v)); };
  const int left = at(mark.box.left() - half), right = at(mark.box.right() + half);
  const int top = at(mark.box.top() - half), bottom = at(mark.box.bottom() + half);
  const QRect box(QPoint(left, top), QPoint(right - 1, bottom - 1));
  const int frame = std::max(1, at(pen));
  const QLineF& arrow = mark.arrow;
  if (arrow.dx() == 0.0) {
    // Upright, from the bar's end (its square cap included) to the box's frame.
    const int x0 = at(arrow.x1() - half), x1 = std::max(x0 + 1, at(arrow.x1() + half));
    const bool down = arrow.y2() > arrow.y1();
    const int y0 = down ? at(arrow.y1() - half) : bottom;
    const int y1 = down ? top : at(arrow.y1() + half);
    if (y1 > y0) fillRect(QRect(x0, y0, x1 - x0, y1 - y0), kMarkArrow);
  } else {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(arrowPen);
    painter.drawLine(arrow);
    painter.setRenderHint(QPainter::Antialiasing, false);
  }
  fillRect(box, kMarkArrow);
  fillRect(box.adjusted(frame, frame, -frame, -frame), kMarkFill);
  painter.setPen(Qt::black);
  DrawCentredText(painter, QRectF(box), mark.text);
}

}  // namespace

void DrawScene(QPainter& painter, const Scene& scene) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  const double pen = scene.penWidth;

  // Panel.
  if (scene.gradientVisible) {
    QLinearGradient gradient(scene.gradientFrom, scene.gradientTo);
    gradient.setColorAt(0.0, scene.gradientStart);
    gradient.setColorAt(1.0, scene.gradientEnd);
    painter.fillRect(scene.rect, gradient);
  } else {
    painter.fillRect(scene.rect, scene.panelColor);
  }
  painter.setFont(scene.titleFont);
  DrawText(painter, scene.title);

  painter.save();
  if (scene.clipToPlot) painter.setClipRect(scene.plotArea);

  // Walls and grid. On a raster device the walls are filled aliased and outlined smooth: the
  // outline covers the filled edges, and a smooth fill of a wall cost as much as all the rest
  // of the walls (#33).
  const bool pixelGrid = OnPixelGrid(painter);
  const bool raster =
      painter.paintEngine() != nullptr && painter.paintEngine()->type() == QPaintEngine::Raster;
  const QPen wallLine(kWallLine, pen);
  auto drawWall = [&](const QPolygonF& wall, const QBrush& brush) {
    if (!raster || brush.style() == Qt::NoBrush) {
      painter.setPen(wallLine);
      painter.setBrush(brush);
      painter.drawPolygon(wall);
      return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawPolygon(wall);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(wallLine);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(wall);
  };
  if (!scene.backWall.isEmpty())
    drawWall(scene.backWall,
             scene.backWallFilled ? QBrush(scene.backWallColor) : QBrush(Qt::NoBrush));
  const QBrush sideWall = SideWallBrush(scene);
  for (const QPolygonF& wall : scene.sideWalls) drawWall(wall, sideWall);
  painter.setPen(QPen(kGridLine, pen * 0.8, Qt::DotLine));
  painter.drawLines(scene.gridLines.data(), static_cast<int>(scene.gridLines.size()));

  // Bars, run by run: one fill per run, then its outlines, one device pixel wide on screen.
  // Upright views fill aliased (their edges are outlined anyway and stay crisp); the free view's
  // oblique edges are smoothed, on screen, in a bitmap and on paper alike (#22). On a raster
  // device one to one, the free view's faces outlined all round are filled aliased too and
  // their smooth outlines smooth them (#33: a smooth fill of a large face cost ten times an
  // aliased one, and the pixels it changes lie under the outlines).
  const bool screen = scene.scale <= 1.5;
  // The upright views' outlines: unsmoothed lines one pixel wide.
  const bool plainOutlines = pixelGrid && screen && !scene.smoothEdges;
  std::vector<QLineF> slanted;
  QPen outline(Qt::black, screen ? 0.0 : pen * 0.6);
  outline.setCosmetic(screen);
  painter.setRenderHint(QPainter::Antialiasing, scene.smoothEdges);
  QPainterPath path;
  DirectFill direct(painter);
  auto fill = [&](const FaceRun& run) {
    // Aliased on a 32-bit image: straight into its pixels, the same ones Qt would set.
    if (direct.active() && !painter.testRenderHint(QPainter::Antialiasing)) {
      bool all = true;
      for (const QPolygonF& polygon : run.polygons) all = all && direct.Fill(polygon, run);
      if (all) return;
    }
    // A run of one face (most runs) needs no path built.
    if (run.polygons.size() == 1) {
      QRect pixels;
      if (plainOutlines && PlainRectangle(run.polygons.front(), pixels))
        painter.fillRect(pixels, painter.brush());
      else
        painter.drawPolygon(run.polygons.front(), Qt::WindingFill);
      return;
    }
    path.clear();
    path.setFillRule(Qt::WindingFill);
    for (const QPolygonF& polygon : run.polygons) {
      path.addPolygon(polygon);
      path.closeSubpath();
    }
    painter.drawPath(path);
  };
  for (const FaceRun& run : scene.runs) {
    if (run.lightColor != run.color) {
      QLinearGradient gradient(run.gradientStart, run.gradientEnd);
      gradient.setColorAt(0.0, run.lightColor);
      gradient.setColorAt(1.0, run.color);
      painter.setBrush(gradient);
    } else {
      painter.setBrush(run.color);
    }
    painter.setPen(Qt::NoPen);
    if ((!run.smoothFill || (pixelGrid && run.outlined)) && scene.smoothEdges) {
      painter.setRenderHint(QPainter::Antialiasing, false);
      fill(run);
      painter.setRenderHint(QPainter::Antialiasing, true);
    } else {
      fill(run);
    }
    outline.setColor(run.edgeColor);
    painter.setPen(outline);
    if (plainOutlines) {
      DrawPlainLines(painter, direct, run.edges, run.edgeColor, slanted);
    } else {
      painter.drawLines(run.edges.data(), static_cast<int>(run.edges.size()));
    }
  }
  painter.setRenderHint(QPainter::Antialiasing, true);

  // Axes over the bars' feet, then their labels.
  painter.setPen(QPen(Qt::black, pen));
  painter.drawLines(scene.axisLines.data(), static_cast<int>(scene.axisLines.size()));
  painter.drawLines(scene.tickLines.data(), static_cast<int>(scene.tickLines.size()));
  painter.setFont(scene.textFont);
  for (const TextItem& label : scene.axisLabels) DrawText(painter, label);

  // Marks on top of everything in the plot.
  // Crowded marks first: those that found a free place stay readable over them.
  // Whole-pixel fills take the raster engine's plain path only unsmoothed.
  if (pixelGrid) painter.setRenderHint(QPainter::Antialiasing, false);
  const QPen arrowPen(kMarkArrow, pen);
  const QFont* font = nullptr;
  for (const bool crowded : {true, false}) {
    for (const Mark& mark : scene.marks) {
      if (mark.crowded != crowded) continue;
      if (font == nullptr || *font != mark.font) {
        font = &mark.font;
        painter.setFont(mark.font);
      }
      if (pixelGrid) {
        DrawPixelMark(painter, direct, mark, pen, arrowPen);
        continue;
      }
      painter.setPen(arrowPen);
      painter.drawLine(mark.arrow);
      painter.setBrush(kMarkFill);
      painter.drawRect(mark.box);
      painter.setPen(Qt::black);
      painter.drawText(mark.box, Qt::AlignCenter, mark.text);
    }
  }
  painter.restore();

  // Legend with a shadow, as a card over the panel.
  if (!scene.legendItems.empty()) {
    const double shadow = 3.0 * scene.scale;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x70, 0x70, 0x78));
    painter.drawRect(scene.legendBox.translated(shadow, shadow));
    painter.setPen(QPen(Qt::black, pen));
    painter.setBrush(Qt::white);
    painter.drawRect(scene.legendBox);
    painter.setFont(scene.textFont);
    for (const LegendItem& item : scene.legendItems) {
      painter.setPen(QPen(item.color.darker(170), pen * 0.6));
      painter.setBrush(item.color);
      painter.drawRect(item.colorBox);
      painter.setPen(Qt::black);
      painter.drawText(item.textRect, Qt::AlignLeft | Qt::AlignVCenter, item.text);
    }
  }
  painter.restore();
}

}  // namespace ocenium::chart

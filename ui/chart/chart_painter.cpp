#include "ui/chart/chart_painter.h"

#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QStaticText>
#include <algorithm>
#include <cmath>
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
void DrawPlainLines(QPainter& painter, const std::vector<QLineF>& lines, const QColor& color,
                    std::vector<QLineF>& slanted) {
  slanted.clear();
  // Across the line: the pixel its position, cut to 1/64, lies in.
  const auto pixel = [](double v) { return static_cast<int>(v * 64) >> 6; };
  for (const QLineF& line : lines) {
    // A point (Qt draws one pixel for it) and a slanted line stay Qt's.
    const bool point = line.p1() == line.p2();
    if (!point && line.x1() == line.x2()) {
      const auto [top, bottom] = PlainSpan(line.y1(), line.y2());
      painter.fillRect(QRect(pixel(line.x1()), top, 1, bottom - top), color);
    } else if (!point && line.y1() == line.y2()) {
      const auto [left, right] = PlainSpan(line.x1(), line.x2());
      painter.fillRect(QRect(left, pixel(line.y1()), right - left, 1), color);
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
void DrawPixelMark(QPainter& painter, const Mark& mark, double pen, const QPen& arrowPen) {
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
    if (y1 > y0) painter.fillRect(QRect(x0, y0, x1 - x0, y1 - y0), kMarkArrow);
  } else {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(arrowPen);
    painter.drawLine(arrow);
    painter.setRenderHint(QPainter::Antialiasing, false);
  }
  painter.fillRect(box, kMarkArrow);
  painter.fillRect(box.adjusted(frame, frame, -frame, -frame), kMarkFill);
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
  // device one to one, the free view's fills are aliased too and its smooth outlines, which
  // cover every filled edge, smooth them (#33: a smooth fill of a large face cost ten times an
  // aliased one, and the pixels it changes lie under the outlines).
  const bool screen = scene.scale <= 1.5;
  // The upright views' outlines: unsmoothed lines one pixel wide.
  const bool plainOutlines = pixelGrid && screen && !scene.smoothEdges;
  std::vector<QLineF> slanted;
  QPen outline(Qt::black, screen ? 0.0 : pen * 0.6);
  outline.setCosmetic(screen);
  painter.setRenderHint(QPainter::Antialiasing, scene.smoothEdges);
  QPainterPath path;
  auto fill = [&](const FaceRun& run) {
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
    if ((!run.smoothFill || pixelGrid) && scene.smoothEdges) {
      painter.setRenderHint(QPainter::Antialiasing, false);
      fill(run);
      painter.setRenderHint(QPainter::Antialiasing, true);
    } else {
      fill(run);
    }
    outline.setColor(run.edgeColor);
    painter.setPen(outline);
    if (plainOutlines) {
      DrawPlainLines(painter, run.edges, run.edgeColor, slanted);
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
        DrawPixelMark(painter, mark, pen, arrowPen);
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

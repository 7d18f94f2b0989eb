#include "ui/chart/chart_painter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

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

  // Walls and grid.
  if (!scene.backWall.isEmpty()) {
    painter.setPen(QPen(kWallLine, pen));
    painter.setBrush(scene.backWallFilled ? QBrush(scene.backWallColor) : QBrush(Qt::NoBrush));
    painter.drawPolygon(scene.backWall);
  }
  painter.setBrush(SideWallBrush(scene));
  for (const QPolygonF& wall : scene.sideWalls) painter.drawPolygon(wall);
  painter.setPen(QPen(kGridLine, pen * 0.8, Qt::DotLine));
  painter.drawLines(scene.gridLines.data(), static_cast<int>(scene.gridLines.size()));

  // Bars, run by run: one fill per run, then its outlines, one device pixel wide on screen.
  // Upright views fill aliased (their edges are outlined anyway and stay crisp); the free view's
  // oblique edges are smoothed, on screen, in a bitmap and on paper alike (#22).
  const bool screen = scene.scale <= 1.5;
  QPen outline(Qt::black, screen ? 0.0 : pen * 0.6);
  outline.setCosmetic(screen);
  painter.setRenderHint(QPainter::Antialiasing, scene.smoothEdges);
  for (const FaceRun& run : scene.runs) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const QPolygonF& polygon : run.polygons) {
      path.addPolygon(polygon);
      path.closeSubpath();
    }
    if (run.lightColor != run.color) {
      QLinearGradient gradient(run.gradientStart, run.gradientEnd);
      gradient.setColorAt(0.0, run.lightColor);
      gradient.setColorAt(1.0, run.color);
      painter.setBrush(gradient);
    } else {
      painter.setBrush(run.color);
    }
    painter.setPen(Qt::NoPen);
    if (!run.smoothFill && scene.smoothEdges) {
      painter.setRenderHint(QPainter::Antialiasing, false);
      painter.drawPath(path);
      painter.setRenderHint(QPainter::Antialiasing, true);
    } else {
      painter.drawPath(path);
    }
    outline.setColor(run.edgeColor);
    painter.setPen(outline);
    painter.drawLines(run.edges.data(), static_cast<int>(run.edges.size()));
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
  for (const bool crowded : {true, false}) {
    for (const Mark& mark : scene.marks) {
      if (mark.crowded != crowded) continue;
      painter.setFont(mark.font);
      painter.setPen(QPen(kMarkArrow, pen));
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

#include "ui/Canvas.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <cstdlib>
#include <vector>

namespace ocenium::ui {

QFont Canvas::DefaultFont() {
  // DejaVu Sans comes with the program's packages; the style hint finds another sans-serif
  // face where it is missing.
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  // Full hinting puts the stems on whole pixels; without antialiasing the digits are pure
  // black with no grey fringe to blur them at this size.
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

void Canvas::FloodFill(QPoint start, QRgb border) {
  const int width = image_->width();
  const int height = image_->height();
  if (!image_->rect().contains(start)) return;
  const auto rgb = [](QRgb colour) { return colour & 0x00FFFFFFu; };
  const QRgb stop = rgb(border);
  const auto pixel = [this](int x, int y) {
    return reinterpret_cast<const QRgb*>(image_->constScanLine(y))[x] & 0x00FFFFFFu;
  };
  if (pixel(start.x(), start.y()) == stop) return;

  // Pixels already painted are remembered apart from their colour: the region may hold pixels
  // of the brush colour already, and the fill must pass through them to what lies beyond.
  std::vector<bool> done(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const auto index = [width](int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
  };
  const auto open = [&](int x, int y) { return !done[index(x, y)] && pixel(x, y) != stop; };

  // Scan-line fill: each seed grows into the whole run between two border pixels on its row;
  // the rows above and below get one seed per run of open pixels next to it.
  std::vector<QPoint> seeds{start};
  while (!seeds.empty()) {
    const QPoint seed = seeds.back();
    seeds.pop_back();
    const int y = seed.y();
    if (!open(seed.x(), y)) continue;
    int left = seed.x();
    while (left > 0 && open(left - 1, y)) --left;
    int right = seed.x();
    while (right < width - 1 && open(right + 1, y)) ++right;
    auto* line = reinterpret_cast<QRgb*>(image_->scanLine(y));
    for (int x = left; x <= right; ++x) {
      line[x] = kBrushColour;
      done[index(x, y)] = true;
    }
    for (const int next : {y - 1, y + 1}) {
      if (next < 0 || next >= height) continue;
      bool inRun = false;
      for (int x = left; x <= right; ++x) {
        const bool isOpen = open(x, next);
        if (isOpen && !inRun) seeds.emplace_back(x, next);
        inRun = isOpen;
      }
    }
  }
}

void Canvas::MoveTo(QPoint point) { pen_ = point; }

void Canvas::LineTo(QPoint point) {
  // Bresenham's steps along the longer axis; the end point is where the next line starts, so
  // it is left out.
  int x = pen_.x();
  int y = pen_.y();
  const int dx = std::abs(point.x() - x);
  const int dy = std::abs(point.y() - y);
  const int stepX = point.x() >= x ? 1 : -1;
  const int stepY = point.y() >= y ? 1 : -1;
  const int steps = std::max(dx, dy);
  int error = (dx >= dy ? dx : dy) / 2;
  for (int i = 0; i < steps; ++i) {
    Plot(x, y);
    if (dx >= dy) {
      x += stepX;
      error -= dy;
      if (error < 0) {
        y += stepY;
        error += dx;
      }
    } else {
      y += stepY;
      error -= dx;
      if (error < 0) {
        x += stepX;
        error += dy;
      }
    }
  }
  pen_ = point;
}

void Canvas::Plot(int x, int y) {
  if (x < 0 || y < 0 || x >= image_->width() || y >= image_->height()) return;
  reinterpret_cast<QRgb*>(image_->scanLine(y))[x] = kPenColour;
}

QRect Canvas::TextRect(QPoint topLeft, const QString& text) {
  const QFontMetrics metrics(DefaultFont());
  return {topLeft, QSize(metrics.horizontalAdvance(text), metrics.height())};
}

void Canvas::TextOut(QPoint topLeft, const QString& text) {
  const QFont font = DefaultFont();
  const QFontMetrics metrics(font);
  QPainter painter(image_);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.fillRect(TextRect(topLeft, text), QColor::fromRgb(kBrushColour));
  painter.setFont(font);
  painter.setPen(QColor::fromRgb(kPenColour));
  painter.drawText(QPoint(topLeft.x(), topLeft.y() + metrics.ascent()), text);
}

PictureBox::PictureBox(QSize size, QWidget* parent)
    : QWidget(parent), picture_(size, QImage::Format_RGB32) {
  picture_.fill(Canvas::kBrushColour);
  setFixedSize(size);
  // The picture covers the whole widget: nothing underneath needs painting first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

Canvas& PictureBox::Draw() {
  update();
  return canvas_;
}

void PictureBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect(), picture_, event->rect());
}

}  // namespace ocenium::ui

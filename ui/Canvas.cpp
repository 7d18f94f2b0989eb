#include "ui/Canvas.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace ocenium::ui {

Canvas::Canvas(QImage* image) : image_(image) {
  // The pixel operations below read and write whole 32-bit pixels.
  if (image_->format() != QImage::Format_RGB32 && image_->format() != QImage::Format_ARGB32)
    image_->convertTo(QImage::Format_RGB32);
}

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
  if (!image_->rect().contains(start)) return;
  const int width = image_->width();
  const int height = image_->height();
  // One pass over plain memory: the whole picture is filled on every plot.
  QRgb* const bits = reinterpret_cast<QRgb*>(image_->bits());
  const std::size_t stride = static_cast<std::size_t>(image_->bytesPerLine()) / sizeof(QRgb);
  const QRgb stop = border & 0x00FFFFFFu;
  const auto at = [stride](int x, int y) {
    return static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x);
  };
  if ((bits[at(start.x(), start.y())] & 0x00FFFFFFu) == stop) return;

  // Pixels already painted are remembered apart from their colour: the region may hold pixels
  // of the brush colour already, and the fill must pass through them to what lies beyond.
  std::vector<std::uint8_t> done(static_cast<std::size_t>(height) * stride, 0);
  const auto open = [&](std::size_t i) { return done[i] == 0 && (bits[i] & 0x00FFFFFFu) != stop; };

  // Scan-line fill: each seed grows into the whole run between two border pixels on its row;
  // the rows above and below get one seed per run of open pixels next to it.
  std::vector<QPoint> seeds{start};
  while (!seeds.empty()) {
    const QPoint seed = seeds.back();
    seeds.pop_back();
    const int y = seed.y();
    if (!open(at(seed.x(), y))) continue;
    int left = seed.x();
    while (left > 0 && open(at(left - 1, y))) --left;
    int right = seed.x();
    while (right < width - 1 && open(at(right + 1, y))) ++right;
    for (std::size_t i = at(left, y); i <= at(right, y); ++i) {
      bits[i] = kBrushColour;
      done[i] = 1;
    }
    for (const int next : {y - 1, y + 1}) {
      if (next < 0 || next >= height) continue;
      bool inRun = false;
      for (int x = left; x <= right; ++x) {
        const bool isOpen = open(at(x, next));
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

PictureBox::PictureBox(QSize size, QWidget* parent) : QWidget(parent), size_(size) {
  setFixedSize(size);
  // The picture covers the whole widget: nothing underneath needs painting first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::SetFirstDrawing(std::function<void(Canvas&)> draw) {
  firstDrawing_ = std::move(draw);
}

void PictureBox::Realize() const {
  if (canvas_.has_value()) return;
  picture_ = QImage(size_, QImage::Format_RGB32);
  picture_.fill(Canvas::kBrushColour);
  canvas_.emplace(&picture_);
  if (firstDrawing_) {
    const std::function<void(Canvas&)> draw = std::move(firstDrawing_);
    firstDrawing_ = nullptr;
    draw(*canvas_);
  }
}

const QImage& PictureBox::Picture() const {
  Realize();
  return picture_;
}

Canvas& PictureBox::Draw() {
  Realize();
  update();
  return *canvas_;
}

void PictureBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect(), Picture(), event->rect());
}

}  // namespace ocenium::ui

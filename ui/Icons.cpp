#include "ui/Icons.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <cstdint>

#include "ui/IconArt.h"

namespace ocenium::ui {

namespace {

// The pictures start-up shows, drawn by the build (bake_pictures) in the light colours: the
// toolbar's at 22 x 22 and the program's icon at the sizes its windows hand to the window
// manager. Drawing them here instead would run Qt's stroker and the maths library's
// trigonometry, some 0.4 MB of code and tables, before the first window is up.
struct BakedArt {
  int art;
  int side;
  const std::uint32_t* pixels;  // ARGB32 premultiplied, row after row
};
#include "baked_pictures.inc"

// The program's icon in the sizes baked for it, which the window manager receives.
QList<QSize> ApplicationSizes() {
  QList<QSize> sizes;
  for (const BakedArt& baked : kBakedArt)
    if (baked.art == kApplicationArt) sizes.append(QSize(baked.side, baked.side));
  return sizes;
}

// `art` at `size`: the baked image when there is one for the palette and size, else drawn now.
QImage ArtImage(int art, QSize size) {
  const QPalette palette = QGuiApplication::palette();
  if (DrawnInLightColors(palette) && size.width() == size.height()) {
    for (const BakedArt& baked : kBakedArt) {
      if (baked.art == art && baked.side == size.width()) {
        return QImage(reinterpret_cast<const uchar*>(baked.pixels), baked.side, baked.side,
                      baked.side * 4, QImage::Format_ARGB32_Premultiplied);
      }
    }
  }
  return PaintArt(art, size, palette);
}

// Disabled pictures: the same drawing in grey, faded.
QImage Greyed(const QImage& source) {
  QImage image = source.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int grey = qGray(line[x]);
      line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 2 / 5);
    }
  }
  return image;
}

class VectorIconEngine : public QIconEngine {
 public:
  explicit VectorIconEngine(int art) : art_(art) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    if (mode != QIcon::Disabled) {
      DrawArt(*painter, rect, art_, QGuiApplication::palette());
      return;
    }
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1;
    painter->drawPixmap(rect, pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state));
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/) override {
    const QImage image = ArtImage(art_, size);
    return QPixmap::fromImage(mode == QIcon::Disabled ? Greyed(image) : image);
  }

  // The program's icon names its baked sizes, so that the window manager gets those (any other
  // size is still drawn on request); a command's picture names none, as before.
  QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
    return art_ == kApplicationArt ? ApplicationSizes() : QList<QSize>();
  }

  QString key() const override { return QStringLiteral("ocenium-vector"); }
  QIconEngine* clone() const override { return new VectorIconEngine(art_); }

 private:
  int art_;
};

}  // namespace

QIcon ToolbarIcon(Picture picture) {
  return QIcon(new VectorIconEngine(static_cast<int>(picture)));
}

QIcon ApplicationIcon() { return QIcon(new VectorIconEngine(kApplicationArt)); }

}  // namespace ocenium::ui

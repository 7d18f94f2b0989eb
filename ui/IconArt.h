#pragma once
// The drawings behind the toolbar pictures and the program's icon, in vectors. Qt Gui only, so
// that the build can also run them ahead of time (bake_pictures).

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QRectF>
#include <QSize>

#include "ui/Icons.h"

namespace ocenium::ui {

/// A drawing: a Picture's value, or kApplicationArt for the program's own icon.
inline constexpr int kApplicationArt = -1;

/// Whether `palette` gets the fixed light colours, the same whatever its other colours are (on
/// a dark palette the ink and the paper follow the palette's own). Inline: start-up asks it of
/// every baked picture and draws none.
inline bool DrawnInLightColors(const QPalette& palette) {
  return palette.color(QPalette::Window).lightnessF() >= 0.5;
}

/// Draws `art` into `rect`, square, centred and scaled, in the colours `palette` calls for.
void DrawArt(QPainter& painter, const QRectF& rect, int art, const QPalette& palette);

/// `art` drawn on a transparent ARGB32 premultiplied image of `size`.
QImage PaintArt(int art, QSize size, const QPalette& palette);

}  // namespace ocenium::ui

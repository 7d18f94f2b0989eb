#pragma once
// A raster picture and the few drawing operations the plot window uses on it, with exact pixel
// rules: a border-bounded flood fill, one-pixel lines that leave out their end point, and text
// that paints its own white background. The drawing tools are fixed: a black pen one pixel
// wide, a white brush and the picture's default font.

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace ocenium::ui {

/// Draws on a QImage that someone else owns, as 32-bit pixels.
class Canvas {
 public:
  static constexpr QRgb kPenColour = 0xFF000000;    ///< black
  static constexpr QRgb kBrushColour = 0xFFFFFFFF;  ///< white

  /// A picture of another format is converted to RGB32 first.
  explicit Canvas(QImage* image);

  /// The font of every text: a sans-serif face at 11 px, hinted and drawn without
  /// antialiasing, so that small digits stay sharp at 1x.
  static QFont DefaultFont();

  /// Paints with the brush every pixel 4-connected to `start` that is not `border`, stopping at
  /// pixels of that colour and at the picture's edges. Nothing happens when `start` lies
  /// outside the picture or has the border colour.
  void FloodFill(QPoint start, QRgb border);

  /// Sets the current point without drawing.
  void MoveTo(QPoint point);
  /// A line from the current point to `point`, without `point` itself, which becomes the
  /// current point. Pixels outside the picture are skipped.
  void LineTo(QPoint point);
  QPoint PenPos() const { return pen_; }

  /// The cell `text` covers with its top-left corner at `topLeft`: the text's advance wide,
  /// the font's height high.
  static QRect TextRect(QPoint topLeft, const QString& text);
  /// Fills TextRect with the brush, then draws `text` in the pen's colour inside it.
  void TextOut(QPoint topLeft, const QString& text);

 private:
  void Plot(int x, int y);

  QImage* image_;
  QPoint pen_;
};

/// A picture box: a fixed-size picture shown unscaled at the widget's top-left corner. The
/// picture starts white, or as its first drawing makes it.
class PictureBox : public QWidget {
  Q_OBJECT

 public:
  PictureBox(QSize size, QWidget* parent);

  /// What the picture holds from the start. It is drawn when the picture is first read, drawn on
  /// or painted, not now: a window that is made at start-up but shown late, or never, does not
  /// pay for a picture nobody looks at.
  void SetFirstDrawing(std::function<void(Canvas&)> draw);

  const QImage& Picture() const;
  /// The canvas of the picture. Asking for it schedules a repaint, so whatever is drawn next
  /// shows up even when the command that draws ends early.
  Canvas& Draw();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  /// Makes the picture and its first drawing if they are not made yet.
  void Realize() const;

  QSize size_;
  mutable QImage picture_;
  mutable std::optional<Canvas> canvas_;
  mutable std::function<void(Canvas&)> firstDrawing_;
};

}  // namespace ocenium::ui

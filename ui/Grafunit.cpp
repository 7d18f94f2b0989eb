#include "ui/Grafunit.h"

#include <QColor>
#include <QPoint>
#include <algorithm>

#include "core/names.h"
#include "ui/Canvas.h"
#include "ui/DialogKit.h"

namespace {

constexpr int kPictureSize = 520;
// The picture never holds this colour, so a fill bounded by it covers everything.
constexpr QRgb kAqua = 0xFF00FFFF;

// A label's corner far outside the picture draws nothing; keeping it within this distance
// keeps the arithmetic of the text's rectangle in range for any estimate an opened file holds.
constexpr std::int64_t kFarOutside = 4 * kPictureSize;

int Coordinate(std::int64_t pixels) {
  return static_cast<int>(std::clamp(pixels, -kFarOutside, kPictureSize + kFarOutside));
}

}  // namespace

TGraf::TGraf(QWidget* parent) : QDialog(parent) {
  // System menu and minimize, no maximize; shown without being modal.
  ocenium::ui::SetUpDialog(this, "Graf",
                           QStringLiteral("Графическое представление множества Парето"),
                           ocenium::ui::TitleButtons::MinimizeAndClose, 11);
  setModal(false);
  Image1 = new ocenium::ui::PictureBox(QSize(kPictureSize, kPictureSize), this);
  ocenium::ui::NameControl(Image1, QStringLiteral("Image1"),
                           QStringLiteral("Графическое представление множества Парето"));
  Image1->move(8, 8);
  // The plot takes the keyboard when the window opens, so a reader says its text at once.
  Image1->setFocusPolicy(Qt::StrongFocus);
  setFocusProxy(Image1);
  ocenium::ui::FixFromOuterSize(this, 548, 573);
  // The window holds its empty plot from the start; it is drawn when the picture is first
  // needed, which for most runs is never.
  Image1->SetFirstDrawing(DrawEmptyPlotOn);
  Image1->setAccessibleDescription(TextEquivalent());
}

void TGraf::DrawEmptyPlot() {
  DrawEmptyPlotOn(Image1->Draw());
  placed_.clear();
  Image1->setAccessibleDescription(TextEquivalent());
}

QString TGraf::TextEquivalent() const {
  return (QStringList{Image1->accessibleName()} + placed_).join(QLatin1Char('\n'));
}

void TGraf::DrawEmptyPlotOn(ocenium::ui::Canvas& canvas) {
  canvas.FloodFill(QPoint(200, 200), kAqua);
  canvas.MoveTo(QPoint(10, 10));
  canvas.LineTo(QPoint(10, 510));
  canvas.MoveTo(QPoint(10, 510));
  canvas.LineTo(QPoint(510, 510));
  // Lines leave out their end point: the ticks reach from 505 to 514 and from 5 to 14.
  for (int i = 1; i <= 50; ++i) {
    canvas.MoveTo(QPoint(10 * i + 10, 505));
    canvas.LineTo(QPoint(10 * i + 10, 515));
  }
  for (int i = 0; i <= 49; ++i) {
    canvas.MoveTo(QPoint(5, 10 * i + 10));
    canvas.LineTo(QPoint(15, 10 * i + 10));
  }
}

void TGraf::DrawLabel(int alternative, std::int32_t estimate1, std::int32_t estimate2) {
  const int x = Coordinate(5 * std::int64_t{estimate1} + 5);
  const int y = Coordinate(504 - 5 * std::int64_t{estimate2});
  Image1->Draw().TextOut(QPoint(x, y), QString::number(alternative));
  // What a screen reader says for the picture: its title, then each placed alternative with
  // its two estimates.
  placed_.push_back(QString::fromStdString(ocenium::AlternativeName(alternative)) +
                    QStringLiteral(": %1; %2").arg(estimate1).arg(estimate2));
  Image1->setAccessibleDescription(TextEquivalent());
}

void TGraf::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ocenium::ui::CentreOnScreen(this);
  Image1->setFocus(Qt::ActiveWindowFocusReason);
}

#include "ui/Grafunit.h"

#include <QColor>
#include <QPoint>

#include "core/analyses/pareto_plot.h"
#include "core/model/names.h"
#include "ui/Canvas.h"
#include "ui/DialogKit.h"

namespace {

constexpr int kPictureSize = ocenium::kParetoPictureSize;
// The picture never holds this colour, so a fill bounded by it covers everything.
constexpr QRgb kAqua = 0xFF000000 | ocenium::kParetoBackground;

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
  for (const ocenium::PlotLine& line : ocenium::ParetoAxes()) {
    canvas.MoveTo(QPoint(line.from.x, line.from.y));
    canvas.LineTo(QPoint(line.to.x, line.to.y));
  }
}

void TGraf::DrawLabel(int alternative, std::int32_t estimate1, std::int32_t estimate2) {
  const ocenium::PlotPoint corner = ocenium::ParetoLabelCorner(estimate1, estimate2);
  Image1->Draw().TextOut(QPoint(corner.x, corner.y), QString::number(alternative));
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

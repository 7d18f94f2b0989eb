#include "ui/Graphunit.h"

#include "ui/DialogKit.h"

TGraphForm::TGraphForm(const ocenium::AnalysisState& state, const ocenium::EstimatesTable& table,
                       QWidget* parent)
    : QDialog(parent), state_(state), table_(table) {
  setObjectName(QStringLiteral("GraphForm"));
  setWindowTitle(QStringLiteral("Графики"));
  // System menu and minimize, no maximize; the charts command shows it modally.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFont(ocenium::ui::FormFont(11));
  ocenium::ui::FixFromOuterSize(this, 729, 570);
}

void TGraphForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ocenium::ui::CentreOnScreen(this);
}

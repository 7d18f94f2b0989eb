#include "ui/Grafunit.h"

#include "ui/DialogKit.h"

TGraf::TGraf(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Graf"));
  setWindowTitle(QStringLiteral("Графическое представление множества Парето"));
  // System menu and minimize, no maximize; shown without being modal.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setModal(false);
  setFont(ocenium::ui::FormFont(11));
  ocenium::ui::FixFromOuterSize(this, 548, 573);
}

void TGraf::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ocenium::ui::CentreOnScreen(this);
}

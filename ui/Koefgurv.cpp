#include "ui/Koefgurv.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/analyses.h"
#include "ui/DialogKit.h"
#include "ui/Platform.h"

TForm4::TForm4(ocenium::AnalysisState& state, QWidget* parent) : QDialog(parent), state_(state) {
  using ocenium::ui::FormFont;

  setObjectName(QStringLiteral("Form4"));
  setWindowTitle(QStringLiteral("Ввод коэффициента Гурвица"));
  ocenium::ui::SetTitleButtons(this, ocenium::ui::TitleButtons::MinimizeAndClose);
  setFont(FormFont(11));
}

// The dialog lives from start-up to the end, but most runs never ask for the Hurwitz
// coefficient: its field and buttons are made just before it is first shown, and kept from then
// on with the text typed into the field.
void TForm4::setVisible(bool visible) {
  if (visible) EnsureContents();
  QDialog::setVisible(visible);
}

void TForm4::EnsureContents() {
  if (Button1 != nullptr) return;
  using ocenium::ui::FormFont;
  using ocenium::ui::NameControl;

  Label1 = new QLabel(QStringLiteral("Введите коэффициент Гурвица:"), this);
  Label1->setFont(FormFont(13, /*bold=*/true));
  Label2 = new QLabel(
      QStringLiteral("Внимание! Коэффициент Гурвица должен лежать в интервале [0,1]"), this);
  Label2->setFont(FormFont(11, /*bold=*/true));
  Edit1 = new QLineEdit(QStringLiteral("0,5"), this);
  Edit1->setFont(FormFont(13));
  Edit1->setFixedWidth(97);
  Button1 = new QPushButton(QStringLiteral("ОК"), this);
  Button2 = new QPushButton(QStringLiteral("Отмена"), this);
  for (QPushButton* button : {Button1, Button2}) button->setMinimumSize(75, 25);
  Button1->setDefault(true);

  NameControl(Label1, QStringLiteral("Label1"));
  NameControl(Label2, QStringLiteral("Label2"));
  NameControl(Edit1, QStringLiteral("Edit1"), ocenium::ui::SpokenCaption(Label1->text()));
  NameControl(Button1, QStringLiteral("Button1"));
  NameControl(Button2, QStringLiteral("Button2"));
  Label1->setBuddy(Edit1);

  auto* entry = new QHBoxLayout;
  entry->setSpacing(12);
  entry->addWidget(Label1);
  entry->addWidget(Edit1);
  entry->addStretch();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(88);
  buttons->addWidget(Button2);
  buttons->addStretch(93);
  buttons->addWidget(Button1);
  buttons->addStretch(88);

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(8, 14, 8, 10);
  root->setSpacing(12);
  root->addLayout(entry);
  root->addWidget(Label2);
  root->addStretch();
  root->addLayout(buttons);

  setTabOrder(Edit1, Button1);
  setTabOrder(Button1, Button2);

  connect(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm4::Button2Click);

  ocenium::ui::FixFromOuterSize(this, 427, 159);
  ocenium::ui::PressFocusedButtonsWithEnter();
}

void TForm4::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Over the main window, which owns the dialog.
  ocenium::ui::CentreOver(this, parentWidget());
}

void TForm4::Button1Click() {
  // A text that is not a number escapes into the default error report; the dialog stays open.
  ocenium::ui::RunGuarded([this] {
    const ocenium::CoefficientsOutcome outcome = ocenium::AcceptHurwitz(
        state_, Edit1->text().toStdString(), ocenium::ui::DecimalSeparator());
    if (!outcome.warning.empty()) ocenium::ui::ShowWarning(QString::fromStdString(outcome.warning));
    if (outcome.accepted) {
      HurwitzEntered = true;
      accept();
    }
  });
}

void TForm4::Button2Click() {
  HurwitzEntered = false;
  reject();
}

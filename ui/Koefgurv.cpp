/*
 * Asks for the Hurwitz coefficient and hands the typed text to AcceptHurwitz, whose outcome
 * decides whether the dialog closes. The constructor sets up only the window; Edit1 and the
 * buttons exist once CreateContents has run. HurwitzEntered tells the two ways of closing apart.
 */
#include "ui/Koefgurv.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/analyses/analyses.h"
#include "ui/DialogKit.h"
#include "ui/Platform.h"

TForm4::TForm4(ocenium::AnalysisState& state, QWidget* parent)
    : OkCancelDialog(parent), state_(state) {
  ocenium::ui::SetUpDialog(this, "Form4", QStringLiteral("Ввод коэффициента Гурвица"),
                           ocenium::ui::TitleButtons::MinimizeAndClose, 11);
}

void TForm4::CreateContents() {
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
  // Must come before ButtonRow and setTabOrder below, which work on the buttons made here.
  CreateButtons();

  NameControl(Label1, QStringLiteral("Label1"));
  NameControl(Label2, QStringLiteral("Label2"));
  NameControl(Edit1, QStringLiteral("Edit1"), ocenium::ui::SpokenCaption(Label1->text()));
  Label1->setBuddy(Edit1);

  auto* entry = new QHBoxLayout;
  entry->setSpacing(12);
  entry->addWidget(Label1);
  entry->addWidget(Edit1);
  entry->addStretch();

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(8, 14, 8, 10);
  root->setSpacing(12);
  root->addLayout(entry);
  root->addWidget(Label2);
  root->addStretch();
  root->addLayout(ButtonRow(88, 93, 88));

  setTabOrder(Edit1, Button1);
  setTabOrder(Button1, Button2);

  ocenium::ui::FixFromOuterSize(this, 427, 159);
}

QWidget* TForm4::FirstField() const { return Edit1; }

void TForm4::Button1Click() {
  // A text that is not a number escapes into the default error report; the dialog stays open.
  ocenium::ui::RunGuarded([this] {
    // The text goes over unparsed and no range is checked here, so the [0,1] in Label2 is only a
    // notice to the user.
    const ocenium::CoefficientsOutcome outcome = ocenium::AcceptHurwitz(
        state_, Edit1->text().toStdString(), ocenium::ui::DecimalSeparator());
    // A warning does not decide the closing: without acceptance the dialog stays open and
    // HurwitzEntered keeps its earlier value.
    if (!outcome.warning.empty()) ocenium::ui::ShowWarning(QString::fromStdString(outcome.warning));
    if (outcome.accepted) {
      // Set before accept(), so that slots run by the closing already see it.
      HurwitzEntered = true;
      accept();
    }
  });
}

void TForm4::Button2Click() {
  // Only the flag is reset; Edit1 keeps what was typed.
  HurwitzEntered = false;
  reject();
}

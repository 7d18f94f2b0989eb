#include "ui/Optionsform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include "core/model/analysis_state.h"
#include "ui/DialogKit.h"

namespace {

constexpr int kMin = ocenium::kMinCount;
constexpr int kMax = ocenium::kMaxCount;
// Enough digits for any count a person types; more can only be a slip of the finger and would
// not fit an int.
constexpr int kMaxDigits = 9;

bool IsDigits(const QString& text) {
  if (text.isEmpty() || text.size() > kMaxDigits) return false;
  for (const QChar ch : text) {
    if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
  }
  return true;
}

// A text that does not convert reads as the minimum; a number is clamped into the limits.
int CountFromText(const QString& text) {
  if (!IsDigits(text)) return kMin;
  return qBound(kMin, text.toInt(), kMax);
}

// QSpinBox's own validator refuses "25" while the maximum is 20, so a person could not type
// what the dialog must clamp. This field takes any digits while typing and clamps them when the
// value is read, on Enter and when it loses focus.
class CountSpinBox : public QSpinBox {
 public:
  CountSpinBox(bool typingAllowed, QWidget* parent) : QSpinBox(parent) {
    setRange(kMin, kMax);
    setValue(kMin);
    setAccelerated(false);
    // Only the arrows and the arrow keys change the alternatives field.
    lineEdit()->setReadOnly(!typingAllowed);
  }

  // Puts the clamped value back into the text, as leaving the field does.
  void Normalize() { setValue(CountFromText(cleanText())); }

  // One step of one at a time, whatever asks for it: Qt's Ctrl+arrow and Ctrl+wheel step by ten.
  void stepBy(int steps) override { QSpinBox::stepBy(steps > 0 ? 1 : (steps < 0 ? -1 : 0)); }

 protected:
  // Page Up and Page Down are not steps of a count: the field keeps its value.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
      event->ignore();
      return;
    }
    QSpinBox::keyPressEvent(event);
  }

  QValidator::State validate(QString& input, int& /*pos*/) const override {
    if (input.isEmpty()) return QValidator::Intermediate;
    return IsDigits(input) ? QValidator::Acceptable : QValidator::Invalid;
  }

  int valueFromText(const QString& text) const override { return CountFromText(text); }

  void fixup(QString& input) const override { input = QString::number(CountFromText(input)); }
};

}  // namespace

TForm2::TForm2(QWidget* parent) : DeferredDialog(parent) {
  ocenium::ui::SetUpDialog(this, "Form2", QStringLiteral("Ввод параметров"),
                           ocenium::ui::TitleButtons::MinimizeAndClose, 13);
}

// The spin fields and the buttons' standard pictures are the dearest part of start-up after the
// main window.
void TForm2::CreateContents() {
  using ocenium::ui::FormFont;
  using ocenium::ui::NameControl;

  Label1 = new QLabel(QStringLiteral("Количество критериев:"), this);
  Label2 = new QLabel(QStringLiteral("Количество альтернатив:"), this);
  auto* criteria = new CountSpinBox(/*typingAllowed=*/true, this);
  auto* alternatives = new CountSpinBox(/*typingAllowed=*/false, this);
  CSpinEdit1 = criteria;
  CSpinEdit2 = alternatives;
  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                            QStringLiteral("Отмена"), this);
  BitBtn2 =
      new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("ОК"), this);

  // Labels and buttons are spoken by their texts, each field by its label's.
  NameControl(Label1, QStringLiteral("Label1"));
  NameControl(Label2, QStringLiteral("Label2"));
  NameControl(CSpinEdit1, QStringLiteral("CSpinEdit1"), ocenium::ui::SpokenCaption(Label1->text()));
  NameControl(CSpinEdit2, QStringLiteral("CSpinEdit2"), ocenium::ui::SpokenCaption(Label2->text()));
  NameControl(BitBtn1, QStringLiteral("BitBtn1"));
  NameControl(BitBtn2, QStringLiteral("BitBtn2"));
  Label1->setBuddy(CSpinEdit1);
  Label2->setBuddy(CSpinEdit2);

  QFont buttonFont = FormFont(13, /*bold=*/true);
  for (QPushButton* button : {BitBtn1, BitBtn2}) {
    // Neither button is the default: Enter in a field must not close the dialog.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFont(buttonFont);
    button->setMinimumSize(96, 30);
  }
  for (QSpinBox* spin : {CSpinEdit1, CSpinEdit2}) {
    spin->setMinimumWidth(72);
    spin->setAlignment(Qt::AlignRight);
  }

  auto* fields = new QGridLayout;
  fields->setHorizontalSpacing(16);
  fields->setVerticalSpacing(14);
  fields->addWidget(Label1, 0, 0, Qt::AlignRight);
  fields->addWidget(CSpinEdit1, 0, 1, Qt::AlignLeft);
  fields->addWidget(Label2, 1, 0, Qt::AlignRight);
  fields->addWidget(CSpinEdit2, 1, 1, Qt::AlignLeft);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addSpacing(48);
  buttons->addWidget(BitBtn2);
  buttons->addStretch();

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(24, 20, 24, 16);
  root->addStretch();
  root->addLayout(fields);
  root->addStretch();
  root->addLayout(buttons);

  setTabOrder(CSpinEdit1, CSpinEdit2);
  // Tab follows the buttons as they stand, left to right.
  setTabOrder(CSpinEdit2, BitBtn1);
  setTabOrder(BitBtn1, BitBtn2);

  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
  connect(BitBtn2, &QPushButton::clicked, this, &TForm2::BitBtn2Click);

  ocenium::ui::FixFromOuterSize(this, 451, 201);
  ocenium::ui::PressFocusedButtonsWithEnter();
}

QWidget* TForm2::FirstField() const { return CSpinEdit1; }

// A dialog never shown holds the fields' first values.
int TForm2::CriterionValue() const {
  return CSpinEdit1 != nullptr ? CountFromText(CSpinEdit1->cleanText()) : kMin;
}

int TForm2::AlternativeValue() const {
  return CSpinEdit2 != nullptr ? CountFromText(CSpinEdit2->cleanText()) : kMin;
}

void TForm2::BitBtn2Click() {
  // A click need not move the focus (keyboard activation, tests), so clamp here too: the dialog
  // then reopens with the counts it gave.
  static_cast<CountSpinBox*>(CSpinEdit1)->Normalize();
  static_cast<CountSpinBox*>(CSpinEdit2)->Normalize();
  accept();
}

void TForm2::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ocenium::ui::CentreOnScreen(this);
}

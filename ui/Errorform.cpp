#include "ui/Errorform.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/model/messages.h"
#include "ui/DialogKit.h"

namespace {
constexpr int kOuterWidth = 499;
constexpr int kOuterHeight = 174;
}  // namespace

TError::TError(QWidget* parent) : DeferredDialog(parent) {
  // No system menu and so no close box: the dialog is left through its button.
  ocenium::ui::SetUpDialog(this, "Error", QStringLiteral("Ошибка!"),
                           ocenium::ui::TitleButtons::MinimizeOnly, 11);
  ocenium::ui::PressFocusedButtonsWithEnter();
}

void TError::CreateContents() {
  using ocenium::ui::FormFont;
  using ocenium::ui::NameControl;

  const QFont labelFont = FormFont(13, /*bold=*/true);
  // The line that precedes the list elsewhere, as a heading above it: without the trailing space.
  Label1 = new QLabel(QString::fromUtf8(ocenium::messages::kDuplicatesPrefix).trimmed(), this);
  Label2 = new QLabel(this);
  Label3 =
      new QLabel(QStringLiteral("Откорректируйте список альтернатив и повторите анализ!"), this);
  for (QLabel* label : {Label1, Label2, Label3}) {
    label->setTextFormat(Qt::PlainText);  // set by text, never read as markup
    label->setFont(labelFont);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  }
  // Twenty names joined by " и " are far wider than any screen: the list breaks between names
  // and the dialog grows downwards, so the whole list stays readable.
  Label2->setWordWrap(true);
  Label2->setTextInteractionFlags(Qt::TextSelectableByMouse);

  Button1 = new QPushButton(QStringLiteral("ОК"), this);
  Button1->setFont(FormFont(11, /*bold=*/true));
  Button1->setDefault(true);
  Button1->setMinimumSize(75, 25);

  // Each label is spoken by its own text, the list of duplicates included.
  NameControl(Label1, QStringLiteral("Label1"));
  NameControl(Label2, QStringLiteral("Label2"));
  NameControl(Label3, QStringLiteral("Label3"));
  NameControl(Button1, QStringLiteral("Button1"));

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(16, 14, 16, 12);
  root->setSpacing(12);
  root->addWidget(Label1);
  root->addWidget(Label2);
  root->addWidget(Label3);
  root->addStretch();
  root->addWidget(Button1, 0, Qt::AlignHCenter);

  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

  ocenium::ui::FixFromOuterSize(this, kOuterWidth, kOuterHeight);
}

void TError::SetList(const QString& names) {
  EnsureContents();
  Label2->setText(names);
}

void TError::ShowList(const QString& names) {
  SetList(names);
  exec();
}

void TError::FitToText() {
  // The width stays (it fits the fixed lines); the height follows the wrapped list.
  const int width = this->width();
  const int needed = layout()->totalHeightForWidth(width);
  setFixedSize(width, qMax(ocenium::ui::ClientSize(kOuterWidth, kOuterHeight).height(), needed));
}

void TError::showEvent(QShowEvent* event) {
  FitToText();
  QDialog::showEvent(event);
  ocenium::ui::CentreOnScreen(this);
}

void TError::keyPressEvent(QKeyEvent* event) {
  // Escape would close the dialog without its button; it has no cancel.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

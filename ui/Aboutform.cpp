#include "ui/Aboutform.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/DialogKit.h"
#include "ui/Icons.h"

TAboutBox::TAboutBox(QWidget* parent) : DeferredDialog(parent) {
  // A fixed dialog frame: title and close box, nothing to resize, minimize or maximize.
  ocenium::ui::SetUpDialog(this, "AboutBox", QStringLiteral("О программе"),
                           ocenium::ui::TitleButtons::CloseOnly, 13);
  // Set before the first show, since Qt ignores a change of modality while a window is visible.
  setModal(false);
}

// Most runs never show the box.
void TAboutBox::CreateContents() {
  using ocenium::ui::FormFont;
  using ocenium::ui::NameControl;

  const QIcon icon = ocenium::ui::ApplicationIcon();
  setWindowIcon(icon);

  Panel1 = new QFrame(this);
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Sunken);
  ProgramIcon = new QLabel(Panel1);
  ProgramIcon->setPixmap(icon.pixmap(QSize(64, 64), devicePixelRatioF()));
  ProductName = new QLabel(QStringLiteral("Оцениум"), Panel1);
  ProductName->setFont(FormFont(20, /*bold=*/true));
  Version = new QLabel(QStringLiteral("Версия v.1.0"), Panel1);
  Version->setFont(FormFont(13, /*bold=*/true));
  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setDefault(true);
  OKButton->setMinimumSize(75, 25);

  NameControl(Panel1, QStringLiteral("Panel1"));
  NameControl(ProgramIcon, QStringLiteral("ProgramIcon"), QStringLiteral("Значок программы"));
  NameControl(ProductName, QStringLiteral("ProductName"));
  NameControl(Version, QStringLiteral("Version"));
  NameControl(OKButton, QStringLiteral("OKButton"));
  // Readers speak a dialog's description after its title; the two short lines alone are not
  // read out (Orca reads only longer unrelated labels), so the box was only "О программе".
  setAccessibleDescription(ProductName->text() + QStringLiteral(", ") + Version->text());

  auto* texts = new QVBoxLayout;
  texts->setSpacing(6);
  texts->addStretch();
  texts->addWidget(ProductName);
  texts->addWidget(Version);
  texts->addStretch();

  auto* panel = new QHBoxLayout(Panel1);
  panel->setContentsMargins(16, 16, 24, 16);
  panel->setSpacing(20);
  panel->addWidget(ProgramIcon, 0, Qt::AlignTop);
  panel->addLayout(texts, 1);

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(8, 8, 8, 10);
  root->setSpacing(10);
  root->addWidget(Panel1, 1);
  root->addWidget(OKButton, 0, Qt::AlignHCenter);

  connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);

  ocenium::ui::FixFromOuterSize(this, 313, 203);
  ocenium::ui::PressFocusedButtonsWithEnter();
}

void TAboutBox::ShowOrRaise() {
  if (!isVisible()) show();
  // A minimized window still counts as visible, so the line above passes it by and it has to be
  // restored here.
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
}

void TAboutBox::OKButtonClick() { hide(); }

// Runs again after each hide, so a reopened box is centred anew; one merely raised gets no show
// event and stays where the user moved it.
void TAboutBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ocenium::ui::CentreOnScreen(this);
}

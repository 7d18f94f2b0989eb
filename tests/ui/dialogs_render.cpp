// Renders the dialogs and the toolbar pictures to PNG files, to look at them as a person would:
//   QT_QPA_PLATFORM=offscreen ui_dialogs_render <folder>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QTableWidget>
#include <QToolButton>
#include <cstdio>
#include <utility>

#include "core/model/analysis_state.h"
#include "core/model/estimates_table.h"
#include "tests/ui/modal_driver.h"
#include "ui/Aboutform.h"
#include "ui/Errorform.h"
#include "ui/Icons.h"
#include "ui/Impcrit.h"
#include "ui/Koefgurv.h"
#include "ui/Mainform.h"
#include "ui/Optionsform.h"

namespace {

using ocenium::ui::testing::Child;

// Shows the window, writes its picture as a PNG named file in folder, and reports the outcome on
// stdout. A failed write only returns false, so the caller can go on to the next picture.
bool Save(QWidget* window, const QDir& folder, const QString& file) {
  window->show();
  // Delivers the events that showing the window has queued, such as layout requests, so the grab
  // takes the settled window.
  QApplication::processEvents();
  const QString path = folder.filePath(file);
  // grab() draws the widget itself, so the system's window frame is not in the picture.
  const bool saved = window->grab().save(path, "PNG");
  std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
  window->hide();
  return saved;
}

// Every toolbar picture at 1x and 2x on a light toolbar background, in toolbar order.
bool SaveContactSheet(const QDir& folder) {
  const TForm1 main;
  // Direct children only, so a tool button nested inside another toolbar widget gets no cell.
  const QList<QToolButton*> buttons = main.findChild<QWidget*>(QStringLiteral("Toolbar"))
                                          ->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
  QStringList names;
  for (const QToolButton* button : buttons) names << button->objectName();
  constexpr int kCell = 76;
  // One cell more than there are buttons, for the application's icon: 10 buttons would give 11 *
  // 76 = 836 px.
  const int width = kCell * int(names.size() + 1);
  QImage sheet(width, 230, QImage::Format_ARGB32_Premultiplied);
  // A new QImage starts with undefined pixels, so it is filled before anything is painted on it.
  sheet.fill(QColor(0xf0, 0xf0, 0xf0));
  QPainter painter(&sheet);
  QFont font = QApplication::font();
  font.setPixelSize(9);
  painter.setFont(font);
  // The loop runs one step past the last button on purpose: that step draws the application's
  // icon, and buttons[i] and names[i] are not read in it.
  for (int i = 0; i <= int(names.size()); ++i) {
    const bool app = i == int(names.size());
    const QIcon icon = app ? ocenium::ui::ApplicationIcon() : buttons[i]->icon();
    const int left = i * kCell;
    // 1x: 24 px as on the 30 px toolbar buttons; 2x: a high-density screen.
    painter.drawPixmap(left + 26, 8, icon.pixmap(QSize(24, 24)));
    // The offsets centre each picture in its cell: (76 - 48) / 2 = 14 here, (76 - 24) / 2 = 26 for
    // the small ones.
    painter.drawPixmap(left + 14, 44, icon.pixmap(QSize(48, 48)));
    painter.drawPixmap(left + 26, 100, icon.pixmap(QSize(24, 24), QIcon::Disabled));
    // The 1x picture magnified without smoothing, to judge its pixels.
    painter.drawImage(QRect(left + 14, 130, 48, 48), icon.pixmap(QSize(24, 24)).toImage());
    painter.setPen(Qt::black);
    painter.drawText(QRect(left, 200, kCell, 16), Qt::AlignCenter,
                     app ? QStringLiteral("app") : names[i]);
  }
  painter.end();
  const QString path = folder.filePath(QStringLiteral("toolbar-icons.png"));
  const bool saved = sheet.save(path, "PNG");
  std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before any widget, and takes the toolkit's own options out of argc and argv, so
  // "-platform offscreen out" leaves "out" as argv[1].
  QApplication app(argc, argv);
  // The folder must exist already: nothing here creates it, and each save into a missing one
  // prints FAILED.
  const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
  // Gathers the results with &=, so one failure makes the exit code 1 but the remaining pictures
  // are still rendered.
  bool ok = true;

  TForm2 form2;
  ok &= Save(&form2, folder, QStringLiteral("dialog-new-table.png"));

  TError error;
  error.SetList(QStringLiteral("Альт.1 и Альт.2"));
  ok &= Save(&error, folder, QStringLiteral("dialog-duplicates.png"));
  // The same dialog again with twenty names, to show how it copes with a long list.
  QStringList twenty;
  for (int i = 1; i <= 20; ++i) twenty << QStringLiteral("Альт.%1").arg(i);
  error.SetList(twenty.join(QStringLiteral(" и ")));
  ok &= Save(&error, folder, QStringLiteral("dialog-duplicates-long.png"));

  // Declared before the forms that work on them, so they are destroyed after those forms.
  ocenium::AnalysisState state;
  state.CriterionCount = 3;
  ocenium::EstimatesTable table;
  TForm3 form3(state, table);
  // Prepares columns 0 to 2 before their cells are written; the third stays empty in the picture.
  form3.PrepareColumns(3);
  Child<QTableWidget>(&form3, "StringGrid1")->item(0, 0)->setText(QStringLiteral("0,2"));
  Child<QTableWidget>(&form3, "StringGrid1")->item(0, 1)->setText(QStringLiteral("0,3"));
  ok &= Save(&form3, folder, QStringLiteral("dialog-coefficients.png"));

  TForm4 form4(state);
  ok &= Save(&form4, folder, QStringLiteral("dialog-hurwitz.png"));

  TAboutBox about;
  ok &= Save(&about, folder, QStringLiteral("about.png"));

  ok &= SaveContactSheet(folder);

  // The main window's toolbar under a light and a dark palette.
  TForm1 main;
  QPalette dark(QColor(0x35, 0x35, 0x35));
  dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
  dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
  dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
  dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
  // Copied before the loop replaces the application's palette: it is the first case and is put
  // back at the end.
  const QPalette light = QApplication::palette();
  for (const auto& [palette, file] : {std::pair{light, QStringLiteral("toolbar-light.png")},
                                      std::pair{dark, QStringLiteral("toolbar-dark.png")}}) {
    QApplication::setPalette(palette);
    main.show();
    // Lets the window, still open from the light pass, take in the dark palette before its toolbar
    // is grabbed.
    QApplication::processEvents();
    const QString path = folder.filePath(file);
    const bool saved =
        main.findChild<QWidget*>(QStringLiteral("Toolbar"))->grab().save(path, "PNG");
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    ok &= saved;
  }
  QApplication::setPalette(light);
  return ok ? 0 : 1;
}

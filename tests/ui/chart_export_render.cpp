// Not a test: renders the charts' save dialog, its overwrite question and a later opening
// (offering the last chosen name) to PNG files for a look, e.g.
// `QT_QPA_PLATFORM=offscreen ui_chart_export_render docs`.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <functional>

#include "ui/ChartExport.h"
#include "ui/FileDialogs.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QTranslator translator;
  if (translator.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&translator);
  }
  QTemporaryDir folder;
  QFile existing(folder.filePath(QStringLiteral("графики.bmp")));
  if (!existing.open(QIODevice::WriteOnly)) return 1;
  existing.close();

  QFileDialog* dialog = ocenium::ui::CreateChartSaveDialog(nullptr);
  dialog->setDirectory(folder.path());
  bool ok = true;
  QTimer::singleShot(300, dialog, [&] {
    ok &= dialog->grab().save(QDir(out).filePath(QStringLiteral("chart-save-dialog.png")));
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
        ->setText(QStringLiteral("графики.bmp"));
    // The overwrite question opens inside accept(); it is taken and answered "Нет" from there.
    QTimer::singleShot(300, dialog, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) {
        ok = false;
      } else {
        ok &= box->grab().save(QDir(out).filePath(QStringLiteral("chart-save-overwrite.png")));
        box->button(QMessageBox::No)->click();
      }
      QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
    });
    static_cast<QDialog*>(dialog)->accept();
  });
  dialog->exec();
  // Two openings as the charts window runs them: the second offers the name chosen in the
  // first, in its folder.
  const auto whenShown = [](const std::function<void(QFileDialog*)>& act) {
    QTimer::singleShot(300, qApp, [act] {
      if (auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) act(shown);
    });
  };
  whenShown([](QFileDialog* shown) {
    shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
        ->setText(QStringLiteral("новые графики.bmp"));
    static_cast<QDialog*>(shown)->accept();
  });
  ok &= !ocenium::ui::RunFileDialog(dialog).isEmpty();
  whenShown([&](QFileDialog* shown) {
    ok &= shown->grab().save(QDir(out).filePath(QStringLiteral("chart-save-dialog-again.png")));
    shown->reject();
  });
  ocenium::ui::RunFileDialog(dialog);
  delete dialog;
  if (!ok) std::fprintf(stderr, "rendering failed\n");
  return ok ? 0 : 1;
}

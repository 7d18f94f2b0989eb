// The program on a Wayland compositor: run inside wayland-session.sh (a headless weston). Every
// window and dialog, opened through the real commands, must come up drawn, within the screen,
// with its designed size, and each dialog tied to the window it belongs to, so that the
// compositor places it over that window: a Wayland client cannot place its windows itself.

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "tests/ui/expected_commands.h"
#include "tests/ui/modal_driver.h"
#include "tests/ui/resident_objects.h"
#include "ui/Startup.h"

namespace {

using ocenium::ui::testing::ExpectedCommand;
using ocenium::ui::testing::kExpectedCommands;

struct Seen {
  QString name;
  bool exposed = false;
  QSize size;
  const QWindow* transientParent = nullptr;
};

// Records every modal window once it is drawn on the compositor, then closes it.
class ModalRecorder : public QObject {
 public:
  ModalRecorder() {
    connect(&timer_, &QTimer::timeout, this, &ModalRecorder::Poll);
    timer_.start(10);
  }
  QList<Seen> seen;

 private:
  void Poll() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || dialog->property("recorded").toBool()) return;
    QWindow* window = dialog->windowHandle();
    if (window == nullptr || !window->isExposed()) return;
    dialog->setProperty("recorded", true);
    connect(dialog, &QDialog::finished, dialog,
            [dialog] { dialog->setProperty("recorded", false); });
    const QString name = qobject_cast<QMessageBox*>(dialog) != nullptr
                             ? QStringLiteral("QMessageBox")
                             : dialog->objectName();
    seen.push_back({name, true, dialog->frameGeometry().size(), window->transientParent()});
    QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
  }
  QTimer timer_;
};

}  // namespace

class WaylandTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void everyWindowComesUpOverItsOwner();
  void cleanupTestCase() {
    // Mesa's driver, loaded for Qt's EGL by now, stays scanned by the leak check.
    ocenium::ui::testing::KeepLoadedObjectsResident();
    windows_.reset();
  }

 private:
  void Trigger(const char* name) {
    windows_->Form1->findChild<QAction*>(QString::fromLatin1(name))->trigger();
  }
  std::unique_ptr<ocenium::ui::TWindows> windows_;
};

void WaylandTest::initTestCase() {
  QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
  windows_ = std::make_unique<ocenium::ui::TWindows>();
}

void WaylandTest::everyWindowComesUpOverItsOwner() {
  TForm1* form = windows_->Form1.get();
  form->show();
  QVERIFY(QTest::qWaitForWindowExposed(form));
  const QRect screen = form->screen()->availableGeometry();
  QVERIFY2(screen.width() >= form->frameGeometry().width() &&
               screen.height() >= form->frameGeometry().height(),
           "the main window is larger than the screen");

  ModalRecorder modals;
  // A table with two criteria, so that every command has something to show.
  form->OpenFile(QStringLiteral(OCENIUM_CLI_FIXTURES "/example.ocm"));
  for (const ExpectedCommand& command : kExpectedCommands) {
    if (*command.dialogWithTable == '\0') continue;
    const QString dialog = QString::fromLatin1(command.dialogWithTable);
    modals.seen.clear();
    Trigger(command.name);
    QVERIFY2(modals.seen.size() == 1,
             qPrintable(dialog + " of " + command.name + " did not come up"));
    const Seen& seen = modals.seen.constFirst();
    QCOMPARE(seen.name, dialog);
    QVERIFY2(seen.transientParent == form->windowHandle(),
             qPrintable(seen.name + " is not tied to the main window"));
    QVERIFY2(seen.size.width() <= screen.width() && seen.size.height() <= screen.height(),
             qPrintable(seen.name + " is larger than the screen"));
  }

  // The About box and the Pareto plot are no modal windows: each comes up whole, over the main
  // window.
  for (const ExpectedCommand& command : kExpectedCommands) {
    if (*command.windowWithTable == '\0') continue;
    QWidget* window = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() == QLatin1String(command.windowWithTable)) window = widget;
    }
    QVERIFY2(window != nullptr, command.windowWithTable);
    Trigger(command.name);
    QVERIFY2(QTest::qWaitForWindowExposed(window), command.windowWithTable);
    QCOMPARE(window->windowHandle()->transientParent(), form->windowHandle());
    const QSize size = window->frameGeometry().size();
    QVERIFY(size.width() <= screen.width() && size.height() <= screen.height());
  }
}

QTEST_MAIN(WaylandTest)
#include "wayland_test.moc"

// Where the windows appear and how large they are under a real window manager: run inside
// xsession.sh (Xvfb and openbox), once at scale 1 and once at 1366 x 768 scaled by 1.25.

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <memory>

#include "ui/Startup.h"

namespace {

QRect Available(const QWidget* window) { return window->screen()->availableGeometry(); }

bool Framed(const QWidget* window) { return window->frameGeometry() != window->geometry(); }

// The frame as it first stands once the window manager has framed the window, and as it stands
// a moment later: a window that is placed right from its first showing does not move between.
struct Showing {
  QRect first;
  QRect settled;
};

Showing Show(QWidget* window) {
  Showing showing;
  window->show();
  if (!QTest::qWaitForWindowExposed(window)) return showing;
  if (!QTest::qWaitFor([window] { return Framed(window); }, 3000)) return showing;
  showing.first = window->frameGeometry();
  QTest::qWait(200);
  showing.settled = window->frameGeometry();
  return showing;
}

// Centred within a pixel or two (the frame's halves and the scale round), unless the window
// had to be pushed back onto the screen.
void VerifyCentred(const QRect& frame, const QRect& area, const QRect& available) {
  const QPoint off = frame.center() - area.center();
  const bool pushed = frame.left() == available.left() || frame.top() == available.top() ||
                      frame.right() == available.right() || frame.bottom() == available.bottom();
  if (!pushed) {
    QVERIFY2(qAbs(off.x()) <= 2 && qAbs(off.y()) <= 2,
             qPrintable(QStringLiteral("off by %1, %2").arg(off.x()).arg(off.y())));
  }
}

// The title bar, and with it the top left corner, is always on the screen.
void VerifyOnScreen(const QRect& frame, const QRect& available) {
  QVERIFY2(frame.top() >= available.top() && frame.left() >= available.left(),
           qPrintable(QStringLiteral("frame at %1, %2").arg(frame.left()).arg(frame.top())));
  if (frame.width() <= available.width()) QVERIFY(frame.right() <= available.right());
  if (frame.height() <= available.height()) QVERIFY(frame.bottom() <= available.bottom());
}

// The outer size is the original one, unless the layout needs more room for its texts.
void VerifyOuterSize(const QWidget* window, const QRect& frame, QSize outer) {
  const QSize margins = frame.size() - window->size();
  const QSize needed = (window->minimumSizeHint() + margins).expandedTo(outer);
  QCOMPARE(frame.size(), needed);
}

}  // namespace

class PlacementTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    windows_ = std::make_unique<ocenium::ui::TWindows>();
  }
  void cleanupTestCase() { windows_.reset(); }

  void mainWindowCentredWithItsOuterSize() {
    TForm1* form = windows_->Form1.get();
    const Showing showing = Show(form);
    QVERIFY(showing.settled.isValid());
    VerifyOuterSize(form, showing.settled, QSize(699, 614));
    VerifyCentred(showing.settled, Available(form), Available(form));
    VerifyOnScreen(showing.settled, Available(form));
  }

  void windowsPlacedFromTheirFirstShowing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<bool>("overMainWindow");
    QTest::newRow("Form2") << "Form2" << QSize(451, 201) << false;
    QTest::newRow("Form3") << "Form3" << QSize(590, 203) << true;
    QTest::newRow("Form4") << "Form4" << QSize(427, 159) << true;
    QTest::newRow("AboutBox") << "AboutBox" << QSize(313, 203) << false;
  }
  void windowsPlacedFromTheirFirstShowing() {
    QFETCH(QString, name);
    QFETCH(QSize, outer);
    QFETCH(bool, overMainWindow);
    TForm1* form = windows_->Form1.get();
    if (!form->isVisible()) Show(form);
    QWidget* window = nullptr;
    for (QWidget* w :
         std::initializer_list<QWidget*>{windows_->Form2.get(), windows_->Form3.get(),
                                         windows_->Form4.get(), windows_->AboutBox.get()}) {
      if (w->objectName() == name) window = w;
    }
    QVERIFY(window != nullptr);

    const Showing first = Show(window);
    QVERIFY(first.settled.isValid());
    window->hide();
    const Showing second = Show(window);
    window->hide();
    // No jump: not while the window manager frames it, not between two showings.
    QCOMPARE(first.first, first.settled);
    QCOMPARE(second.settled, first.settled);

    const QRect available = Available(window);
    VerifyOuterSize(window, first.settled, outer);
    VerifyCentred(first.settled, overMainWindow ? form->frameGeometry() : available, available);
    VerifyOnScreen(first.settled, available);
  }

 private:
  std::unique_ptr<ocenium::ui::TWindows> windows_;
};

QTEST_MAIN(PlacementTest)
#include "placement_test.moc"

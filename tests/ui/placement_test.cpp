// Where the windows appear and how large they are under a real window manager: run inside
// xsession.sh (Xvfb and openbox), once at scale 1 and at 1366 x 768 scaled by 1.25 and by 1.5.

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <memory>

#include "tests/ui/modal_driver.h"
#include "tests/ui/table_fixture.h"
#include "ui/Mainform.h"
#include "ui/Startup.h"

namespace {

QRect Available(const QWidget* window) { return window->screen()->availableGeometry(); }

// The window with the frame the window manager reports for it (_NET_FRAME_EXTENTS), read with
// xprop as any X client reads it; invalid while it reports none.
QRect OuterFrame(const QWidget* window) {
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()),
                                        QStringLiteral("_NET_FRAME_EXTENTS")});
  if (!xprop.waitForFinished(10000)) return {};
  // "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 20, 1": left, right, top, bottom in device pixels.
  const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
  const qsizetype equals = out.indexOf(QLatin1Char('='));
  if (equals < 0) return {};
  const QStringList parts = out.mid(equals + 1).split(QLatin1Char(','));
  if (parts.size() != 4) return {};
  const qreal ratio = window->devicePixelRatioF();
  const auto edge = [&](int i) { return qRound(parts[i].trimmed().toInt() / ratio); };
  return window->geometry().marginsAdded(QMargins(edge(0), edge(2), edge(1), edge(3)));
}

// The frame once the window manager has framed the window and done with it.
struct Showing {
  QRect settled;
};

Showing Show(QWidget* window) {
  Showing showing;
  window->show();
  if (!QTest::qWaitForWindowExposed(window, 20000)) return showing;
  // Settled: framed, and the same frame in two readings a while apart (the machine may be busy).
  QRect last;
  for (int i = 0; i < 60 && (!OuterFrame(window).isValid() || OuterFrame(window) != last); ++i) {
    last = OuterFrame(window);
    QTest::qWait(300);
  }
  showing.settled = OuterFrame(window);
  if (!showing.settled.isValid()) qWarning() << window->objectName() << "never framed";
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

// The outer size is the one the window fixes (FixFromOuterSize), unless the layout needs more
// room for its texts.
void VerifyOuterSize(const QWidget* window, const QRect& frame, QSize outer) {
  const QSize margins = frame.size() - window->size();
  const QSize needed = (window->minimumSizeHint() + margins).expandedTo(outer);
  // On a screen too small for it the window takes the screen's room (within the pixel the
  // scaled frame rounds to) and scrolls inside.
  const QSize room = Available(window).size();
  if (needed.width() <= room.width() && needed.height() <= room.height()) {
    QCOMPARE(frame.size(), needed);
  } else {
    // At least its design where the screen has room (and a scroll bar wider), at most the room.
    const QSize bounded = needed.boundedTo(room);
    QVERIFY2(frame.width() >= bounded.width() - 1 && frame.height() >= bounded.height() - 1 &&
                 frame.width() <= room.width() + 1 && frame.height() <= room.height() + 1,
             qPrintable(QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height())));
  }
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

  // Windows whose design is larger than the screen at a high scale (#22: the charts window at
  // 1.5 on 1366 x 768) fit the screen, and their contents scroll so that every control, down
  // to the bottom of the second chart, can be reached.
  void largeWindowsFitTheScreen_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QString>("lowest");  // the control nearest the bottom of the design
    QTest::newRow("GraphForm") << "GraphForm" << QSize(729, 570) << "Chart2";
    QTest::newRow("Graf") << "Graf" << QSize(548, 573) << "Image1";
    QTest::newRow("Form1") << "Form1" << QSize(699, 614) << "GroupBox2";
  }
  void largeWindowsFitTheScreen() {
    QFETCH(QString, name);
    QFETCH(QSize, outer);
    QFETCH(QString, lowest);
    QWidget* window = nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{
             windows_->Form1.get(), windows_->GraphForm.get(), windows_->Graf.get()})
      if (w->objectName() == name) window = w;
    QVERIFY(window != nullptr);
    const bool wasVisible = window->isVisible();
    const Showing showing = Show(window);
    QVERIFY(showing.settled.isValid());
    const QRect available = Available(window);
    QVERIFY2(available.contains(showing.settled),
             qPrintable(QStringLiteral("%1x%2 at %3, %4 on %5x%6")
                            .arg(showing.settled.width())
                            .arg(showing.settled.height())
                            .arg(showing.settled.left())
                            .arg(showing.settled.top())
                            .arg(available.width())
                            .arg(available.height())));
    auto* control = window->findChild<QWidget*>(lowest);
    QVERIFY(control != nullptr);
    auto* scroll = window->findChild<QScrollArea*>(QStringLiteral("ocenium_scroll"));
    const bool fits = outer.width() <= available.width() && outer.height() <= available.height();
    QCOMPARE(scroll == nullptr, fits);
    if (scroll != nullptr) {
      // Scrolled to the end, the control's bottom right corner shows in the window.
      scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
      scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
      QApplication::processEvents();
      const QPoint corner =
          control->mapTo(scroll->viewport(), QPoint(control->width() - 1, control->height() - 1));
      QVERIFY2(scroll->viewport()->rect().contains(corner),
               qPrintable(QStringLiteral("%1 ends at %2, %3 in %4x%5")
                              .arg(lowest)
                              .arg(corner.x())
                              .arg(corner.y())
                              .arg(scroll->viewport()->width())
                              .arg(scroll->viewport()->height())));
    }
    if (!wasVisible) window->hide();
  }

  // A window too large for the screen scrolls: the analysis brings the line it writes into
  // view (#35: at 1.5 on 1366 x 768 the laboratory 2 line was written out of sight).
  void resultLineScrolledIntoView_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("memo");
    QTest::newRow("generalized criterion") << "N10"
                                           << "Memo3";
    QTest::newRow("lexicographic") << "N6"
                                   << "Memo1";
  }
  void resultLineScrolledIntoView() {
    QFETCH(QString, action);
    QFETCH(QString, memo);
    TForm1* form = windows_->Form1.get();
    Show(form);
    ocenium::ui::testing::Table(form->State(), form->Table(), 2, 2,
                                [](int k, int i) { return std::to_string(10 * k + 7 * i); });
    auto* scroll = form->findChild<QScrollArea*>(QStringLiteral("ocenium_scroll"));
    if (scroll != nullptr) {
      // From the far end: the line must come into view whichever way it lies.
      const bool top = memo == QLatin1String("Memo3");
      scroll->verticalScrollBar()->setValue(top ? 0 : scroll->verticalScrollBar()->maximum());
    }
    auto* command = form->findChild<QAction*>(action);
    QVERIFY(command != nullptr);
    command->trigger();
    QApplication::processEvents();
    auto* area = form->findChild<QPlainTextEdit*>(memo);
    QVERIFY(area != nullptr);
    QVERIFY(!area->toPlainText().isEmpty());
    if (scroll == nullptr) return;  // the window fits: everything shows
    const QRect shown(area->mapTo(scroll->viewport(), QPoint(0, 0)), area->size());
    // Whole from top to bottom; from the left at least, as at 2 the design is a few pixels
    // wider than the screen.
    const QRect view = scroll->viewport()->rect();
    QVERIFY2(shown.top() >= view.top() && shown.bottom() <= view.bottom() &&
                 view.contains(shown.topLeft()),
             qPrintable(QStringLiteral("%1 at %2, %3 in %4x%5")
                            .arg(memo)
                            .arg(shown.left())
                            .arg(shown.top())
                            .arg(scroll->viewport()->width())
                            .arg(scroll->viewport()->height())));
  }

  // The Open dialog shows each file's whole name at any scale (#35: at 2 on 1366 x 768 every
  // name was "…").
  void fileDialogNamesShowWhole() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QStringList names{QStringLiteral("оценки первой группы.ocm"),
                            QStringLiteral("лабораторная работа 2.ocm")};
    for (const QString& name : names) {
      QFile file(folder.filePath(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    TForm1* form = windows_->Form1.get();
    Show(form);
    ocenium::ui::testing::ModalDriver modals;
    // A missing file there: its report is answered, and the Open dialog is left in the folder.
    form->OpenFile(folder.filePath(QStringLiteral("нет такого.ocm")));
    QStringList cut;
    modals.Then([&](QDialog* dialog) {
      auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
      QVERIFY(files != nullptr);
      // The folder's files are listed once the model has read it.
      QTRY_COMPARE_WITH_TIMEOUT(files->model()->rowCount(files->rootIndex()), names.size(), 10000);
      QApplication::processEvents();
      const QHeaderView* columns = files->header();
      for (int row = 0; row < names.size(); ++row) {
        const QModelIndex index = files->model()->index(row, 0, files->rootIndex());
        const int needed = files->sizeHintForIndex(index).width();
        const int left = columns->sectionViewportPosition(0);
        if (columns->sectionSize(0) < needed || left < 0 ||
            left + std::min(needed, columns->sectionSize(0)) > files->viewport()->width())
          cut << index.data().toString();
      }
      dialog->reject();
    });
    form->findChild<QAction*>(QStringLiteral("N35"))->trigger();
    QCOMPARE(modals.pendingHandlers(), 0);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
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
    // No jump between two showings: the first is placed with the frame already known.
    QCOMPARE(second.settled, first.settled);

    const QRect available = Available(window);
    VerifyOuterSize(window, first.settled, outer);
    VerifyCentred(first.settled, overMainWindow ? OuterFrame(form) : available, available);
    VerifyOnScreen(first.settled, available);
  }

 private:
  std::unique_ptr<ocenium::ui::TWindows> windows_;
};

QTEST_MAIN(PlacementTest)
#include "placement_test.moc"

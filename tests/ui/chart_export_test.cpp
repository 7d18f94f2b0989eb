// Saving and printing the charts with stand-ins: charts that paint one colour and record what is
// asked of them, and a printer that records every call. The save dialog is the real one, driven
// while its exec() waits.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPicture>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>

#include "tests/ui/modal_driver.h"
#include "ui/ChartExport.h"
#include "ui/ChartPrinter.h"
#include "ui/Platform.h"
#include "ui/QtChartPrinter.h"

using ocenium::ui::ChartPrinter;
using ocenium::ui::testing::ModalDriver;
using Orientation = ocenium::ui::ChartPrinter::Orientation;

namespace {

// Writes the edges (left, top, right, bottom), not a width and height, so rectangles that touch
// show it in the log: Chart1 ending at 1275 and Chart2 starting at 1275 share an edge.
QString RectText(const QRectF& r) {
  return QStringLiteral("(%1, %2, %3, %4)")
      .arg(r.left())
      .arg(r.top())
      .arg(r.right())
      .arg(r.bottom());
}

// These words end up both in the expected call lists and in RecordingPrinter::failAt, which
// compares whole texts, so changing one here means changing it there too.
QString OrientationText(Orientation o) {
  return o == Orientation::Landscape ? QStringLiteral("Landscape") : QStringLiteral("Portrait");
}

// Paints its rectangle in one colour and writes each call into the shared log.
class StandInChart final : public ChartSurface {
 public:
  // The log is kept by reference. Both charts and the printer of a test write into the same list,
  // which is what lets one comparison check the order of calls across all of them. The list has to
  // be declared before them and outlive them.
  StandInChart(QString name, QSize size, QColor colour, QStringList& log)
      : name_(std::move(name)), size_(size), colour_(colour), log_(log) {}

  // The getters write nothing into the log, so the code being tested may ask for the size, the
  // buffering or the resolution as often as it likes without changing the expected lists.
  QSize SurfaceSize() const override { return size_; }
  bool DoubleBuffered() const override { return buffered_; }
  void SetDoubleBuffered(bool on) override {
    buffered_ = on;
    log_ << name_ +
                (on ? QStringLiteral(".DoubleBuffered on") : QStringLiteral(".DoubleBuffered off"));
  }
  int PrintResolution() const override { return resolution_; }
  void SetPrintResolution(int resolution) override {
    resolution_ = resolution;
    log_ << QStringLiteral("%1.PrintResolution %2").arg(name_).arg(resolution);
  }
  void Render(QPainter& painter, const QRectF& rect) override {
    // Logged before the possible throw below, so a drawing that fails still appears in the
    // expected calls.
    log_ << name_ + QStringLiteral(".Render ") + RectText(rect);
    const QCursor* cursor = QGuiApplication::overrideCursor();
    // -1 means that no override cursor was set while drawing; otherwise this is the
    // Qt::CursorShape. The value is taken before the throw, so it is there for a failed drawing
    // too.
    cursorWhileDrawing = cursor == nullptr ? -1 : cursor->shape();
    if (failToDraw) throw std::runtime_error("chart failed to draw");
    painter.fillRect(rect, colour_);
  }

  bool failToDraw = false;
  // -2 stays until the first Render, which keeps "never drawn" apart from "drawn without an
  // override cursor" (-1).
  int cursorWhileDrawing = -2;

 private:
  QString name_;
  QSize size_;
  QColor colour_;
  QStringList& log_;
  // Starts on, so a test that finds it on after a save must also look at the log to see that it
  // was off while drawing.
  bool buffered_ = true;
  // Starts at a value other than 0, so that finding 0 after a print shows that printing set it.
  int resolution_ = 100;
};

// Records every call; the call named in failAt throws instead of doing its work.
class RecordingPrinter final : public ChartPrinter {
 public:
  RecordingPrinter(QStringList& log, Orientation orientation, QSize page)
      : log_(log), orientation_(orientation), page_(page) {}

  Orientation GetOrientation() override {
    // Goes through Call first, so with failAt set to this name the caller gets an exception and no
    // orientation at all.
    Call(QStringLiteral("GetOrientation"));
    return orientation_;
  }
  void SetOrientation(Orientation orientation) override {
    // The call may throw here, before the assignment: a refused change leaves the old orientation
    // in place, as a real refusal would.
    Call(QStringLiteral("SetOrientation ") + OrientationText(orientation));
    orientation_ = orientation;
  }
  void SetTitle(const QString& title) override { Call(QStringLiteral("SetTitle ") + title); }
  void BeginDoc() override {
    Call(QStringLiteral("BeginDoc"));
    // Canvas() has to hand out an active painter, and a QPicture gives it something to draw on
    // without a device. When the call above throws, the painter stays inactive.
    painter_.begin(&picture_);
  }
  QSize PageSize() const override {
    // Writes to the log directly because Call is not const; as a result failAt cannot make this
    // call fail.
    log_ << QStringLiteral("PageSize");
    return page_;
  }
  QPainter& Canvas() override { return painter_; }
  void EndDoc() override {
    // A throw here skips both lines below: the painter stays active, for Abort to end, and the
    // page is not counted as printed.
    Call(QStringLiteral("EndDoc"));
    painter_.end();
    ++pagesPrinted;
  }
  void Abort() noexcept override {
    // Bypasses Call on purpose of the signature: an exception leaving a noexcept function would
    // terminate the whole test program.
    log_ << QStringLiteral("Abort");
    // The painter is active when drawing or EndDoc failed after a successful BeginDoc; ending it
    // here releases the picture.
    if (painter_.isActive()) painter_.end();
  }

  // Reads the state without logging, unlike GetOrientation, so a test can check it without
  // disturbing the list of calls.
  Orientation orientation() const { return orientation_; }
  // The complete text of a call, with its argument: "SetOrientation Landscape" fails the switch at
  // the start, "SetOrientation Portrait" the switch back at the end. A text that matches no call,
  // such as "Chart2", makes nothing fail here.
  QString failAt;
  // Counts successful EndDoc calls, so an aborted job leaves it at 0.
  int pagesPrinted = 0;

 private:
  // Logs first and throws second, so the failing call itself is part of the log. The error text is
  // the call followed by " failed", for example "BeginDoc failed", and the tests compare it
  // literally.
  void Call(const QString& call) {
    log_ << call;
    if (call == failAt) throw ocenium::ui::PrinterError(call.toStdString() + " failed");
  }

  QStringList& log_;
  Orientation orientation_;
  QSize page_;
  QPicture picture_;
  // Declared after picture_ so that it is destroyed first: a painter that is still active must end
  // while the device it paints on exists.
  QPainter painter_;
};

// The start of every print and its end with the orientation set back.
const QStringList kOpen = {"GetOrientation", "SetOrientation Landscape",
                           "SetTitle TeeChart Printing Demo", "BeginDoc"};

// Lets an expected list be written as kOpen + "PageSize" + "EndDoc". The left side is taken by
// value, so kOpen and the other shared lists stay unchanged. A chain has to start with a
// QStringList, since two literals cannot be added.
QStringList operator+(QStringList a, const char* b) {
  a << QString::fromUtf8(b);
  return a;
}

QColor Pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// True when every pixel of rows [first, last] is `colour`.
bool RowsAre(const QImage& image, int first, int last, QColor colour) {
  // Both ends are included: for a 500-row image the last valid row is 499. A range with first
  // greater than last holds no rows and gives true.
  for (int y = first; y <= last; ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (Pixel(image, x, y) != colour) return false;
    }
  }
  return true;
}

// Hidden entries are included so that a leftover temporary file with a leading dot is noticed, and
// sorting by name makes the result comparable with a fixed list. Without QDir::System, Qt leaves
// out FIFOs, sockets and devices, so a test that cares about a FIFO has to look at it separately.
QStringList Listing(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

}  // namespace

// Qt Test runs initTestCase first and then each slot once per row of its _data function. The tests
// share modals_, which answers the dialogs and message boxes that would otherwise block a call.
// Answers for the save dialog are queued with Answer before the call that opens it, and a test
// that provokes boxes compares BoxTexts and then empties the lists with ClearBoxes, so that the
// next test starts from nothing.
class ChartExportTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void printsThePagesRectangles_data();
  void printsThePagesRectangles();
  void failuresRestoreOrientationAndCursor_data();
  void failuresRestoreOrientationAndCursor();
  void failureReachesTheDefaultErrorReport();
  void noPrinterAtAll();
  void pdfPrinterKeepsOnlyFinishedPages();
  void bitmapSizesAndRows_data();
  void bitmapSizesAndRows();
  void replacedBitmapKeepsModeOwnerAndGroup();
  void bitmapThatCannotBeWritten_data();
  void bitmapThatCannotBeWritten();
  void bitmapRefusesWhatSaveRefuses_data();
  void bitmapRefusesWhatSaveRefuses();
  void chartThatFailsToDrawLeavesNoFile();
  void saveDialogNamesAndOverwriting();
  void cancelOffersTheLastChosenName();
  void cancelledSaveCreatesNothing();

 private:
  // Answers the save dialog, in order, while exec() waits: every opening of it and every
  // return to it after a box is a step of its own.
  void Answer(std::function<void(QFileDialog*)> onDialog);
  // The texts of the boxes shown so far, questions too.
  QStringList BoxTexts() const { return modals_->BoxTexts() + modals_->questions; }
  // Forgets the recorded texts but leaves questionAnswer as it is; a test that changed the answer
  // has to set it back itself.
  void ClearBoxes() {
    modals_->boxes.clear();
    modals_->questions.clear();
  }

  // Installing a translator does not hand over ownership, so it is a member and lives as long as
  // the test object.
  QTranslator translator_;
  // Null until initTestCase creates it; Answer, BoxTexts and ClearBoxes all dereference it.
  std::unique_ptr<ModalDriver> modals_;
};

void ChartExportTest::initTestCase() {
  // The program shows Qt's own dialogs in Russian; so does this test, for the overwrite question.
  QVERIFY2(
      translator_.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)),
      "Qt's Russian translations are missing (qt6-translations-l10n)");
  QCoreApplication::installTranslator(&translator_);
  // Reached only when the translations loaded, since QVERIFY2 returns on failure. Qt Test then
  // runs none of the test functions, so none of them meets a null modals_.
  modals_ = std::make_unique<ModalDriver>();
}

void ChartExportTest::Answer(std::function<void(QFileDialog*)> onDialog) {
  // Queues one step. The handler runs later, from inside the dialog's event loop, so it is moved
  // into the stored lambda; what it captures by reference must still exist when the dialog opens.
  modals_->Then([onDialog = std::move(onDialog)](QDialog* dialog) {
    onDialog(qobject_cast<QFileDialog*>(dialog));
  });
}

// ---------------------------------------------------------------------------------------------
// Printing

void ChartExportTest::printsThePagesRectangles_data() {
  QTest::addColumn<int>("choice");
  QTest::addColumn<QSize>("page");
  QTest::addColumn<int>("orientation");
  QTest::addColumn<QStringList>("calls");

  // The numbers fit margins of 5% rounded down: 3300 gives 165 and 2550 gives 127 (from 127.5).
  // One chart fills what lies between them, up to 3300 - 165 = 3135 and 2550 - 127 = 2423.
  const QStringList single1 = kOpen + "Chart1.PrintResolution 0" + "PageSize" +
                              "Chart1.Render (165, 127, 3135, 2423)" + "EndDoc" +
                              "SetOrientation Portrait";
  // Two charts share that area one above the other: 2423 - 127 = 2296, half of it is 1148, so they
  // meet at 127 + 1148 = 1275. Both resolutions are set before the page size is asked for.
  const QStringList all = kOpen + "Chart1.PrintResolution 0" + "Chart2.PrintResolution 0" +
                          "PageSize" + "Chart1.Render (165, 127, 3135, 1275)" +
                          "Chart2.Render (165, 1275, 3135, 2423)" + "EndDoc" +
                          "SetOrientation Portrait";
  // The column is declared as int, and the type of each value in a row must match its column; the
  // test casts back to Orientation.
  const int portrait = static_cast<int>(Orientation::Portrait);
  const int landscape = static_cast<int>(Orientation::Landscape);
  QTest::newRow("3300x2550, 1-й график") << 0 << QSize(3300, 2550) << portrait << single1;
  QTest::newRow("3300x2550, 2-й график")
      << 1 << QSize(3300, 2550) << portrait
      << kOpen + "Chart2.PrintResolution 0" + "PageSize" + "Chart2.Render (165, 127, 3135, 2423)" +
             "EndDoc" + "SetOrientation Portrait";
  QTest::newRow("3300x2550, Все графики") << 2 << QSize(3300, 2550) << portrait << all;
  // H - 2e = 2297 is odd: the last row above the bottom margin (2423) stays empty.
  QTest::newRow("3300x2551, Все графики") << 2 << QSize(3300, 2551) << portrait << all;
  QTest::newRow("3300x2551, 1-й график")
      << 0 << QSize(3300, 2551) << portrait
      << kOpen + "Chart1.PrintResolution 0" + "PageSize" + "Chart1.Render (165, 127, 3135, 2424)" +
             "EndDoc" + "SetOrientation Portrait";
  QStringList kept = single1;
  // The switch to landscape is still requested at the start, but the last call has to bring back
  // the orientation found, not portrait in every case.
  kept.last() = QStringLiteral("SetOrientation Landscape");
  QTest::newRow("printer already in landscape") << 0 << QSize(3300, 2550) << landscape << kept;
}

void ChartExportTest::printsThePagesRectangles() {
  QFETCH(int, choice);
  QFETCH(QSize, page);
  QFETCH(int, orientation);
  QFETCH(QStringList, calls);

  // Comes before the charts and the printer, which keep references to it.
  QStringList log;
  StandInChart chart1(QStringLiteral("Chart1"), {545, 250}, Qt::red, log);
  StandInChart chart2(QStringLiteral("Chart2"), {545, 250}, Qt::blue, log);
  RecordingPrinter printer(log, static_cast<Orientation>(orientation), page);
  // Another cursor before the command: afterwards the default one, not this.
  QGuiApplication::setOverrideCursor(Qt::CrossCursor);

  ocenium::ui::PrintCharts(printer, choice, chart1, chart2);

  QCOMPARE(log, calls);
  QCOMPARE(printer.pagesPrinted, 1);
  QCOMPARE(printer.orientation(), static_cast<Orientation>(orientation));
  // With all charts (choice 2) the two checks below look at Chart1; Chart2's part is covered by
  // the comparison of the log.
  StandInChart& printed = choice == 1 ? chart2 : chart1;
  QCOMPARE(printed.cursorWhileDrawing, static_cast<int>(Qt::WaitCursor));
  QCOMPARE(printed.PrintResolution(), 0);
  // Override cursors form a stack, and the test pushed one before the call. Null means that the
  // whole stack is empty, not just that the wait cursor was popped.
  QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

void ChartExportTest::failuresRestoreOrientationAndCursor_data() {
  QTest::addColumn<QString>("failAt");  // a printer call, or "Chart2" for a chart that throws
  QTest::addColumn<QStringList>("calls");
  QTest::addColumn<QString>("message");

  // While nothing has been changed there is nothing to undo: neither this row nor the next one
  // expects the orientation to be set back.
  QTest::newRow("no orientation (no printer)")
      << "GetOrientation" << QStringList{"GetOrientation"} << "GetOrientation failed";
  QTest::newRow("orientation cannot change")
      << "SetOrientation Landscape" << QStringList{"GetOrientation", "SetOrientation Landscape"}
      << "SetOrientation Landscape failed";
  // The landscape setting had already taken effect, so it is undone, but a job that never began is
  // not aborted.
  QTest::newRow("job cannot begin") << "BeginDoc" << kOpen + "SetOrientation Portrait"
                                    << "BeginDoc failed";
  QTest::newRow("chart fails while printing")
      << "Chart2"
      << kOpen + "Chart1.PrintResolution 0" + "Chart2.PrintResolution 0" + "PageSize" +
             "Chart1.Render (165, 127, 3135, 1275)" + "Chart2.Render (165, 1275, 3135, 2423)" +
             "Abort" + "SetOrientation Portrait"
      << "chart failed to draw";
  // A failing EndDoc is followed by Abort, so this row has both; when a chart fails, Abort comes
  // in place of EndDoc.
  QTest::newRow("job cannot end") << "EndDoc"
                                  << kOpen + "Chart1.PrintResolution 0" +
                                         "Chart2.PrintResolution 0" + "PageSize" +
                                         "Chart1.Render (165, 127, 3135, 1275)" +
                                         "Chart2.Render (165, 1275, 3135, 2423)" + "EndDoc" +
                                         "Abort" + "SetOrientation Portrait"
                                  << "EndDoc failed";
  // The job is already finished here, so there is no Abort, and the failure to set the orientation
  // back is itself the error that reaches the caller.
  QTest::newRow("orientation cannot be set back")
      << "SetOrientation Portrait"
      << kOpen + "Chart1.PrintResolution 0" + "Chart2.PrintResolution 0" + "PageSize" +
             "Chart1.Render (165, 127, 3135, 1275)" + "Chart2.Render (165, 1275, 3135, 2423)" +
             "EndDoc" + "SetOrientation Portrait"
      << "SetOrientation Portrait failed";
}

void ChartExportTest::failuresRestoreOrientationAndCursor() {
  QFETCH(QString, failAt);
  QFETCH(QStringList, calls);
  QFETCH(QString, message);

  QStringList log;
  StandInChart chart1(QStringLiteral("Chart1"), {545, 250}, Qt::red, log);
  StandInChart chart2(QStringLiteral("Chart2"), {545, 250}, Qt::blue, log);
  // "Chart2" is not the text of any printer call, so in that row the printer itself works and the
  // chart is the one that throws.
  chart2.failToDraw = failAt == QLatin1String("Chart2");
  RecordingPrinter printer(log, Orientation::Portrait, {3300, 2550});
  printer.failAt = failAt;
  QGuiApplication::setOverrideCursor(Qt::CrossCursor);

  QString caught;
  try {
    ocenium::ui::PrintCharts(printer, ocenium::ui::ccAllCharts, chart1, chart2);
  } catch (const std::exception& e) {
    // Caught as std::exception because the rows produce different types: the printer throws
    // PrinterError, the chart a std::runtime_error.
    caught = QString::fromUtf8(e.what());
  }

  QCOMPARE(caught, message);
  QCOMPARE(log, calls);
  // When setting the orientation back fails, EndDoc has already succeeded, so the page counts as
  // printed although an error is reported.
  QCOMPARE(printer.pagesPrinted, failAt == QLatin1String("SetOrientation Portrait") ? 1 : 0);
  QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

void ChartExportTest::failureReachesTheDefaultErrorReport() {
  QStringList log;
  StandInChart chart1(QStringLiteral("Chart1"), {545, 250}, Qt::red, log);
  StandInChart chart2(QStringLiteral("Chart2"), {545, 250}, Qt::blue, log);
  RecordingPrinter printer(log, Orientation::Portrait, {3300, 2550});
  printer.failAt = QStringLiteral("BeginDoc");

  // RunGuarded turns the exception into a message box, which modals_ closes so that the call can
  // return. The box shows the error text with a full stop added: "BeginDoc failed" becomes
  // "BeginDoc failed.".
  ocenium::ui::RunGuarded([&] { ocenium::ui::PrintCharts(printer, 0, chart1, chart2); });

  QCOMPARE(BoxTexts(), QStringList{QStringLiteral("BeginDoc failed.")});
  ClearBoxes();
  QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

void ChartExportTest::noPrinterAtAll() {
  // This test's scheduler socket does not exist (see its ctest environment): no queue at all.
  QStringList log;
  StandInChart chart1(QStringLiteral("Chart1"), {545, 250}, Qt::red, log);
  StandInChart chart2(QStringLiteral("Chart2"), {545, 250}, Qt::blue, log);
  const std::unique_ptr<ChartPrinter> printer = ocenium::ui::CreateDefaultChartPrinter();
  QString caught;
  try {
    // Catching PrinterError alone also checks the type: any other exception would leave the test
    // function and fail it.
    ocenium::ui::PrintCharts(*printer, 0, chart1, chart2);
  } catch (const ocenium::ui::PrinterError& e) {
    caught = QString::fromUtf8(e.what());
  }
  QCOMPARE(caught, QStringLiteral("There is no default printer currently selected"));
  // The charts are the only writers to this log, so an empty one means that the failure came
  // before either chart was given a resolution or drawn.
  QVERIFY(log.isEmpty());
  QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

void ChartExportTest::pdfPrinterKeepsOnlyFinishedPages() {
  // The real QPrinter behind the interface, with a PDF file as its output: a page that fails
  // while it is drawn leaves neither the file nor its temporary behind.
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("page.pdf"));
  // The failing round must come first: it expects an empty folder, and the successful round leaves
  // page.pdf there under the same path.
  for (const bool failing : {true, false}) {
    QStringList log;
    StandInChart chart1(QStringLiteral("Chart1"), {545, 250}, Qt::red, log);
    StandInChart chart2(QStringLiteral("Chart2"), {545, 250}, Qt::blue, log);
    // Chart2 is drawn after Chart1, so the failure comes when the page already has content.
    chart2.failToDraw = failing;
    auto file = std::make_unique<QPrinter>(QPrinter::HighResolution);
    file->setOutputFormat(QPrinter::PdfFormat);
    file->setOutputFileName(path);
    // A known start that differs from the landscape used for printing, so the check after the call
    // shows that it was really set back.
    file->setPageOrientation(QPageLayout::Portrait);
    // Takes over the QPrinter; from here on file is null and the printer is reached through
    // printer.Printer().
    ocenium::ui::QtChartPrinter printer(std::move(file));
    QString caught;
    try {
      ocenium::ui::PrintCharts(printer, ocenium::ui::ccAllCharts, chart1, chart2);
    } catch (const std::exception& e) {
      caught = QString::fromUtf8(e.what());
    }
    QCOMPARE(printer.Printer().pageLayout().orientation(), QPageLayout::Portrait);
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    if (failing) {
      QCOMPARE(caught, QStringLiteral("chart failed to draw"));
      QVERIFY(Listing(folder.path()).isEmpty());
      continue;
    }
    QVERIFY2(caught.isEmpty(), qPrintable(caught));
    QCOMPARE(Listing(folder.path()), QStringList{QStringLiteral("page.pdf")});
    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    // Laid out on a landscape page: Chart1's half is far wider than high.
    const QString render = log.filter(QStringLiteral("Chart1.Render")).value(0);
    // Takes the text after "(" and drops the closing ")", leaving left, top, right and bottom as
    // written by RectText.
    const QStringList numbers =
        render.section(QLatin1Char('('), 1).chopped(1).split(QStringLiteral(", "));
    QCOMPARE(numbers.size(), 4);
    const int width = numbers[2].toInt() - numbers[0].toInt();
    const int height = numbers[3].toInt() - numbers[1].toInt();
    // Tells landscape from portrait. With 5% margins a 3300x2550 page gives each half 2970 by
    // 1148, and 2970 > 2296 holds. The same page upright would give 2296 by 1485, and 2296 > 2970
    // does not.
    QVERIFY2(width > 2 * height, qPrintable(render));
  }
}

// ---------------------------------------------------------------------------------------------
// Saving

void ChartExportTest::bitmapSizesAndRows_data() {
  QTest::addColumn<int>("choice");
  // Chart2's own size; Chart1 is 545x250 in every row.
  QTest::addColumn<QSize>("size2");
  QTest::addColumn<QSize>("bitmap");
  QTest::addColumn<QStringList>("calls");

  QTest::newRow("1-й график") << 0 << QSize(545, 250) << QSize(545, 250)
                              << QStringList{"Chart1.DoubleBuffered off",
                                             "Chart1.Render (0, 0, 545, 250)",
                                             "Chart1.DoubleBuffered on"};
  QTest::newRow("2-й график, its own size")
      << 1 << QSize(400, 180) << QSize(400, 180)
      << QStringList{"Chart2.DoubleBuffered off", "Chart2.Render (0, 0, 400, 180)",
                     "Chart2.DoubleBuffered on"};
  // Each chart is unbuffered just around its own drawing. Chart2 starts at 251, one row below
  // Chart1's bottom edge, and ends at 500, so it is drawn 249 rows high and the bitmap's height is
  // 500.
  const QStringList all = {"Chart1.DoubleBuffered off",        "Chart1.Render (0, 0, 545, 250)",
                           "Chart1.DoubleBuffered on",         "Chart2.DoubleBuffered off",
                           "Chart2.Render (0, 251, 545, 500)", "Chart2.DoubleBuffered on"};
  QTest::newRow("Все графики") << 2 << QSize(545, 250) << QSize(545, 500) << all;
  // Chart2 is drawn at Chart1's width, whatever its own.
  QTest::newRow("Все графики, narrower Chart2") << 2 << QSize(400, 250) << QSize(545, 500) << all;
}

void ChartExportTest::bitmapSizesAndRows() {
  QFETCH(int, choice);
  QFETCH(QSize, size2);
  QFETCH(QSize, bitmap);
  QFETCH(QStringList, calls);

  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  QStringList log;
  StandInChart chart1(QStringLiteral("Chart1"), {545, 250}, Qt::red, log);
  StandInChart chart2(QStringLiteral("Chart2"), size2, Qt::blue, log);
  const QString path = folder.filePath(QStringLiteral("charts.bmp"));

  ocenium::ui::WriteChartsBitmap(path, choice, chart1, chart2);

  QCOMPARE(log, calls);
  QImageReader reader(path);
  QCOMPARE(reader.format(), QByteArray("bmp"));
  const QImage image = reader.read();
  QCOMPARE(image.size(), bitmap);
  // The bottom edge of a rectangle is not painted: Chart1's (0 to 250) covers rows 0 to 249 and
  // Chart2's (251 to 500) rows 251 to 499, which leaves row 250 in the white background.
  if (choice == 2) {
    QVERIFY(RowsAre(image, 0, 249, Qt::red));
    QVERIFY(RowsAre(image, 250, 250, Qt::white));
    QVERIFY(RowsAre(image, 251, 499, Qt::blue));
  } else {
    QVERIFY(RowsAre(image, 0, bitmap.height() - 1, choice == 0 ? Qt::red : Qt::blue));
  }
  QVERIFY(chart1.DoubleBuffered() && chart2.DoubleBuffered());
  // Nothing but the bitmap may be left, so this also catches a temporary file that was not removed
  // or renamed.
  QCOMPARE(Listing(folder.path()), QStringList{QStringLiteral("charts.bmp")});
  // Written through a temporary file, yet with the permissions of any new file (the umask's).
  QFile plain(folder.filePath(QStringLiteral("plain")));
  QVERIFY(plain.open(QIODevice::WriteOnly));
  // The plain file is created by the same process, so the same umask applies to both and no fixed
  // mode has to be assumed.
  QCOMPARE(QFileInfo(path).permissions(), plain.permissions());
}

void ChartExportTest::replacedBitmapKeepsModeOwnerAndGroup() {
  // The administrator saving over a student's bitmap leaves it the student's; anybody keeps one
  // of their own groups. A hard link of the old file keeps the old content.
  QTemporaryDir folder;
  QStringList log;
  StandInChart chart1(QStringLiteral("Chart1"), {545, 250}, Qt::red, log);
  StandInChart chart2(QStringLiteral("Chart2"), {545, 250}, Qt::blue, log);
  const QString path = folder.filePath(QStringLiteral("charts.bmp"));
  QFile old(path);
  QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
  old.close();
  // Only root may give a file to another user. As root the file gets ids that differ from the
  // process's own, so keeping them takes a deliberate step; otherwise the test uses its own ids,
  // for which chown is allowed.
  const bool root = ::geteuid() == 0;
  const uid_t owner = root ? 4321 : ::geteuid();
  const gid_t group = root ? 8765 : ::getegid();
  const QByteArray native = QFile::encodeName(path);
  QCOMPARE(::chown(native.constData(), owner, group), 0);
  // Not what a new file gets under the common umask 022 (0644), so finding 0640 afterwards shows
  // that the mode was carried over.
  QCOMPARE(::chmod(native.constData(), 0640), 0);
  const QString hard = folder.filePath(QStringLiteral("hard.bmp"));
  // A second name for the same inode. Writing into the old file would change what hard.bmp reads;
  // putting a new file in its place leaves it at "old".
  QCOMPARE(::link(native.constData(), QFile::encodeName(hard).constData()), 0);

  ocenium::ui::WriteChartsBitmap(path, 0, chart1, chart2);

  struct stat info {};
  QCOMPARE(::stat(native.constData(), &info), 0);
  QCOMPARE(info.st_uid, owner);
  QCOMPARE(info.st_gid, group);
  // The mask drops the file type bits of st_mode and keeps the permissions with the setuid, setgid
  // and sticky bits.
  QCOMPARE(info.st_mode & 07777, 0640u);
  QCOMPARE(QImageReader(path).size(), QSize(545, 250));
  QFile linked(hard);
  QVERIFY(linked.open(QIODevice::ReadOnly));
  QCOMPARE(linked.readAll(), QByteArray("old"));
}

void ChartExportTest::bitmapThatCannotBeWritten_data() {
  QTest::addColumn<QString>("name");  // inside a fresh folder
  QTest::newRow("folder that does not exist") << "missing/charts.bmp";
  // The temporary file is written, and then cannot take the folder's place.
  QTest::newRow("name of an existing folder") << "taken";
}

void ChartExportTest::bitmapThatCannotBeWritten() {
  QFETCH(QString, name);
  QTemporaryDir folder;
  // Made for both rows, so the checks at the end are the same: the folder holds "taken" alone,
  // still empty, and no temporary file.
  QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("taken")));
  QStringList log;
  StandInChart chart1(QStringLiteral("Chart1"), {545, 250}, Qt::red, log);
  StandInChart chart2(QStringLiteral("Chart2"), {545, 250}, Qt::blue, log);
  const QString path = folder.filePath(name);

  ocenium::ui::RunGuarded([&] { ocenium::ui::WriteChartsBitmap(path, 2, chart1, chart2); });

  QCOMPARE(BoxTexts(), QStringList{QStringLiteral("Cannot create file %1.").arg(path)});
  ClearBoxes();
  QCOMPARE(Listing(folder.path()), QStringList{QStringLiteral("taken")});
  QVERIFY(Listing(folder.filePath(QStringLiteral("taken"))).isEmpty());
  // Buffering has to be on again even though the save ended in an error.
  QVERIFY(chart1.DoubleBuffered() && chart2.DoubleBuffered());
}

// The bitmap is written by the estimates file's rules: what Save refuses, the bitmap refuses
// too, with the same report, and leaves as it was (#36: a FIFO became a regular file; as root, a
// read-only picture was replaced and became 0644).
void ChartExportTest::bitmapRefusesWhatSaveRefuses_data() {
  QTest::addColumn<QString>("name");  // in a folder holding fifo.bmp, ro.bmp and link.bmp
  QTest::newRow("FIFO") << "fifo.bmp";
  QTest::newRow("read-only file") << "ro.bmp";
  QTest::newRow("link to a read-only file") << "link.bmp";
  // A terminal's device: a writer that failed to refuse it could not replace it either (devpts
  // takes no new names), unlike /dev/null.
  QTest::newRow("device") << "pty";
}

void ChartExportTest::bitmapRefusesWhatSaveRefuses() {
  QFETCH(QString, name);
  QTemporaryDir folder;
  const QByteArray fifo = QFile::encodeName(folder.filePath(QStringLiteral("fifo.bmp")));
  // Nobody reads from this FIFO, so a writer that simply opened it for writing would block and the
  // test would hang instead of failing.
  QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
  QFile readOnly(folder.filePath(QStringLiteral("ro.bmp")));
  QVERIFY(readOnly.open(QIODevice::WriteOnly) && readOnly.write("old") == 3);
  readOnly.close();
  // Done after the content is written and the file closed, since the mode would keep an ordinary
  // user from opening it for writing.
  QCOMPARE(::chmod(QFile::encodeName(readOnly.fileName()).constData(), 0444), 0);
  // The target is a relative name, which the system resolves from the link's own folder.
  QVERIFY(QFile::link(QStringLiteral("ro.bmp"), folder.filePath(QStringLiteral("link.bmp"))));
  const QStringList before = Listing(folder.path());
  QStringList log;
  StandInChart chart1(QStringLiteral("Chart1"), {545, 250}, Qt::red, log);
  StandInChart chart2(QStringLiteral("Chart2"), {545, 250}, Qt::blue, log);
  QString path = folder.filePath(name);
  // QVERIFY and QCOMPARE return from the function on failure, so the descriptor is closed by a
  // destructor and not by a line at the end.
  struct Terminal {
    int fd = -1;
    ~Terminal() {
      if (fd >= 0) ::close(fd);
    }
  } terminal;
  if (name == QLatin1String("pty")) {
    // This is the master side; its terminal under /dev/pts can be opened after grantpt and
    // unlockpt and goes away when the master is closed. The descriptor therefore stays open until
    // the test ends. O_NOCTTY keeps it from becoming the process's controlling terminal.
    terminal.fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    QVERIFY(terminal.fd >= 0 && ::grantpt(terminal.fd) == 0 && ::unlockpt(terminal.fd) == 0);
    // Replaces the path inside the folder, which for this row names nothing.
    path = QString::fromLocal8Bit(::ptsname(terminal.fd));
  }

  ocenium::ui::RunGuarded([&] { ocenium::ui::WriteChartsBitmap(path, 0, chart1, chart2); });

  QCOMPARE(BoxTexts(), QStringList{QStringLiteral("Cannot create file %1.").arg(path)});
  ClearBoxes();
  // The listing leaves the FIFO out, so a regular file put in its place would show up here as an
  // extra entry; the FIFO itself is checked next.
  QCOMPARE(Listing(folder.path()), before);
  struct stat info {};
  // lstat does not follow links, so the entry itself has to be a FIFO still.
  QCOMPARE(::lstat(fifo.constData(), &info), 0);
  QVERIFY(S_ISFIFO(info.st_mode));
  QCOMPARE(::stat(QFile::encodeName(readOnly.fileName()).constData(), &info), 0);
  QCOMPARE(info.st_mode & 07777, 0444u);
  QVERIFY(readOnly.open(QIODevice::ReadOnly));
  QCOMPARE(readOnly.readAll(), QByteArray("old"));
}

void ChartExportTest::chartThatFailsToDrawLeavesNoFile() {
  QTemporaryDir folder;
  QStringList log;
  StandInChart chart1(QStringLiteral("Chart1"), {545, 250}, Qt::red, log);
  StandInChart chart2(QStringLiteral("Chart2"), {545, 250}, Qt::blue, log);
  chart2.failToDraw = true;
  const QString path = folder.filePath(QStringLiteral("charts.bmp"));
  // Called without RunGuarded, so the chart's own exception type must come through unchanged. With
  // choice 2, Chart1 has already been drawn when Chart2 throws.
  QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                           ocenium::ui::WriteChartsBitmap(path, 2, chart1, chart2));
  QVERIFY(Listing(folder.path()).isEmpty());
  // Buffering is back on also after the failed drawing.
  QCOMPARE(log.last(), QStringLiteral("Chart2.DoubleBuffered on"));
  QVERIFY(chart2.DoubleBuffered());
}

void ChartExportTest::saveDialogNamesAndOverwriting() {
  QTemporaryDir folder;
  QStringList log;
  StandInChart chart1(QStringLiteral("Chart1"), {545, 250}, Qt::red, log);
  StandInChart chart2(QStringLiteral("Chart2"), {545, 250}, Qt::blue, log);
  QWidget owner;
  QFileDialog* dialog = ocenium::ui::CreateChartSaveDialog(&owner);
  QCOMPARE(dialog->objectName(), QStringLiteral("SaveDialog1"));
  QCOMPARE(dialog->windowTitle(), QStringLiteral("Сохранение графиков"));
  QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("Bitmap Files (*.bmp)")});
  // The handlers look up the name field as a child widget, which exists in Qt's own dialog and not
  // in a native one.
  QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
  dialog->setDirectory(folder.path());

  // Typed as a user types with the name field's focus: the offered name's file, selected in
  // the list, gives way to the typed one (without the focus, offscreen, it would win).
  const auto type = [](const QString& name) {
    // Returns a handler that runs later, while the dialog is open, so the name is captured by
    // value and not by reference.
    return [name](QFileDialog* d) {
      QVERIFY(d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) != nullptr);
      ModalDriver::ChooseFile(d, name);
    };
  };
  const auto bmpAt = [&folder](const QString& name) {
    QImageReader reader(folder.filePath(name));
    // Gives a null image for anything that is not a BMP, so the comparisons of size below check
    // the format as well, also for the file named charts.png.
    return reader.format() == "bmp" ? reader.read() : QImage();
  };

  // A name without an extension gets ".BMP".
  Answer(type(QStringLiteral("charts")));
  // Blocks until the dialog is closed, which is why the answer is queued on the line before it.
  ocenium::ui::SaveCharts(dialog, 0, chart1, chart2);
  QCOMPARE(Listing(folder.path()), QStringList{QStringLiteral("charts.BMP")});
  QCOMPARE(bmpAt(QStringLiteral("charts.BMP")).size(), QSize(545, 250));

  // Another extension stays, and the file is a BMP all the same. The dialog offers the last
  // name again.
  QString offered;
  Answer([&offered, type](QFileDialog* d) {
    // Read before type() overwrites the field with the new name.
    offered = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
    type(QStringLiteral("charts.png"))(d);
  });
  ocenium::ui::SaveCharts(dialog, 2, chart1, chart2);
  QCOMPARE(offered, QStringLiteral("charts.BMP"));
  QCOMPARE(bmpAt(QStringLiteral("charts.png")).size(), QSize(545, 500));

  // An existing name asks first, in Russian; "Нет" goes back to the dialog, then cancelling
  // leaves the file as it was.
  const QByteArray before = [&] {
    QFile f(folder.filePath(QStringLiteral("charts.png")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  modals_->questionAnswer = QMessageBox::No;
  Answer(type(QStringLiteral("charts.png")));
  // Second step for the same SaveCharts call: the first one types the existing name, the question
  // is answered with No, and the dialog waits again until this one cancels it.
  Answer([](QFileDialog* d) { static_cast<QDialog*>(d)->reject(); });
  ocenium::ui::SaveCharts(dialog, 0, chart1, chart2);
  QCOMPARE(BoxTexts().size(), 1);
  QVERIFY2(BoxTexts().first().contains(QStringLiteral("charts.png")) &&
               BoxTexts().first().contains(QStringLiteral("уже существует")),
           qPrintable(BoxTexts().first()));
  QFile same(folder.filePath(QStringLiteral("charts.png")));
  QVERIFY(same.open(QIODevice::ReadOnly));
  QCOMPARE(same.readAll(), before);
  same.close();

  // "Да" replaces it.
  modals_->questionAnswer = QMessageBox::Yes;
  // Without this the question from the previous save would still be counted and the size below
  // would be 2.
  ClearBoxes();
  Answer(type(QStringLiteral("charts.png")));
  ocenium::ui::SaveCharts(dialog, 0, chart1, chart2);
  QCOMPARE(BoxTexts().size(), 1);
  // The file held both charts (545x500) before, so 545x250 shows that it was replaced.
  QCOMPARE(bmpAt(QStringLiteral("charts.png")).size(), QSize(545, 250));
  QCOMPARE(Listing(folder.path()),
           (QStringList{QStringLiteral("charts.BMP"), QStringLiteral("charts.png")}));
  ClearBoxes();
  // A handler left over would mean that the dialog opened less often than the test expects, and it
  // would answer the wrong dialog in the next test.
  QCOMPARE(modals_->pendingHandlers(), 0);
}

void ChartExportTest::cancelOffersTheLastChosenName() {
  QTemporaryDir folder;
  QStringList log;
  StandInChart chart1(QStringLiteral("Chart1"), {545, 250}, Qt::red, log);
  StandInChart chart2(QStringLiteral("Chart2"), {545, 250}, Qt::blue, log);
  QWidget owner;  // as the charts window owns it: a renewal replaces the dialog
  QFileDialog* dialog = ocenium::ui::CreateChartSaveDialog(&owner);
  dialog->setDirectory(folder.path());
  const auto offered = [](QFileDialog* d) {
    return d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
  };
  // A name typed and then cancelled is not offered again (#22).
  QString first;
  // Captures by reference are fine here, because the handler runs inside the SaveCharts call that
  // follows, while these locals exist.
  Answer([&](QFileDialog* d) {
    first = offered(d);
    d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("typed"));
    static_cast<QDialog*>(d)->reject();
  });
  ocenium::ui::SaveCharts(dialog, 0, chart1, chart2);
  QString second;
  Answer([&](QFileDialog* d) {
    second = offered(d);
    d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("kept.bmp"));
    // Called through QDialog because QFileDialog redeclares accept() as protected; the virtual
    // call still reaches the file dialog's version.
    static_cast<QDialog*>(d)->accept();
  });
  ocenium::ui::SaveCharts(dialog, 0, chart1, chart2);
  QCOMPARE(first, QString());
  // The second opening comes after "typed" was cancelled, so it must offer as little as the first
  // one did.
  QCOMPARE(second, QString());
  QString third;
  Answer([&](QFileDialog* d) {
    third = offered(d);
    d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("other"));
    static_cast<QDialog*>(d)->reject();
  });
  ocenium::ui::SaveCharts(dialog, 0, chart1, chart2);
  QString fourth;
  Answer([&](QFileDialog* d) {
    fourth = offered(d);
    static_cast<QDialog*>(d)->reject();
  });
  ocenium::ui::SaveCharts(dialog, 0, chart1, chart2);
  QCOMPARE(third, QStringLiteral("kept.bmp"));
  // The third opening typed "other" and cancelled, so the fourth again offers the name last
  // accepted.
  QCOMPARE(fourth, QStringLiteral("kept.bmp"));
  QCOMPARE(Listing(folder.path()), QStringList{QStringLiteral("kept.bmp")});
  QCOMPARE(modals_->pendingHandlers(), 0);
}

void ChartExportTest::cancelledSaveCreatesNothing() {
  QTemporaryDir folder;
  QStringList log;
  StandInChart chart1(QStringLiteral("Chart1"), {545, 250}, Qt::red, log);
  StandInChart chart2(QStringLiteral("Chart2"), {545, 250}, Qt::blue, log);
  QWidget owner;
  QFileDialog* dialog = ocenium::ui::CreateChartSaveDialog(&owner);
  dialog->setDirectory(folder.path());
  Answer([](QFileDialog* d) { static_cast<QDialog*>(d)->reject(); });
  ocenium::ui::SaveCharts(dialog, 2, chart1, chart2);
  // Empty means that a cancelled dialog stops the save before either chart is drawn or even has
  // its buffering switched.
  QVERIFY(log.isEmpty());
  QVERIFY(Listing(folder.path()).isEmpty());
}

// Supplies main(), which creates the application object before the test object. The class with
// Q_OBJECT is defined in this .cpp, so moc's code for it has to be included after the definition,
// or the program would not link.
QTEST_MAIN(ChartExportTest)
#include "chart_export_test.moc"

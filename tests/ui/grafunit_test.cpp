// The Pareto plot window on its pixels: the drawing operations on a small picture, the empty
// plot, and the plot command driven through the main window's menu entry.
//
// Expected plots are built here from the pixel positions the plot is defined by: the axis and
// tick pixels one by one, and each label as a tile of its text drawn alone at (0, 0) and copied
// to the label's corner. A label's tile paints its own background, so copying it also hides
// whatever lay under it.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "core/model/table_commands.h"
#include "tests/ui/modal_driver.h"
#include "ui/Canvas.h"
#include "ui/Startup.h"

namespace {

using ocenium::ui::Canvas;
using ocenium::ui::testing::Child;
using ocenium::ui::testing::ModalDriver;

// QRgb is laid out as 0xAARRGGBB, and QImage::pixel() reports an RGB32 pixel with alpha FF. The
// constants therefore need their leading FF, or the == comparisons below would fail on equal
// colours.
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kGrey = 0xFF808080;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kAqua = 0xFF00FFFF;

// Both warnings are compared with the message box's text character by character in
// guardsTouchNothing, so a changed full stop or exclamation mark fails there.
const QString kTableWarning =
    QStringLiteral("Вначале необходимо ввести в таблицу оценки альтернатив по критериям.");
const QString kCriteriaWarning =
    QStringLiteral("Количество критериев больше двух! Измените количество критериев до двух.");

// Small pictures written as rows of characters: '.' white, '#' black, 'r' red, 'a' aqua,
// '-' grey.
QRgb Colour(QChar c) {
  // Any character without a case of its own turns white, not only '.', so a mistyped letter in a
  // picture passes silently as background.
  switch (c.unicode()) {
    case '#':
      return kBlack;
    case 'r':
      return kRed;
    case 'a':
      return kAqua;
    case '-':
      return kGrey;
    default:
      return kWhite;
  }
}

// Searches by way of Colour() so that the two directions cannot drift apart: a new colour needs a
// case there and its letter in this list. A colour outside the list becomes '?', which no expected
// picture contains, so the comparison fails visibly.
QChar Letter(QRgb colour) {
  for (const char c : {'.', '#', 'r', 'a', '-'})
    if (Colour(QLatin1Char(c)) == colour) return QLatin1Char(c);
  return QLatin1Char('?');
}

// The first row sets the width, so there must be at least one row and no later row may be shorter.
// The new image starts with undefined pixels, which is fine because the loops set each one.
QImage FromArt(const QStringList& rows) {
  QImage image(int(rows[0].size()), int(rows.size()), QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, Colour(rows[y][x]));
  return image;
}

// Comparing lists of strings instead of images makes a failed QCOMPARE name the differing row in
// readable letters.
QStringList ToArt(const QImage& image) {
  QStringList rows;
  for (int y = 0; y < image.height(); ++y) {
    QString row;
    for (int x = 0; x < image.width(); ++x) row += Letter(image.pixel(x, y));
    rows.push_back(row);
  }
  return rows;
}

/// Empty when the pictures are equal, else where they first differ and how many pixels do.
QString Difference(const QImage& actual, const QImage& expected) {
  // The sizes have to agree before the loops, which read both pictures at the coordinates of the
  // first.
  if (actual.size() != expected.size()) return QStringLiteral("sizes differ");
  int count = 0;
  QPoint first;
  for (int y = 0; y < actual.height(); ++y) {
    for (int x = 0; x < actual.width(); ++x) {
      if (actual.pixel(x, y) == expected.pixel(x, y)) continue;
      // The scan goes row by row from the top, so the point kept is the topmost difference and,
      // within its row, the leftmost. The count goes on to the end: one differing pixel hints at
      // an end point, hundreds at a misplaced label.
      if (count++ == 0) first = QPoint(x, y);
    }
  }
  if (count == 0) return {};
  return QStringLiteral("%1 pixels differ, first at (%2, %3): %4 instead of %5")
      .arg(count)
      .arg(first.x())
      .arg(first.y())
      .arg(actual.pixel(first), 8, 16)
      .arg(expected.pixel(first), 8, 16);
}

/// The empty plot as defined pixel by pixel: both axes and the 50 ticks of each, on white.
QImage EmptyPlot() {
  // An axis is 500 pixels long for estimates from 0 to 100, so one unit takes 5 pixels and the
  // ticks, 10 pixels apart, stand at every second unit. Estimate 0 lies at x = 10 and y = 510, and
  // y falls as the second estimate grows.
  QImage image(520, 520, QImage::Format_RGB32);
  image.fill(kWhite);
  // A line leaves out its last pixel, hence the bound 509. The origin still turns black, as the
  // first pixel of the horizontal axis.
  for (int y = 10; y <= 509; ++y) image.setPixel(10, y, kBlack);   // (10, 510) left out
  for (int x = 10; x <= 509; ++x) image.setPixel(x, 510, kBlack);  // (510, 510) left out
  // Starts at 20, one step past the origin, and includes 510, which gives 50 ticks. The one at 510
  // also blackens (510, 510), the pixel the axis itself leaves out.
  for (int x = 20; x <= 510; x += 10)
    for (int y = 505; y <= 514; ++y) image.setPixel(x, y, kBlack);
  for (int y = 10; y <= 500; y += 10)
    for (int x = 5; x <= 14; ++x) image.setPixel(x, y, kBlack);
  return image;
}

/// The text drawn alone with its corner at (0, 0): exactly its background rectangle.
QImage Tile(const QString& text) {
  QImage tile(Canvas::TextRect(QPoint(0, 0), text).size(), QImage::Format_RGB32);
  // Grey is neither the text's colour nor its background, so any pixel that TextOut failed to
  // paint would stay grey and show up as a difference.
  tile.fill(kGrey);
  Canvas(&tile).TextOut(QPoint(0, 0), text);
  return tile;
}

// The corner is the top left of the text's cell, not the plotted point. It may lie partly or
// wholly outside the picture, since Plot() clips.
struct Label {
  QPoint corner;
  QString text;
};

/// The empty plot with the labels copied on in order, later ones over earlier ones.
QImage Plot(const QList<Label>& labels) {
  // An estimate pair (x, y) is expected with its label's corner at (5x + 5, 504 - 5y), which is 5
  // left of and 6 above the point itself. For (10, 40) the point is (60, 310) and the corner (55,
  // 304). All corners in the tests below follow this rule.
  QImage image = EmptyPlot();
  for (const Label& label : labels) {
    const QImage tile = Tile(label.text);
    // The tile is copied pixel by pixel with a bounds check because a label may cross the edge:
    // one at (510, -1) loses its top row and keeps only the ten columns 510 to 519.
    for (int y = 0; y < tile.height(); ++y)
      for (int x = 0; x < tile.width(); ++x)
        if (image.rect().contains(label.corner + QPoint(x, y)))
          image.setPixel(label.corner + QPoint(x, y), tile.pixel(x, y));
  }
  return image;
}

using Rows = QList<QStringList>;
using Corners = QList<QPoint>;

/// Labels "1", "2", … at the given corners.
QList<Label> Numbered(const Corners& corners) {
  // A label's number is its place in the list, so corners must be given in the order of the
  // alternatives. Equal corners are kept: {255, 254} twice gives "1" with "2" copied over it.
  QList<Label> labels;
  for (int i = 0; i < corners.size(); ++i) labels.push_back({corners[i], QString::number(i + 1)});
  return labels;
}

}  // namespace

// Qt Test calls init() and cleanup() around each data row, so each row begins with a new
// ModalDriver and without windows. A plot test fills the main window's table with SetTable() or
// OpenFile(), triggers the menu entry with RunPlot(), and then compares Picture() with an expected
// picture from Plot(). Message boxes and dialogs met on the way are read from modals_.
class GrafunitTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  // The drawing operations on small pictures.
  void floodFill_data();
  void floodFill();
  void lines_data();
  void lines();
  void textPaintsItsBackgroundFirst();

  // The window and its picture.
  void constructorDrawsTheEmptyPlot();
  void emptyPlotPixels_data();
  void emptyPlotPixels();

  // The plot command.
  void plot_data();
  void plot();
  void labelOverTheAxesHidesThem();
  void replotLeavesNothingOfTheOldTable();
  void guardsTouchNothing_data();
  void guardsTouchNothing();
  void badCellFromAFileKeepsThePartialPlot_data();
  void badCellFromAFileKeepsThePartialPlot();
  void estimatesOutsideTheRangeFromAFile();

 private:
  /// The program's windows, started on first use: the drawing operations need none.
  ocenium::ui::TWindows& Windows();
  // Starts the windows if need be. The pointer is owned by windows_ and must not be kept beyond
  // cleanup().
  TGraf* Graf() { return Windows().Graf.get(); }
  QImage Picture() { return Child<ocenium::ui::PictureBox>(Graf(), "Image1")->Picture(); }
  /// Lays out and fills a table as the main window's table, accepted or not.
  void SetTable(const Rows& rows, bool accepted);
  /// The plot command through its menu entry.
  void RunPlot() {
    // N9 is the object name of the plot command's action. Going through the action includes the
    // command's guards in the test, and processing events afterwards lets a window that was just
    // shown or repainted settle before it is examined.
    Windows().Form1->findChild<QAction*>(QStringLiteral("N9"))->trigger();
    QCoreApplication::processEvents();
  }
  void OpenFile(const QString& path);

  // Null until Windows() is first called in a row, and null again after cleanup().
  std::unique_ptr<ocenium::ui::TWindows> windows_;
  // Its lists of boxes and dialogs grow over one data row, so checks such as boxes.size() == 1
  // count everything since init().
  std::unique_ptr<ModalDriver> modals_;
};

void GrafunitTest::init() { modals_ = std::make_unique<ModalDriver>(); }

void GrafunitTest::cleanup() {
  modals_.reset();
  windows_.reset();
}

ocenium::ui::TWindows& GrafunitTest::Windows() {
  // The main window is shown because the commands are driven through it. The plot window is left
  // as it is, which the tests of its visibility depend on.
  if (windows_ == nullptr) {
    windows_ = std::make_unique<ocenium::ui::TWindows>();
    windows_->Form1->show();
  }
  return *windows_;
}

void GrafunitTest::SetTable(const Rows& rows, bool accepted) {
  ocenium::AnalysisState& state = Windows().Form1->State();
  ocenium::EstimatesTable& table = Windows().Form1->Table();
  // The outer list holds the alternatives and the inner ones the criteria, so the table's size is
  // rows.size() by rows[0].size(). At least one row is needed.
  ocenium::NewTable(state, table, true, int(rows.size()), int(rows[0].size()));
  for (int i = 0; i < rows.size(); ++i)
    for (int k = 0; k < rows[i].size(); ++k) table.SetCell(k + 1, i + 1, rows[i][k].toStdString());
  // Accepting must answer with the success message, which stops a table with refused cells from
  // being taken for a plotting fault. Inside a helper QCOMPARE returns only from the helper: the
  // failure is recorded, but the calling test runs on.
  if (accepted)
    QCOMPARE(ocenium::AcceptEstimates(state, table).warning,
             std::string(ocenium::messages::kEstimatesAccepted));
}

void GrafunitTest::OpenFile(const QString& path) {
  // The handler has to be registered before the trigger, because the open dialog runs its own
  // event loop and trigger() does not return until it is closed.
  modals_->Then([path](QDialog* dialog) {
    // The delay of 0 puts the typing off until the dialog's event loop turns. Naming the dialog as
    // context cancels the call if the dialog is destroyed first, and the path is captured by value
    // because the inner lambda runs after the outer one has returned.
    QTimer::singleShot(0, dialog, [dialog, path] {
      // fileNameEdit is the name field inside Qt's own file dialog, so this works only when the
      // dialog is not the platform's native one.
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      QVERIFY(name != nullptr);
      name->setText(path);
      dialog->accept();
    });
  });
  Windows().Form1->findChild<QAction*>(QStringLiteral("N35"))->trigger();
  // The list holds all dialogs since init(), so this helper can be used once in a data row.
  QCOMPARE(modals_->dialogs, QStringList{QStringLiteral("OpenDialog1")});
  QVERIFY(modals_->boxes.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Drawing operations

void GrafunitTest::floodFill_data() {
  QTest::addColumn<QStringList>("before");
  QTest::addColumn<QPoint>("start");
  QTest::addColumn<QRgb>("border");
  QTest::addColumn<QStringList>("after");

  // The fill is white and spreads over the four direct neighbours until it meets the border
  // colour, no matter which other colours it crosses. Aqua does not occur here, so all twelve
  // pixels turn white.
  QTest::newRow("no border colour: everything, whatever its colour")
      << QStringList{"r#r.", "#r-r", "..##"} << QPoint(0, 0) << kAqua
      << QStringList{"....", "....", "...."};
  QTest::newRow("inside a ring stays inside")
      << QStringList{"rrrrrr", "raaaar", "ra-#ar", "raaaar"} << QPoint(2, 2) << kAqua
      << QStringList{"rrrrrr", "raaaar", "ra..ar", "raaaar"};
  QTest::newRow("outside a ring leaves the inside")
      << QStringList{"rrrrrr", "raaaar", "ra-#ar", "raaaar"} << QPoint(0, 0) << kAqua
      << QStringList{"......", ".aaaa.", ".a-#a.", ".aaaa."};
  // The fill goes down column 0, along the third row and up column 2, which a fill that only looks
  // downwards would miss. Column 4 stays red because the aqua column 3 closes it off.
  QTest::newRow("a U shape: down one arm, across, up the other")
      << QStringList{"rarar", "ra#ar", "rrrar", "aaaar"} << QPoint(0, 0) << kAqua
      << QStringList{".a.ar", ".a.ar", "...ar", "aaaar"};
  QTest::newRow("a U shape from the other arm")
      << QStringList{"rarar", "ra#ar", "rrrar", "aaaar"} << QPoint(2, 1) << kAqua
      << QStringList{".a.ar", ".a.ar", "...ar", "aaaar"};
  // The aqua pixels touch only at their corners. A fill with eight neighbours would slip between
  // them and whiten the lower right half as well.
  QTest::newRow("no leak through a diagonal gap")
      << QStringList{"rrra", "rrar", "rarr", "arrr"} << QPoint(0, 0) << kAqua
      << QStringList{"...a", "..ar", ".arr", "arrr"};
  // White is also the fill's own colour. A fill that took white pixels for already visited would
  // stop at (1, 0) and leave the red at (2, 0) and (4, 0).
  QTest::newRow("through white pixels to the red beyond")
      << QStringList{"r.r.r", "aaaaa", "rrrrr"} << QPoint(0, 0) << kAqua
      << QStringList{".....", "aaaaa", "rrrrr"};
  QTest::newRow("bounded by black") << QStringList{"rr#r", "###r", "rrrr"} << QPoint(0, 0) << kBlack
                                    << QStringList{"..#r", "###r", "rrrr"};
  QTest::newRow("start on the border colour: nothing")
      << QStringList{"ra", "ar"} << QPoint(1, 0) << kAqua << QStringList{"ra", "ar"};
  QTest::newRow("start outside the picture: nothing")
      << QStringList{"rr", "rr"} << QPoint(2, 0) << kAqua << QStringList{"rr", "rr"};
}

void GrafunitTest::floodFill() {
  QFETCH(QStringList, before);
  QFETCH(QPoint, start);
  QFETCH(QRgb, border);
  QFETCH(QStringList, after);
  QImage image = FromArt(before);
  Canvas(&image).FloodFill(start, border);
  QCOMPARE(ToArt(image), after);
}

void GrafunitTest::lines_data() {
  // Each row draws MoveTo(path[0]), then LineTo for every further point, on a white 7 x 5
  // picture.
  QTest::addColumn<QList<QPoint>>("path");
  QTest::addColumn<QStringList>("after");

  QTest::newRow("to the right, end left out")
      << QList<QPoint>{{1, 2}, {5, 2}}
      << QStringList{".......", ".......", ".####..", ".......", "......."};
  QTest::newRow("to the left, end left out")
      << QList<QPoint>{{5, 2}, {1, 2}}
      << QStringList{".......", ".......", "..####.", ".......", "......."};
  QTest::newRow("down, end left out")
      << QList<QPoint>{{3, 0}, {3, 4}}
      << QStringList{"...#...", "...#...", "...#...", "...#...", "......."};
  QTest::newRow("up, end left out")
      << QList<QPoint>{{3, 4}, {3, 0}}
      << QStringList{".......", "...#...", "...#...", "...#...", "...#..."};
  QTest::newRow("diagonal") << QList<QPoint>{{0, 0}, {4, 4}}
                            << QStringList{"#......", ".#.....", "..#....", "...#...", "......."};
  // The line falls 2 rows over 6 columns, so y = 1 + x / 3 rounded to the nearest row: x = 0 and 1
  // give row 1, x = 2 to 4 give row 2, x = 5 gives row 3, and x = 6 is left out as the end.
  QTest::newRow("shallow slope") << QList<QPoint>{{0, 1}, {6, 3}}
                                 << QStringList{".......", "##.....", "..###..", ".....#.",
                                                "......."};
  QTest::newRow("no length: nothing")
      << QList<QPoint>{{3, 2}, {3, 2}}
      << QStringList{".......", ".......", ".......", ".......", "......."};
  // The first line stops at (4, 1), and (5, 1) is drawn as the start of the second. Only the last
  // point of the whole path, (5, 4), stays white.
  QTest::newRow("joined lines: each draws the corner the last one left out")
      << QList<QPoint>{{1, 1}, {5, 1}, {5, 4}}
      << QStringList{".......", ".#####.", ".....#.", ".....#.", "......."};
  QTest::newRow("partly outside the picture: clipped")
      << QList<QPoint>{{-3, 3}, {10, 3}}
      << QStringList{".......", ".......", ".......", "#######", "......."};
}

void GrafunitTest::lines() {
  QFETCH(QList<QPoint>, path);
  QFETCH(QStringList, after);
  QImage image(7, 5, QImage::Format_RGB32);
  image.fill(kWhite);
  // One canvas serves the whole path, since each LineTo starts from the pen position the call
  // before it left.
  Canvas canvas(&image);
  canvas.MoveTo(path[0]);
  for (int i = 1; i < path.size(); ++i) canvas.LineTo(path[i]);
  QCOMPARE(ToArt(image), after);
  // The pen ends on the last point although that pixel is not drawn, and also where the line has
  // no length or leaves the picture.
  QCOMPARE(canvas.PenPos(), path.back());
}

void GrafunitTest::textPaintsItsBackgroundFirst() {
  // On grey, the text's white background shows exactly where the text's cell lies.
  QImage image(60, 40, QImage::Format_RGB32);
  image.fill(kGrey);
  // With a cell of at most 20 by 16 pixels the text ends before (37, 25), well inside the 60 by 40
  // picture. That leaves grey on all sides to check and lets the copy below take the whole cell.
  const QPoint corner(17, 9);
  Canvas(&image).TextOut(corner, QStringLiteral("20"));
  const QRect cell = Canvas::TextRect(corner, QStringLiteral("20"));
  QCOMPARE(cell.topLeft(), corner);
  // A readable label of about 11 px: two digits, neither squeezed nor tall.
  QVERIFY2(cell.height() >= 11 && cell.height() <= 16, qPrintable(QString::number(cell.height())));
  QVERIFY2(cell.width() >= 10 && cell.width() <= 20, qPrintable(QString::number(cell.width())));
  int black = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (!cell.contains(x, y)) {
        QVERIFY2(pixel == kGrey, qPrintable(QStringLiteral("outside (%1, %2)").arg(x).arg(y)));
        continue;
      }
      // Pure black on white: no grey fringe blurs the digits.
      QVERIFY2(pixel == kBlack || pixel == kWhite,
               qPrintable(QStringLiteral("inside (%1, %2): %3").arg(x).arg(y).arg(pixel, 8, 16)));
      if (pixel == kBlack) ++black;
    }
  }
  // Without this a TextOut that painted only the white background would pass the checks above.
  QVERIFY(black > 10);
  // The same text anywhere is the same tile: the plot's expected pictures rely on it.
  QImage tileThere(cell.size(), QImage::Format_RGB32);
  tileThere.fill(kGrey);
  Canvas(&tileThere).TextOut(QPoint(0, 0), QStringLiteral("20"));
  QCOMPARE(image.copy(cell), tileThere);
}

// ---------------------------------------------------------------------------------------------
// The window and its empty plot

void GrafunitTest::constructorDrawsTheEmptyPlot() {
  QVERIFY(!Graf()->isVisible());
  QCOMPARE(Child<ocenium::ui::PictureBox>(Graf(), "Image1")->geometry(), QRect(8, 8, 520, 520));
  QCOMPARE(Picture().size(), QSize(520, 520));
  const QString difference = Difference(Picture(), EmptyPlot());
  QVERIFY2(difference.isEmpty(), qPrintable(difference));
  // The window shows the picture unscaled at (8, 8).
  Graf()->show();
  const QImage shown =
      Graf()->grab().toImage().copy(8, 8, 520, 520).convertToFormat(QImage::Format_RGB32);
  QCOMPARE(shown, Picture());
}

void GrafunitTest::emptyPlotPixels_data() {
  // The places where the end points matter, named.
  QTest::addColumn<QPoint>("pixel");
  QTest::addColumn<QRgb>("colour");
  // These points are written out by hand, independent of the loops in EmptyPlot(), so an
  // off-by-one there cannot be repeated here.
  QTest::newRow("vertical axis: top end (10, 10) drawn") << QPoint(10, 10) << kBlack;
  QTest::newRow("vertical axis: nothing above it") << QPoint(10, 9) << kWhite;
  QTest::newRow("origin: first pixel of the horizontal axis") << QPoint(10, 510) << kBlack;
  QTest::newRow("no tick at the origin: below") << QPoint(10, 511) << kWhite;
  QTest::newRow("no tick at the origin: lowest") << QPoint(10, 514) << kWhite;
  QTest::newRow("no tick at the origin: left") << QPoint(9, 510) << kWhite;
  QTest::newRow("no tick at the origin: leftmost") << QPoint(5, 510) << kWhite;
  QTest::newRow("horizontal axis: end (510, 510) under the far tick") << QPoint(510, 510) << kBlack;
  QTest::newRow("horizontal axis: nothing beyond it") << QPoint(511, 510) << kWhite;
  QTest::newRow("first horizontal tick, top") << QPoint(20, 505) << kBlack;
  QTest::newRow("horizontal tick: 505 to 514") << QPoint(20, 514) << kBlack;
  QTest::newRow("horizontal tick: end (20, 515) left out") << QPoint(20, 515) << kWhite;
  QTest::newRow("horizontal tick: nothing above 505") << QPoint(20, 504) << kWhite;
  QTest::newRow("far horizontal tick, bottom") << QPoint(510, 514) << kBlack;
  QTest::newRow("far horizontal tick: end left out") << QPoint(510, 515) << kWhite;
  QTest::newRow("top vertical tick, left") << QPoint(5, 10) << kBlack;
  QTest::newRow("vertical tick: 5 to 14") << QPoint(14, 10) << kBlack;
  QTest::newRow("vertical tick: end (15, 10) left out") << QPoint(15, 10) << kWhite;
  QTest::newRow("vertical tick: nothing left of 5") << QPoint(4, 10) << kWhite;
  QTest::newRow("lowest vertical tick at y = 500") << QPoint(5, 500) << kBlack;
  QTest::newRow("no vertical tick at y = 505") << QPoint(5, 505) << kWhite;
  QTest::newRow("between ticks") << QPoint(15, 505) << kWhite;
}

void GrafunitTest::emptyPlotPixels() {
  QFETCH(QPoint, pixel);
  QFETCH(QRgb, colour);
  const TGraf graf;  // the plot window alone draws its empty plot too
  QCOMPARE(Child<ocenium::ui::PictureBox>(&graf, "Image1")->Picture().pixel(pixel), colour);
}

// ---------------------------------------------------------------------------------------------
// The plot command

void GrafunitTest::plot_data() {
  QTest::addColumn<Rows>("rows");
  QTest::addColumn<Corners>("corners");

  QTest::newRow("three alternatives") << Rows{{"10", "40"}, {"20", "30"}, {"30", "20"}}
                                      << Corners{{55, 304}, {105, 354}, {155, 404}};
  QTest::newRow("(0, 0) across the axis, (100, 100) at the far corner")
      << Rows{{"0", "0"}, {"100", "100"}} << Corners{{5, 504}, {505, 4}};
  QTest::newRow("equal points: the higher number covers the lower")
      << Rows{{"50", "50"}, {"50", "50"}, {"0", "100"}} << Corners{{255, 254}, {255, 254}, {5, 4}};
  // "$1E" is 30 in hexadecimal and gives 5 * 30 + 5 = 155. "070" must be read as decimal 70,
  // giving 504 - 350 = 154; read as octal it would be 56 and land at 224.
  QTest::newRow("cells as typed: blanks, sign, hexadecimal")
      << Rows{{" 8", "+60"}, {"$1E", "070"}} << Corners{{45, 204}, {155, 154}};
  Rows twenty;
  Corners corners;
  for (int a = 1; a <= 20; ++a) {
    // Alternative a gets the pair (5a - 5, 100 - 5a). Its corner is 5(5a - 5) + 5 = 25a - 20
    // across and 504 - 5(100 - 5a) = 25a + 4 down, so a = 1 lies at (5, 29) and a = 20 at (480,
    // 504).
    twenty.push_back({QString::number(5 * a - 5), QString::number(100 - 5 * a)});
    corners.push_back({25 * a - 20, 25 * a + 4});
  }
  QTest::newRow("twenty alternatives, twenty labels") << twenty << corners;
}

void GrafunitTest::plot() {
  QFETCH(Rows, rows);
  QFETCH(Corners, corners);
  SetTable(rows, true);
  RunPlot();
  QVERIFY(modals_->boxes.isEmpty());
  QVERIFY(Graf()->isVisible());
  QVERIFY(!Graf()->isModal());
  const QString difference = Difference(Picture(), Plot(Numbered(corners)));
  QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void GrafunitTest::labelOverTheAxesHidesThem() {
  SetTable({{"0", "0"}, {"50", "50"}}, true);
  RunPlot();
  // The label at (5, 504) lies over both axes; where its glyph is not, the axis is gone.
  const QRect cell = Canvas::TextRect(QPoint(5, 504), QStringLiteral("1"));
  int hidden = 0;
  // QRect::right() is the last column inside the cell, so the loop covers the axis pixels under
  // the label and right() + 1, checked below, is the first one past it. Each white pixel adds 1.
  for (int x = 10; x <= cell.right(); ++x) hidden += Picture().pixel(x, 510) == kWhite;
  for (int y = cell.top(); y <= 509; ++y) hidden += Picture().pixel(10, y) == kWhite;
  QVERIFY(hidden > 0);
  // Beyond the label the axes go on.
  QCOMPARE(Picture().pixel(cell.right() + 1, 510), kBlack);
  QCOMPARE(Picture().pixel(10, cell.top() - 1), kBlack);
}

void GrafunitTest::replotLeavesNothingOfTheOldTable() {
  SetTable({{"10", "40"}, {"20", "30"}, {"30", "20"}, {"90", "90"}}, true);
  RunPlot();
  const QImage first = Picture();
  QCOMPARE(first, Plot(Numbered({{55, 304}, {105, 354}, {155, 404}, {455, 54}})));

  // A new table: the open plot still shows the old one.
  SetTable({{"70", "10"}, {"0", "60"}}, true);
  // Neither a new table nor accepting it may redraw the plot; only the command does.
  QCOMPARE(Picture(), first);

  RunPlot();
  const QString difference = Difference(Picture(), Plot(Numbered({{355, 454}, {5, 204}})));
  QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void GrafunitTest::guardsTouchNothing_data() {
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<int>("criteria");
  QTest::addColumn<bool>("windowOpen");
  QTest::addColumn<QString>("warning");
  QTest::newRow("not accepted, window hidden") << false << 2 << false << kTableWarning;
  QTest::newRow("not accepted, window open") << false << 2 << true << kTableWarning;
  // Both guards apply here, and the single box expected below shows that the command stops after
  // the first.
  QTest::newRow("not accepted and three criteria: the first guard only")
      << false << 3 << false << kTableWarning;
  QTest::newRow("three criteria, window hidden") << true << 3 << false << kCriteriaWarning;
  QTest::newRow("twenty criteria, window open") << true << 20 << true << kCriteriaWarning;
}

void GrafunitTest::guardsTouchNothing() {
  QFETCH(bool, accepted);
  QFETCH(int, criteria);
  QFETCH(bool, windowOpen);
  QFETCH(QString, warning);
  // An earlier plot, so that a redraw would show.
  SetTable({{"10", "40"}, {"20", "30"}}, true);
  RunPlot();
  if (!windowOpen) Graf()->hide();
  const QImage before = Picture();
  // The checksum is a value of its own. If the picture were written in place while sharing its
  // memory with the copy, the two images would still compare equal, but the checksum would not.
  // The full comparison in turn catches changes on which the checksums happen to agree.
  const QByteArray checksum =
      QByteArray::number(qChecksum(QByteArrayView(before.constBits(), before.sizeInBytes())), 16);

  // Three alternatives with 50 in each cell would put labels at (255, 254), where the earlier plot
  // has none. The rows that are not accepted depend on the new table losing the acceptance given
  // to the earlier one.
  SetTable(Rows(3, QStringList(criteria, QStringLiteral("50"))), accepted);
  RunPlot();
  QCOMPARE(modals_->boxes.size(), 1);
  QCOMPARE(modals_->boxes[0].text, warning);
  QCOMPARE(modals_->boxes[0].caption, QStringLiteral("Внимание!"));
  const QImage after = Picture();
  QCOMPARE(
      QByteArray::number(qChecksum(QByteArrayView(after.constBits(), after.sizeInBytes())), 16),
      checksum);
  QCOMPARE(after, before);
  QCOMPARE(Graf()->isVisible(), windowOpen);
}

void GrafunitTest::badCellFromAFileKeepsThePartialPlot_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<bool>("windowOpen");
  QTest::addColumn<QString>("report");
  QTest::addColumn<Corners>("corners");
  // The file holds the number of alternatives, the number of criteria and then the cells, one
  // alternative after another, each on a line of its own. Here the first two alternatives are
  // sound and the third fails on its first cell.
  const QByteArray third = "3\r\n2\r\n10\r\n40\r\n20\r\n30\r\nabc\r\n20\r\n";
  QTest::newRow("third alternative, window hidden")
      << third << false << QStringLiteral("'abc' is not a valid integer value.")
      << Corners{{55, 304}, {105, 354}};
  QTest::newRow("third alternative, window open")
      << third << true << QStringLiteral("'abc' is not a valid integer value.")
      << Corners{{55, 304}, {105, 354}};
  // The first cell is a sound 10, yet no label is expected: both estimates of an alternative must
  // be read before its label is drawn.
  QTest::newRow("second criterion of the first: axes only")
      << QByteArray("2\r\n2\r\n10\r\n4.5\r\n20\r\n30\r\n") << true
      << QStringLiteral("'4.5' is not a valid integer value.") << Corners{};
  QTest::newRow("empty cell of the last alternative")
      << QByteArray("2\r\n2\r\n10\r\n40\r\n20\r\n\r\n") << false
      << QStringLiteral("'' is not a valid integer value.") << Corners{{55, 304}};
}

void GrafunitTest::badCellFromAFileKeepsThePartialPlot() {
  QFETCH(QByteArray, file);
  QFETCH(bool, windowOpen);
  QFETCH(QString, report);
  QFETCH(Corners, corners);
  // An earlier plot with other labels, which the run must wipe out.
  SetTable({{"90", "90"}, {"80", "0"}}, true);
  RunPlot();
  if (!windowOpen) Graf()->hide();

  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("bad.ocm"));
  {
    // The inner block closes the file, and so flushes it, before the program opens it.
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(file);
  }
  OpenFile(path);
  // A table from a file counts as accepted at once, without its cells being checked. That is how a
  // bad cell gets past the first guard and reaches the plotting itself.
  QVERIFY(Windows().Form1->State().EstimatesAccepted);

  RunPlot();
  QCOMPARE(modals_->boxes.size(), 1);
  QCOMPARE(modals_->boxes[0].caption, QCoreApplication::applicationName());
  QCOMPARE(modals_->boxes[0].icon, QMessageBox::Critical);
  QCOMPARE(modals_->boxes[0].text, report);
  const QString difference = Difference(Picture(), Plot(Numbered(corners)));
  QVERIFY2(difference.isEmpty(), qPrintable(difference));
  // A run that fails does not bring up a hidden window, nor does it close an open one.
  QCOMPARE(Graf()->isVisible(), windowOpen);
  if (windowOpen) {
    // The open window shows the partial plot, not what it showed before.
    const QImage shown =
        Graf()->grab().toImage().copy(8, 8, 520, 520).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, Picture());
  }
}

void GrafunitTest::estimatesOutsideTheRangeFromAFile() {
  // An opened file is not checked: every estimate is placed by the same rule, whatever its size,
  // and what falls outside the picture is cut off.
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("wide.ocm"));
  {
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // Five alternatives. The first gives (5 * -1 + 5, 254) = (0, 254) and the second (510, 504 -
    // 505) = (510, -1). The next two use the limits of a 32-bit integer, where multiplying by 5
    // leaves its range. The ordinary last one shows that plotting goes on after them and keeps the
    // number 5.
    out.write(
        "5\r\n2\r\n-1\r\n50\r\n101\r\n101\r\n2147483647\r\n-2147483648\r\n"
        "-2147483648\r\n2147483647\r\n50\r\n50\r\n");
  }
  OpenFile(path);
  RunPlot();
  QVERIFY(modals_->boxes.isEmpty());
  QVERIFY(Graf()->isVisible());
  // The corners with 1 << 20 are not computed positions. They stand for anywhere off the picture,
  // where Plot() copies no pixel, so labels 3 and 4 must leave no trace.
  const QString difference = Difference(
      Picture(),
      Plot(Numbered(
          {{0, 254}, {510, -1}, {1 << 20, 1 << 20}, {-(1 << 20), -(1 << 20)}, {255, 254}})));
  QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// QTEST_MAIN creates the QApplication that the windows need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(GrafunitTest)
#include "grafunit_test.moc"

// Renders the charts window and its two charts to PNG for a person to look at:
//   chart_render <folder>  ->  charts-window.png and chart-*.png
// Both charts in 2D, orthogonal 3D and several free views, with 1, 2 and 20 series and with 2
// and 20 alternatives, filled through the window's own picks. Not a test.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <cstdio>

#include "core/model/analysis_state.h"
#include "core/model/estimates_table.h"
#include "tests/ui/modal_driver.h"
#include "tests/ui/table_fixture.h"
#include "ui/Graphunit.h"
#include "ui/chart/bar_chart.h"

namespace {

using ocenium::ui::testing::Child;

// One camera setting. The name becomes part of the picture's file name, so it must differ from
// view to view. A negative rotation marks the flat as well as the orthogonal view, and the
// elevation is then not read.
struct View {
  const char* name;
  bool view3D;
  int rotation;  ///< -1: orthogonal
  int elevation;
};

// main picks the second entry by its index for the print-sized picture, so keep "ortho" there when
// adding views.
const View kViews[] = {
    {"2d", false, -1, -1},         {"ortho", true, -1, -1},       {"r345-e345", true, 345, 345},
    {"r320-e340", true, 320, 340}, {"r200-e330", true, 200, 330}, {"r90-e350", true, 90, 350},
    {"r10-e280", true, 10, 280},
};

// Call this before the combo box picks, which are made on the filled data. Estimates stay within 0
// to 100: alternative 2 under criterion 1 gives (74 + 23 + 14) % 101 = 10.
void Fill(ocenium::AnalysisState& state, ocenium::EstimatesTable& table, int n, int m) {
  ocenium::ui::testing::Table(state, table, n, m, [](int k, int i) {
    return std::to_string((i * 37 + k * 23 + i * k * 7) % 101);
  });
  for (int i = 0; i < n; ++i) {
    // The quarter steps give some scores decimals: i = 4 gives 40 + 52 % 50 + 0.25 * 1 = 42.25.
    state.GeneralizedScores[static_cast<std::size_t>(i)] = 40.0 + (i * 13 % 50) + 0.25 * (i % 3);
    // Ranks fall from n to 1 without ties.
    state.LexRank[static_cast<std::size_t>(i)] = n - i;
  }
  state.MethodDone[ocenium::miGeneralized] = true;
  state.MethodDone[ocenium::miLexicographic] = true;
}

void Apply(TGraphForm& form, const View& view) {
  ocenium::chart::BarChart* charts[] = {Child<ocenium::chart::BarChart>(&form, "Chart1"),
                                        Child<ocenium::chart::BarChart>(&form, "Chart2")};
  for (ocenium::chart::BarChart* chart : charts) {
    chart->SetView3D(view.view3D);
    chart->SetOrthogonal(view.rotation < 0);
    // The -1 of an upright view must not reach the setters; both charts keep the angles of the
    // last free view.
    if (view.rotation >= 0) {
      chart->SetRotation(view.rotation);
      chart->SetElevation(view.elevation);
    }
  }
}

/// Zooms `chart` into the alternatives after `from` up to `to` of `n`, at the whole height, as
/// a drag across their slots would.
void ZoomIntoAlternatives(ocenium::chart::BarChart& chart, int n, int from, int to) {
  // Multiplying by the floating-point width first avoids an integer division: from / n alone would
  // be 0. With n = 20, from = 3 and to = 6 the rectangle starts at 0.15 of the box's width and is
  // 0.15 wide.
  const QRectF box = chart.Layout(QRectF(chart.rect()), &chart).boxArea;
  chart.ZoomInto(QRectF(box.left() + box.width() * from / n, box.top(),
                        box.width() * (to - from) / n, box.height()));
}

// Pictures that could not be written. The run goes on after a failure and reports it in the exit
// code.
int failures = 0;

void Save(ocenium::chart::BarChart& chart, const QString& path, QSize size = {545, 250}) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  chart.Render(painter, QRectF(QPointF(0, 0), QSizeF(size)));
  // Painting has to be finished before the image is read for saving.
  painter.end();
  if (!image.save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    ++failures;
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
  ocenium::AnalysisState state;
  ocenium::EstimatesTable table;
  TGraphForm form(state, table);

  struct Data {
    int n;
    int m;
    int entry;  ///< criterion list entry: 0 all criteria, 1 criterion 1
    const char* name;
  };
  const Data data[] = {{2, 2, 1, "2alt-1series"},     {2, 2, 0, "2alt-2series"},
                       {20, 2, 0, "20alt-2series"},   {2, 20, 0, "2alt-20series"},
                       {20, 20, 0, "20alt-20series"}, {20, 20, 1, "20alt-1series"}};
  // Six data sets in seven views give 42 pictures of Chart1, 3 zoomed ones and 14 of Chart2.
  for (const Data& d : data) {
    Fill(state, table, d.n, d.m);
    form.FillCriterionList(d.m);
    Child<QComboBox>(&form, "ComboBox1")->setCurrentIndex(d.entry);
    // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the signal
    // is emitted by hand.
    emit Child<QComboBox>(&form, "ComboBox1")->activated(d.entry);
    Child<QComboBox>(&form, "ComboBox2")->setCurrentIndex(ocenium::miGeneralized);
    emit Child<QComboBox>(&form, "ComboBox2")->activated(ocenium::miGeneralized);
    for (const View& view : kViews) {
      Apply(form, view);
      Save(*Child<ocenium::chart::BarChart>(&form, "Chart1"),
           dir.filePath(QStringLiteral("chart1-%1-%2.png")
                            .arg(QLatin1String(d.name), QLatin1String(view.name))));
      if (d.n == 20 && d.m == 20 && d.entry == 0 && (view.rotation < 0 || view.rotation == 345)) {
        // Zoomed into three alternatives (4 to 6), the whole height: the way to read them.
        ocenium::chart::BarChart& chart = *Child<ocenium::chart::BarChart>(&form, "Chart1");
        const bool animated = chart.AnimatedZoom();
        // An animated zoom would still be under way when Save renders, as no event loop runs here.
        chart.SetAnimatedZoom(false);
        ZoomIntoAlternatives(chart, 20, 3, 6);
        Save(chart, dir.filePath(QStringLiteral("chart1-%1-zoom-4-6-%2.png")
                                     .arg(QLatin1String(d.name), QLatin1String(view.name))));
        // Undone while animation is still off, so the next view starts from the whole chart at
        // once.
        chart.UndoZoom();
        chart.SetAnimatedZoom(animated);
      }
      // The file name holds only the number of alternatives, so a second set with entry 1 and the
      // same n would overwrite these pictures.
      if (d.entry == 1)
        Save(*Child<ocenium::chart::BarChart>(&form, "Chart2"),
             dir.filePath(
                 QStringLiteral("chart2-%1alt-%2.png").arg(d.n).arg(QLatin1String(view.name))));
    }
  }

  // A print-sized rendering and the whole window as a person sees it.
  Fill(state, table, 5, 3);
  form.FillCriterionList(3);
  Child<QComboBox>(&form, "ComboBox1")->setCurrentIndex(0);
  emit Child<QComboBox>(&form, "ComboBox1")->activated(0);
  Child<QComboBox>(&form, "ComboBox2")->setCurrentIndex(ocenium::miLexicographic);
  emit Child<QComboBox>(&form, "ComboBox2")->activated(ocenium::miLexicographic);
  Apply(form, kViews[1]);
  Save(*Child<ocenium::chart::BarChart>(&form, "Chart1"),
       dir.filePath(QStringLiteral("chart1-print-3000x2000.png")), {3000, 2000});
  // Moved only after the print-sized picture is saved, so they affect the window's picture alone.
  Child<QScrollBar>(&form, "ScrollBar5")->setValue(330);
  Child<QScrollBar>(&form, "ScrollBar6")->setValue(340);
  form.show();
  // Lets the events that showing the window has queued be handled before the grab.
  QApplication::processEvents();
  if (!form.grab().save(dir.filePath(QStringLiteral("charts-window.png")))) ++failures;
  return failures == 0 ? 0 : 1;
}

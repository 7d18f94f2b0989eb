// Renders the charts window's two charts for a 5 x 4 table as a student pastes them into a
// report, on one sheet for a look before and after a change to the charts:
//   chart_sheet <file.png>
// Rows: 2D, the default 3D view, and free views turned by 45, 135 and 300 degrees; columns: the
// whole charts, then both charts zoomed into the same dragged rectangle. Chart1 shows
// "Все критерии", Chart2 weighted-product scores with long marks. Not a test.

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "core/model/analysis_state.h"
#include "core/model/estimates_table.h"
#include "tests/ui/modal_driver.h"
#include "tests/ui/table_fixture.h"
#include "ui/Graphunit.h"
#include "ui/chart/bar_chart.h"

using ocenium::ui::testing::Child;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("sheet.png");
  ocenium::AnalysisState state;
  ocenium::EstimatesTable table;
  const int rows[5][4] = {
      {95, 90, 92, 70}, {60, 58, 61, 40}, {55, 57, 56, 80}, {30, 33, 100, 31}, {75, 74, 20, 76}};
  const double scores[5] = {46.2170940882733, 41.0970387241122, 44.9128382371001, 43.5004418720938,
                            41.0970391288245};
  ocenium::ui::testing::Table(state, table, 5, 4,
                              [&rows](int k, int i) { return std::to_string(rows[i - 1][k - 1]); });
  for (int i = 1; i <= 5; ++i)
    state.WeightedProductScores[static_cast<std::size_t>(i - 1)] = scores[i - 1];
  state.MethodDone[ocenium::miWeightedProduct] = true;
  TGraphForm form(state, table);
  form.FillCriterionList(4);
  auto pick = [&form](const char* list, int index) {
    Child<QComboBox>(&form, list)->setCurrentIndex(index);
    emit Child<QComboBox>(&form, list)->activated(index);
  };
  pick("ComboBox1", 0);
  pick("ComboBox2", ocenium::miWeightedProduct);
  ocenium::chart::BarChart* charts[] = {Child<ocenium::chart::BarChart>(&form, "Chart1"),
                                        Child<ocenium::chart::BarChart>(&form, "Chart2")};
  struct View {
    bool view3D;
    int rotation;  ///< -1: orthogonal
  };
  const View views[] = {{false, -1}, {true, -1}, {true, 45}, {true, 135}, {true, 300}};
  const QSize chart(545, 250);
  QImage sheet(2 * chart.width() + 10, 5 * (2 * chart.height() + 10), QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  for (int v = 0; v < 5; ++v) {
    for (int zoomed = 0; zoomed < 2; ++zoomed) {
      for (int c = 0; c < 2; ++c) {
        ocenium::chart::BarChart* bar = charts[c];
        bar->resize(chart);
        bar->SetAnimatedZoom(false);
        bar->SetView3D(views[v].view3D);
        bar->SetOrthogonal(views[v].rotation < 0);
        if (views[v].rotation >= 0) bar->SetRotation(views[v].rotation);
        bar->UndoZoom();
        if (zoomed != 0) {
          // Dragged over the middle alternatives' upper values.
          const QRectF plot = bar->Layout(QRectF(QPointF(0, 0), QSizeF(chart))).plotArea;
          bar->ZoomInto(QRectF(plot.left() + plot.width() * 0.25, plot.top() + plot.height() * 0.05,
                               plot.width() * 0.45, plot.height() * 0.55));
        }
        const QRectF target(zoomed * (chart.width() + 10),
                            v * (2 * chart.height() + 10) + c * chart.height(), chart.width(),
                            chart.height());
        bar->Render(painter, target);
      }
    }
  }
  painter.end();
  if (!sheet.save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return 1;
  }
  return 0;
}

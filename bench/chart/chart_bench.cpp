// How long the charts window's bar charts take to draw, offscreen: a full repaint of Chart1 with
// 20 series of 20 bars at its window size, and both charts rendered into one 545 x 500 image as
// "Все графики" saves them. Each view the window offers is measured; the free 3D view is the
// one the turn probe measures too; every view is held to 2 ms a repaint at 20 x 20.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <string>

#include "core/model/analysis_state.h"
#include "core/model/estimates_table.h"
#include "tests/ui/modal_driver.h"
#include "ui/Graphunit.h"
#include "ui/chart/bar_chart.h"

namespace {

using ocenium::ui::testing::Child;

enum View : int { kFree = 0, kOrthogonal = 1, kFlat = 2 };

/// The charts window with 20 alternatives and 20 criteria, "Все критерии" picked in Chart1 and
/// the generalized criterion in Chart2, both charts in the view asked for.
struct Fixture {
  ocenium::AnalysisState state;
  ocenium::EstimatesTable table;
  TGraphForm form{state, table};

  explicit Fixture(View view) {
    state.AlternativeCount = 20;
    state.CriterionCount = 20;
    state.EstimatesAccepted = true;
    table.SetColCount(21);
    table.SetRowCount(21);
    for (int k = 1; k <= 20; ++k)
      for (int i = 1; i <= 20; ++i)
        table.SetCell(k, i, std::to_string((i * 37 + k * 23 + i * k * 7) % 101));
    for (std::size_t i = 0; i < 20; ++i) state.GeneralizedScores[i] = 40.25 + double(i);
    state.MethodDone[ocenium::miGeneralized] = true;
    form.FillCriterionList(20);
    Child<QComboBox>(&form, "ComboBox1")->setCurrentIndex(0);
    emit Child<QComboBox>(&form, "ComboBox1")->activated(0);
    Child<QComboBox>(&form, "ComboBox2")->setCurrentIndex(ocenium::miGeneralized);
    emit Child<QComboBox>(&form, "ComboBox2")->activated(ocenium::miGeneralized);
    for (ocenium::chart::BarChart* chart : {Child<ocenium::chart::BarChart>(&form, "Chart1"),
                                            Child<ocenium::chart::BarChart>(&form, "Chart2")}) {
      chart->SetView3D(view != kFlat);
      chart->SetOrthogonal(view == kOrthogonal);
    }
  }
};

const char* ViewName(int view) {
  return view == kFree ? "free 3D" : view == kOrthogonal ? "orthogonal 3D" : "2D";
}

void BM_Chart1Repaint(benchmark::State& st) {
  Fixture f(static_cast<View>(st.range(0)));
  ocenium::chart::BarChart& chart = *Child<ocenium::chart::BarChart>(&f.form, "Chart1");
  // Every repaint lays the chart out and paints it: no buffered picture to reuse.
  chart.SetDoubleBuffered(false);
  QImage target(chart.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : st) {
    // A change that shows nothing new, so that the chart lays itself out again, as after any
    // change: an unchanged chart keeps its layout.
    chart.SetPerspective(chart.Perspective());
    chart.render(&target);
    benchmark::DoNotOptimize(target.constBits());
  }
  st.SetLabel(ViewName(static_cast<int>(st.range(0))));
}
BENCHMARK(BM_Chart1Repaint)
    ->Arg(kFree)
    ->Arg(kOrthogonal)
    ->Arg(kFlat)
    ->Unit(benchmark::kMillisecond);

void BM_Chart1Layout(benchmark::State& st) {
  Fixture f(static_cast<View>(st.range(0)));
  ocenium::chart::BarChart& chart = *Child<ocenium::chart::BarChart>(&f.form, "Chart1");
  for (auto _ : st) {
    chart.SetPerspective(chart.Perspective());
    const ocenium::chart::Scene scene = chart.Layout(QRectF(0, 0, 545, 250));
    benchmark::DoNotOptimize(scene.faces.data());
  }
  st.SetLabel(ViewName(static_cast<int>(st.range(0))));
}
BENCHMARK(BM_Chart1Layout)->Arg(kFree)->Arg(kOrthogonal)->Arg(kFlat)->Unit(benchmark::kMillisecond);

// A tooltip over a bar of an unchanged chart: it finds the bar in the kept layout.
void BM_Chart1Tooltip(benchmark::State& st) {
  Fixture f(static_cast<View>(st.range(0)));
  ocenium::chart::BarChart& chart = *Child<ocenium::chart::BarChart>(&f.form, "Chart1");
  const ocenium::chart::Scene scene = chart.Layout(QRectF(chart.rect()), &chart);
  const QPointF at = scene.bars[scene.bars.size() / 2].anchor + QPointF(0, 3);
  for (auto _ : st) benchmark::DoNotOptimize(chart.BarAt(at));
  st.SetLabel(ViewName(static_cast<int>(st.range(0))));
}
BENCHMARK(BM_Chart1Tooltip)
    ->Arg(kFree)
    ->Arg(kOrthogonal)
    ->Arg(kFlat)
    ->Unit(benchmark::kMicrosecond);

void BM_RenderBothInto545x500(benchmark::State& st) {
  Fixture f(static_cast<View>(st.range(0)));
  QImage image(545, 500, QImage::Format_RGB32);
  ocenium::chart::BarChart* charts[] = {Child<ocenium::chart::BarChart>(&f.form, "Chart1"),
                                        Child<ocenium::chart::BarChart>(&f.form, "Chart2")};
  for (auto _ : st) {
    for (ocenium::chart::BarChart* chart : charts) chart->SetPerspective(chart->Perspective());
    image.fill(Qt::white);
    QPainter painter(&image);
    Child<ocenium::chart::BarChart>(&f.form, "Chart1")->Render(painter, QRectF(0, 0, 545, 250));
    Child<ocenium::chart::BarChart>(&f.form, "Chart2")->Render(painter, QRectF(0, 251, 545, 249));
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  st.SetLabel(ViewName(static_cast<int>(st.range(0))));
}
BENCHMARK(BM_RenderBothInto545x500)
    ->Arg(kFree)
    ->Arg(kOrthogonal)
    ->Arg(kFlat)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

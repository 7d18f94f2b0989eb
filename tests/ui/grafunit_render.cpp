// Renders the Pareto plot window with a few tables to PNG files, to look at them as a student
// would, plus one label region magnified to judge the font's pixels:
//   QT_QPA_PLATFORM=offscreen ui_grafunit_render <folder>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QList>
#include <QStringList>
#include <cstdio>

#include "core/model/table_commands.h"
#include "ui/Canvas.h"
#include "ui/Startup.h"

namespace {

using Rows = QList<QStringList>;

bool Save(const QImage& image, const QDir& folder, const QString& file) {
  const QString path = folder.filePath(file);
  const bool saved = image.save(path, "PNG");
  std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
  return saved;
}

QImage Grab(TGraf* graf) {
  QApplication::processEvents();
  return graf->grab().toImage();
}

/// Puts `rows` into the main window's table, accepts it and runs the plot command.
void Plot(ocenium::ui::TWindows& windows, const Rows& rows) {
  ocenium::AnalysisState& state = windows.Form1->State();
  ocenium::EstimatesTable& table = windows.Form1->Table();
  ocenium::NewTable(state, table, true, int(rows.size()), int(rows[0].size()));
  for (int i = 0; i < rows.size(); ++i)
    for (int k = 0; k < rows[i].size(); ++k) table.SetCell(k + 1, i + 1, rows[i][k].toStdString());
  ocenium::AcceptEstimates(state, table);
  windows.Form1->findChild<QAction*>(QStringLiteral("N9"))->trigger();
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
  ocenium::ui::TWindows windows;
  TGraf* graf = windows.Graf.get();
  bool ok = true;

  graf->show();
  ok &= Save(Grab(graf), folder, QStringLiteral("pareto-plot-empty.png"));

  // A table of a laboratory work: eight alternatives, two criteria.
  Plot(windows, {{"20", "85"},
                 {"45", "70"},
                 {"60", "60"},
                 {"35", "40"},
                 {"80", "35"},
                 {"95", "10"},
                 {"55", "25"},
                 {"70", "75"}});
  const QImage example = Grab(graf);
  ok &= Save(example, folder, QStringLiteral("pareto-plot.png"));
  // The labels 2, 3 and 8 magnified four times without smoothing, to judge their pixels.
  ok &= Save(example.copy(225, 125, 170, 105).scaled(680, 420), folder,
             QStringLiteral("pareto-plot-labels-4x.png"));

  // The corners, equal points (2 covers 1) and labels over the axes.
  Plot(windows, {{"50", "50"},
                 {"50", "50"},
                 {"0", "0"},
                 {"100", "100"},
                 {"0", "100"},
                 {"100", "0"},
                 {"1", "50"},
                 {"50", "1"}});
  ok &= Save(Grab(graf), folder, QStringLiteral("pareto-plot-corners.png"));

  // Twenty alternatives, some of them crowded.
  Rows twenty;
  for (int a = 1; a <= 20; ++a)
    twenty.push_back({QString::number((a * 37) % 101), QString::number((a * 53 + 11) % 101)});
  Plot(windows, twenty);
  ok &= Save(Grab(graf), folder, QStringLiteral("pareto-plot-twenty.png"));
  return ok ? 0 : 1;
}

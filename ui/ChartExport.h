#pragma once
// The charts window's two commands that take its charts out of the program: saving the chosen
// chart or charts as one BMP file and printing them on one landscape page of the default
// printer. Both see the charts only as ChartSurface and the printer only as ChartPrinter, so
// tests run them with stand-ins. Both throw on failure; the window runs them through
// RunGuarded, which shows the default error report.

#include <QImage>
#include <QRect>
#include <QString>

#include "ui/ChartPrinter.h"
#include "ui/chart/ChartSurface.h"

class QFileDialog;
class QWidget;

namespace ocenium::ui {

/// The items of the radio groups "Сохранение:" and "Печать:".
enum ChartChoice : int {
  ccChart1 = 0,     ///< "1-й график"
  ccChart2 = 1,     ///< "2-й график"
  ccAllCharts = 2,  ///< "Все графики": Chart1 above Chart2
};

inline constexpr char kPrintJobTitle[] = "TeeChart Printing Demo";

/// SaveDialog1: "Сохранение графиков", BMP files, default suffix "BMP", asks before
/// overwriting; the window keeps it (renewed once its Back list has grown long, RunFileDialog),
/// so it offers the last name again.
QFileDialog* CreateChartSaveDialog(QWidget* parent);

/// The bitmap of the chosen charts, on a white ground, each chart drawn with its double
/// buffering off. Choice 2: Chart1 in rows 0..h1-1, row h1 left white, Chart2 from row h1 + 1 at
/// Chart1's width.
QImage RenderChartsBitmap(int choice, ChartSurface& chart1, ChartSurface& chart2);

/// Writes RenderChartsBitmap as BMP under `path`, whatever its extension, by the estimates
/// file's rules (WriteFileAtomically): a failed or killed save leaves an existing file as it was
/// and nothing a user sees; a pipe, device, folder or read-only file at `path` is refused; a
/// replaced file keeps its mode, owner and group. Throws std::runtime_error("Cannot create file
/// <path>").
void WriteChartsBitmap(const QString& path, int choice, ChartSurface& chart1, ChartSurface& chart2);

/// BitBtn2Click: runs `saveDialog` (RunFileDialog, which replaces it with a fresh one once it has
/// changed folders many times); unless cancelled, writes the chosen charts under the chosen name
/// and keeps that name for the next save.
void SaveCharts(QFileDialog*& saveDialog, int choice, ChartSurface& chart1, ChartSurface& chart2);

/// Where the charts go on a page of W by H printer pixels: margins of five percent rounded
/// down; "Все графики" splits the height between the margins into two halves that touch. The
/// rectangle (left, top, right, bottom) is QRect(left, top, right - left, bottom - top).
struct PrintRects {
  QRect chart1;  ///< null unless Chart1 is printed
  QRect chart2;  ///< null unless Chart2 is printed
};
PrintRects LayOutPage(int choice, QSize page);

/// BitBtn1Click: the hourglass cursor, the printer in landscape, one job titled
/// "TeeChart Printing Demo" with the chosen charts at print resolution 0 inside the margins.
/// On every way out the orientation is set back (once it was changed) and the cursor is the
/// default one; a failure while the job is open aborts it before it is passed on.
void PrintCharts(ChartPrinter& printer, int choice, ChartSurface& chart1, ChartSurface& chart2);

}  // namespace ocenium::ui

#include "ui/ChartExport.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "core/document/file_io.h"
#include "ui/FileDialogs.h"

namespace ocenium::ui {

namespace {

void CheckChoice(int choice) {
  if (choice != ccChart1 && choice != ccChart2 && choice != ccAllCharts) {
    throw std::invalid_argument("Chart choice out of range: " + std::to_string(choice));
  }
}

// Draws a chart into `rect` with the painter's state kept apart from the next chart's, also when
// the chart fails.
void Draw(ChartSurface& chart, QPainter& painter, const QRect& rect) {
  struct Saved {
    QPainter& painter;
    ~Saved() { painter.restore(); }
  };
  painter.save();
  const Saved saved{painter};
  chart.Render(painter, QRectF(rect));
}

// Draws one chart into `rect` with its double buffering off, and switches it on again on every
// way out, so a failed drawing does not leave the chart painting without its buffer.
void DrawUnbuffered(ChartSurface& chart, QPainter& painter, const QRect& rect) {
  struct Buffering {
    ChartSurface& chart;
    ~Buffering() { chart.SetDoubleBuffered(true); }
  };
  chart.SetDoubleBuffered(false);
  const Buffering restore{chart};
  Draw(chart, painter, rect);
}

// crDefault: no override cursor of any command left, whatever was set before.
void SetDefaultCursor() {
  while (QGuiApplication::overrideCursor() != nullptr) QGuiApplication::restoreOverrideCursor();
}

}  // namespace

QFileDialog* CreateChartSaveDialog(QWidget* parent) {
  return MakeFileDialog(
      parent, {"SaveDialog1", QStringLiteral("Сохранение графиков"), QFileDialog::AcceptSave,
               QStringLiteral("Bitmap Files (*.bmp)"), QStringLiteral("BMP")});
}

QImage RenderChartsBitmap(int choice, ChartSurface& chart1, ChartSurface& chart2) {
  CheckChoice(choice);
  QImage bitmap;
  if (choice == ccAllCharts) {
    const int w = chart1.SurfaceSize().width();
    const int h1 = chart1.SurfaceSize().height();
    const int h2 = chart2.SurfaceSize().height();
    bitmap = QImage(w, h1 + h2, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    DrawUnbuffered(chart1, painter, QRect(0, 0, w, h1));
    // Row h1 stays white: Chart2's rectangle begins one row lower, h2 - 1 rows high.
    DrawUnbuffered(chart2, painter, QRect(0, h1 + 1, w, h2 - 1));
  } else {
    ChartSurface& chart = choice == ccChart1 ? chart1 : chart2;
    const QSize size = chart.SurfaceSize();
    bitmap = QImage(size, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    DrawUnbuffered(chart, painter, QRect(QPoint(0, 0), size));
  }
  return bitmap;
}

void WriteChartsBitmap(const QString& path, int choice, ChartSurface& chart1,
                       ChartSurface& chart2) {
  // Drawn and encoded first, so a chart that fails to draw leaves no file at all.
  const QImage bitmap = RenderChartsBitmap(choice, chart1, chart2);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!QImageWriter(&buffer, "bmp").write(bitmap)) {
    throw std::runtime_error("Cannot create file " + QDir::toNativeSeparators(path).toStdString());
  }
  // The estimates file's writer, with its rules: a hidden temporary, renamed only once
  // complete; a pipe, a device, a folder or a read-only file refused; the mode, owner and group
  // of a replaced file kept.
  ocenium::WriteFileAtomically(
      std::filesystem::path(QFile::encodeName(path).toStdString()),
      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void SaveCharts(QFileDialog*& saveDialog, int choice, ChartSurface& chart1, ChartSurface& chart2) {
  CheckChoice(choice);
  const QString path = RunFileDialog(saveDialog);
  if (path.isEmpty()) return;
  WriteChartsBitmap(path, choice, chart1, chart2);
}

PrintRects LayOutPage(int choice, QSize page) {
  CheckChoice(choice);
  const int w = page.width();
  const int h = page.height();
  // Five percent rounded down, in whole numbers: the same as the floor of W * 5 * 0.01 for every
  // page up to 40 000 pixels, without a rounding error of the decimal fraction.
  const int d = w * 5 / 100;
  const int e = h * 5 / 100;
  PrintRects rects;
  if (choice == ccAllCharts) {
    const int f = (h - 2 * e) / 2;
    rects.chart1 = QRect(d, e, w - 2 * d, f);
    rects.chart2 = QRect(d, e + f, w - 2 * d, f);
  } else {
    (choice == ccChart1 ? rects.chart1 : rects.chart2) = QRect(d, e, w - 2 * d, h - 2 * e);
  }
  return rects;
}

namespace {

// Steps 3 to 7: the job from its beginning to its end. A failure while it is open aborts it,
// which discards its page, before the failure goes on.
void PrintPage(ChartPrinter& printer, int choice, ChartSurface& chart1, ChartSurface& chart2) {
  printer.SetTitle(QString::fromLatin1(kPrintJobTitle));
  printer.BeginDoc();
  try {
    if (choice != ccChart2) chart1.SetPrintResolution(0);
    if (choice != ccChart1) chart2.SetPrintResolution(0);
    const PrintRects rects = LayOutPage(choice, printer.PageSize());
    QPainter& canvas = printer.Canvas();
    for (auto [chart, rect] :
         {std::pair{&chart1, rects.chart1}, std::pair{&chart2, rects.chart2}}) {
      if (!rect.isNull()) Draw(*chart, canvas, rect);
    }
    printer.EndDoc();
  } catch (...) {
    printer.Abort();
    throw;
  }
}

}  // namespace

void PrintCharts(ChartPrinter& printer, int choice, ChartSurface& chart1, ChartSurface& chart2) {
  CheckChoice(choice);
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  bool turned = false;
  auto remembered = ChartPrinter::Orientation::Portrait;
  try {
    remembered = printer.GetOrientation();
    printer.SetOrientation(ChartPrinter::Orientation::Landscape);
    turned = true;
    PrintPage(printer, choice, chart1, chart2);
  } catch (...) {
    // The failure that ended the command is the one reported; setting the orientation back
    // must not replace it.
    if (turned) {
      try {
        printer.SetOrientation(remembered);
      } catch (...) {
      }
    }
    SetDefaultCursor();
    throw;
  }
  try {
    printer.SetOrientation(remembered);
  } catch (...) {
    SetDefaultCursor();
    throw;
  }
  SetDefaultCursor();
}

}  // namespace ocenium::ui

// Prints the charts page through the real printer with two stand-in charts that draw the
// charts' titles as text: on the system's default printer, or with --pdf FILE into a PDF file
// through QPrinter. Used by the end-to-end print test (print_e2e.sh) under a private scheduler.
//
//   ui_print_charts_demo [--choice 0|1|2] [--pdf FILE]
//
// Exit status 0 when the page was handed over, 1 with the error report's text on stderr.

#include <QApplication>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPrinter>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <memory>

#include "ui/ChartExport.h"
#include "ui/ChartPrinter.h"
#include "ui/QtChartPrinter.h"

namespace {

// A chart that draws its gradient panel, a frame and its title, laid out in its rectangle.
class TitleChart final : public ChartSurface {
 public:
  TitleChart(QString title, QColor top, QColor bottom)
      : title_(std::move(title)), top_(top), bottom_(bottom) {}

  QSize SurfaceSize() const override { return {545, 250}; }
  bool DoubleBuffered() const override { return buffered_; }
  void SetDoubleBuffered(bool on) override { buffered_ = on; }
  int PrintResolution() const override { return resolution_; }
  void SetPrintResolution(int resolution) override { resolution_ = resolution; }

  void Render(QPainter& painter, const QRectF& rect) override {
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top_);
    gradient.setColorAt(1, bottom_);
    painter.fillRect(rect, gradient);
    painter.setPen(QPen(Qt::black, rect.height() / 250.0));
    painter.drawRect(rect);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(1, static_cast<int>(rect.height() / 12)));
    painter.setFont(font);
    painter.drawText(rect.adjusted(0, rect.height() / 30, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                     title_);
  }

 private:
  QString title_;
  QColor top_;
  QColor bottom_;
  bool buffered_ = true;
  int resolution_ = 100;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const QStringList args = application.arguments();
  int choice = ocenium::ui::ccAllCharts;
  QString pdf;
  for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == QLatin1String("--choice")) choice = args[i + 1].toInt();
    if (args[i] == QLatin1String("--pdf")) pdf = args[i + 1];
  }

  TitleChart chart1(QStringLiteral("По критериям"), Qt::white, QColor(0, 0, 255));
  TitleChart chart2(QStringLiteral("Общая оценка"), QColor(0, 0, 255), Qt::white);
  try {
    std::unique_ptr<ocenium::ui::ChartPrinter> printer;
    if (pdf.isEmpty()) {
      printer = ocenium::ui::CreateDefaultChartPrinter();
    } else {
      auto file = std::make_unique<QPrinter>(QPrinter::HighResolution);
      file->setOutputFormat(QPrinter::PdfFormat);
      file->setOutputFileName(pdf);
      printer = std::make_unique<ocenium::ui::QtChartPrinter>(std::move(file));
    }
    ocenium::ui::PrintCharts(*printer, choice, chart1, chart2);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}

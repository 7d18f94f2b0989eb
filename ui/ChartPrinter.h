#pragma once
// The printer as the charts window's print command uses it: orientation, job title, one job with
// its page size and its painter, end and abort. Tests put a recording printer in its place; the
// program prints through QtChartPrinter on the system's default printer.

#include <QPainter>
#include <QSize>
#include <QString>
#include <QTemporaryFile>
#include <memory>
#include <stdexcept>

class QPrinter;

namespace ocenium::ui {

/// A printer that cannot report or change its settings, or begin, end or hand over a job.
/// what() is the text of the default error report.
class PrinterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ChartPrinter {
 public:
  enum class Orientation { Portrait, Landscape };

  ChartPrinter() = default;
  ChartPrinter(const ChartPrinter&) = delete;
  ChartPrinter& operator=(const ChartPrinter&) = delete;
  virtual ~ChartPrinter() = default;

  /// Throws PrinterError when there is no printer to ask.
  virtual Orientation GetOrientation() = 0;
  virtual void SetOrientation(Orientation orientation) = 0;
  virtual void SetTitle(const QString& title) = 0;
  /// Begins the job; its first and only page is open afterwards.
  virtual void BeginDoc() = 0;
  /// The printable size of the open page in device pixels.
  virtual QSize PageSize() const = 0;
  /// Paints the open page; (0, 0) is the top left corner of the printable area.
  virtual QPainter& Canvas() = 0;
  /// Ends the job and hands its page to the printer.
  virtual void EndDoc() = 0;
  /// Discards the open job and its page. Never throws; does nothing without an open job.
  virtual void Abort() noexcept = 0;
};

/// A QPrinter at high resolution. The page is painted into a temporary file, so that Abort
/// really discards it, and EndDoc hands the finished file to the print queue (or, for a printer
/// whose output is a file, moves it there), reporting a queue that refuses it.
class QtChartPrinter final : public ChartPrinter {
 public:
  /// The system's default printer, or none when no print queue is set up.
  QtChartPrinter();
  /// A printer set up by the caller, e.g. a PDF file as output.
  explicit QtChartPrinter(std::unique_ptr<QPrinter> printer);
  ~QtChartPrinter() override;

  Orientation GetOrientation() override;
  void SetOrientation(Orientation orientation) override;
  void SetTitle(const QString& title) override;
  void BeginDoc() override;
  QSize PageSize() const override;
  QPainter& Canvas() override;
  void EndDoc() override;
  void Abort() noexcept override;

  const QPrinter& Printer() const { return *printer_; }

 private:
  void RequirePrinter() const;
  QString Name() const;

  std::unique_ptr<QPrinter> printer_;
  QString queue_;       ///< the print queue's name, empty when the output is a file
  QString outputFile_;  ///< the caller's output file, empty for a queue
  QPainter painter_;
  std::unique_ptr<QTemporaryFile> page_;
};

/// The printer the print command uses: the system's default printer at high resolution.
std::unique_ptr<ChartPrinter> CreateDefaultChartPrinter();

}  // namespace ocenium::ui

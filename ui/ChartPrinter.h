#pragma once
// The printer as the charts window's print command uses it: orientation, job title, one job with
// its page size and its painter, end and abort. Tests put a recording printer in its place; the
// program prints through QtChartPrinter (QtChartPrinter.h) on the system's default printer.

#include <QPainter>
#include <QSize>
#include <QString>
#include <memory>
#include <stdexcept>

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

/// The printer the print command uses: the system's default printer at high resolution. It comes
/// from the print library, which Qt's print support comes with, loaded on the first call: start-up
/// does without both. Throws PrinterError when the library cannot be loaded.
std::unique_ptr<ChartPrinter> CreateDefaultChartPrinter();

}  // namespace ocenium::ui

#pragma once
// The charts window's printer on Qt's print support. It lives in the print library
// (libocenium_print), which the program loads on the first print (PrintLibrary.cpp).

#include <QPainter>
#include <QSize>
#include <QString>
#include <QTemporaryFile>
#include <memory>

#include "ui/ChartPrinter.h"

class QPrinter;

namespace ocenium::ui {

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

}  // namespace ocenium::ui

/// The print library's one entry point, looked up by name: a new QtChartPrinter on the system's
/// default printer, owned by the caller.
extern "C" ocenium::ui::ChartPrinter* OceniumCreateDefaultChartPrinter();

#include "ui/QtChartPrinter.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace ocenium::ui {

namespace {

QPageLayout::Orientation ToLayout(ChartPrinter::Orientation orientation) {
  return orientation == ChartPrinter::Orientation::Landscape ? QPageLayout::Landscape
                                                             : QPageLayout::Portrait;
}

// The print queue's library is loaded when the first page goes to a queue, not at start-up: it
// brings TLS, Kerberos and crypto libraries with it, megabytes of memory that most runs never
// use. Only its two functions below are called.
struct CupsLibrary {
  decltype(&cupsPrintFile) printFile = nullptr;
  decltype(&cupsLastErrorString) lastErrorString = nullptr;
  std::string error;  ///< why it could not be loaded
};

template <typename Function>
Function Symbol(void* library, const char* name) {
  void* address = dlsym(library, name);
  Function function = nullptr;
  static_assert(sizeof(function) == sizeof(address));
  std::memcpy(&function, &address, sizeof(function));
  return function;
}

const CupsLibrary& Cups() {
  static const CupsLibrary library = [] {
    CupsLibrary loaded;
    void* handle = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr) {
      loaded.printFile = Symbol<decltype(&cupsPrintFile)>(handle, "cupsPrintFile");
      loaded.lastErrorString =
          Symbol<decltype(&cupsLastErrorString)>(handle, "cupsLastErrorString");
    }
    if (loaded.printFile == nullptr || loaded.lastErrorString == nullptr) {
      const char* reason = dlerror();
      loaded.error = reason != nullptr ? reason : "libcups.so.2 cannot be loaded";
      loaded.printFile = nullptr;
    }
    return loaded;
  }();
  return library;
}

}  // namespace

QtChartPrinter::QtChartPrinter() {
  // Without any print queue QPrinter still reports itself valid and silently turns into a PDF
  // writer without a file name; the missing printer is told apart here and reported on first
  // use instead.
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return;
  }
  printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  // A queue's name may carry a saved instance after a slash; the scheduler knows the queue only.
  queue_ = info.printerName().section(QLatin1Char('/'), 0, 0);
}

QtChartPrinter::QtChartPrinter(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {
  if (printer_->outputFormat() == QPrinter::PdfFormat || !printer_->outputFileName().isEmpty()) {
    outputFile_ = printer_->outputFileName();
  } else {
    queue_ = printer_->printerName().section(QLatin1Char('/'), 0, 0);
  }
}

QtChartPrinter::~QtChartPrinter() { Abort(); }

QString QtChartPrinter::Name() const {
  return queue_.isEmpty() ? QDir::toNativeSeparators(outputFile_) : queue_;
}

void QtChartPrinter::RequirePrinter() const {
  if (queue_.isEmpty() && outputFile_.isEmpty()) {
    throw PrinterError("There is no default printer currently selected");
  }
}

ChartPrinter::Orientation QtChartPrinter::GetOrientation() {
  RequirePrinter();
  return printer_->pageLayout().orientation() == QPageLayout::Landscape ? Orientation::Landscape
                                                                        : Orientation::Portrait;
}

void QtChartPrinter::SetOrientation(Orientation orientation) {
  RequirePrinter();
  if (!printer_->setPageOrientation(ToLayout(orientation))) {
    throw PrinterError("Cannot change the orientation of printer " + Name().toStdString());
  }
}

void QtChartPrinter::SetTitle(const QString& title) { printer_->setDocName(title); }

void QtChartPrinter::BeginDoc() {
  RequirePrinter();
  const std::string failure = "Cannot begin a print job on printer " + Name().toStdString();
  if (painter_.isActive()) throw PrinterError(failure);
  // The page goes into a file of our own first: beside the output file, so that it can take the
  // file's place, or in the temporary folder for a queue. Its name must not end in ".pdf":
  // QPrinter would take that as a switch to its plain PDF writer and lose the queue's page sizes
  // and margins.
  auto page = std::make_unique<QTemporaryFile>(
      queue_.isEmpty() ? outputFile_ + QStringLiteral(".XXXXXX")
                       : QDir::temp().filePath(QStringLiteral("ocenium-page-XXXXXX")));
  if (!page->open()) throw PrinterError(failure);
  page->close();
  printer_->setOutputFileName(page->fileName());
  if (!painter_.begin(printer_.get())) {
    printer_->setOutputFileName(outputFile_);
    throw PrinterError(failure);
  }
  page_ = std::move(page);
}

QSize QtChartPrinter::PageSize() const { return {printer_->width(), printer_->height()}; }

QPainter& QtChartPrinter::Canvas() { return painter_; }

void QtChartPrinter::EndDoc() {
  const std::string name = Name().toStdString();
  if (!painter_.isActive() || page_ == nullptr) {
    throw PrinterError("Cannot end the print job on printer " + name);
  }
  const bool written = painter_.end() && printer_->printerState() != QPrinter::Error;
  printer_->setOutputFileName(outputFile_);
  if (!written) throw PrinterError("Cannot end the print job on printer " + name);

  if (queue_.isEmpty()) {
    // A file printer: the finished page replaces the file in one step.
    if (std::rename(QFile::encodeName(page_->fileName()).constData(),
                    QFile::encodeName(outputFile_).constData()) != 0) {
      throw PrinterError("Cannot create file " +
                         QDir::toNativeSeparators(outputFile_).toStdString());
    }
    page_->setAutoRemove(false);
    page_.reset();
    return;
  }

  // The options Qt's own CUPS printer sends with a page.
  QByteArray media = printer_->pageLayout().pageSize().key().toUtf8();
  std::vector<cups_option_t> options;
  options.push_back({const_cast<char*>("media"), media.data()});
  options.push_back({const_cast<char*>("sides"), const_cast<char*>("one-sided")});
  if (printer_->pageLayout().orientation() == QPageLayout::Landscape) {
    options.push_back({const_cast<char*>("landscape"), const_cast<char*>("")});
  }
  const QByteArray queue = queue_.toLocal8Bit();
  const QByteArray file = QFile::encodeName(page_->fileName());
  const QByteArray title = printer_->docName().toUtf8();
  const CupsLibrary& cups = Cups();
  if (cups.printFile == nullptr) {
    page_.reset();
    throw PrinterError("Cannot print on printer " + name + ": " + cups.error);
  }
  const int job = cups.printFile(queue.constData(), file.constData(), title.constData(),
                                 static_cast<int>(options.size()), options.data());
  page_.reset();
  if (job == 0) {
    throw PrinterError("Cannot print on printer " + name + ": " + cups.lastErrorString());
  }
}

void QtChartPrinter::Abort() noexcept {
  if (painter_.isActive()) {
    printer_->abort();
    painter_.end();
  }
  if (page_ != nullptr) {
    printer_->setOutputFileName(outputFile_);
    page_.reset();  // removes the unfinished page
  }
}

}  // namespace ocenium::ui

ocenium::ui::ChartPrinter* OceniumCreateDefaultChartPrinter() {
  return new ocenium::ui::QtChartPrinter();
}

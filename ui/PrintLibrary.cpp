// The print library is loaded on the first print: Qt's print support, which it brings, costs
// start-up time and memory that most runs never use. The dynamic linker finds it through the
// program's run path (the build's lib directory, or ocenium/ in the installation's library
// directory), never through the current directory.

#include <dlfcn.h>

#include <cstring>
#include <string>

#include "ui/ChartPrinter.h"

namespace ocenium::ui {

namespace {

using Factory = ChartPrinter* (*)();

struct PrintLibrary {
  Factory create = nullptr;
  std::string error;  ///< why it could not be loaded
};

const PrintLibrary& Library() {
  static const PrintLibrary library = [] {
    PrintLibrary loaded;
    void* handle = dlopen(OCENIUM_PRINT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    void* address = handle != nullptr ? dlsym(handle, "OceniumCreateDefaultChartPrinter") : nullptr;
    if (address == nullptr) {
      const char* reason = dlerror();
      loaded.error = reason != nullptr ? reason : OCENIUM_PRINT_LIBRARY " cannot be loaded";
      return loaded;
    }
    static_assert(sizeof(loaded.create) == sizeof(address));
    std::memcpy(&loaded.create, &address, sizeof(loaded.create));
    return loaded;
  }();
  return library;
}

}  // namespace

std::unique_ptr<ChartPrinter> CreateDefaultChartPrinter() {
  const PrintLibrary& library = Library();
  if (library.create == nullptr) throw PrinterError("Cannot load printing: " + library.error);
  return std::unique_ptr<ChartPrinter>(library.create());
}

}  // namespace ocenium::ui

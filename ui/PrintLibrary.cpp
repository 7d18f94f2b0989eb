// The print library is loaded on the first print: Qt's print support, which it brings, costs
// start-up time and memory that most runs never use. The dynamic linker finds it through the
// program's run path (the build's lib directory, or ocenium/ in the installation's library
// directory), never through the current directory.

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "ui/ChartPrinter.h"

namespace ocenium::ui {

namespace {

using Factory = ChartPrinter* (*)();

struct PrintLibrary {
  Factory create = nullptr;
  std::string error;  ///< why it could not be loaded
};

// The library by its full name in the first directory of the program's own search path (its
// run path among them) that holds it. dlopen searches the run path of the object that calls it,
// and a preloaded library that wraps dlopen, as the sanitizers' runtime does, is that object.
void* OpenFromProgramSearchPath() {
  void* program = dlopen(nullptr, RTLD_NOW);
  Dl_serinfo size{};
  if (program == nullptr || dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0) return nullptr;
  std::vector<std::max_align_t> buffer(size.dls_size / sizeof(std::max_align_t) + 1);
  auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
  *info = size;
  if (dlinfo(program, RTLD_DI_SERINFO, info) != 0) return nullptr;
  for (unsigned i = 0; i < info->dls_cnt; ++i) {
    const std::string path =
        std::string(info->dls_serpath[i].dls_name) + "/" + OCENIUM_PRINT_LIBRARY;
    if (access(path.c_str(), F_OK) == 0) return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  return nullptr;
}

// dlerror()'s text, or `otherwise` when there is none.
std::string LoaderError(const std::string& otherwise) {
  const char* reason = dlerror();
  return reason != nullptr ? reason : otherwise;
}

const PrintLibrary& Library() {
  static const PrintLibrary library = [] {
    PrintLibrary loaded;
    void* handle = dlopen(OCENIUM_PRINT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const std::string notFound = LoaderError(OCENIUM_PRINT_LIBRARY " cannot be loaded");
      handle = OpenFromProgramSearchPath();
      // Found there but not loadable says more than not found.
      if (handle == nullptr) {
        loaded.error = LoaderError(notFound);
        return loaded;
      }
    }
    void* address = dlsym(handle, "OceniumCreateDefaultChartPrinter");
    if (address == nullptr) {
      loaded.error = LoaderError(OCENIUM_PRINT_LIBRARY " has no printer");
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

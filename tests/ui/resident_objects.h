#pragma once
// Under LeakSanitizer, a shared object unloaded before the leak check stops being scanned: what
// its globals still point to is then reported as a leak of "(<unknown module>)", with no name
// that a suppression could tell apart from a plugin of ours. Qt's Wayland platform does that
// with Mesa's driver, which EGL loads for it and unloads with it at exit. Pinned until the
// process ends, every object stays scanned and named, as every library that stays loaded is.

#include <dlfcn.h>
#include <link.h>

#include <cstddef>

namespace ocenium::ui::testing {

/// Keeps every shared object loaded now from being unloaded before the process ends.
inline void KeepLoadedObjectsResident() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) -> int {
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
          // RTLD_NOLOAD loads nothing: it only adds RTLD_NODELETE to an object already loaded.
          void* handle = dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
          static_cast<void>(handle);
        }
        return 0;
      },
      nullptr);
}

}  // namespace ocenium::ui::testing

# The hardening Debian builds its packages with (dpkg-buildflags with hardening=+all): stack
# protector, fortified C library calls, read-only relocations bound at start-up, and
# position-independent executables. In every optimised build (RelWithDebInfo, which
# scripts/run.sh builds and the package is made from, and Release): _FORTIFY_SOURCE needs the
# optimiser, and the sanitizer build (Debug) keeps its own instrumentation alone.
# scripts/package-test.sh reads them back from the packaged binaries.
# Included from the top CMakeLists.txt before any target.

# Only for ELF targets of the GNU toolchain: WebAssembly's linker knows no -z options.
if(NOT (CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang"))
  return()
endif()

include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(ocenium_optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
# A compiler that defines _FORTIFY_SOURCE itself (Ubuntu's) would warn about a second definition.
add_compile_options(
  "$<${ocenium_optimised}:-fstack-protector-strong>"
  "$<${ocenium_optimised}:-fstack-clash-protection>"
  "$<${ocenium_optimised}:-U_FORTIFY_SOURCE>"
  "$<${ocenium_optimised}:-D_FORTIFY_SOURCE=2>"
  "$<${ocenium_optimised}:-Wformat>"
  "$<${ocenium_optimised}:-Werror=format-security>")
add_link_options("$<${ocenium_optimised}:LINKER:-z,relro,-z,now>")
unset(ocenium_optimised)

# Included by the top CMakeLists.txt and by the warnings probe (tests/warnings_probe), which
# shows that a plain configure, without warnings as errors, still fails on these.
# Warnings stay at zero: every target of ours gets these.
add_library(ocenium_warnings INTERFACE)
target_compile_options(ocenium_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor
  -Wold-style-cast -Woverloaded-virtual -Wnull-dereference)
# A forgotten case or a lost value fails every build, also a plain configure without warnings
# as errors: a missing enumerator in a switch (the companion would print an empty or foreign
# text), a function that falls off its end, a case that runs into the next, a discarded
# [[nodiscard]] result.
target_compile_options(ocenium_warnings INTERFACE
  -Werror=switch -Werror=return-type -Werror=implicit-fallthrough -Werror=unused-result)

#!/usr/bin/env bash
# Installs from Debian's packages what building and running the program needs; with --test,
# also what the tests and benchmarks need (scripts/test.sh asks for it); with --fuzz, clang
# and libFuzzer for scripts/fuzz.sh; with --web alone, only what the web edition's build needs
# (scripts/web.sh asks for it), without the desktop program's.
# Safe to run again: it installs only what is missing.
set -euo pipefail

# Building and running the program.
packages=(
  build-essential
  cmake
  ninja-build
  pkg-config
  qt6-base-dev
  qt6-base-dev-tools
  libxcb1-dev
  libgl-dev
  qt6-translations-l10n
  # Native windows in a Wayland session (without it Qt goes through XWayland).
  qt6-wayland
  nlohmann-json3-dev
  fonts-dejavu-core
  # The print command hands its page to CUPS itself (Qt's print support comes with qt6-base-dev).
  libcups2-dev
)

# Testing: the test frameworks, the tools the tests compare with, and the private X session,
# window manager and accessibility bus the window tests start; what the start-up benchmark, the
# desktop data's validators and the Debian package's test use.
test_packages=(
  git
  python3
  clang-format
  clang-tidy
  # Reads every Qt connect for a lambda without a context object (scripts/clazy.sh).
  clazy
  libgtest-dev
  libgmock-dev
  googletest
  libbenchmark-dev
  unrtf
  pandoc
  xvfb
  xauth
  xdotool
  x11-utils
  openbox
  dbus
  at-spi2-core
  python3-pyatspi
  # A real screen reader beside the program (tests/ui/screen_reader_test.py): Orca speaking
  # through speech-dispatcher and espeak-ng into libao's null driver.
  orca
  speech-dispatcher
  speech-dispatcher-espeak-ng
  espeak-ng
  # The print test: a private scheduler with a PDF queue, and the tools that read its page.
  cups
  printer-driver-cups-pdf
  poppler-utils
  # The start-up benchmark and the package test.
  libxcb-damage0-dev
  desktop-file-utils
  appstream
  shared-mime-info
  dpkg-dev
  # CPack's Debian generator reads the built files' types with it.
  file
  # The package test opens an estimates file as the desktop does.
  xdg-utils
  libglib2.0-bin
  # The Wayland test's compositor, headless.
  weston
  # The class table and the grade sheet opened in Calc, headless (tests/cli/csv_calc_check.py).
  libreoffice-calc-nogui
  # The core on other processors (scripts/cross-test.sh): arm64 under qemu-user, WebAssembly
  # under node (emscripten takes any node 12 or later, Debian's nodejs only if none is there).
  g++-aarch64-linux-gnu
  qemu-user-static
  emscripten
  # Keeps rebuilds after a fresh clone short (scripts/build.sh, scripts/cross-test.sh).
  ccache
  # The web edition's tests (scripts/web-test.sh): its npm packages and a headless browser.
  npm
  chromium
  fonts-dejavu-core
)

# The web edition (scripts/web.sh): emscripten and CMake for the module, node and npm for the
# page's build, Python's http.server to serve it.
web_packages=(
  cmake
  ninja-build
  emscripten
  nodejs
  npm
  python3
)

# Fuzzing with libFuzzer (scripts/fuzz.sh): clang and its runtime.
fuzz_packages=(
  clang
  libclang-rt-14-dev
)

for option in "$@"; do
  case "$option" in
    --test) packages+=("${test_packages[@]}") ;;
    --fuzz) packages+=("${fuzz_packages[@]}") ;;
    --web) packages=("${web_packages[@]}") ;;
    *) echo "usage: scripts/setup.sh [--test] [--fuzz] | --web" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  # A node from elsewhere (NodeSource's) brings its own npm, and Debian's npm conflicts with it.
  [ "$p" = npm ] && command -v npm >/dev/null && continue
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  # Through env, so the setting survives sudo, which drops the caller's environment.
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}"
fi

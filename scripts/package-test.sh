#!/usr/bin/env bash
# Builds the Debian package from a build directory, installs it with apt-get as a user would
# (so its dependencies resolve), validates the installed desktop data and manual, starts the
# program from its desktop entry's Exec line under a private X display, reads its window title,
# class and icon, opens an estimates file as a file manager does, then removes the package and
# checks that nothing of it is left. Exit 77 (skipped) without root or password-less sudo.
# Usage: scripts/package-test.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
app_id=ru.ocenium.Ocenium

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if ! sudo -n true 2>/dev/null; then
    echo "package test skipped: needs root or password-less sudo"
    exit 77
  fi
  sudo_cmd=(sudo -n)
fi

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
installed=0
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  if [ "$installed" = 1 ]; then
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y -q \
      -o DPkg::Lock::Timeout=300 ocenium >"$work/remove.log" 2>&1 || cat "$work/remove.log"
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# 1. The package.
(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log"
  exit 1
}
deb=$(ls "$work"/pkg/ocenium_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "package: $(basename "$deb"), Depends: $depends"
grep -q 'libqt6widgets6' <<<"$depends" || {
  echo "FAIL: dpkg-shlibdeps found no Qt dependency"
  exit 1
}

# 2. Installed the way a user installs a downloaded package.
installed=1
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q \
  -o DPkg::Lock::Timeout=300 "$deb" >"$work/install.log" 2>&1 || {
  cat "$work/install.log"
  exit 1
}

# 3. What the desktop reads.
desktop=/usr/share/applications/$app_id.desktop
for f in /usr/bin/ocenium /usr/bin/ocenium-cli "$desktop" /usr/share/metainfo/$app_id.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/$app_id.svg /usr/share/icons/hicolor/48x48/apps/$app_id.png \
  /usr/share/mime/packages/ocenium.xml /usr/share/man/man1/ocenium-cli.1.gz \
  /usr/share/man/man1/ocenium.1.gz /usr/share/doc/ocenium/manual/index.html \
  /usr/share/doc/ocenium/manual/images/main-window-results.png; do
  [ -e "$f" ] || {
    echo "FAIL: $f not installed"
    exit 1
  }
done
# The print library, loaded on the first print, where the installed program's run path leads,
# with every library it needs installed (dpkg-shlibdeps read it: Qt's print support is a
# dependency although the program itself does not link it).
print_library=$(dpkg -L ocenium | grep '/libocenium_print\.so$')
runpath=$(readelf -d /usr/bin/ocenium | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
[ "$(readlink -f "/usr/bin/${runpath#\$ORIGIN/}/libocenium_print.so")" = "$(readlink -f "$print_library")" ] || {
  echo "FAIL: the run path $runpath does not lead to $print_library"
  exit 1
}
grep -q 'libqt6printsupport6' <<<"$depends" || {
  echo "FAIL: the print library's dependencies are missing from Depends"
  exit 1
}
python3 -c 'import ctypes, sys; ctypes.CDLL(sys.argv[1])' "$print_library"
# The installed binaries carry Debian's hardening (cmake/Hardening.cmake), read as
# hardening-check reads it: position-independent, relocations read-only and bound at start-up,
# the stack protector; and fortified C library calls where the compiler could not prove a call
# safe. The window program and the print library have no such call (their reads and copies are
# of known sizes, checked at compile time), so that is asked of the package as a whole.
fortified=()
for binary in /usr/bin/ocenium /usr/bin/ocenium-cli "$print_library"; do
  symbols=$(readelf --dyn-syms -W "$binary")
  missing=()
  readelf -h -W "$binary" | grep -q 'Type: *DYN' || missing+=("position-independent code")
  if [[ $binary == /usr/bin/* ]]; then
    readelf -d -W "$binary" | grep -q 'FLAGS_1.*PIE' || missing+=("PIE")
  fi
  readelf -l -W "$binary" | grep -q 'GNU_RELRO' || missing+=("RELRO")
  readelf -d -W "$binary" | grep -Eq 'BIND_NOW|FLAGS_1.* NOW' || missing+=("BIND_NOW")
  grep -q ' __stack_chk_fail@' <<<"$symbols" || missing+=("stack protector")
  [ ${#missing[@]} -eq 0 ] || {
    echo "FAIL: $binary is not hardened: no ${missing[*]}"
    exit 1
  }
  if grep -Eq ' __[a-z0-9_]+_chk@' <<<"$symbols"; then fortified+=("$(basename "$binary")"); fi
done
[ ${#fortified[@]} -gt 0 ] || {
  echo "FAIL: no fortified C library call (_FORTIFY_SOURCE) in any packaged binary"
  exit 1
}
echo "hardened: PIE, RELRO, BIND_NOW, stack protector; fortified calls in ${fortified[*]}"
desktop-file-validate "$desktop"
appstreamcli validate --no-net /usr/share/metainfo/$app_id.metainfo.xml >"$work/as.log" || {
  cat "$work/as.log"
  exit 1
}
# The MIME database was rebuilt by dpkg's trigger and now knows the estimates file type.
grep -q 'Таблица оценок Оцениум' /usr/share/mime/application/x-ocenium-estimates.xml
man_page=$(zcat /usr/share/man/man1/ocenium-cli.1.gz)
grep -q '^\.TH OCENIUM' <<<"$man_page"
# `man ocenium` leads to the installed manual, which the program finds beside itself.
grep -q '/usr/share/doc/ocenium/manual/index.html' <(zcat /usr/share/man/man1/ocenium.1.gz)
grep -q '^Exec=ocenium --manual$' "$desktop"
mkdir "$work/opener"
printf '#!/bin/sh\nprintf "%%s" "$1" > "%s/opened"\n' "$work" >"$work/opener/xdg-open"
chmod +x "$work/opener/xdg-open"
env -i PATH="$work/opener:/usr/bin:/bin" /usr/bin/ocenium --manual
for _ in $(seq 100); do [ -s "$work/opened" ] && break; sleep 0.1; done
[ "$(cat "$work/opened" 2>/dev/null)" = "file:///usr/share/doc/ocenium/manual/index.html" ] || {
  echo "FAIL: ocenium --manual opened '$(cat "$work/opened" 2>/dev/null)'"
  exit 1
}

# 4. Started as the desktop starts it: the Exec line without its field codes.
exec_line=$(sed -n '0,/^Exec=/s/^Exec=//p' "$desktop" | sed 's/ *%[fFuUdDnNickvm]//g')
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
# shellcheck source=SCRIPTDIR/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
start_xvfb 1024x768x24 "$work"
cd "$work"
# shellcheck disable=SC2086  # the Exec line is split into words as the desktop splits it
env -i PATH=/usr/bin:/bin HOME="$work" DISPLAY="$DISPLAY" LANG=C.UTF-8 $exec_line \
  >"$work/app.log" 2>&1 &
app_pid=$!
windows=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app_pid" --name .) || {
  echo "FAIL: no window from '$exec_line'"
  cat "$work/app.log"
  exit 1
}
window=${windows%%$'\n'*}
title=$(xdotool getwindowname "$window")
class=$(xprop -id "$window" WM_CLASS)
echo "window: '$title', $class"
[ "$title" = "Оцениум" ] || {
  echo "FAIL: title '$title'"
  exit 1
}
grep -q "\"$wm_class\"" <<<"$class" || {
  echo "FAIL: WM_CLASS does not match StartupWMClass=$wm_class"
  exit 1
}
# The program's icon, set for every window, reaches the window manager.
icon=$(xprop -id "$window" _NET_WM_ICON)
grep -q 'Icon (' <<<"$icon" || {
  echo "FAIL: the window carries no icon"
  exit 1
}
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""

# 5. An estimates file is the program's: the desktop's default for its type, and a double-click
#    (gio open, as a file manager opens it) starts the program with the table in its grid, read
#    through the accessibility bus under a private session.
default_app=$(env -i PATH=/usr/bin:/bin HOME="$work" xdg-mime query default application/x-ocenium-estimates)
[ "$default_app" = "$app_id.desktop" ] || {
  echo "FAIL: the default application for estimates files is '$default_app'"
  exit 1
}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
cp "$source_dir/tests/cli/fixtures/example.ocm" "$work/работа 1.ocm"
env -i PATH=/usr/bin:/bin HOME="$work" LANG=C.UTF-8 XDG_DATA_DIRS=/usr/local/share:/usr/share \
  "$source_dir/tests/ui/xsession.sh" --atspi -- /usr/bin/python3 \
  "$source_dir/tests/ui/opened_table.py" "$work/работа 1.ocm" 60 80 90 40 70 70 || {
  echo "FAIL: opening an estimates file did not show its table"
  exit 1
}

# 6. Removed again: nothing of it left, not even its configuration state ("rc"), as it has no
#    maintainer scripts (dpkg's triggers refresh the desktop, MIME and icon caches).
installed=0
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y -q \
  -o DPkg::Lock::Timeout=300 ocenium >"$work/remove.log" 2>&1 || {
  cat "$work/remove.log"
  exit 1
}
[ ! -e /usr/bin/ocenium ] && [ ! -e "$desktop" ] || {
  echo "FAIL: files left after removal"
  exit 1
}
status=$(dpkg-query -W -f='${db:Status-Abbrev}' ocenium 2>/dev/null || true)
[ -z "$status" ] || [ "${status:0:2}" = "un" ] || {
  echo "FAIL: dpkg keeps the removed package as '$status'"
  exit 1
}
controls=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'preinst|postinst|prerm|postrm' || true)
[ -z "$controls" ] || {
  echo "FAIL: the package has maintainer scripts: $controls"
  exit 1
}
echo "package test passed"

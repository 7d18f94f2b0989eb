# Sourced by scripts/tidy.sh and scripts/clazy.sh, which read the sources with clang.
# clang_db BUILD_DIR OUT_DIR: writes OUT_DIR/compile_commands.json, the build's commands without
# GCC's precompiled headers, which clang cannot read (each file is read with its own includes);
# without a configured build, exits with a hint.
clang_db() {
  local build=$1 out=$2
  [ -f "$build/compile_commands.json" ] || {
    echo "no $build/compile_commands.json: configure the build first (scripts/build.sh)" >&2
    exit 2
  }
  mkdir -p "$out"
  sed -E 's# -Winvalid-pch -include [^ ]*/cmake_pch\.hxx##g' "$build/compile_commands.json" \
    >"$out/compile_commands.json"
}

#!/usr/bin/env bash
# The core on other processors. arm64: core/ and ocenium-cli cross-built with Debian's
# g++-aarch64-linux-gnu, their tests run under qemu-user. WebAssembly: core/ built with
# Debian's emscripten, its tests and ocenium-cli run under node. On each, the core tests'
# verdicts and ocenium-cli's whole output (lines, explanations, comparison, stability, JSON,
# with weights and a Hurwitz coefficient, on the tests' files and on generated tables of 2 to
# 20 criteria) must equal the native build's: the scores are the same doubles everywhere.
# soft (not by default): the native core tests once more with OCENIUM_SOFT_EXTENDED, our integer
# arithmetic in place of the x87's that the native build uses: a quick check of a change to it
# without the cross tools. The arm64 and WebAssembly builds already compute with it.
# scripts/setup.sh --test installs the tools; scripts/test.sh runs this after the native tests.
# Usage: scripts/cross-test.sh [NATIVE_BUILD_DIR]   (default build, already built)
#   CROSS="arm64 wasm" (the default) picks the targets, from arm64, wasm and soft.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
native=$(realpath "${1:-build}")
jobs="$(nproc)"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache
                                         -DCMAKE_C_COMPILER_LAUNCHER=ccache)
common=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOCENIUM_DEBUG_INFO=OFF -DOCENIUM_PCH=OFF
        -DOCENIUM_BUILD_UI=OFF -DOCENIUM_BUILD_BENCH=OFF -DOCENIUM_MANUAL=OFF -DBUILD_TESTING=ON
        -DCMAKE_COMPILE_WARNING_AS_ERROR=ON)

# GoogleTest from Debian's sources (/usr/src/googletest), built once per target and kept between
# runs and clones in the user's cache, under a key of the sources' and compiler's versions and
# the flags: sets gtest_dir to its installed config's folder.
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/ocenium/cross-googletest
gtest() {
  local target=$1 compiler=$2 key dir
  shift 2
  key=$( { dpkg-query -W -f='${Version}' googletest 2>/dev/null || true
           "$compiler" --version 2>/dev/null | head -n 1; echo "$@"; } | sha256sum | cut -c1-16)
  dir="$cache_root/$target-$key"
  gtest_dir="$dir/install/lib/cmake/GTest"
  [ -f "$gtest_dir/GTestConfig.cmake" ] && return
  rm -rf "$dir.part"
  cmake -S /usr/src/googletest -B "$dir.part/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -DCMAKE_INSTALL_PREFIX="$dir/install" "$@" >/dev/null
  cmake --build "$dir.part/build" --parallel "$jobs" >/dev/null
  mkdir -p "$dir"
  cmake --install "$dir.part/build" >/dev/null
  rm -rf "$dir.part"
}

# nlohmann/json is headers only, but Debian's package config names /usr/include, which a cross
# compiler must not search: a config naming only the library's own folder.
json_config() {
  local dir=$1
  mkdir -p "$dir/include"
  ln -sfn /usr/include/nlohmann "$dir/include/nlohmann"
  cat >"$dir/nlohmann_jsonConfig.cmake" <<EOF
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "$dir/include")
endif()
EOF
  cat >"$dir/nlohmann_jsonConfigVersion.cmake" <<'EOF'
set(PACKAGE_VERSION 3)
set(PACKAGE_VERSION_COMPATIBLE TRUE)
EOF
}

# A test program's verdicts, without the times: the lines to compare between builds.
verdicts() { sed -n -E 's/^\[ *(OK|FAILED|SKIPPED) *\] ([^ ]+) \([0-9]+ ms\)$/\1 \2/p' | sort; }

# The core's test programs, one per layer.
core_tests=(numbers_tests document_tests model_tests analyses_tests teaching_tests)
# core_run DIR SUFFIX [RUNNER...] -- [ARGS...]: every layer's test program of the build in DIR,
# named with SUFFIX (.js for WebAssembly), under RUNNER and with ARGS, one after another.
core_run() {
  local dir=$1 suffix=$2 runner=() test
  shift 2
  while [ "$1" != -- ]; do
    runner+=("$1")
    shift
  done
  shift
  for test in "${core_tests[@]}"; do
    "${runner[@]}" "$dir/tests/$test$suffix" "$@" || true
  done
}

# Weights for a table of M criteria: several decimals each (the weighted product's powers are
# where C libraries differ), positive, summing to exactly 1. Printed with separator $2.
weights_for() {
  awk -v m="$1" -v sep="$2" 'BEGIN {
    total = 0
    for (i = 1; i < m; i++) {
      w = int(10000 / m) + (i * 37) % 23 - 11
      total += w
      printf "0%s%04d;", sep, w
    }
    printf "0%s%04d\n", sep, 10000 - total
  }'
}

# ocenium-cli's whole output and exit status on every estimates file of the tests and on
# generated tables of every criteria count, with weights of several decimals, a Hurwitz
# coefficient, explanations, the comparison and the stability intervals, as text and JSON,
# with either separator. The files are named relative to the tree, so both builds print the
# same names.
cli_lines() {
  local cli=("$@")
  local file m
  run() {
    echo "== $*"
    (cd "$root" && "${cli[@]}" "$@" 2>&1; echo "exit $?") || true
  }
  for file in "$root"/tests/cli/fixtures/*.ocm "$root"/tests/fixtures/*.rtf; do
    file=${file#"$root"/}
    run --decimal-separator , --hurwitz 0,37 "$file"
    run --decimal-separator , --weights "0,123;0,877" --hurwitz 0,37 --explain --stability "$file"
    run --decimal-separator . --weights "0.2345;0.3333;0.4322" --hurwitz 0.6180339887 \
      --explain --stability --compare --json "$file"
    run --decimal-separator , --explain --json "$file"
  done
  for m in $(seq 2 20); do
    for file in "$variants/m$m"/variant-*.ocm; do
      file=${file#"$root"/}
      run --decimal-separator , --weights "$(weights_for "$m" ,)" --hurwitz 0,123456789 \
        --explain --stability --compare "$file"
      run --decimal-separator . --weights "$(weights_for "$m" .)" --hurwitz 0.9 --json "$file"
    done
  done
}

native_core=$(mktemp)
variants=""
trap 'rm -rf "$native_core" "$native_core.cli" "$variants"' EXIT
# Tables of 2 to 20 criteria and 3 to 20 alternatives, generated by the native build inside the
# tree (so that the names printed are relative and equal), removed at the end.
variants=$(mktemp -d "$native/cross-variants.XXXXXX")
for m in $(seq 2 20); do
  "$native/cli/ocenium-cli" --generate 3 --criteria "$m" --alternatives 3-20 --seed "$m" \
    --out "$variants/m$m" >/dev/null
done

core_run "$native" "" -- | verdicts >"$native_core"
native_cli="$native_core.cli"
cli_lines "$native/cli/ocenium-cli" >"$native_cli"
# The x87 comparisons have no x87 to compare with elsewhere and skip.
expected_core=$(sed -E 's/^OK (Extended\..*X87.*|Extended\.DecimalReadingMatchesStrtold|Extended\.FloatToStrDigitsMatchToChars)$/SKIPPED \1/' "$native_core" | sort)

for target in ${CROSS:-arm64 wasm}; do
  start=$SECONDS
  skip='^$'
  expected=$expected_core
  dir="$root/build-$target"
  case $target in
    arm64)
      emulator=(qemu-aarch64-static -L /usr/aarch64-linux-gnu)
      toolchain="$root/cmake/toolchains/aarch64-linux-gnu.cmake"
      gtest arm64 aarch64-linux-gnu-g++ -DCMAKE_TOOLCHAIN_FILE="$toolchain"
      json_config "$dir/json"
      cmake -S . -B "$dir" "${common[@]}" "${launcher[@]}" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DGTest_DIR="$gtest_dir" -Dnlohmann_json_DIR="$dir/json" >/dev/null
      cmake --build "$dir" --parallel "$jobs" --target "${core_tests[@]}" cli_tests ocenium-cli
      "${emulator[@]}" "$dir/tests/cli/cli_tests" --gtest_brief=1
      diff -u "$native_cli" <(cli_lines "${emulator[@]}" "$dir/cli/ocenium-cli")
      # Debian's arm64 cross libraries come without glibc's iconv modules (gconv), which only
      # the arm64 libc6 brings: the code pages iconv converts cannot be read here.
      core=("$dir" "" "${emulator[@]}" -- --gtest_filter=-*ThroughIconv)
      skip=ThroughIconv
      ;;
    wasm)
      # Debian's node-acorn lives where Debian's nodejs looks; another node is shown the way.
      export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
      # Emscripten 3.1.6 fetches its .wasm when node has fetch (node 18 and later) and fails.
      emulator=(node --no-experimental-fetch)
      # No processes in WebAssembly: posix_spawnp stays unresolved and the tests that start
      # other programs are left out, with those of file modes, owners, pipes and signals, which
      # node's file system does not have.
      link="-fexceptions -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node -sNODERAWFS=1"
      link+=" -sERROR_ON_UNDEFINED_SYMBOLS=0"
      flags=(-DCMAKE_CXX_FLAGS=-fexceptions -DCMAKE_EXE_LINKER_FLAGS="$link"
             -DCMAKE_CROSSCOMPILING_EMULATOR="node;--no-experimental-fetch")
      gtest wasm emcc -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
        -Dgtest_disable_pthreads=ON "${flags[@]}"
      json_config "$dir/json"
      emcmake cmake -S . -B "$dir" "${common[@]}" "${flags[@]}" \
        -DGTest_DIR="$gtest_dir" -Dnlohmann_json_DIR="$dir/json" \
        -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH >/dev/null
      cmake --build "$dir" --parallel "$jobs" --target "${core_tests[@]}" ocenium-cli
      diff -u "$native_cli" <(cli_lines "${emulator[@]}" "$dir/cli/ocenium-cli.js")
      local_only='Interop.*:Tools/OtherReaders.*:SaveEstimatesFile.*:OpenEstimatesFile.WaitsForAPipe*'
      local_only+=':WriteFileAtomically.*:OpenEstimatesFile.StalledPipe*'
      core=("$dir" .js "${emulator[@]}" -- --gtest_filter="-$local_only")
      skip=' Interop\.\| Tools/OtherReaders\.\| SaveEstimatesFile\.\| OpenEstimatesFile\.WaitsForAPipe'
      skip+='\| WriteFileAtomically\.\| OpenEstimatesFile\.StalledPipe'
      ;;
    soft)
      cmake -S . -B "$dir" "${common[@]}" "${launcher[@]}" -DOCENIUM_SOFT_EXTENDED=ON >/dev/null
      cmake --build "$dir" --parallel "$jobs" --target "${core_tests[@]}"
      core=("$dir" "" --)
      expected=$(cat "$native_core")
      ;;
    *)
      echo "unknown target $target (arm64, wasm, soft)" >&2
      exit 2
      ;;
  esac
  diff -u <(echo "$expected" | grep -v -e "$skip") <(core_run "${core[@]}" | verdicts)
  echo "cross-test $target: the core's lines equal the native build's ($((SECONDS - start)) s)"
done

#!/usr/bin/env bash
# The core on other processors. arm64: core/ and ocenium-cli cross-built with Debian's
# g++-aarch64-linux-gnu, their tests run under qemu-user. WebAssembly: core/ built with
# Debian's emscripten, its tests run under node. On each, ocenium-cli's (arm64) or the core
# tests' lines must equal the native build's: the scores are the same doubles everywhere.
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

# GoogleTest from Debian's sources (/usr/src/googletest), built once per target.
gtest() {
  local dir=$1
  shift
  [ -f "$dir/install/lib/cmake/GTest/GTestConfig.cmake" ] && return
  cmake -S /usr/src/googletest -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -DCMAKE_INSTALL_PREFIX="$dir/install" "$@" >/dev/null
  cmake --build "$dir/build" --parallel "$jobs" >/dev/null
  cmake --install "$dir/build" >/dev/null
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

# ocenium-cli over every estimates file of the tests, with each method that needs no weights.
cli_lines() {
  local cli=("$@")
  local file
  for file in "$root"/tests/cli/fixtures/*.ocm "$root"/tests/fixtures/*.rtf; do
    echo "== ${file#"$root"/}"
    (cd "$root" && "${cli[@]}" --hurwitz 0,37 --decimal-separator , "${file#"$root"/}" 2>&1) || true
    (cd "$root" && "${cli[@]}" --explain --json "${file#"$root"/}" 2>&1) || true
  done
}

native_core=$(mktemp)
trap 'rm -f "$native_core"' EXIT
"$native/tests/core_tests" | verdicts >"$native_core"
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
      gtest "$dir/googletest" -DCMAKE_TOOLCHAIN_FILE="$toolchain"
      json_config "$dir/json"
      cmake -S . -B "$dir" "${common[@]}" "${launcher[@]}" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DGTest_DIR="$dir/googletest/install/lib/cmake/GTest" \
        -Dnlohmann_json_DIR="$dir/json" >/dev/null
      cmake --build "$dir" --parallel "$jobs" --target core_tests cli_tests ocenium-cli
      "${emulator[@]}" "$dir/tests/cli/cli_tests" --gtest_brief=1
      diff -u <(cli_lines "$native/cli/ocenium-cli") <(cli_lines "${emulator[@]}" "$dir/cli/ocenium-cli")
      # Debian's arm64 cross libraries come without glibc's iconv modules (gconv), which only
      # the arm64 libc6 brings: the code pages iconv converts cannot be read here.
      core=("${emulator[@]}" "$dir/tests/core_tests" --gtest_filter=-*ThroughIconv)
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
      gtest "$dir/googletest" -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
        -Dgtest_disable_pthreads=ON "${flags[@]}"
      json_config "$dir/json"
      emcmake cmake -S . -B "$dir" "${common[@]}" "${flags[@]}" \
        -DGTest_DIR="$dir/googletest/install/lib/cmake/GTest" \
        -Dnlohmann_json_DIR="$dir/json" -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH >/dev/null
      cmake --build "$dir" --parallel "$jobs" --target core_tests
      local_only='Interop.*:Tools/OtherReaders.*:SaveEstimatesFile.*:OpenEstimatesFile.WaitsForAPipe*'
      local_only+=':WriteFileAtomically.*:OpenEstimatesFile.StalledPipe*'
      core=("${emulator[@]}" "$dir/tests/core_tests.js" --gtest_filter="-$local_only")
      skip=' Interop\.\| Tools/OtherReaders\.\| SaveEstimatesFile\.\| OpenEstimatesFile\.WaitsForAPipe'
      skip+='\| WriteFileAtomically\.\| OpenEstimatesFile\.StalledPipe'
      ;;
    soft)
      cmake -S . -B "$dir" "${common[@]}" "${launcher[@]}" -DOCENIUM_SOFT_EXTENDED=ON >/dev/null
      cmake --build "$dir" --parallel "$jobs" --target core_tests
      core=("$dir/tests/core_tests")
      expected=$(cat "$native_core")
      ;;
    *)
      echo "unknown target $target (arm64, wasm, soft)" >&2
      exit 2
      ;;
  esac
  diff -u <(echo "$expected" | grep -v -e "$skip") <("${core[@]}" | verdicts)
  echo "cross-test $target: the core's lines equal the native build's ($((SECONDS - start)) s)"
done

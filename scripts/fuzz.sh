#!/usr/bin/env bash
# Runs fuzz targets with libFuzzer (clang, with ASan and UBSan) for a given time each.
#   scripts/fuzz.sh SECONDS [TARGET...] [-- LIBFUZZER-OPTION...]
# Without targets every fuzz/*_fuzz.cpp runs, one after the other. Each starts from a copy of
# its saved corpus (fuzz/corpus/TARGET) and its dictionary (fuzz/TARGET.dict) if there is one;
# new inputs stay in build-fuzz/corpus, crashes go to build-fuzz/findings/TARGET, the log to
# build-fuzz/logs/TARGET.log. A finding worth keeping is copied into fuzz/corpus/TARGET so that
# the ordinary tests replay it. scripts/setup.sh --fuzz installs clang and libFuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...] [-- LIBFUZZER-OPTION...]}
shift
targets=()
while [[ $# -gt 0 && $1 != -- ]]; do targets+=("$1"); shift; done
[[ ${1:-} == -- ]] && shift
extra=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for src in fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

scripts/setup.sh --test --fuzz

# Absolute paths: a target may change its working folder.
out=$PWD/build-fuzz
if [[ ! -f $out/build.ninja ]]; then
  CC=clang CXX=clang++ cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DOCENIUM_BUILD_UI=OFF -DOCENIUM_BUILD_BENCH=OFF -DOCENIUM_LIBFUZZER=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined"
fi
cmake --build "$out" --target "${targets[@]}"

for target in "${targets[@]}"; do
  mkdir -p "$out/corpus/$target" "$out/findings/$target" "$out/logs"
  cp -n fuzz/corpus/"$target"/* "$out/corpus/$target/" 2>/dev/null || true
  dict=()
  [[ -f fuzz/$target.dict ]] && dict=("-dict=$PWD/fuzz/$target.dict")
  echo "== $target for ${seconds}s"
  status=0
  "$out/fuzz/$target" "$out/corpus/$target" "${dict[@]}" -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="$out/findings/$target/" "${extra[@]}" >"$out/logs/$target.log" 2>&1 ||
    status=$?
  grep -E '^stat::number_of_executed_units|^Done|ERROR|SUMMARY' "$out/logs/$target.log" || true
  [[ $status -eq 0 ]] || { echo "$target: finding, see $out/logs/$target.log"; exit 1; }
done

#!/usr/bin/env bash
# Fails on a Qt connect (or QTimer::singleShot) whose lambda uses an object other than the sender
# but names no context object: when that object goes first, the next signal runs the lambda on
# freed memory. clazy's connect-3arg-lambda check reads the code as the compiler does, so every
# spelling of the call counts (QObject::connect, obj->connect, an unqualified connect,
# QOverload<...>::of signals).
# Before the tree, it reads tests/clazy/contextless_connects.cpp, whose four faulty connects it
# must report: a clazy that no longer sees them cannot pass the tree.
# scripts/test.sh runs it after clang-tidy; scripts/setup.sh --test installs clazy.
# Usage: scripts/clazy.sh [BUILD_DIR]   (default: build, as scripts/build.sh leaves it)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build}
source scripts/lib/clang-db.sh
start=$SECONDS
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clang_db "$build" "$work/tree"

# A command for the sample: the flags of a window source, which sees the same Qt headers.
python3 - "$work/tree/compile_commands.json" "$root" "$work/sample" <<'EOF'
import json, pathlib, sys
db, root, sample_dir = json.load(open(sys.argv[1])), sys.argv[2], pathlib.Path(sys.argv[3])
model = next(e for e in db if e["file"].endswith("/ui/Mainform.cpp"))
sample = f"{root}/tests/clazy/contextless_connects.cpp"
sample_dir.mkdir()
json.dump([dict(model, file=sample, command=model["command"].replace(model["file"], sample))],
          open(sample_dir / "compile_commands.json", "w"))
EOF

# check DB_DIR FILE...: clazy's findings, one per line. A file clazy could not read at all fails
# the check: a tree it cannot parse must not pass for a clean one.
check() {
  local out
  out=$(printf '%s\0' "${@:2}" |
    xargs -0 -n 1 -P "$(nproc)" clazy-standalone -p "$1" -checks=connect-3arg-lambda \
      -extra-arg=-Wno-everything 2>&1 || true)
  if grep -E ': (fatal )?error: ' <<<"$out" | grep -qv -- '-Wclazy-'; then
    echo "$out" >&2
    echo "clazy: could not read every file" >&2
    return 1
  fi
  grep -- '-Wclazy-' <<<"$out" || true
}

found=$(check "$work/sample" "$root/tests/clazy/contextless_connects.cpp" | grep -c .) || true
if [ "$found" != 4 ]; then
  echo "clazy: reported $found of the 4 faulty connects in tests/clazy/contextless_connects.cpp" >&2
  exit 1
fi

# Only sources that spell a connect or a timer can hold one; reading just those keeps this short.
mapfile -t files < <(python3 - "$work/tree/compile_commands.json" "$root" <<'EOF'
import json, re, sys
root = sys.argv[2]
pattern = re.compile(rf"^{re.escape(root)}/(app|bench|tests|ui)/")
for path in sorted({e["file"] for e in json.load(open(sys.argv[1]))}):
    if pattern.match(path) and re.search(r"connect|singleShot", open(path, encoding="utf-8").read()):
        print(path)
EOF
)
findings=$(check "$work/tree" "${files[@]}") || exit 1
[ -n "$findings" ] && echo "$findings" | sort -u
echo "clazy: ${#files[@]} files in $((SECONDS - start)) s"
[ -z "$findings" ]

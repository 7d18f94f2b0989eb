#!/usr/bin/env bash
# The web edition: installs what it needs (Debian's emscripten, node and npm, and the npm
# packages of web/package-lock.json), builds it into build-web/site/ (to be served) and
# build-web/single/index.html (one file, to open from disk), then serves the site with Python's
# http.server and prints the address.
# Usage: scripts/web.sh [--build-only] [--port PORT]   (default port 8080)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
serve=1
port=8080
while [ $# -gt 0 ]; do
  case $1 in
    --build-only) serve=0 ;;
    --port) port=$2; shift ;;
    *) echo "usage: scripts/web.sh [--build-only] [--port PORT]" >&2; exit 2 ;;
  esac
  shift
done

"$root/scripts/setup.sh" --web
# The npm packages exactly as locked; again only when the lock changed.
if [ ! -f web/node_modules/.package-lock.json ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
  (cd web && npm ci --no-audit --no-fund)
fi

# Debian's node-acorn lives where Debian's nodejs looks; another node is shown the way.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ ! -f build-web/wasm/build.ninja ]; then
  emcmake cmake -S . -B build-web/wasm -G Ninja -DCMAKE_BUILD_TYPE=Release -DOCENIUM_WEB=ON \
    -DOCENIUM_BUILD_UI=OFF -DBUILD_TESTING=OFF -DOCENIUM_BUILD_BENCH=OFF -DOCENIUM_MANUAL=OFF \
    -DOCENIUM_PCH=OFF -DOCENIUM_DEBUG_INFO=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
    -DCMAKE_CXX_FLAGS=-fwasm-exceptions -DCMAKE_CXX_FLAGS_RELEASE="-Oz -DNDEBUG" \
    "${launcher[@]}" >/dev/null
fi
cmake --build build-web/wasm --parallel "${JOBS:-$(nproc)}"
node web/build.mjs build-web/wasm/web build-web

[ "$serve" = 1 ] || exit 0
echo "Оцениум: http://127.0.0.1:$port/ (Ctrl+C stops the server)"
echo "One file to hand out or open from disk: $root/build-web/single/index.html"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site

#!/usr/bin/env bash
# Builds the web page for the browser test: configures the Emscripten build once, then builds
# only what changed, with the native build's ready drive C as the page's template.
#   build_page.sh SOURCE_DIR WEB_BUILD_DIR DRIVE_C_TEMPLATE
set -euo pipefail
source_dir=$1 web_build=$2 template=$3
# Debian's emscripten finds its JavaScript parser (node-acorn) only on Debian's module path.
export NODE_PATH="${NODE_PATH:-}:/usr/share/nodejs"
if [[ ! -f "$web_build/CMakeCache.txt" ]] ||
   ! grep -qx "CAMPO_DRIVE_TEMPLATE:PATH=$template" "$web_build/CMakeCache.txt"; then
  emcmake cmake -S "$source_dir" -B "$web_build" -DCMAKE_BUILD_TYPE=Release \
    -DCAMPO_DRIVE_TEMPLATE="$template" >/dev/null
fi
cmake --build "$web_build" -j "${CAMPO_WEB_JOBS:-8}"

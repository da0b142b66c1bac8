#!/usr/bin/env bash
# Runs every benchmark built into <build>/bench, one after another (each prints its figures
# and ratios). Run through `make bench`.
set -uo pipefail
build=$(cd "${1:-build}" && pwd)
status=0
for bench in "$build"/bench/*; do
    [[ -x "$bench" && -f "$bench" ]] || continue
    echo "== $(basename "$bench")"
    CAMPO_BUILD_DIR="$build" "$bench" || status=1
    echo
done
exit $status

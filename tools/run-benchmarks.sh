#!/usr/bin/env bash
# Runs every benchmark built into <build>/bench, one after another, each printing its figures;
# then the figures again, one line each with its target (a line that names a target or an aim,
# or gives a ratio), and how many targets were met. Run through `make bench`.
set -uo pipefail
build=$(cd "${1:-build}" && pwd)
status=0
figures=$(mktemp)
trap 'rm -f "$figures"' EXIT
for bench in "$build"/bench/*; do
    [[ -x "$bench" && -f "$bench" ]] || continue
    name=$(basename "$bench")
    echo "== $name"
    output=$(CAMPO_BUILD_DIR="$build" "$bench")
    code=$?
    printf '%s\n' "$output"
    if ((code != 0)); then
        status=1
        echo "$name: FAILED (exit status $code)" >>"$figures"
    fi
    grep -E 'target|aim [0-9]|^ratio' <<<"$output" | sed "s/^/$name: /" >>"$figures"
    echo
done
echo "== Every figure with its target"
cat "$figures"
met=$(grep -oE ': met\)' "$figures" | wc -l)
missed=$(grep -oE 'MISSED|NOT MET|FAILED' "$figures" | wc -l)
echo "targets met: $met, missed: $missed"
exit $status

#!/bin/sh
# Runs a golden case headless and shows how its screens differ from the expected ones.
#
#   tools/golden/run-golden.sh [--bless] <case folder> [build folder]
#
# A case folder holds `program` (the program's name), `keys` (the key script) and the expected
# snapshots (nnnn.txt) to compare. --bless writes the run's snapshots over the expected ones,
# which then need a careful look before they are committed.
set -eu
bless=no
if [ "${1:-}" = "--bless" ]; then bless=yes; shift; fi
case_dir=${1:?usage: run-golden.sh [--bless] <case folder> [build folder]}
build=${2:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$build/drive-c" "$work/c"
program=$(cat "$case_dir/program")
status=0
CAMPO_DISPLAY=headless CAMPO_CAPTURE="$work/capture" CAMPO_DRIVE_C="$work/c" \
    CAMPO_DRIVE_A="$work/a" CAMPO_DRIVE_B="$work/b" HOME="$work" \
    CAMPO_CLOCK=1999-12-25T10:30:00 "$build/bin/$program" <"$case_dir/keys" >/dev/null || status=$?
echo "$program ended with status $status"
# A new case without expected screens is blessed with the run's last one.
if [ "$bless" = yes ] && ! ls "$case_dir"/*.txt >/dev/null 2>&1; then
    last=$(ls "$work/capture"/*.txt | tail -n 1)
    cp "$last" "$case_dir/" && echo "blessed $(basename "$last")"
    exit 0
fi
for expected in "$case_dir"/*.txt; do
    [ -e "$expected" ] || continue
    name=$(basename "$expected")
    if [ "$bless" = yes ]; then
        cp "$work/capture/$name" "$expected" && echo "blessed $name"
    elif [ ! -e "$work/capture/$name" ]; then
        echo "$name: the run took no such snapshot"
    elif "$build/bin/tools/golden-diff" "$expected" "$work/capture/$name"; then
        echo "$name: same"
    fi
done

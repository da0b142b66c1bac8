#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer,
# the libraries under test instrumented too) in build-fuzz, then runs each target for the given
# number of seconds, at most FUZZ_JOBS (default 6) at once.
#
#   tools/run-fuzzers.sh [seconds] [target ...]     (make fuzz SECONDS=n)
#
# Each target starts from its seeds in fuzz/corpus/<target> (and the GIF files of tests/data for
# the decoder), uses fuzz/dictionaries/<target>.dict where there is one, and keeps what it
# learns in build-fuzz/corpus/<target>. A crash is written to
# build-fuzz/findings/<target>/ and makes the script fail; turn it into a test and a fix.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
jobs=${FUZZ_JOBS:-6}
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCAMPO_SANITIZE=ON \
    -DCAMPO_WITH_WINDOW=OFF -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$build" -j "$jobs" --target fuzzers >/dev/null

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
    for seeds in fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi

run_one() {
    local target=$1 seconds=$2 build=$3
    local corpus="$build/corpus/$target" findings="$build/findings/$target"
    mkdir -p "$corpus" "$findings"
    local extra=()
    [[ $target == gif_decoder_fuzzer ]] && extra+=(tests/data/gif)
    local dictionary=()
    [[ -f fuzz/dictionaries/$target.dict ]] && dictionary+=(-dict="fuzz/dictionaries/$target.dict")
    # Targets that run a console print the error reports of damaged inputs on stderr; the
    # sanitizers' and libFuzzer's own reports still come through.
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -max_len=65536 \
        -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$findings/" "${dictionary[@]}" \
        "$corpus" "fuzz/corpus/$target" "${extra[@]}" >"$build/$target.log" 2>&1
    local status=$?
    local runs
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$target.log" | grep -o '[0-9]*$' || echo '?')
    local found
    found=$(find "$findings" -type f | wc -l)
    printf '%-22s %4ss  %12s executions  %s findings  (exit %s, log %s)\n' \
        "$target" "$seconds" "$runs" "$found" "$status" "$build/$target.log"
    [[ $status -eq 0 && $found -eq 0 ]]
}
export -f run_one

printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$build"

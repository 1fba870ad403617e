#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs every one of them for SECONDS,
# all at once and at the lowest priority, each on its corpus in
# fuzz/corpus-<target>/ (seeded by make_fuzz_seeds, grown by the runs).
# Findings and logs go to fuzz/artifacts/; one summary line per target is
# printed and appended to fuzz/artifacts/summary.txt. Fails when any target
# found something.
#
#   fuzz/run.sh SECONDS [TARGET...]
set -euo pipefail
seconds=${1:?usage: fuzz/run.sh SECONDS [TARGET...]}
shift
cd "$(dirname "$0")/.."
build=${DORVANE_FUZZ_BUILD:-build-fuzz}
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(decode_data reed_solomon placement read image_file)
fi

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDORVANE_FUZZ=ON -DDORVANE_BUILD_TESTS=OFF -DDORVANE_BUILD_BENCH=OFF -DDORVANE_BUILD_GUI=OFF >/dev/null
nice -n 19 cmake --build "$build" --target fuzzers
"$build/fuzz/make_fuzz_seeds" fuzz

mkdir -p fuzz/artifacts
pids=()
for t in "${targets[@]}"; do
    binary="$build/fuzz/${t}_fuzzer"
    if [ ! -x "$binary" ]; then
        echo "$t: not built (image_file needs Qt 6)" >&2
        continue
    fi
    extra=()
    timeout=20
    if [ "$t" = image_file ]; then
        # Image plugins print a line for every broken file; real pictures seed it too.
        # A few hundred bytes can legally describe a picture of millions of
        # pixels, whose decoding takes seconds on a busy machine.
        # Some of Qt's image plugins reserve the length a file declares for a
        # chunk (gigabytes from a few hundred bytes) before reading it; that
        # address space is never touched, so only the resident memory is limited.
        extra+=(-close_fd_mask=2 -malloc_limit_mb=16384)
        timeout=60
        for dir in examples ../shared/corpus; do
            if [ -d "$dir" ]; then extra+=("$dir"); fi
        done
    fi
    nice -n 19 "$binary" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="fuzz/artifacts/$t-" "fuzz/corpus-$t" "${extra[@]}" >"fuzz/artifacts/$t.log" 2>&1 &
    pids+=("$!:$t")
done

status=0
for entry in "${pids[@]}"; do
    pid=${entry%%:*}
    t=${entry#*:}
    result=ok
    wait "$pid" || { result=FOUND; status=1; }
    log="fuzz/artifacts/$t.log"
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    coverage=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)
    line="$(date -u +%FT%TZ) $t ${seconds}s execs=${execs:-?} ${coverage:-no coverage line} $result"
    echo "$line" | tee -a fuzz/artifacts/summary.txt
    if [ "$result" != ok ]; then
        grep -E 'ERROR|SUMMARY|check failed|Test unit written' "$log" | head -10 >&2 || true
    fi
done
exit "$status"

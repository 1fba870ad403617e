#!/usr/bin/env bash
# Read rates and times of the resampling fallback against the other ways of
# reading, on the shared corpus and on a set of hard rendered symbols
# (perspective tilt up to 25 degrees, shear, blur, low contrast, borderless,
# modules of 2 to 4 pixels) made by make_hard_symbols.
#
#   bench/hard_cases.sh [HARD_COUNT]        (default 120 hard pictures)
#
# Prints, per image set and per way of reading, the images read correctly,
# read wrongly and missed, the total wall time, and the mean time on the
# images that way missed (what a failing image costs). Every image is one
# process per tool, so each pays its start-up once. A text counts as correct
# when, with a leading "]dN" and, after "]d4" to "]d6", the ECI designators
# removed, it equals NAME.txt or NAME.bin byte for byte. Environment: BUILD
# (the build folder, default build), LIMIT (seconds per image and tool, 20).
# Long: run it niced on a shared machine.
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
LIMIT=${LIMIT:-20}
DMREAD=$BUILD/cli/dmread
MAKER=$BUILD/tests/sampling/make_hard_symbols
COUNT=${1:-120}
export QT_QPA_PLATFORM=offscreen

for tool in "$DMREAD" "$MAKER" ZXingReader dmtxread perl; do
    command -v "$tool" >/dev/null || { echo "hard_cases.sh: $tool not found (scripts/build.sh, scripts/install-deps.sh)" >&2; exit 2; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$MAKER" "$scratch/hard" "$COUNT" || { echo "hard_cases.sh: could not write the hard pictures" >&2; exit 1; }

normalise() {
    perl -0777 -pe 'if (s/\A\]d([0-9])//) { my $d = $1; if ($d =~ /[456]/) { s/(\\\\)|\\[0-9]{6}/defined $1 ? "\\" : ""/ge } }'
}

expected_file() {
    local base=${1%.*}
    if [ -f "$base.bin" ]; then echo "$base.bin"; elif [ -f "$base.txt" ]; then echo "$base.txt"; fi
}

now() { date +%s%N; }

# run_tool NAME IMAGE OUTFILE: the tool's decoded bytes of IMAGE into OUTFILE;
# fails when it read nothing.
run_tool() {
    case "$1" in
    "dmread")                            timeout "$LIMIT" "$DMREAD" --raw --no-progress "$2" >"$3" 2>/dev/null ;;
    "dmread --try-harder --no-fallback") timeout "$LIMIT" "$DMREAD" --raw --no-progress --try-harder --no-fallback "$2" >"$3" 2>/dev/null ;;
    "dmread --try-harder")               timeout "$LIMIT" "$DMREAD" --raw --no-progress --try-harder "$2" >"$3" 2>/dev/null ;;
    "ZXingReader")                       timeout "$LIMIT" ZXingReader -format DataMatrix -bytes "$2" >"$3" 2>/dev/null && [ -s "$3" ] ;;
    "dmtxread")                          timeout "$LIMIT" dmtxread -N1 "$2" >"$3" 2>/dev/null && [ -s "$3" ] ;;
    esac
}

tools=("dmread" "dmread --try-harder --no-fallback" "dmread --try-harder" "ZXingReader" "dmtxread")

report_set() {
    local title=$1
    shift
    local images=("$@")
    echo
    echo "$title: ${#images[@]} images"
    printf '%-36s %8s %6s %7s %9s %16s\n' "way of reading" correct wrong missed "time (s)" "s per missed"
    for tool in "${tools[@]}"; do
        local correct=0 wrong=0 missed=0 total_ns=0 missed_ns=0
        local wrong_list=()
        for image in "${images[@]}"; do
            local start elapsed
            start=$(now)
            if run_tool "$tool" "$image" "$scratch/out"; then
                elapsed=$(($(now) - start))
                normalise <"$scratch/out" >"$scratch/got"
                if cmp -s "$scratch/got" "$(expected_file "$image")"; then
                    correct=$((correct + 1))
                else
                    wrong=$((wrong + 1))
                    wrong_list+=("$(basename "$image")")
                fi
            else
                elapsed=$(($(now) - start))
                missed=$((missed + 1))
                missed_ns=$((missed_ns + elapsed))
            fi
            total_ns=$((total_ns + elapsed))
        done
        printf '%-36s %8d %6d %7d %9s %16s\n' "$tool" "$correct" "$wrong" "$missed" \
            "$(awk -v ns="$total_ns" 'BEGIN { printf "%.2f", ns / 1e9 }')" \
            "$(awk -v ns="$missed_ns" -v n="$missed" 'BEGIN { if (n) printf "%.3f", ns / n / 1e9; else print "-" }')"
        [ ${#wrong_list[@]} -gt 0 ] && echo "    wrong: ${wrong_list[*]}"
    done
}

list_images() {
    find "$1" -type f -iname '*.png' | sort | while read -r image; do
        [ -n "$(expected_file "$image")" ] && echo "$image"
    done
}

mapfile -t corpus < <(list_images "$(cd .. && pwd)/shared/corpus")
report_set "shared corpus" "${corpus[@]}"
mapfile -t hard < <(list_images "$scratch/hard")
report_set "hard rendered symbols" "${hard[@]}"
# The same per kind, for the hard set only with the two try-harder ways.
tools=("dmread --try-harder --no-fallback" "dmread --try-harder" "ZXingReader")
for kind in tilt shear blur low-contrast borderless small-modules; do
    mapfile -t set < <(printf '%s\n' "${hard[@]}" | grep "/$kind-")
    [ ${#set[@]} -gt 0 ] && report_set "hard: $kind" "${set[@]}"
done

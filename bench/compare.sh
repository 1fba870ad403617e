#!/usr/bin/env bash
# Reads the same images with dmread, ZXingReader (zxing-cpp-tools) and
# dmtxread (dmtx-utils) and prints, per image set and per tool, how many
# images were read correctly, read wrongly or missed, and the total wall time.
#
#   bench/compare.sh [IMAGE_FOLDER ...]
#
# Default sets: the shared corpus and examples/. Correctness comes from one
# process of each tool per image; "per image" is the wall time of those runs
# (every tool pays its start-up once per image), "batch" the wall time of one
# process of the tool over the whole set, the way a batch is read.
# A text counts as correct when, normalised, it equals the image's NAME.txt
# or NAME.bin byte for byte. Normalising drops a leading symbology identifier
# "]dN" and, after "]d4", "]d5" or "]d6", every ECI designator "\NNNNNN" and
# one of each doubled backslash. Environment: DMREAD (the program to test,
# default build/cli/dmread), LIMIT (seconds allowed per image and tool, 20).
set -uo pipefail
cd "$(dirname "$0")/.."
DMREAD=${DMREAD:-build/cli/dmread}
LIMIT=${LIMIT:-20}
export QT_QPA_PLATFORM=offscreen

for tool in "$DMREAD" ZXingReader dmtxread perl; do
    command -v "$tool" >/dev/null || { echo "compare.sh: $tool not found (scripts/install-deps.sh, scripts/build.sh)" >&2; exit 2; }
done
if [ $# -eq 0 ]; then
    set -- "$(cd .. && pwd)/shared/corpus" examples
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

normalise() {
    perl -0777 -pe 'if (s/\A\]d([0-9])//) { my $d = $1; if ($d =~ /[456]/) { s/(\\\\)|\\[0-9]{6}/defined $1 ? "\\" : ""/ge } }'
}

# Expected bytes of an image, or nothing when there is no expected file.
expected_file() {
    local base=${1%.*}
    if [ -f "$base.bin" ]; then echo "$base.bin"; elif [ -f "$base.txt" ]; then echo "$base.txt"; fi
}

now() { date +%s%N; }
seconds() { awk -v ns="$1" 'BEGIN { printf "%.2f", ns / 1e9 }'; }

# run_tool NAME IMAGE OUTFILE: the tool's decoded bytes of IMAGE into OUTFILE;
# fails when it read nothing.
run_tool() {
    case "$1" in
    dmread)            timeout "$LIMIT" "$DMREAD" --raw --no-progress "$2" >"$3" 2>/dev/null ;;
    "dmread --try-harder") timeout "$LIMIT" "$DMREAD" --raw --no-progress --try-harder "$2" >"$3" 2>/dev/null ;;
    ZXingReader)       timeout "$LIMIT" ZXingReader -format DataMatrix -bytes "$2" >"$3" 2>/dev/null && [ -s "$3" ] ;;
    dmtxread)          timeout "$LIMIT" dmtxread -N1 "$2" >"$3" 2>/dev/null && [ -s "$3" ] ;;
    esac
}

# run_batch NAME IMAGE...: one process of the tool over all the images.
run_batch() {
    local tool=$1
    shift
    case "$tool" in
    dmread)                "$DMREAD" --no-progress "$@" ;;
    "dmread --try-harder") "$DMREAD" --no-progress --try-harder "$@" ;;
    "dmread -j 2")         "$DMREAD" --no-progress -j 2 "$@" ;;
    ZXingReader)           ZXingReader -format DataMatrix -1 "$@" ;;
    dmtxread)              dmtxread -N1 "$@" ;;
    esac >/dev/null 2>&1
}

tools=("dmread" "dmread --try-harder" "ZXingReader" "dmtxread")

for set_dir in "$@"; do
    mapfile -t images < <(find "$set_dir" -type f \( -iname '*.png' -o -iname '*.jpg' -o -iname '*.jpeg' \
        -o -iname '*.bmp' -o -iname '*.gif' -o -iname '*.tif' -o -iname '*.tiff' -o -iname '*.webp' \) | sort)
    with_expected=()
    for image in "${images[@]}"; do
        [ -n "$(expected_file "$image")" ] && with_expected+=("$image")
    done
    echo
    echo "$set_dir: ${#with_expected[@]} images"
    printf '%-22s %8s %6s %7s %14s %10s\n' tool correct wrong missed "per image (s)" "batch (s)"
    for tool in "${tools[@]}"; do
        correct=0 wrong=0 missed=0 total_ns=0
        wrong_list=()
        for image in "${with_expected[@]}"; do
            start=$(now)
            if run_tool "$tool" "$image" "$scratch/out"; then
                total_ns=$((total_ns + $(now) - start))
                normalise <"$scratch/out" >"$scratch/got"
                if cmp -s "$scratch/got" "$(expected_file "$image")"; then
                    correct=$((correct + 1))
                else
                    wrong=$((wrong + 1))
                    wrong_list+=("$(basename "$image")")
                fi
            else
                total_ns=$((total_ns + $(now) - start))
                missed=$((missed + 1))
            fi
        done
        start=$(now)
        run_batch "$tool" "${with_expected[@]}"
        batch_ns=$(($(now) - start))
        printf '%-22s %8d %6d %7d %14s %10s\n' "$tool" "$correct" "$wrong" "$missed" "$(seconds "$total_ns")" \
            "$(seconds "$batch_ns")"
        [ ${#wrong_list[@]} -gt 0 ] && echo "    wrong: ${wrong_list[*]}"
    done
    start=$(now)
    run_batch "dmread -j 2" "${with_expected[@]}"
    printf 'dmread on two threads (-j 2), batch: %s s\n' "$(seconds $(($(now) - start)))"
done

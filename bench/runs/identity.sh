#!/bin/bash
# Byte identity of the spillway phase with one engine at a time and with
# engines side by side: runs every fixture project that has spillway jobs
# with QUELDA_JOBS=1 and with the default (the cores this process may use),
# each through the headless run tool at the same place, and compares every
# file the two runs leave in the project folder and the run folder, with the
# tool's stdout, stderr and exit status. Only the clock fields of the
# reports are masked.
#
#   bench/runs/identity.sh [BUILD_DIR, default build] [bench samples, default 100]
#
# The projects: the example as it lies in examples/, the example written by
# the program's writer with a sampling block, with two bottom widths
# (alternatives) and with both (alternatives of every sample), the
# whole-run bench project, and every other deck under tests/data/ with a
# spillway job beside it. Prints one line per project and ends with status
# 0 only when every project gave identical results.
set -u
SRC="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=../identity_lib.sh
. "$SRC/bench/identity_lib.sh"
BUILD="$(realpath "${1:-$SRC/build}")"
SAMPLES="${2:-100}"
RUN="$BUILD/tools/quelda_run"
MAKE="$BUILD/tools/make_example"
BENCH="$BUILD/bench/whole_run_bench"
for tool in "$RUN" "$MAKE" "$BENCH"; do
    [ -x "$tool" ] || { echo "missing $tool (build quelda_run, make_example and whole_run_bench)"; exit 2; }
done
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# The projects, each a folder of its own holding one deck: "label deck".
projects=()
add() {  # label, folder to copy, deck name
    mkdir -p "$WORK/projects/$1"
    cp -r "$2/." "$WORK/projects/$1/"
    projects+=("$1 $3")
}
add example "$SRC/examples/Example" EXAMPLE.QLC
for variant in sampling two-widths "sampling two-widths"; do
    label="example-${variant// /+}"
    mkdir -p "$WORK/written"
    rm -rf "$WORK/written"/*
    # shellcheck disable=SC2086
    "$MAKE" "$WORK/written" $variant > /dev/null || { echo "cannot write $label"; exit 2; }
    add "$label" "$WORK/written" EXAMPLE.QLC
done
mkdir -p "$WORK/bench"
"$BENCH" --project "$WORK/bench" "$SAMPLES" || { echo "cannot write the bench project"; exit 2; }
add whole-run-bench "$WORK/bench" BENCH.QLC
while IFS= read -r deck; do
    stem="${deck%.*}"
    ls "$stem".[Aa][Ss][123] > /dev/null 2>&1 || continue
    dir="$(dirname "$deck")"
    mkdir -p "$WORK/fixture"
    rm -rf "$WORK/fixture"/*
    cp "$dir"/* "$WORK/fixture/" 2> /dev/null
    add "${dir#"$SRC"/}" "$WORK/fixture" "$(basename "$deck")"
done < <(find "$SRC/tests/data" -type f -iname '*.qlc' | sort)

# One run at $WORK/run/P (the same path for both sides: the jobs name the
# dam report by its full path), kept as $WORK/<n>/<side>.
run_side() {  # project label, deck, side (one | default), n
    rm -rf "$WORK/run"
    mkdir -p "$WORK/run"
    cp -r "$WORK/projects/$1" "$WORK/run/P"
    if [ "$3" = one ]; then
        (cd "$WORK/run/P" && QUELDA_JOBS=1 "$RUN" --relink "$2" > ../stdout.txt 2> ../stderr.txt; echo $? > ../status.txt)
    else
        (cd "$WORK/run/P" && env -u QUELDA_JOBS "$RUN" --relink "$2" > ../stdout.txt 2> ../stderr.txt; echo $? > ../status.txt)
    fi
    mkdir -p "$WORK/$4"
    mv "$WORK/run" "$WORK/$4/$3"
}

failed=0
n=0
total=0
for entry in "${projects[@]}"; do
    n=$((n + 1))
    label="${entry% *}"
    deck="${entry##* }"
    run_side "$label" "$deck" one $n
    run_side "$label" "$deck" default $n
    compare_folders "$WORK/$n/one" "$WORK/$n/default"
    same=$SAME
    count=$COUNT
    total=$((total + count))
    status="$(cat "$WORK/$n/default/status.txt")"
    jobs="$(find "$WORK/$n/default/P/${deck%.*}" \( -name '*.P2D' -o -name '*.p2c' \) 2> /dev/null | wc -l)"
    if [ $same -eq 1 ]; then
        echo "same       $label ($count files, $jobs per-sample jobs and alternatives, status $status)"
    else
        echo "DIFFERENT  $label"
        failed=$((failed + 1))
    fi
    rm -rf "${WORK:?}/$n"
done
echo "$n projects, $((n - failed)) identical, $failed different; $total files compared"
[ $failed -eq 0 ]

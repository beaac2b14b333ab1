#!/bin/bash
# Byte identity of two builds of QueldaSim: runs a reference build and a new
# build on every deck under tests/data/, the examples and the 5000-value bench
# decks, each in a folder of its own, and compares every file the runs leave,
# stdout, stderr and the exit status. Only the clock fields of the reports
# (execution date and time) are masked (bench/identity_lib.sh).
#
#   bench/dam/identity.sh OLD_QueldaSim NEW_QueldaSim [dam_bench]
#
# dam_bench (default: beside NEW_QueldaSim, ../bench/dam_bench) writes the
# bench decks. Prints one line per deck and ends with status 0 only when
# every deck gave identical results.
set -u
OLD="$(realpath "$1")"
NEW="$(realpath "$2")"
BENCH="${3:-$(dirname "$NEW")/../bench/dam_bench}"
SRC="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=../identity_lib.sh
. "$SRC/bench/identity_lib.sh"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

mkdir -p "$WORK/bench"
"$BENCH" --decks "$WORK/bench" > /dev/null || { echo "cannot write the bench decks"; exit 2; }

# Variants of the decks with a tailwater table, the table raised so that the
# tailwater reaches the spillway and dam crests: they take the drowned paths
# of the spillway profile and the overtopping flow.
mkdir -p "$WORK/raised"
for d in "$SRC"/tests/data/dam/*.QLC; do
    grep -q '^TAILWATER' "$d" || continue
    for rise in 20 26; do
        awk -v rise=$rise 'BEGIN { RS = "\r?\n" }
            /^TAILWATER/ { tw = 1; printf "%s\r\n", $0; next }
            /^ENDTABLE/ { tw = 0 }
            tw && length($0) >= 20 { printf "%s%-10.2f%s\r\n", substr($0, 1, 10), substr($0, 11, 10) + rise, substr($0, 21); next }
            { printf "%s\r\n", $0 }' "$d" > "$WORK/raised/$(basename "$d" .QLC)_TW$rise.QLC"
    done
done

decks=()
while IFS= read -r d; do decks+=("$d"); done < <(
    find "$SRC/tests/data" "$SRC/examples" -type f -iname '*.qlc' | sort
    find "$WORK/raised" "$WORK/bench" -type f -iname '*.qlc' | sort)

run() {  # binary, folder, deck name
    (cd "$2" && "$1" "$3" > stdout.txt 2> stderr.txt; echo $? > status.txt)
}

failed=0
n=0
for deck in "${decks[@]}"; do
    n=$((n + 1))
    name="$(basename "$deck")"
    for side in old new; do
        mkdir -p "$WORK/$n/$side"
        cp "$deck" "$WORK/$n/$side/$name"
    done
    run "$OLD" "$WORK/$n/old" "$name"
    run "$NEW" "$WORK/$n/new" "$name"
    compare_folders "$WORK/$n/old" "$WORK/$n/new"
    same=$SAME
    count=$COUNT
    label="${deck#"$SRC"/}"
    label="${label#"$WORK"/}"
    if [ $same -eq 1 ]; then
        echo "same       $label ($count files, status $(cat "$WORK/$n/new/status.txt"))"
    else
        echo "DIFFERENT  $label"
        failed=$((failed + 1))
    fi
done
echo "$n decks, $((n - failed)) identical, $failed different"
[ $failed -eq 0 ]

#!/bin/bash
# Byte identity of two builds of QueldaSim: runs a reference build and a new
# build on every deck under tests/data/, the examples and the 5000-value bench
# decks, each in a folder of its own, and compares every file the runs leave,
# stdout, stderr and the exit status. Only the clock fields of the report
# heading (execution date and time) are masked.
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
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

mkdir -p "$WORK/bench"
"$BENCH" --decks "$WORK/bench" > /dev/null || { echo "cannot write the bench decks"; exit 2; }

decks=()
while IFS= read -r d; do decks+=("$d"); done < <(
    find "$SRC/tests/data" "$SRC/examples" -type f -iname '*.qlc' | sort
    find "$WORK/bench" -type f -iname '*.qlc' | sort)

# The clock fields of the report headings: "Execution Date-MM/DD/YYYY",
# "Time-HH:MM:SS" and their spaced forms in the summary heading.
mask() {
    sed -E -e 's#Execution Date( - |-)[0-9/ ]{10}#Execution Date\1<date>#' \
           -e 's#Time( - |-)[0-9][0-9]:[0-9][0-9]:[0-9][0-9]#Time\1<time>#' "$1"
}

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
    same=1
    files_old="$(cd "$WORK/$n/old" && find . -type f | sort)"
    files_new="$(cd "$WORK/$n/new" && find . -type f | sort)"
    if [ "$files_old" != "$files_new" ]; then
        same=0
        echo "  files differ: $(diff <(echo "$files_old") <(echo "$files_new") | grep '^[<>]' | tr '\n' ' ')"
    fi
    count=0
    for f in $files_old; do
        [ -f "$WORK/$n/new/$f" ] || continue
        count=$((count + 1))
        if ! cmp -s <(mask "$WORK/$n/old/$f") <(mask "$WORK/$n/new/$f"); then
            same=0
            echo "  $f differs:"
            diff <(mask "$WORK/$n/old/$f") <(mask "$WORK/$n/new/$f") | head -6 | sed 's/^/    /'
        fi
    done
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

# Shared by the identity scripts (bench/dam/identity.sh,
# bench/runs/identity.sh): the mask of the clock fields and the comparison
# of two folders file by file. Sourced, not run.

# The clock fields: those of the dam reports ("Execution Date-MM/DD/YYYY",
# "Time-HH:MM:SS", their spaced forms in the summary heading, the drawdown
# note's "Run date/time:   MM/DD/YYYY HH:MM:SS"), the spillway report's
# "Time HH:MM:SS" and the graph-data headings' "MM/DD/YYYY    HH:MM:SS".
mask() {
    sed -E -e 's#Execution Date( - |-)[0-9/ ]{10}#Execution Date\1<date>#' \
           -e 's#Time( - |-| )[0-9][0-9]:[0-9][0-9]:[0-9][0-9]#Time\1<time>#' \
           -e 's#[0-9]{2}/[0-9]{2}/[0-9]{4}( +)[0-9]{2}:[0-9]{2}:[0-9]{2}#<date>\1<time>#g' "$1"
}

# compare_folders A B: the list of files of A and B and every file of both,
# masked; prints each difference, indented, and sets SAME (1 when nothing
# differs, else 0) and COUNT (the files compared).
compare_folders() {
    SAME=1
    COUNT=0
    local files_a files_b f
    files_a="$(cd "$1" && find . -type f | sort)"
    files_b="$(cd "$2" && find . -type f | sort)"
    if [ "$files_a" != "$files_b" ]; then
        SAME=0
        echo "  files differ: $(diff <(echo "$files_a") <(echo "$files_b") | grep '^[<>]' | tr '\n' ' ')"
    fi
    while IFS= read -r f; do
        [ -n "$f" ] && [ -f "$2/$f" ] || continue
        COUNT=$((COUNT + 1))
        if ! cmp -s <(mask "$1/$f") <(mask "$2/$f"); then
            SAME=0
            echo "  $f differs:"
            diff <(mask "$1/$f") <(mask "$2/$f") | head -6 | sed 's/^/    /'
        fi
    done <<< "$files_a"
}

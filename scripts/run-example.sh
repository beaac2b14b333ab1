#!/bin/bash
# Runs the main job: the interactive program on the example project, or,
# without a display, the example analysis with the console programs.
set -e
BUILD_DIR="${1:-build}"
BIN="$(cd "$BUILD_DIR/bin" && pwd)"
TOOLS="$(cd "$BUILD_DIR" && pwd)/tools"
SRC="$(cd "$(dirname "$0")/.." && pwd)"
WORK="$(cd "$BUILD_DIR" && pwd)/example-run"

# Work on a copy so the example in the repository stays as it is.
rm -rf "$WORK"
mkdir -p "$WORK"
cp -r "$SRC/examples/Example" "$WORK/"
PROJECT="$WORK/Example"
DECK="$PROJECT/EXAMPLE.QLC"
NAME=EXAMPLE

if [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; then
  # The copy's job links name its own dam report, as a save would write them.
  # Without that the program still opens the copy; it offers to save first.
  "$TOOLS/quelda_run" --relink-only "$DECK" ||
    echo "run-example: the job links of $DECK could not be pointed at its own report" >&2
  exec "$BIN/QueldaC" "$DECK"
fi

# What failed, said at the end; any failure ends the script with status 1.
FAILED=()
failed() {
  FAILED+=("$1")
}

echo "No display: running the example analysis headless in $PROJECT"
# The programs run in the project directory, as the interactive program
# starts them: one argument, the input's full path.
cd "$PROJECT"

# findings <file>: "<errors> error(s), <warnings> warning(s)" from the
# header line of a findings file.
findings() {
  head -1 "$1" | tr -d '\r' | awk '{ printf "%d error(s), %d warning(s)", substr($0, 1, 5), substr($0, 6, 5) }'
}

# The run as Run Simulation makes it (the deck split into its spillway jobs,
# the dam engine, the dam run summary, the run folder <name>/, each spillway
# job's per-sample jobs given the dam run's routed outflow and run by the
# spillway engine there, the run index), the copy's job links first pointed
# at its own report.
echo
echo "== Run"
if [ ! -x "$TOOLS/quelda_run" ]; then
  failed "the run tool $TOOLS/quelda_run is missing"
else
  status=0
  "$TOOLS/quelda_run" --relink "$DECK" > /dev/null || status=$?
  if [ "$status" -ne 0 ]; then
    failed "the example run failed (quelda_run exit status $status; its messages are above)"
  fi
  if [ -f "$NAME.OUT" ]; then
    echo "Dam run report: $PROJECT/$NAME.OUT"
    if [ -f "$NAME.DIS" ]; then echo "Dam run summary: $PROJECT/$NAME.DIS"; fi
    # The numbered summary tables of the report.
    tr -d '\r' < "$NAME.OUT" | awk '
      /^\*\*\*\*\*\*\*\*\*\* Elevation Summary 1/ { show = 1 }
      show { print }
      show && /^\*\*\*\*\*\*\*\*\*\* Drawdown Summary Table 6/ { last = 1; next }
      last && /^\*+$/ { exit }'
  fi
  # The spillway jobs' reports in the run folder.
  for report in "$PROJECT/$NAME/$NAME"[123]_*.OUT; do
    [ -f "$report" ] || continue
    echo
    echo "Auxiliary spillway report: $report"
    tr -d '\r' < "$report" | awk '
      /Integrity Analysis - Headcut Erosion Damage Summary/ { show = 1 }
      show && /MATERIAL PROPERTIES/ { exit }
      show { print }'
  done
fi

# Check File (after the run, which clears the outputs of earlier checks
# and runs): the deck checker on the deck, the spillway job checker on each
# spillway job file (its findings gathered as <name>.ERR<n>).
echo
echo "== Integrity check"
# The checkers end with status 0 after every check; another status, or no
# findings file, is a failure of the checker itself.
status=0
"$BIN/QueldaIntCheck" "$DECK" || status=$?
if [ "$status" -ne 0 ] || [ ! -f "$NAME.ERR" ]; then
  failed "the deck check failed (QueldaIntCheck exit status $status)"
else
  cp "$NAME.ERR" "$NAME.ERR0"
  echo "Deck: $(findings "$NAME.ERR") -- $PROJECT/$NAME.ERR"
fi
for job in "$PROJECT/$NAME".AS[123]; do
  [ -f "$job" ] || continue
  n="${job##*.AS}"
  rm -f "$NAME.ER1"
  status=0
  "$BIN/IntCheck" "$job" || status=$?
  if [ "$status" -ne 0 ] || [ ! -f "$NAME.ER1" ]; then
    failed "the check of spillway job $n failed (IntCheck exit status $status)"
  else
    mv -f "$NAME.ER1" "$NAME.ERR$n"
    echo "Spillway job $n: $(findings "$NAME.ERR$n") -- $PROJECT/$NAME.ERR$n"
  fi
done

echo
if [ "${#FAILED[@]}" -gt 0 ]; then
  echo "run-example: failed:" >&2
  printf '  %s\n' "${FAILED[@]}" >&2
  exit 1
fi
echo "Outputs are in $PROJECT"

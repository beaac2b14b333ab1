#!/bin/bash
# Runs the main job: the interactive program on the example project, or,
# without a display, the example analysis with the console programs.
set -e
BUILD_DIR="${1:-build}"
BIN="$(cd "$BUILD_DIR/bin" && pwd)"
SRC="$(cd "$(dirname "$0")/.." && pwd)"
WORK="$(cd "$BUILD_DIR" && pwd)/example-run"

# Work on a copy so the example in the repository stays as it is.
rm -rf "$WORK"
mkdir -p "$WORK"
cp -r "$SRC/examples/Example" "$WORK/"
PROJECT="$WORK/Example"
DECK="$PROJECT/EXAMPLE.QLC"

if [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; then
  exec "$BIN/QueldaC" "$DECK"
fi

echo "No display: running the example analysis headless in $PROJECT"
cd "$PROJECT"
if [ -x "$BIN/QueldaIntCheck" ]; then
  "$BIN/QueldaIntCheck" "$DECK" || true
  [ -f "$PROJECT/EXAMPLE.ERR" ] && echo "Integrity check findings: $PROJECT/EXAMPLE.ERR ($(head -1 "$PROJECT/EXAMPLE.ERR"))"
fi
if [ -x "$BIN/QueldaSim" ]; then
  "$BIN/QueldaSim" "$DECK" || true
  if [ -f "$PROJECT/EXAMPLE.OUT" ]; then
    echo "Dam run report: $PROJECT/EXAMPLE.OUT"
    # The summary tables of the report, when the run produced them.
    awk '/SUMMARY|Summary/ {show=1} show {print}' "$PROJECT/EXAMPLE.OUT" | head -80
  fi
fi
if [ -x "$BIN/MarloSim" ]; then
  for job in "$PROJECT"/*.AS[123]; do
    [ -f "$job" ] || continue
    "$BIN/MarloSim" "$job" || true
    base="${job%.*}"
    [ -f "$base.OUT" ] && echo "Spillway report: $base.OUT"
  done
fi
echo "Outputs are in $PROJECT"

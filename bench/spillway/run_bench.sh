#!/bin/bash
# Times MarloSim on a job with five bottom widths and a 100-point profile.
# Usage: bench/spillway/run_bench.sh [build-dir] [runs]
set -e
BUILD_DIR="${1:-build}"
RUNS="${2:-20}"
BIN="$(cd "$BUILD_DIR/bin" && pwd)/MarloSim"
SRC="$(cd "$(dirname "$0")" && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cp "$SRC/bench5.P2D" "$WORK/"
cd "$WORK"
start=$(date +%s%N)
for ((i = 0; i < RUNS; i++)); do
  rm -f bench5.DG? 
  "$BIN" "$WORK/bench5.P2D"
done
end=$(date +%s%N)
echo "MarloSim bench5.P2D: $RUNS runs, $(( (end - start) / RUNS / 1000 )) us per run"
grep -c "Spillway ---" bench5.OUT | sed 's/^/passes reported: /'
wc -l < bench5.DIS | sed 's/^/result lines: /'

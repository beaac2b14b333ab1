#!/bin/bash
# scripts/run-example.sh (the headless example run of `make run`) on a build
# folder of its own in a temporary folder: with the real programs it ends
# with status 0 and says where the outputs are; with a program that fails
# (a stand-in script in place of the dam engine, of the deck checker, of the
# spillway job checker), or on an example whose spillway job the spillway
# engine cannot run, it ends with status 1 and says what failed.
#
#   run_example_script_test.sh <build folder>
set -u
BUILD="$(cd "$1" && pwd)"
SRC="$(cd "$(dirname "$0")/../.." && pwd)"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/quelda-run-example-XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
FAILURES=0

# fake_build <folder> [<program> <stand-in text>]: a build folder whose bin/
# holds the real installation (each entry linked) but for the one program
# given, and whose tools/ holds a copy of the run tool (it finds the
# programs in the bin/ beside its own folder).
fake_build() {
  local dir="$1"
  mkdir -p "$dir/bin" "$dir/tools"
  for f in "$BUILD/bin/"*; do ln -s "$f" "$dir/bin/"; done
  cp "$BUILD/tools/quelda_run" "$dir/tools/"
  if [ $# -ge 3 ]; then
    rm "$dir/bin/$2"
    printf '#!/bin/sh\n%s\n' "$3" > "$dir/bin/$2"
    chmod +x "$dir/bin/$2"
  fi
}

# check <name> <expected status> <expected last line> [<program> <stand-in>]
# (the script and its example from $SCRIPT_SRC, the source tree by default)
check() {
  local name="$1" want="$2" last="$3"
  shift 3
  local dir="$WORK/$name"
  fake_build "$dir" "$@"
  local status=0
  env -u DISPLAY -u WAYLAND_DISPLAY bash "${SCRIPT_SRC:-$SRC}/scripts/run-example.sh" "$dir" \
    > "$dir/stdout.txt" 2> "$dir/stderr.txt" || status=$?
  local got
  got="$(cat "$dir/stdout.txt" "$dir/stderr.txt" | tail -1)"
  if [ "$status" -ne "$want" ] || [ "$got" != "$last" ]; then
    echo "FAIL $name: status $status (want $want), last line \"$got\" (want \"$last\")"
    echo "--- standard output"; tail -5 "$dir/stdout.txt"
    echo "--- standard error"; cat "$dir/stderr.txt"
    FAILURES=$((FAILURES + 1))
  else
    echo "ok   $name"
  fi
  # Outputs are promised only after a run that went through.
  if [ "$want" -ne 0 ] && grep -q "^Outputs are in" "$dir/stdout.txt"; then
    echo "FAIL $name: says \"Outputs are in\" after a failure"
    FAILURES=$((FAILURES + 1))
  fi
}

check real 0 "Outputs are in $WORK/real/example-run/Example"
check dam-engine-fails 1 "  the example run failed (quelda_run exit status 1; its messages are above)" \
  QueldaSim 'exit 3'
check deck-checker-crashes 1 "  the deck check failed (QueldaIntCheck exit status 134)" \
  QueldaIntCheck 'kill -ABRT $$'
check job-checker-writes-nothing 1 "  the check of spillway job 1 failed (IntCheck exit status 0)" \
  IntCheck 'exit 0'

# A source tree whose example's third material rises above the second at
# the spillway's last point: the spillway engine stops with its Error(98),
# leaving no summary.
E98="$WORK/source-error98"
mkdir -p "$E98/scripts" "$E98/examples"
cp "$SRC/scripts/run-example.sh" "$E98/scripts/"
cp -r "$SRC/examples/Example" "$E98/examples/"
sed -i 's/^\(          600       1024.0    850       \)1010.0/\11030.0/' "$E98/examples/Example/EXAMPLE.QLC"
if ! grep -q "^          600       1024.0    850       1030.0" "$E98/examples/Example/EXAMPLE.QLC"; then
  echo "FAIL error98: the example's point was not found"
  FAILURES=$((FAILURES + 1))
fi
SCRIPT_SRC="$E98" check spillway-engine-error98 1 \
  "  the example run failed (quelda_run exit status 1; its messages are above)"

exit $((FAILURES > 0))

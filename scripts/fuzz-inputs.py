#!/usr/bin/env python3
"""Mutates the fixture decks and runs the programs and readers on each mutant.

Not part of `make test`: run it by hand after a change to a reader, a writer
or the run driver, for as long as you like:

    scripts/fuzz-inputs.py --build build --seconds 600 [--jobs 2] [--seed 7] [--keep findings/]

Each mutant is a fixture deck (tests/data/**/*.QLC and the example) with one
to three edits: a number field replaced by an extreme or malformed value
(1e308, -1.7e308, 3.4e39, inf, nan, "1.2.3", ...), a line shifted left or
right, cut, doubled, dropped or swapped with the next, a character changed.
A mutant goes through, each in a folder of its own:

  deck_resave     open + save twice: refused or stable, never drift
  QueldaIntCheck  the deck checker: status 0
  quelda_run      the whole run (dam engine, summary, spillway jobs, sampler,
                  spillway engine, run index): status 0 or 1, a message for 1
  IntCheck        the spillway job checker on each job the split wrote
  render_graph    the result graphs of the run: status 0, or 3 (a graph that
                  cannot be scaled)

Any other end is a finding: a signal or abort (status 134, "terminate called"),
a hang (past --timeout), an unexpected status, a deck that drifts, quelda_run
failing without a message, and a sanitizer report (a build made with
-fsanitize=address or undefined) from the program or from any program it
starts (the engines, checkers and sampler that quelda_run runs), whatever the
status: each run gets the sanitizers' log_path in a folder of its own, read
afterwards, and its standard error is searched for a report too. Findings
are printed with the seed that makes the mutant again; with --keep the mutant
and the programs' output are kept. The last line gives how many mutants ran
and how many findings each kind had.
"""

import argparse
import concurrent.futures
import os
import pathlib
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent

EXTREMES = ["1e308", "-1e308", "1.7e308", "-1.7e308", "3.4e39", "-3.4e39", "inf", "-inf", "nan",
            "1e-320", "0", "-0", "99999999999", "-99999999", "1.2.3", "1e", "--1", "+", ".", "1,5", "",
            "2147483648", "32768", "-32769", "0.0000001"]


def split_lines(data):
    return re.split(r"\r\n|\n|\r", data)


def number_fields(line):
    """Start columns (0-based) of the 10-column fields holding a number."""
    starts = []
    for start in range(10, min(len(line), 80), 10):
        field = line[start:start + 10].strip()
        if re.fullmatch(r"[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?", field):
            starts.append(start)
    return starts


def mutate(lines, rng):
    """One edit of the deck's lines; returns its description."""
    if not lines:
        lines.append("")
    k = rng.randrange(len(lines))
    line = lines[k]
    kind = rng.choice(["number", "number", "number", "shift", "unshift", "cut", "double", "drop", "swap",
                       "char", "lower", "blank"])
    if kind == "number":
        candidates = [(i, s) for i, l in enumerate(lines) for s in number_fields(l)]
        if candidates:
            k, start = rng.choice(candidates)
            line = lines[k]
            value = rng.choice(EXTREMES)
            lines[k] = line[:start] + value.ljust(10)[:10] + line[start + 10:]
            return f"line {k + 1} columns {start + 1}-{start + 10} = {value!r}"
        kind = "shift"
    if kind == "shift":
        n = rng.randint(1, 12)
        lines[k] = " " * n + line
        return f"line {k + 1} shifted right {n}"
    if kind == "unshift":
        n = rng.randint(1, 10)
        lines[k] = line[n:]
        return f"line {k + 1} shifted left {n}"
    if kind == "cut":
        n = rng.randint(0, max(0, len(line)))
        lines[k] = line[:n]
        return f"line {k + 1} cut to {n}"
    if kind == "double":
        lines.insert(k, line)
        return f"line {k + 1} doubled"
    if kind == "drop":
        del lines[k]
        return f"line {k + 1} dropped"
    if kind == "swap" and k + 1 < len(lines):
        lines[k], lines[k + 1] = lines[k + 1], lines[k]
        return f"lines {k + 1} and {k + 2} swapped"
    if kind == "lower":
        lines[k] = line[:10].lower() + line[10:]
        return f"line {k + 1} keyword in lower case"
    if kind == "blank":
        lines.insert(k, "")
        return f"empty line before line {k + 1}"
    pos = rng.randrange(max(1, len(line)))
    ch = rng.choice("0123456789.-+eE ABZ*,\t")
    lines[k] = line[:pos] + ch + line[pos + 1:]
    return f"line {k + 1} column {pos + 1} = {ch!r}"


# The sanitizers whose reports are findings, and the start of a report on
# the standard error (when a program sets its own log_path or none is read).
SANITIZERS = ("ASAN", "UBSAN", "LSAN", "MSAN", "TSAN")
SANITIZER_REPORT = re.compile(r"ERROR: \w*Sanitizer|runtime error:|SUMMARY: \w*Sanitizer")


def sanitizer_env(logs):
    """The sanitizer options of a run: the caller's own, then log_path in
    `logs`, so that every process of the run (the program and the programs it
    starts, which inherit the environment) writes its report there."""
    env = {}
    for name in SANITIZERS:
        key = f"{name}_OPTIONS"
        own = os.environ.get(key, "")
        env[key] = (own + ":" if own else "") + f"log_path={logs / name.lower()}"
    return env


def sanitizer_report(logs, err):
    """The first line of a sanitizer report of the run, or None."""
    texts = [f.read_text(errors="replace") for f in sorted(logs.iterdir()) if f.is_file()] + [err]
    for text in texts:
        for line in text.splitlines():
            if SANITIZER_REPORT.search(line):
                return line.strip()
    return None


class Runner:
    def __init__(self, build, timeout):
        self.build = build
        self.timeout = timeout

    def run(self, args, cwd):
        """(status or None on a hang, stdout, stderr, the first line of a
        sanitizer report or None)."""
        # An engine left running after a hang may still write its log.
        with tempfile.TemporaryDirectory(prefix="quelda-fuzz-sanitizer-", ignore_cleanup_errors=True) as tmp:
            logs = pathlib.Path(tmp)
            env = {"PATH": "/usr/bin:/bin", "QT_QPA_PLATFORM": "offscreen", "HOME": str(cwd),
                   "XDG_CONFIG_HOME": str(cwd / ".config"), **sanitizer_env(logs)}
            try:
                p = subprocess.run(args, cwd=cwd, env=env, capture_output=True, timeout=self.timeout)
            except subprocess.TimeoutExpired:
                return None, "", "", sanitizer_report(logs, "")
            err = p.stderr.decode(errors="replace")
            return p.returncode, p.stdout.decode(errors="replace"), err, sanitizer_report(logs, err)


def judge(name, status, out, err, allowed, report=None):
    """A finding's text, or None."""
    if report:
        return f"{name}: sanitizer: {report[:200]}"
    if status is None:
        return f"{name}: hang"
    if status < 0:
        return f"{name}: signal {-status}"
    if "terminate called" in err or "Cannot create a QWidget" in err:
        return f"{name}: aborted: {err.strip().splitlines()[-1] if err.strip() else ''}"
    if status not in allowed:
        return f"{name}: status {status}: {(err.strip() or out.strip())[:200]}"
    return None


def try_mutant(runner, folder, deck_name, text):
    """Runs every program on the mutant in `folder`; returns the findings."""
    bin_dir = runner.build / "bin"
    tools = runner.build / "tools"
    findings = []
    deck = folder / deck_name
    # The reader and writer on a copy of their own.
    resave = folder / "resave"
    resave.mkdir()
    (resave / deck_name).write_bytes(text)
    status, out, err, report = runner.run([str(tools / "deck_resave"), str(resave / deck_name)], resave)
    f = judge("deck_resave", status, out, err, {0}, report)
    if f:
        findings.append(f)
    # The checker, then the whole run.
    deck.write_bytes(text)
    status, out, err, report = runner.run([str(bin_dir / "QueldaIntCheck"), str(deck)], folder)
    f = judge("QueldaIntCheck", status, out, err, {0}, report)
    if f:
        findings.append(f)
    (folder / "SUMMARY.IDE").write_bytes(b"0\r\n0\r\n")
    status, out, err, report = runner.run([str(tools / "quelda_run"), "--relink", str(deck)], folder)
    f = judge("quelda_run", status, out, err, {0, 1}, report)
    if f:
        findings.append(f)
    elif status == 1 and "quelda_run:" not in err:
        findings.append("quelda_run: status 1 without a message")
    stem = deck.with_suffix("")
    for n in (1, 2, 3):
        job = pathlib.Path(f"{stem}.AS{n}")
        if job.exists():
            status, out, err, report = runner.run([str(bin_dir / "IntCheck"), str(job)], folder)
            f = judge(f"IntCheck AS{n}", status, out, err, {0}, report)
            if f:
                findings.append(f)
    if pathlib.Path(f"{stem}.OUT").exists():
        for graph in range(0, 17):
            status, out, err, report = runner.run([str(tools / "render_graph"), "--deck", str(deck), "--graph",
                                           str(graph)], folder)
            f = judge(f"render_graph --graph {graph}", status, out, err, {0, 3}, report)
            if f:
                findings.append(f)
    return findings


def note_findings(kinds, seed, source, edits, findings):
    """Counts each finding by its kind and prints it with the mutant that gave it."""
    for f in findings:
        kind = f.split(":")[0]
        kinds[kind] = kinds.get(kind, 0) + 1
        print(f"seed {seed} ({source.relative_to(ROOT)}; {'; '.join(edits)}): {f}", flush=True)


def run_mutants(args, started, one, take):
    """Runs `one(seed)` for seed after seed, `args.jobs` at a time, until
    `args.seconds` have passed since `started`; `take` gets each result."""
    seeds = iter(range(args.seed, args.seed + 10**9))
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        running = {pool.submit(one, next(seeds)) for _ in range(args.jobs)}
        while running:
            done, running = concurrent.futures.wait(running, return_when=concurrent.futures.FIRST_COMPLETED)
            for future in done:
                take(*future.result())
                if time.monotonic() - started < args.seconds:
                    running.add(pool.submit(one, next(seeds)))


def parse_arguments(description, build_help, timeout, keep_help):
    """The command line both fuzz scripts take."""
    parser = argparse.ArgumentParser(description=description, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=str(ROOT / "build"), help=build_help)
    parser.add_argument("--seconds", type=float, default=300, help="how long to run")
    parser.add_argument("--seed", type=int, default=int(time.time()), help="the first mutant's seed")
    parser.add_argument("--timeout", type=float, default=timeout, help="seconds before a program counts as hung")
    parser.add_argument("--jobs", type=int, default=2, help="mutants run at a time")
    parser.add_argument("--keep", help=keep_help)
    return parser.parse_args()


def main():
    args = parse_arguments(__doc__, "the build folder (bin/ and tools/)", 120,
                           "folder to keep each finding's mutant and outputs in")

    build = pathlib.Path(args.build).resolve()
    for program in ("bin/QueldaIntCheck", "bin/IntCheck", "tools/quelda_run", "tools/render_graph",
                    "tools/deck_resave"):
        if not (build / program).exists():
            sys.exit(f"fuzz-inputs: {build / program} is missing: build first (make build)")
    sources = sorted((ROOT / "tests" / "data").rglob("*.QLC")) + [ROOT / "examples" / "Example" / "EXAMPLE.QLC"]
    decks = [(p, p.read_bytes().decode("latin-1")) for p in sources]
    runner = Runner(build, args.timeout)

    started = time.monotonic()
    ran = 0
    kinds = {}
    print(f"fuzz-inputs: {len(decks)} fixture decks, first seed {args.seed}, {args.jobs} at a time", flush=True)

    def one(seed):
        rng = random.Random(seed)
        source, data = rng.choice(decks)
        lines = split_lines(data)
        edits = [mutate(lines, rng) for _ in range(rng.randint(1, 3))]
        text = "\r\n".join(lines).encode("latin-1")
        with tempfile.TemporaryDirectory(prefix="quelda-fuzz-") as tmp:
            folder = pathlib.Path(tmp) / "Project"
            folder.mkdir()
            # Decks named as a run needs them: letters only, ".QLC".
            findings = try_mutant(runner, folder, "FUZZ.QLC", text)
            if findings and args.keep:
                keep = pathlib.Path(args.keep) / f"seed-{seed}"
                shutil.copytree(folder, keep, dirs_exist_ok=True)
                (keep / "EDITS.txt").write_text(f"{source}\n" + "\n".join(edits) + "\n" + "\n".join(findings) + "\n")
        return seed, source, edits, findings

    def take(seed, source, edits, findings):
        nonlocal ran
        ran += 1
        note_findings(kinds, seed, source, edits, findings)

    run_mutants(args, started, one, take)
    summary = ", ".join(f"{k} {v}" for k, v in sorted(kinds.items())) or "none"
    print(f"fuzz-inputs: {ran} mutants in {time.monotonic() - started:.0f} s; findings: {summary}")
    return 1 if kinds else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Runs mutated spillway jobs through the job checker and the spillway engine
and reports where their verdicts differ.

Not part of `make test`: run it by hand after a change to the job checker or
to the spillway engine, for as long as you like:

    scripts/fuzz-intcheck.py --build build --seconds 300 [--jobs 2] [--seed 7] [--keep findings/] [--sampling]

With --decks it runs the deck checker against the dam engine instead (see
decks_main below).

Each mutant is one of the engine-ready spillway jobs (the example's
examples/Example-spillway/EXAMPLE1_0.P2D and the job checker's fixtures in
tests/data/intcheck, their placeholder hydrograph replaced by the example's
and the records the program cuts off before a run removed) with one to three
edits: the edits of scripts/fuzz-inputs.py, and edits aimed at what the
engine reads: a table field set to a blank, a small or a boundary value, a
material table renumbered, two material tables swapped, the valley floor moved
near the crest, the kind of site changed, a record or a table given again
(alike or with other values, before or after itself), two rows of a table
swapped, a text the engine's number reading may refuse ("1e", "--1",
"1.2.3", "1d5", ...) put in any field of any record or row, blank ones
included; and edits of where a record stands: a record, a table or one row
of a table moved before or after GO,HYD, ENDRUN, ENDJOB or an ENDTABLE
(GO,HYD, ENDRUN and ENDJOB themselves among them), a comment or TITLE line
(blank or with text) put inside a table, a value put in columns 71-80 of a
line; and a sampling block put in (as the program writes it, its LHS
indented, spelt LHSX or in lower case, before GO,HYD, an empty or blank
line among its rows, a row after its ENDTABLE, no ENDTABLE). The engine
runs the job as a run gives it: cut at the sampling block (found by the
rule of engines/common/sampling_block.h) and closed with ENDJOB and ENDRUN;
what the cut takes from it (a record it reads after the block's start, a
line after the block that is no record) is input left out. The spillway engine's own fixtures (tests/data/spillway) are mutated
too.

IntCheck and MarloSim each run on the mutant in a folder of their own. The
engine stops on a job when its report has an error line, it ends with a
status other than 0, or (with GRAPHICS) it leaves no summary without saying
that the hydrograph has no flow to analyse. It leaves input out without a
word when material tables are not numbered 1, 2, 3... in
order, when a material line numbered one or two past the tables is neither
the topsoil nor the general fill (it takes a fill's place), when a record or
table it keeps the last of is given again with other values, when a material
is listed twice with other values, when a surface reach other than the last
has no end station or a reach ends before it begins, or when the last reach
is left open (no end station, or a 0 or negative one before its begin) and
the engine's results differ from those of the job with that reach run to
the end of the surface. Reaches merely listed out of station order are
sorted by the engine and lose nothing. By where a record stands: the engine
computes at GO,HYD with what it has read, reads a record after GO,HYD only
after that, reads nothing after ENDRUN (no GO,HYD before ENDRUN: nothing is
computed), passes over a data line outside a table, reads every line up to
a table's ENDTABLE as a row of it (a record of another kind is lost; a
comment or TITLE line reads as a row, which loses nothing), and never reads
columns 71-80 (a value there is lost on a table row and on the records
whose numbers run to column 70: POOLDATA, BTMWIDTH, ASDATA, ORLEC). The
checker calls a job an error when its findings file counts an error. A job without material tables and properties is a Stability
spillway's, which the dam run analyses and the engine never runs: it is
counted, not compared. Disagreements:

  missed stop   the engine stops, the checker has no error
  missed drop   the engine computes the job but leaves input out, the
                checker has no error
  false error   the checker has an error, the engine computes the job and
                leaves nothing out
  crash         either program ends on a signal, hangs, or IntCheck ends with
                a status other than 0 or writes no findings file

Each is printed with the seed that makes the mutant again, the checker's
error findings and the engine's first error line; with --keep the mutant and
both programs' outputs are kept. The last line gives the figures: jobs tried,
the engine's runs and how it ended on the jobs, the jobs whose verdicts agree,
the disagreements of each kind and the time.
"""

import importlib.util
import pathlib
import random
import re
import shutil
import struct
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent

# The deck fuzzer's line reading, edits and program runner.
_spec = importlib.util.spec_from_file_location("fuzz_inputs", ROOT / "scripts" / "fuzz-inputs.py")
fuzz_inputs = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(fuzz_inputs)

VALUES = ["", "0", "-1", "-2", "1", "2", "3", "4", "0.5", "0.005", "0.95", "1.0", "10", "15", "16", "41", "50",
          "99", "100", "1e-7"]
# Texts the engine's number reading may refuse or read otherwise than they look.
MALFORMED = ["1e", "1e+", "--1", "1.2.3", "+", "-", ".", "1d5", "2.5-1", "e5", "1+", "1 e 2", "x", "1,5", "0x1"]


def word(line):
    """The record word: the first five characters of columns 1-10, blanks squeezed out."""
    return line[:10].replace(" ", "")[:5]


def table_ranges(lines, key):
    """(header, ENDTABLE) line indexes of the tables headed by `key`. A
    record inside a table, whatever its word, is one of its rows: the engine
    reads it so."""
    ranges = []
    i = 0
    while i < len(lines):
        if word(lines[i]) in TABLE_WORDS:
            end = next((j for j in range(i + 1, len(lines)) if word(lines[j]) == "ENDTA"), None)
            if end is None:
                break
            if word(lines[i]) == key:
                ranges.append((i, end))
            i = end
        i += 1
    return ranges


def field(line, start):
    """Columns start+1 to start+10 of a line, blanks removed."""
    return line[start:start + 10].replace(" ", "")


def set_field(line, start, value):
    line = line.ljust(start + 10)
    return (line[:start] + value.ljust(10)[:10] + line[start + 10:]).rstrip()


def sampling_block_start(lines):
    """The index of the LHS record that starts a sampling block, found as
    every reader finds it (engines/common/sampling_block.h): the word of
    columns 1-10 with blanks squeezed out, letters as written; None without."""
    return next((i for i, line in enumerate(lines) if line[:10].replace(" ", "") == "LHS"), None)


def sampling_block_end(lines, start):
    """The index of the ENDTABLE that ends the rows of the block at `start`,
    or len(lines) when the text ends first."""
    return next((j for j in range(start + 1, len(lines)) if word(lines[j]) == "ENDTA"), len(lines))


def as_run_gives_it(lines):
    """The job a run gives the engine: cut at its sampling block and closed
    with ENDJOB and ENDRUN."""
    k = sampling_block_start(lines)
    return lines if k is None else lines[:k] + ["ENDJOB", "ENDRUN"]


def cut_off(lines):
    """What a run's cut at the sampling block takes from the engine: a record
    it reads values from after the block's start, or a line after the block
    that is no record (a distribution row left behind its ENDTABLE); None."""
    k = sampling_block_start(lines)
    if k is None:
        return None
    for line in lines[k + 1:sampling_block_end(lines, k)]:
        if word(line) in INPUT_WORDS and word(line) != "GO,HY":
            return f"{word(line)} read as a row of the sampling block"
    for line in lines[sampling_block_end(lines, k) + 1:]:
        if word(line) in INPUT_WORDS and word(line) != "GO,HY":
            return f"{word(line)} after the sampling block, cut off by the run"
        if line.strip() and word(line) not in KNOWN_WORDS:
            return "a line after the sampling block read by nothing"
    return None


# A sampling block of the job checker's fixture, as the program writes it.
SAMPLING_BLOCK = ["LHS       10        7         1         1         ",
                  "3    1    5         1                   10        20                            ",
                  "3    2    1         10                  1         3                             ",
                  "ENDTABLE  "]


def sampling_edit(lines, rng):
    """A sampling block put into the job in one of the ways it may be
    written: as the program writes it after GO,HYD, its LHS indented,
    spelt LHSX or in lower case, before GO,HYD, an empty or blank line among
    its rows, a row after its ENDTABLE, without its ENDTABLE; its
    description, or None."""
    go = next((i for i, line in enumerate(lines) if word(line) == "GO,HY"), None)
    if go is None or sampling_block_start(lines) is not None:
        return None
    block = list(SAMPLING_BLOCK)
    how = rng.choice(["as written", "indented", "LHSX", "lower case", "before GO,HYD", "empty line inside",
                      "blank line inside", "a row after ENDTABLE", "no ENDTABLE"])
    at = next((i for i in range(go + 1, len(lines)) if word(lines[i]) in ("ENDJO", "ENDRU")), len(lines))
    if how == "before GO,HYD":
        at = go
    block = fuzz_inputs.edited_sampling_block(block, how, rng)
    lines[at:at] = block
    return f"sampling block {how} at line {at + 1}"


def engine_ready(lines, hydrograph):
    """The job as the engine runs it: without the program's own records and
    with a real hydrograph in place of the placeholder."""
    out = []
    i = 0
    while i < len(lines):
        line = lines[i]
        head = line[:10].strip()
        if head in ("QUELDA", "MODIFIED"):
            i += 1
            continue
        if line[:10].replace(" ", "") == "LHS":
            i = sampling_block_end(lines, i) + 1
            continue
        if word(line) == "HYD" and i + 2 < len(lines) and word(lines[i + 2]) == "ENDTA" and \
                lines[i + 1][10:].split() == ["1", "1"]:
            out.extend(hydrograph)
            i += 3
            continue
        out.append(line)
        i += 1
    return out


# Records and tables the engine reads afresh when given again, keeping what
# the last one holds.
REPEATABLE_RECORDS = ("VOSK", "POOLD", "BTMWI", "ASDAT", "ORLEC")
REPEATABLE_TABLES = ("HYD", "ASSPR", "ASSUR", "ASMAT")
TABLE_WORDS = ("HYD", "ASSPR", "ASSUR", "ASMAT", "ASCOO")


def other_values(block, rng):
    """A copy of a record or table with one number of it changed."""
    block = list(block)
    spots = [(k, s) for k, line in enumerate(block) for s in range(10, 70, 10) if field(line, s)
             and re.fullmatch(r"[-+]?\d*\.?\d+", field(line, s))]
    if spots:
        k, start = rng.choice(spots)
        value = float(field(block[k], start))
        block[k] = set_field(block[k], start, f"{value + rng.choice([-1, 1, 0.5, 2]):g}")
    return block


def repeat_edit(lines, rng):
    """A record or table given again, alike or with other values, before or
    after itself; its description, or None."""
    blocks = [(i, i + 1) for i, line in enumerate(lines) if word(line) in REPEATABLE_RECORDS]
    blocks += [(h, e + 1) for key in TABLE_WORDS for h, e in table_ranges(lines, key)]
    if not blocks:
        return None
    h, e = rng.choice(blocks)
    block = lines[h:e]
    copy = block if rng.random() < 0.4 else other_values(block, rng)
    at = rng.choice([h, e])
    lines[at:at] = copy
    how = "alike" if copy == block else "with other values"
    return f"{word(block[0]).strip()} at line {h + 1} given again {how} at line {at + 1}"


def swap_rows(lines, rng):
    """Two rows of a table swapped, mostly neighbours; its description, or None."""
    tables = [(h, e) for key in TABLE_WORDS for h, e in table_ranges(lines, key) if e - h >= 3]
    if not tables:
        return None
    h, e = rng.choice(tables)
    a = rng.randrange(h + 1, e - 1)
    b = a + 1 if rng.random() < 0.7 else rng.randrange(h + 1, e)
    if a == b:
        return None
    lines[a], lines[b] = lines[b], lines[a]
    return f"{word(lines[h]).strip()} rows at lines {a + 1} and {b + 1} swapped"


# Records the engine reads values from; the records whose numbers run to
# column 70; the words it ignores with the data lines after them.
INPUT_WORDS = ("VOSK", "HYD", "POOLD", "BTMWI", "GO,HY", "ASDAT", "ORLEC", "ASCOO", "ASMAT", "ASSUR", "ASSPR")
# Every word the engine knows, and the program's own records of a job.
KNOWN_WORDS = INPUT_WORDS + ("*", "ENDTA", "ENDJO", "ENDRU", "GRAPH", "TITLE", "ASCRE", "ASRAT", "ASINC", "ASFIL",
                             "ASEXI", "ASINL", "ASEXS", "ASINS", "", "QUELD", "MODIF", "LHS")
NUMBERS_TO_70 = ("POOLD", "BTMWI", "ASDAT", "ORLEC")
IGNORED_WORDS = ("ASCRE", "ASRAT", "ASINC", "ASFIL", "ASEXI", "ASINL", "ASEXS", "ASINS")
ANCHORS = ("GO,HY", "ENDRU", "ENDJO", "ENDTA")


def table_end(lines, i):
    """The line index of the ENDTABLE that ends the table headed at i, or None."""
    return next((j for j in range(i + 1, len(lines)) if word(lines[j]) == "ENDTA"), None)


def blocks(lines):
    """The job's records and tables as the engine reads them: (first, past last) line ranges."""
    out = []
    i = 0
    while i < len(lines):
        end = table_end(lines, i) if word(lines[i]) in TABLE_WORDS else None
        out.append((i, (end if end is not None else i) + 1))
        i = out[-1][1]
    return out


def position_edit(lines, rng):
    """A record, a table or a row of a table moved before or after GO,HYD,
    ENDRUN, ENDJOB or an ENDTABLE; its description, or None."""
    rows = [(k, k + 1) for key in TABLE_WORDS for h, e in table_ranges(lines, key) for k in range(h + 1, e)]
    spans = blocks(lines)
    if rows and rng.random() < 0.35:
        a, b = rng.choice(rows)
    elif spans:
        a, b = rng.choice(spans)
    else:
        return None
    taken = lines[a:b]
    rest = lines[:a] + lines[b:]
    anchors = [i for i, line in enumerate(rest) if word(line) in ANCHORS]
    if not anchors:
        return None
    anchor = rng.choice(anchors)
    after = rng.random() < 0.5
    at = anchor + after
    lines[:] = rest[:at] + taken + rest[at:]
    return f"{word(taken[0]) or 'row'} at line {a + 1} ({b - a} lines) moved {'after' if after else 'before'} " \
           f"{word(rest[anchor])} at line {anchor + 1}"


def comment_in_table(lines, rng):
    """A comment or TITLE line, blank or with text, put inside a table; its description, or None."""
    tables = [r for key in TABLE_WORDS for r in table_ranges(lines, key)]
    if not tables:
        return None
    h, e = rng.choice(tables)
    at = rng.randint(h + 1, e)
    line = rng.choice(["*", "*" + " " * 9 + "a comment", "TITLE", "TITLE     x", "TITLE     Design storm, 100 years"])
    lines.insert(at, line)
    return f"{line!r} put at line {at + 1} inside the {word(lines[h])} table"


def past_column_70(lines, rng):
    """A value put in columns 71-80 of a line; its description, or None."""
    if not lines:
        return None
    k = rng.randrange(len(lines))
    value = rng.choice(["5", "100.0", "0", "-1", "x", "3100.0", "1e3"])
    lines[k] = lines[k][:70].ljust(70) + value.rjust(10)
    return f"line {k + 1} columns 71-80 = {value!r}"


def aimed_edit(lines, rng):
    """One edit of what the engine reads; its description, or None."""
    kind = rng.choice(["field", "field", "field", "renumber", "swap", "floor", "site", "droptable", "repeat", "repeat",
                       "swaprows", "swaprows", "position", "position", "position", "comment", "column71",
                       "malformed", "malformed", "sampling"])
    if kind == "sampling":
        return sampling_edit(lines, rng)
    if kind == "repeat":
        return repeat_edit(lines, rng)
    if kind == "swaprows":
        return swap_rows(lines, rng)
    if kind == "position":
        return position_edit(lines, rng)
    if kind == "comment":
        return comment_in_table(lines, rng)
    if kind == "column71":
        return past_column_70(lines, rng)
    if kind == "malformed":
        # Any field of any record or row, blank ones included (ASDATA's
        # narrower fields as well): where the engine cannot read it, it stops.
        spans = [(i, a, b) for i, line in enumerate(lines) if line.strip()
                 for a, b in ([(10, 12), (13, 20)] if word(line) == "ASDAT" else [])
                 + [(s, s + 10) for s in range(20 if word(line) == "ASDAT" else 10, 70, 10)]]
        if not spans:
            return None
        k, a, b = rng.choice(spans)
        text = rng.choice([t for t in MALFORMED if len(t) <= b - a])
        line = lines[k][:80].ljust(b)
        lines[k] = (line[:a] + text.rjust(b - a) + line[b:]).rstrip()
        return f"line {k + 1} columns {a + 1}-{b} = {text!r}"
    coords = table_ranges(lines, "ASCOO")
    if kind == "field":
        rows = [(i, s) for i, line in enumerate(lines)
                if line[:10].strip() == "" and line.strip() for s in range(10, 70, 10)]
        if not rows:
            return None
        k, start = rng.choice(rows)
        old = field(lines[k], start)
        choices = VALUES[:]
        try:
            v = float(old)
            choices += [f"{v + d:g}" for d in (-1, -0.1, -0.01, 0.01, 0.1, 1)] + [f"{-v:g}"]
        except ValueError:
            pass
        value = rng.choice(choices)
        lines[k] = set_field(lines[k], start, value)
        return f"line {k + 1} columns {start + 1}-{start + 10} = {value!r}"
    if kind == "renumber" and coords:
        h, _ = rng.choice(coords)
        n = rng.randint(-1, len(coords) + 1)
        lines[h] = set_field(lines[h], 10, str(n))
        return f"line {h + 1}: material table numbered {n}"
    if kind == "swap" and len(coords) >= 2:
        (a0, a1), (b0, b1) = sorted(rng.sample(coords, 2))
        lines[a0:b1 + 1] = lines[b0:b1 + 1] + lines[a1 + 1:b0] + lines[a0:a1 + 1]
        return f"material tables at lines {a0 + 1} and {b0 + 1} swapped"
    if kind == "floor":
        pool = [i for i, line in enumerate(lines) if word(line) == "POOLD"]
        tops = []
        for key in ("ASSPR", "ASCOO"):
            for h, e in table_ranges(lines, key):
                for line in lines[h + 1:e]:
                    for s in (20, 40, 60):
                        try:
                            tops.append(float(field(line, s)))
                        except ValueError:
                            pass
        if pool and tops:
            value = f"{rng.choice([max(tops), max(tops), min(tops)]) + rng.choice([-1, -0.2, -0.1, -0.05, 0, 0.01, 0.05, 0.1, 0.2, 0.5, 1]):.2f}"
            lines[pool[0]] = set_field(lines[pool[0]], 60, value)
            return f"valley floor {value}"
    if kind == "site" and coords:
        h, _ = rng.choice(coords)
        flag = rng.choice(["Y", "N", "", "X"])
        lines[h] = set_field(lines[h], 30, flag)
        return f"line {h + 1}: kind of site {flag!r}"
    if kind == "droptable":
        tables = [r for key in ("ASSPR", "ASSUR", "ASMAT", "ASCOO") for r in table_ranges(lines, key)]
        if tables:
            h, e = rng.choice(tables)
            del lines[h:e + 1]
            return f"table at line {h + 1} dropped"
    return None


def whole(text):
    text = text.replace(" ", "")
    if text == "":
        return 0
    return int(text) if re.fullmatch(r"[-+]?\d+", text) else None


def prescan_tables(lines):
    """The material tables the engine sizes for: it counts the records that
    spell ASCOORD in columns 1-10, skipping each material, surface and
    profile table to a record spelling ENDTABLE there."""
    count = 0
    i = 0
    while i < len(lines):
        head = lines[i][:10]
        i += 1
        if any(key in head for key in ("ASCOORD", "ASSURFACE", "ASSPR")):
            count += "ASCOORD" in head
            while i < len(lines) and "ENDTABLE" not in lines[i][:10]:
                i += 1
            if i == len(lines):
                break
            i += 1
    return count


def engine_number(text):
    """A field as the spillway engine's number reading takes it: blanks
    removed, all blank 0; a sign, digits with at most one point, then an
    exponent after E, e, D, d or a bare sign; a single-precision value.
    None where that reading refuses the text."""
    text = text.replace(" ", "")
    if not text:
        return 0.0
    m = re.fullmatch(r"([-+]?(?:\d+\.?\d*|\.\d+))(?:[EeDd]([-+]?\d+)|([-+]\d+))?", text)
    if not m:
        return None
    exponent = m.group(2) or m.group(3)
    value = float(m.group(1) + ("e" + exponent if exponent else ""))
    if abs(value) > 3.4028235e38 or 0 < abs(value) < 1.4e-45:
        return None
    return struct.unpack("f", struct.pack("f", value))[0]


def same_line(a, b, by_value=True):
    """Two lines the engine reads alike: columns 11-80 the same text, or
    every ten-column field the same text or the same number."""
    a, b = a.ljust(80)[10:80], b.ljust(80)[10:80]
    if a == b:
        return True
    if not by_value:
        return False
    for k in range(0, 70, 10):
        x, y = a[k:k + 10], b[k:k + 10]
        if x == y:
            continue
        vx, vy = engine_number(x), engine_number(y)
        if vx is None or vy is None or vx != vy:
            return False
    return True


def repeated_and_lost(lines):
    """A record or table given again with other values, or a material listed
    twice with other values (the earlier one is lost), or None."""
    given = {}
    i = -1
    while i + 1 < len(lines):
        i += 1
        line = lines[i]
        key = word(line)
        if key == "ENDJO":
            break
        if key in REPEATABLE_RECORDS:
            block = [line]
        elif key in TABLE_WORDS:
            end = next((j for j in range(i + 1, len(lines)) if word(lines[j]) == "ENDTA"), None)
            if end is None:
                return None
            block = lines[i:end]
            i = end
            if key not in REPEATABLE_TABLES:
                continue
        else:
            continue
        earlier = given.get(key)
        given[key] = block
        by_value = key not in ("VOSK", "ASDAT")
        if earlier is not None and not (len(earlier) == len(block) and
                                        all(same_line(x, y, by_value) for x, y in zip(earlier, block))):
            return f"{key} given again with other values"
    for h, e in table_ranges(lines, "ASMAT"):
        seen = {}
        for line in lines[h + 1:e]:
            n = whole(line[10:20])
            values = line.ljust(80)[20:70]
            if n in seen and not same_line(" " * 20 + seen[n], " " * 20 + values):
                return f"material {n} listed twice with other values"
            seen[n] = values
    return None


def number(text):
    """A field's number, None when blank; ValueError when not a number."""
    if not text.strip():
        return None
    value = engine_number(text)
    if value is None:
        raise ValueError(text)
    return value


def open_last_reach(lines):
    """(header, last row) of a surface table whose last reach is left open,
    or None."""
    for h, e in table_ranges(lines, "ASSUR"):
        rows = lines[h + 1:e]
        if not rows:
            continue
        last = rows[-1]
        try:
            end, begin = number(last[20:30]), number(last[10:20]) or 0.0
            before = (number(rows[-2][20:30]) or 0.0) if len(rows) >= 2 else None
        except ValueError:
            continue
        if end is None or (before is not None and end <= 0 and end < before and begin > end + 0.001):
            return h, e - 1
    return None


def position_drop(lines):
    """Why the engine computes without a record or value the job holds, by
    where it stands, or None."""
    go = ended = ignored = False
    i = 0
    while i < len(lines):
        line = lines[i]
        key = word(line)
        if key == "ENDRU":
            for later in lines[i + 1:]:
                if word(later) in INPUT_WORDS or (word(later) == "" and later[10:80].strip()):
                    return f"{word(later) or 'a data line'} after ENDRUN, never read"
            break
        if key not in ("", "*"):
            ignored = key in IGNORED_WORDS
        if key == "" and line[10:80].strip() and not ignored:
            return "a data line outside its table"
        if go and not ended and key in INPUT_WORDS and key != "GO,HY":
            return f"{key} after GO,HYD, read after the computation"
        ended = ended or key == "ENDJO"
        go = go or key == "GO,HY"
        if key in NUMBERS_TO_70 and line[70:80].strip():
            return f"a value past column 70 of {key}"
        if key in TABLE_WORDS:
            end = table_end(lines, i)
            if end is None:
                return None
            for row in lines[i + 1:end]:
                if word(row) not in ("", "*", "TITLE"):
                    return f"{word(row)} read as a row of the {key} table"
                if word(row) == "" and row[70:80].strip():
                    return f"a value past column 70 of a {key} row"
            i = end
        i += 1
    if not go:
        return "no GO,HYD before ENDRUN: nothing is computed"
    return None


def leaves_input_out(lines):
    """Why the engine computes the job but leaves some of it out, or None."""
    lost = position_drop(lines) or repeated_and_lost(lines)
    if lost:
        return lost
    count = prescan_tables(lines)
    in_range = 0
    for h, _ in table_ranges(lines, "ASCOO"):
        n = whole(lines[h][10:20])
        if n is None:
            return None
        if 1 <= n <= count:
            in_range += 1
        if not (1 <= n <= count and n == in_range):
            return f"material table numbered {n} skipped"
    # A material line numbered one or two past the tables, neither the
    # topsoil's nor the general fill's number, lands in a fill's place.
    for h, e in table_ranges(lines, "ASMAT"):
        topsoil, fill = whole(lines[h][10:20]), whole(lines[h][20:30])
        if topsoil is None or fill is None:
            return None
        fill = 1 if fill == 0 else 100 if fill == 50 else fill
        fill = fill if 1 <= fill <= 99 else 99
        for line in lines[h + 1:e]:
            n = whole(line[10:20])
            if n in (count + 1, count + 2) and n not in (topsoil, fill):
                return f"material line numbered {n} taken as a fill"
    opened = open_last_reach(lines)
    for h, e in table_ranges(lines, "ASSUR"):
        rows = lines[h + 1:e]
        if opened and opened[0] == h:
            rows = rows[:-1]
        try:
            reaches = [(number(line[10:20]) or 0.0, number(line[20:30])) for line in rows]
        except ValueError:
            return None
        if any(end is None for _, end in reaches):
            return "a surface reach without its end station"
        # The engine sorts the reaches by end station: rows merely out of
        # order lose nothing, but with a reach that ends before it begins
        # among them its values are moved to where its end station falls.
        ends = [end for _, end in reaches]
        if ends != sorted(ends) and any(begin > end + 0.001 for begin, end in reaches):
            return "a surface reach ending before it begins, out of station order"
    return None


def engine_stop(folder, job_lines, status, err):
    """The engine's first error line when it stopped on the job, or None."""
    if status != 0:
        return f"status {status}: {err.strip()[:160]}"
    if err.strip():
        return err.strip()[:160]
    report = folder / "J.OUT"
    lines = fuzz_inputs.split_lines(report.read_bytes().decode("latin-1")) if report.exists() else []
    for line in lines:
        text = line.strip()
        if text.startswith("***** Error") or text.startswith("*****Error") or text.startswith("Error"):
            return text
    graphics = any("GRAPH" in line[:10] for line in job_lines)
    summary = folder / "J.DIS"
    # A hydrograph without a flow to analyse leaves the summary empty, and
    # the report says so.
    analysed = not any("No Integrity Analysis" in line for line in lines)
    if graphics and analysed and (not summary.exists() or summary.stat().st_size == 0):
        return "no summary"
    return None


def results(folder):
    """The engine's result files in a folder, without their run time stamps."""
    stamp = re.compile(rb"\d\d/\d\d/\d{4}\s+\d\d:\d\d:\d\d")
    return {f.suffix: stamp.sub(b"", f.read_bytes()) for f in sorted(folder.iterdir())
            if f.suffix.upper() in (".DIS", ".DHY") or f.suffix.upper().startswith(".DG")}


def open_reach_lost(runner, folder, engine, job_lines):
    """Whether the engine loses the values of an open last reach: its
    results differ from those of the job with that reach run past the end of
    every station of the job."""
    h, k = open_last_reach(job_lines)
    far = 0.0
    for line in job_lines:
        for s in (10, 20, 30, 40, 50, 60):
            try:
                far = max(far, float(field(line, s) or 0))
            except ValueError:
                pass
    meant = list(job_lines)
    meant[k] = set_field(meant[k], 20, f"{far + 1:g}"[:10])
    other = folder / "meant"
    other.mkdir()
    (other / "J.P2D").write_bytes("\r\n".join(meant).encode("latin-1"))
    runner.run([str(runner.build / "bin" / "MarloSim"), str(other / "J.P2D")], other)
    if results(engine) != results(other):
        return "the last surface reach's values lost"
    return None


def try_mutant(runner, folder, text, job_lines):
    """Runs both programs on the mutant; returns (engine outcome, disagreement
    or None, engine runs)."""
    runs = [1]
    outcome, finding = judge_mutant(runner, folder, text, job_lines, runs)
    return outcome, finding, runs[0]


def judge_mutant(runner, folder, text, job_lines, runs):
    """The engine's outcome on the mutant and the disagreement, or None;
    counts the engine's runs in runs[0]."""
    bin_dir = runner.build / "bin"
    checker, engine = folder / "checker", folder / "engine"
    checker.mkdir()
    engine.mkdir()
    (checker / "J.AS1").write_bytes(text)
    # The engine runs the job as a run gives it, cut at a sampling block.
    whole = job_lines
    job_lines = as_run_gives_it(job_lines)
    (engine / "J.P2D").write_bytes(text if job_lines is whole else "\r\n".join(job_lines).encode("latin-1"))
    status, out, err, report = runner.run([str(bin_dir / "IntCheck"), str(checker / "J.AS1")], checker)
    crash = fuzz_inputs.judge("IntCheck", status, out, err, {0}, report)
    findings = checker / "J.ER1"
    if not crash and not findings.exists():
        crash = "IntCheck: no findings file"
    status, out, err, report = runner.run([str(bin_dir / "MarloSim"), str(engine / "J.P2D")], engine)
    crash = crash or fuzz_inputs.judge("MarloSim", status, out, err, {0, 1}, report)
    if crash:
        return "crash", f"crash: {crash}"
    rows = fuzz_inputs.split_lines(findings.read_bytes().decode("latin-1"))
    errors = [r for r in rows[1:] if r.startswith("F")]
    stop = engine_stop(engine, job_lines, status, err)
    # A job without material tables or properties is a Stability
    # spillway's: the dam run analyses it, the engine never runs it.
    if not table_ranges(whole, "ASCOO") and not table_ranges(whole, "ASMAT"):
        return "stability job", None
    try:
        dropped = None if stop else leaves_input_out(job_lines) or cut_off(whole)
    except ValueError:
        dropped = None
    if not stop and not dropped and open_last_reach(job_lines):
        runs[0] += 1
        dropped = open_reach_lost(runner, folder, engine, job_lines)
    outcome = "stops" if stop else "drops input" if dropped else "computes"
    codes = ", ".join(r[26:31].strip() + " (line " + r[21:26].strip() + ")" for r in errors)
    if stop and not errors:
        return outcome, f"missed stop: engine {stop!r}; checker {len(rows) - 1 if rows else 0} warnings"
    if errors and not stop and not dropped:
        return outcome, f"false error: checker errors {codes}; the engine computes the job"
    if dropped and not errors:
        return outcome, f"missed drop: the engine computes the job without input ({dropped}); checker " \
                        f"{len(rows) - 1 if rows else 0} warnings"
    return outcome, None


DECKS_DOC = """Deck mode (--decks): the same differential for the deck checker against
the dam engine:

    scripts/fuzz-intcheck.py --decks [--odd] --build build --seconds 600 [--jobs 2] [--seed 7] [--keep findings/]

Each mutant is one of the fixture decks (tests/data/**/*.QLC and the
example) that the dam engine runs to its end and QueldaIntCheck finds no
error in, with one edit to where its records stand, the deck's content kept:
a record or a table moved (within the dam part, into a table, between a
table's rows, before or after ENDRUN, or ENDRUN itself moved up), a comment
line put inside a table, a record or a table given twice (alike, or with one
value changed), an OPTION word shifted within its field, an ENDTABLE
indented, in lower case, cut to ENDTA, followed by text, dropped, or moved a
row early or a record late. The deck the mutant shows is the unmutated one,
less what was moved behind ENDRUN.

With --odd each mutant instead gets one to three physically odd values,
the deck showing what it holds: crest-profile stations made to decrease or
repeat, the hydrograph's time step 0 or negative, its flows 0 or negative
(all of them, or some), a principal-spillway or auxiliary-spillway crest
put below the structure table, the valley floor or the dam base, a
structure table's last area and volume cleared, the conduit station of an
internal-erosion deck put at, just past or far past the end of the crest
profile, a start of routing by discharge (0, small, large), a face slope
blank, 0, negative or steep, a retardance index or vegetal cover factor
blank, 0, negative or large (on the dam's faces or in an auxiliary
spillway's profile rows), an internal-erosion conduit without width or
height, before the crest profile or with its invert about the pool, the
erosion model without erodibility, the HYD step kind (column 42) and the
STROUTE start word (columns 31-40) changed, an INTERNAL storage step put in
(0, negative, tiny, coarse, huge). The checker's codes of the engine's
set-up (81-91) and its error 35 (a flood routed with a step of 0 or below)
are then a false error on a deck the engine computes physically.

QueldaIntCheck and QueldaSim each run on the mutant in a folder of their
own. The engine stops when its report has no "End of Run", or when the run
it ends is not physical: routing times that do not advance, a negative outflow in the routing table, a time the report names
before the routing starts, a negative duration or width, or a breach
completed before it is initiated. It reads the
deck otherwise than it shows when its results (the report after the input
listing, and its side files) differ from those of the deck shown, and
whenever a section is given twice with other values. Disagreements:

  missed stop   the engine stops, the checker has no error
  missed drop   the engine reads otherwise, the checker has no error
  false error   the checker has an error, the engine computes what the deck
                shown gives and the checker finds no error in that deck
  crash         either program ends on a signal or hangs, the engine with a
                status other than 0 or 1 (1 is a stop), or the checker with a
                status other than 0 or without a findings file
"""

DECK_TABLES = ("STRUC", "HYD", "ASSUR", "ASRAT", "CREST", "TEMPL", "TAILW")


def deck_units(lines):
    """(first, last) line indexes of the records and tables of the dam part
    (up to ENDRUN, which is not one of them), and the ENDRUN index or None.
    A table runs to the record that ends it for the engine, taken with it
    when it is an ENDTABLE."""
    units, i = [], 0
    while i < len(lines):
        w = fuzz_inputs.record_word(lines[i])
        if w == "ENDRU":
            return units, i
        if not w:
            i += 1
            continue
        last = i
        if w in DECK_TABLES:
            j = i + 1
            while j < len(lines) and not fuzz_inputs.record_word(lines[j]):
                j += 1
            last = j if j < len(lines) and fuzz_inputs.record_word(lines[j]) == "ENDTA" else j - 1
        units.append((i, last))
        i = last + 1
    return units, None


def deck_tables(lines):
    units, _ = deck_units(lines)
    return [(a, b) for a, b in units if fuzz_inputs.record_word(lines[a]) in DECK_TABLES]


def deck_edit(lines, rng):
    """One edit of `lines` in place: (its description, the deck it shows or
    None when the edit gives a section twice with other values), or None when
    the deck has nothing the edit needs."""
    original = list(lines)
    units, endrun = deck_units(lines)
    tables = [(a, b) for a, b in units if fuzz_inputs.record_word(lines[a]) in DECK_TABLES]
    if not units or endrun is None:
        return None
    kind = rng.choice(["move", "move", "endrun", "comment", "twice", "option", "endtable", "endtable"])
    if kind == "move":
        a, b = rng.choice(units)
        block = lines[a:b + 1]
        rest = lines[:a] + lines[b + 1:]
        _, end = deck_units(rest)
        where = rng.choice(["behind ENDRUN", "before ENDRUN", "between records", "inside a table"])
        shown = original
        if where == "behind ENDRUN":
            at = end + 1
            shown = rest
        elif where == "before ENDRUN":
            at = end
        elif where == "between records":
            others, _ = deck_units(rest)
            at = rng.choice([u[0] for u in others] + [end])
        else:
            inner = [(c, d) for c, d in deck_tables(rest) if d > c]
            if not inner:
                return None
            c, d = rng.choice(inner)
            at = rng.randint(c + 1, d)
        lines[:] = rest[:at] + block + rest[at:]
        return f"{fuzz_inputs.record_word(block[0])} moved {where} (line {at + 1})", shown
    if kind == "endrun":
        k = rng.randrange(len(units))
        at = units[k][0]
        end_line = lines[endrun]
        lines[:] = lines[:at] + [end_line] + lines[at:endrun] + lines[endrun + 1:]
        return f"ENDRUN moved before {fuzz_inputs.record_word(original[at])}", original[:at] + original[endrun:]
    if kind == "comment":
        filled = [(a, b) for a, b in tables if b > a]
        if not filled:
            return None
        a, b = rng.choice(filled)
        at = rng.randint(a + 1, b)
        note = rng.choice(["*         a note among the rows", "COMMENT   a note among the rows", "*"])
        lines.insert(at, note)
        return f"comment inside {fuzz_inputs.record_word(lines[a])} at line {at + 1}", original
    if kind == "twice":
        a, b = rng.choice(units)
        w = fuzz_inputs.record_word(lines[a])
        if w in ("*", "COMME", "ENDTA", "OUTPU", "QUELD"):
            return None
        block = lines[a:b + 1]
        other = rng.random() < 0.4
        if other:
            numbered = [k for k, line in enumerate(block) if fuzz_inputs.number_fields(line)]
            if not numbered:
                return None
            k = rng.choice(numbered)
            start = rng.choice(fuzz_inputs.number_fields(block[k]))
            old = block[k][start:start + 10].strip()
            try:
                new = f"{float(old) + rng.choice([1, 2, 5, 10]):g}"[:10]
            except ValueError:
                return None
            block = list(block)
            block[k] = set_field(block[k], start, new)
        at = a if rng.random() < 0.5 else b + 1
        lines[at:at] = block
        return f"{w} given twice{' with other values' if other else ''}", None if other else original
    if kind == "option":
        k = next((u[0] for u in units if fuzz_inputs.record_word(lines[u[0]]) == "OPTIO"), None)
        if k is None:
            return None
        line = lines[k].ljust(80)
        start = rng.choice([10, 20, 30])
        word = line[start:start + 10].strip()
        if not word:
            return None
        shift = rng.randint(1, 10 - len(word)) if len(word) < 10 else 0
        if shift == 0:
            return None
        lines[k] = (line[:start] + (" " * shift + word).ljust(10)[:10] + line[start + 10:]).rstrip()
        return f"OPTION word {word} shifted {shift} in columns {start + 1}-{start + 10}", original
    # An ENDTABLE spelt, indented or placed otherwise.
    closed = [(a, b) for a, b in tables if fuzz_inputs.record_word(lines[b]) == "ENDTA"]
    if not closed:
        return None
    a, b = rng.choice(closed)
    how = rng.choice(["indented", "lower case", "ENDTA", "with text", "dropped", "a row early", "a record late"])
    if how == "indented":
        lines[b] = " " * rng.randint(1, 5) + lines[b].strip()
    elif how == "lower case":
        lines[b] = lines[b].lower()
    elif how == "ENDTA":
        lines[b] = "ENDTA"
    elif how == "with text":
        lines[b] = "ENDTABLE  end of the table"
    elif how == "dropped":
        del lines[b]
    elif how == "a row early":
        if b - a < 2:
            return None
        lines.insert(b - 1, lines.pop(b))
    else:
        if b + 1 >= len(lines) or fuzz_inputs.record_word(lines[b + 1]) == "ENDRU":
            return None
        lines.insert(b + 1, lines.pop(b))
    return f"{fuzz_inputs.record_word(lines[a])} ENDTABLE {how}", original


SETUP_CODES = range(81, 92)


def _rows(lines, key):
    """Indexes of the data rows of the first table headed by `key`."""
    for a, b in deck_tables(lines):
        if fuzz_inputs.record_word(lines[a]) == key:
            return [k for k in range(a + 1, b + 1) if not fuzz_inputs.record_word(lines[k])]
    return []


def _record(lines, key):
    return next((k for k, line in enumerate(lines) if fuzz_inputs.record_word(line) == key), None)


def _number(line, start):
    try:
        return float(field(line, start) or 0)
    except ValueError:
        return None


def odd_stations(lines, rng):
    rows = _rows(lines, "CREST")
    if len(rows) < 2:
        return None
    k = rng.randrange(1, len(rows))
    a, b = rows[k - 1], rows[k]
    before = field(lines[a], 10)
    if rng.random() < 0.5:
        lines[b] = set_field(lines[b], 10, before)
        return "CRESTPRFL station repeated"
    lines[a], lines[b] = set_field(lines[a], 10, field(lines[b], 10)), set_field(lines[b], 10, before)
    return "CRESTPRFL stations decrease"


def _edit_record(lines, key, change, description):
    """The first record headed `key` changed by `change`: `description`, or
    None without such a record."""
    k = _record(lines, key)
    if k is None:
        return None
    lines[k] = change(lines[k])
    return description


def odd_step(lines, rng):
    step = rng.choice(["0", "-0.25", "-1", "0.0", "-0.5"])
    return _edit_record(lines, "HYD", lambda line: set_field(line, 20, step), f"HYD time step {step}")


def set_columns(line, first, text):
    """Columns first.. (1-based) of a line replaced by `text`."""
    line = line.ljust(first - 1 + len(text))
    return (line[:first - 1] + text + line[first - 1 + len(text):]).rstrip()


def odd_slope(lines, rng):
    """A face slope blank, 0, negative or steep."""
    key = rng.choice(["DWNST", "DWNST", "UPSTR"])
    k = _record(lines, key)
    if k is None:
        return None
    value = rng.choice(["", "0", "0.0", "-1", "0.5", "1"])
    lines[k] = set_field(lines[k], 10, value)
    return f"{key} slope {value or 'blank'}"


def odd_retardance(lines, rng):
    """A retardance index or vegetal cover factor blank, 0, negative or large:
    on the dam's faces or in an auxiliary spillway's profile rows."""
    value = rng.choice(["", "0", "-1", "-5", "0.005", "20"])
    if rng.random() < 0.5:
        rows = _rows(lines, "ASSUR")
        if not rows:
            return None
        start = rng.choice([30, 40])
        every = rng.random() < 0.5
        for k in rows:
            if every or rng.random() < 0.4:
                lines[k] = set_field(lines[k], start, value)
        name = "retardance" if start == 30 else "vegetal cover"
        return f"ASSURFACE {name} {value or 'blank'} ({'all' if every else 'some'} rows)"
    key, start = rng.choice([("DWNST", 20), ("DWNST", 30), ("UPSTR", 20), ("DAMCR", 20)])
    k = _record(lines, key)
    if k is None:
        return None
    lines[k] = set_field(lines[k], start, value)
    return f"{key} columns {start + 1}-{start + 10} {value or 'blank'}"


def odd_conduit_shape(lines, rng):
    """An internal-erosion conduit without width or height, before the crest
    profile, above the pool; the erosion model without erodibility."""
    k = _record(lines, "CONDU")
    if k is None:
        return None
    what = rng.choice(["width", "height", "before", "invert", "erodibility"])
    if what in ("width", "height"):
        value = rng.choice(["", "0", "-1"])
        lines[k] = set_field(lines[k], 10 if what == "width" else 20, value)
        return f"CONDUIT {what} {value or 'blank'}"
    if what == "before":
        rows = _rows(lines, "CREST")
        first = _number(lines[rows[0]], 10) if rows else None
        if first is None:
            return None
        station = first - rng.choice([0.01, 1, 100, 1000000])
        lines[k] = set_field(lines[k], 40, f"{station:g}"[:10])
        return f"CONDUIT station {station:g} (profile starts at {first:g})"
    if what == "invert":
        route = _record(lines, "STROU")
        pool = _number(lines[route], 10) if route is not None else None
        if pool is None:
            return None
        invert = pool + rng.choice([-1, 0.5, 5])
        lines[k] = set_field(lines[k], 30, f"{invert:g}"[:10])
        return f"CONDUIT invert {invert:g} (pool starts at {pool:g})"
    m = _record(lines, "IEMOD")
    if m is None:
        return None
    lines[m] = set_field(lines[m], 30, "")
    return "IEMODEL erodibility blank"


def odd_words(lines, rng):
    """The words the engine reads by one column: the HYD step kind (column
    42) and the STROUTE start word (column 31)."""
    if rng.random() < 0.5:
        kind = rng.choice(["v", "X", " ", "C", "c"])
        return _edit_record(lines, "HYD", lambda line: set_columns(line, 42, kind), f"HYD column 42 {kind!r}")
    start_word = rng.choice(["", "E", "ELEV", "elev", "XYZ", "Q", "FEET"])
    return _edit_record(lines, "STROU", lambda line: set_field(line, 30, start_word),
                        f"STROUTE start word {start_word or 'blank'}")


def odd_internal(lines, rng):
    """An INTERNAL storage step put in (0, negative, tiny, coarse, huge)."""
    k = _record(lines, "STROU")
    if k is None or _record(lines, "INTER") is not None:
        return None
    step = rng.choice(["0", "-1", "0.001", "0.5", "5", "1000"])
    lines.insert(k, set_field("INTERNAL", 10, step))
    return f"INTERNAL step {step}"


def odd_flows(lines, rng):
    rows = _rows(lines, "HYD")
    if not rows:
        return None
    value = rng.choice(["0", "-1", "-50", "0.0"])
    every = rng.random() < 0.7
    for k in rows:
        for start in fuzz_inputs.number_fields(lines[k]):
            if start >= 20 and (every or rng.random() < 0.5):
                lines[k] = set_field(lines[k], start, value)
    return f"HYD flows {value} ({'all' if every else 'some'})"


def odd_crest(lines, rng):
    """A crest put below the structure table, the valley floor or the base."""
    rows = _rows(lines, "STRUC")
    route = _record(lines, "STROU")
    if not rows or route is None:
        return None
    first = _number(lines[rows[0]], 20)
    floor = _number(lines[route], 20)
    if first is None or floor is None:
        return None
    low = min(first, floor) - rng.choice([0.5, 1, 5, 20])
    choices = []
    inlet = _record(lines, "PSPIN")
    if inlet is not None:
        choices.append(("PSpINLET high-stage crest", inlet, 20))
    for key, start in (("ASSUR", None), ("ASRAT", 20)):
        k = _record(lines, key)
        if k is not None and start is not None:
            choices.append((f"{key} crest", k, start))
    aux = _rows(lines, "ASSUR")
    if aux:
        choices.append(("ASSURFACE profile elevations", None, None))
    if not choices:
        return None
    name, k, start = rng.choice(choices)
    text = f"{low:g}"[:10]
    if k is None:
        for r in aux:
            lines[r] = set_field(lines[r], 20, text)
    else:
        lines[k] = set_field(lines[k], start, text)
    return f"{name} {text} (below {min(first, floor):g})"


def odd_structure(lines, rng):
    rows = _rows(lines, "STRUC")
    if not rows:
        return None
    k = rows[-1]
    lines[k] = set_field(set_field(lines[k], 40, ""), 50, "")
    return "STRUCTURE last row without area or volume"


def odd_conduit(lines, rng):
    k = _record(lines, "CONDU")
    rows = _rows(lines, "CREST")
    if k is None or not rows:
        return None
    last = _number(lines[rows[-1]], 10)
    if last is None:
        return None
    station = last + rng.choice([0, 0.01, 1, 100, 1000])
    lines[k] = set_field(lines[k], 40, f"{station:g}"[:10])
    return f"CONDUIT station {station:g} (profile ends at {last:g})"


def odd_start(lines, rng):
    k = _record(lines, "STROU")
    if k is None:
        return None
    q = rng.choice(["0", "1", "50", "1500", "100000"])
    line = set_field(lines[k], 10, q).ljust(40)
    lines[k] = (line[:30] + "DISCH".ljust(10) + line[40:]).rstrip()
    return f"STROUTE starts at discharge {q}"


ODD_EDITS = (odd_stations, odd_step, odd_flows, odd_crest, odd_structure, odd_conduit, odd_start, odd_slope,
             odd_retardance, odd_conduit_shape, odd_words, odd_internal)


def odd_edit(lines, rng):
    """One to three odd values put into `lines` in place: their descriptions,
    or None when the deck has nothing they need."""
    done = []
    for _ in range(rng.randint(1, 3)):
        for _ in range(10):
            what = rng.choice(ODD_EDITS)(lines, rng)
            if what:
                done.append(what)
                break
    return "; ".join(done) or None


# The checker's errors that say the engine stops or computes a result that is
# not physical: on a deck the engine computes physically they are false.
PHYSICAL_CODES = set(SETUP_CODES) | {35}


def set_up_errors(errors):
    return [e for e in errors if len(e) >= 26 and e[21:26].strip().isdigit() and int(e[21:26]) in PHYSICAL_CODES]


def _report_number(line, after):
    """The first number behind the text `after` in a report line, or None."""
    m = re.search(re.escape(after) + r"\s*(-?[0-9.]+)", line)
    try:
        return float(m.group(1)) if m else None
    except ValueError:
        return None


def not_physical(report_lines):
    """What in an engine's report that ends with End of Run is not physical,
    or None: routing times that do not advance, a negative outflow in the
    routing table, a time the report names before the routing starts, a
    negative duration or width, a breach completed before it is initiated
    (a time of 0.00 there is one never reached)."""
    first = previous = None
    names = units = None
    last_line = ""
    for line in report_lines:
        if line.strip().startswith("(hrs)"):
            units = [line[c:c + 10].strip() for c in range(0, len(line), 10)]
            names = [last_line[c:c + 10].strip() for c in range(0, len(line), 10)]
            previous = None
            continue
        last_line = line
        if units is None:
            continue
        fields = [line[c:c + 10].strip() for c in range(0, len(line), 10)]
        try:
            time_now = float(fields[0])
        except (ValueError, IndexError):
            units = None
            continue
        if first is None:
            first = time_now
        # Times printed without decimals ("1." for 0.5 and 1.0) may repeat;
        # with decimals a repeated time is a step of 0, and a time going
        # back is never physical.
        fine = len(fields[0].partition(".")[2]) >= 1
        if previous is not None and (time_now < previous or (fine and time_now == previous)):
            return f"routing times do not advance ({previous:g} then {time_now:g} hours)"
        previous = time_now
        for name, unit, text in zip(names, units, fields):
            if unit == "(cfs)" and name != "Inflow" and text:
                try:
                    if float(text) < 0:
                        return f"negative outflow {text} cfs at {time_now:g} hours"
                except ValueError:
                    pass
    begun = completed = None
    for line in report_lines:
        if "Duration" in line or "Width" in line:
            d = _report_number(line, ":")
            if d is not None and d < 0:
                return f"negative value: {line.strip()}"
        stopped = re.search(r"routing stopped at\s+(-?[0-9]+\.[0-9]+) hours", line)
        if stopped and first is not None and float(stopped.group(1)) <= first:
            return f"routing times do not advance: {line.strip()}"
        hours = re.search(r"(-?[0-9]+\.[0-9]+) hours", line)
        if hours and first is not None and float(hours.group(1)) < first - 0.005:
            return f"a time before the routing starts: {line.strip()}"
        if line.startswith("Breach Initiated at:"):
            begun = _report_number(line, ":")
        if line.startswith("Breach Completed at:"):
            completed = _report_number(line, ":")
    if begun and completed and completed < begun:
        return f"a breach completed at {completed:g} hours, before it is initiated at {begun:g} hours"
    return None


def rows_passed_over(lines):
    """The rows of the dam part that stand outside every table as the engine
    ends tables (blank columns 1-10, something in columns 11-80): it passes
    over them."""
    rows, in_table = 0, False
    for line in lines:
        w = fuzz_inputs.record_word(line)
        if w == "ENDRU":
            break
        if w:
            in_table = w in DECK_TABLES
        elif line[10:80].strip() and not in_table:
            rows += 1
    return rows


def twice_with_other_values(lines):
    """Whether a section the engine keeps the last of is given twice with
    other values (the engine then reads one of two the deck shows)."""
    seen = {}
    for a, b in deck_units(lines)[0]:
        w = fuzz_inputs.record_word(lines[a])
        if w in ("*", "COMME", "ENDTA", "OUTPU", "QUELD", "ASSUR", "ASRAT"):
            continue
        text = [line.rstrip() for line in lines[a:b + 1]]
        if w in seen and seen[w] != text:
            return True
        seen.setdefault(w, text)
    return False


class DeckRuns:
    """The two programs on decks, each deck's outcome kept by its text."""

    def __init__(self, runner):
        self.runner = runner
        self.known = {}

    def outcome(self, text):
        """(crash or None, checker errors, engine stop or None, engine results)."""
        if text in self.known:
            return self.known[text]
        bin_dir = self.runner.build / "bin"
        with tempfile.TemporaryDirectory(prefix="quelda-fuzz-decks-") as tmp:
            folder = pathlib.Path(tmp)
            found = self.run_in(folder, bin_dir, text)
        self.known[text] = found
        return found

    def run_in(self, folder, bin_dir, text):
        checker, engine = folder / "checker", folder / "engine"
        checker.mkdir(exist_ok=True)
        engine.mkdir(exist_ok=True)
        (checker / "D.QLC").write_bytes(text)
        (engine / "D.QLC").write_bytes(text)
        # The deck named from its own folder: the engine's report names it.
        status, out, err, report = self.runner.run([str(bin_dir / "QueldaIntCheck"), "D.QLC"], checker)
        crash = fuzz_inputs.judge("QueldaIntCheck", status, out, err, {0}, report)
        findings = checker / "D.ERR"
        if not crash and not findings.exists():
            crash = "QueldaIntCheck: no findings file"
        rows = fuzz_inputs.split_lines(findings.read_bytes().decode("latin-1")) if findings.exists() else []
        errors = [r.rstrip() for r in rows[1:] if r.startswith("F")]
        status, out, err, report = self.runner.run([str(bin_dir / "QueldaSim"), "D.QLC"], engine)
        # Status 1: the engine ends on an error of its own (a stop too).
        crash = crash or fuzz_inputs.judge("QueldaSim", status, out, err, {0, 1}, report)
        listing = engine / "D.OUT"
        report_lines = fuzz_inputs.split_lines(listing.read_bytes().decode("latin-1")) if listing.exists() else []
        stop = f"status 1: {err.strip()[:120]}" if status == 1 else None
        if not stop and not any(line.strip() == "End of Run" for line in report_lines):
            reasons = [line.strip() for line in report_lines if "Reason--" in line or "Error" in line]
            stop = reasons[0] if reasons else "no End of Run"
        if not stop:
            # An End of Run on a result that is not physical is no computation.
            fault = not_physical(report_lines)
            if fault:
                stop = f"not physical: {fault}"
        stamp = re.compile(r"\d\d/\d\d/\d{4}|\d\d:\d\d:\d\d")
        first = next((k for k, line in enumerate(report_lines) if line.startswith("-----")), len(report_lines))
        results = [stamp.sub("", line) for line in report_lines[first:] if not line.startswith("Input File")]
        side = {f.suffix: stamp.sub("", f.read_bytes().decode("latin-1")) for f in sorted(engine.iterdir())
                if f.suffix in (".HCT", ".BRE", ".BRI")}
        return crash, errors, stop, (results, side)


def lines_of(text):
    return fuzz_inputs.split_lines(text.decode("latin-1"))


def try_deck_mutant(runs, text, shown_text, odd=False):
    """(engine outcome, disagreement or None) of one mutant."""
    crash, errors, stop, results = runs.outcome(text)
    if crash:
        return "crash", f"crash: {crash}"
    if stop:
        if not errors:
            return "stops", f"missed stop: engine {stop!r}; the checker has no error"
        return "stops", None
    if odd:
        wrong = set_up_errors(errors)
        if wrong:
            return "computes", f"false error: {'; '.join(wrong)}; the engine computes the deck"
        return "computes", None
    if shown_text is None:
        dropped = "a section given twice with other values"
    elif rows_passed_over(lines_of(text)) > rows_passed_over(lines_of(shown_text)):
        dropped = "rows the deck shows in a table stand outside it for the engine"
    else:
        _, shown_errors, shown_stop, shown_results = runs.outcome(shown_text)
        dropped = None
        if shown_stop or shown_results != results:
            dropped = "its results differ from the deck shown" + (" (which it stops on)" if shown_stop else "")
        if not dropped and errors and not shown_errors:
            return "computes", f"false error: checker errors {'; '.join(errors)}; the engine computes the deck shown"
    if dropped and not errors:
        return "reads otherwise", f"missed drop: {dropped}; the checker has no error"
    return ("reads otherwise" if dropped else "computes"), None


def tally_mutants(args, started, one, name, unit):
    """Runs `one(seed)` (giving seed, source, edits, engine outcome, disagreement
    or None) until the time is up, printing each disagreement and then the
    figures; returns the exit status (1 when any disagreement was found)."""
    ran = 0
    outcomes = {}
    kinds = {}

    def take(seed, source, edits, outcome, finding):
        nonlocal ran
        ran += 1
        outcomes[outcome] = outcomes.get(outcome, 0) + 1
        fuzz_inputs.note_findings(kinds, seed, source, edits, [finding] if finding else [])

    fuzz_inputs.run_mutants(args, started, one, take)
    ends = ", ".join(f"{k} {v}" for k, v in sorted(outcomes.items()))
    summary = ", ".join(f"{k} {v}" for k, v in sorted(kinds.items())) or "none"
    print(f"{name}: {ran} {unit} in {time.monotonic() - started:.0f} s (engine: {ends}); disagreements: {summary}")
    return 1 if kinds else 0


def decks_main():
    odd = "--odd" in sys.argv[1:]
    if odd:
        sys.argv.remove("--odd")
    args = fuzz_inputs.parse_arguments(DECKS_DOC, "the build folder (bin/)", 60,
                                       "folder to keep each disagreement's mutant and outputs in")
    build = fuzz_inputs.build_folder(args, "fuzz-intcheck", ("bin/QueldaIntCheck", "bin/QueldaSim"))
    runs = DeckRuns(fuzz_inputs.Runner(build, args.timeout))
    sources = sorted((ROOT / "tests" / "data").rglob("*.QLC")) + [ROOT / "examples" / "Example" / "EXAMPLE.QLC"]
    decks = []
    for p in sources:
        lines = fuzz_inputs.split_lines(p.read_bytes().decode("latin-1"))
        while lines and not lines[-1]:
            lines.pop()
        crash, errors, stop, _ = runs.outcome("\r\n".join(lines).encode("latin-1"))
        if not crash and not errors and not stop and not twice_with_other_values(lines):
            decks.append((p, lines))
    started = time.monotonic()
    print(f"fuzz-intcheck --decks: {len(decks)} decks the engine runs and the checker passes, first seed "
          f"{args.seed}, {args.jobs} at a time", flush=True)

    def one_odd(seed):
        rng = random.Random(seed)
        source, base = rng.choice(decks)
        lines = list(base)
        description = None
        for _ in range(20):
            lines = list(base)
            description = odd_edit(lines, rng)
            if description:
                break
        if not description:
            return seed, source, ["no edit"], "unchanged", None
        text = "\r\n".join(lines).encode("latin-1")
        outcome, finding = try_deck_mutant(runs, text, text, odd=True)
        if finding and args.keep:
            keep = pathlib.Path(args.keep) / f"seed-{seed}"
            keep.mkdir(parents=True, exist_ok=True)
            (keep / "D.QLC").write_bytes(text)
            (keep / "EDITS.txt").write_text(f"{source}\n{description}\n{finding}\n")
        return seed, source, [description], outcome, finding

    if odd:
        return tally_mutants(args, started, one_odd, "fuzz-intcheck --decks --odd", "decks")

    def one(seed):
        rng = random.Random(seed)
        source, base = rng.choice(decks)
        lines = list(base)
        edit = None
        for _ in range(20):
            lines = list(base)
            edit = deck_edit(lines, rng)
            if edit:
                break
        if not edit:
            return seed, source, ["no edit"], "unchanged", None
        description, shown = edit
        if shown is not None and twice_with_other_values(lines):
            shown = None
        text = "\r\n".join(lines).encode("latin-1")
        shown_text = None if shown is None else "\r\n".join(shown).encode("latin-1")
        outcome, finding = try_deck_mutant(runs, text, shown_text)
        if finding and args.keep:
            keep = pathlib.Path(args.keep) / f"seed-{seed}"
            keep.mkdir(parents=True, exist_ok=True)
            (keep / "D.QLC").write_bytes(text)
            if shown_text is not None:
                (keep / "SHOWN.QLC").write_bytes(shown_text)
            (keep / "EDITS.txt").write_text(f"{source}\n{description}\n{finding}\n")
        return seed, source, [description], outcome, finding

    return tally_mutants(args, started, one, "fuzz-intcheck --decks", "decks")


def main():
    if "--decks" in sys.argv[1:]:
        sys.argv.remove("--decks")
        return decks_main()
    args = fuzz_inputs.parse_arguments(__doc__, "the build folder (bin/)", 60,
                                       "folder to keep each disagreement's mutant and outputs in")
    build = fuzz_inputs.build_folder(args, "fuzz-intcheck", ("bin/IntCheck", "bin/MarloSim"))
    example = ROOT / "examples" / "Example-spillway" / "EXAMPLE1_0.P2D"
    example_lines = fuzz_inputs.split_lines(example.read_bytes().decode("latin-1"))
    hyd = table_ranges(example_lines, "HYD")[0]
    hydrograph = example_lines[hyd[0]:hyd[1] + 1]
    fixtures = sorted((ROOT / "tests" / "data" / "intcheck").glob("*.AS1"))
    fixtures += sorted(p for p in (ROOT / "tests" / "data" / "spillway").iterdir() if p.suffix.upper() == ".P2D")
    clean = ROOT / "tests" / "data" / "intcheck" / "clean.AS1"
    basic = ROOT / "tests" / "data" / "spillway" / "pass_basic.P2D"
    sources = [example, clean, basic] + [p for p in fixtures if p not in (clean, basic)]
    jobs = [(p, engine_ready(fuzz_inputs.split_lines(p.read_bytes().decode("latin-1")), hydrograph))
            for p in sources]
    runner = fuzz_inputs.Runner(build, args.timeout)

    started = time.monotonic()
    ran = engine_runs = agreements = 0
    outcomes = {}
    kinds = {}
    print(f"fuzz-intcheck: {len(jobs)} jobs to mutate, first seed {args.seed}, {args.jobs} at a time", flush=True)

    def one(seed):
        rng = random.Random(seed)
        # Half the mutants start from a job the engine computes.
        source, base = rng.choice(jobs[:3] if rng.random() < 0.5 else jobs)
        lines = list(base)
        edits = []
        for _ in range(rng.randint(1, 3)):
            edit = aimed_edit(lines, rng) if rng.random() < 0.6 else None
            edits.append(edit or fuzz_inputs.mutate(lines, rng)[0])
        # With --sampling every mutant is a job with a sampling block put in.
        if args.sampling:
            lines = list(base)
            edits = [sampling_edit(lines, rng) or "no GO,HYD: no block"]
        text = "\r\n".join(lines).encode("latin-1")
        with tempfile.TemporaryDirectory(prefix="quelda-fuzz-intcheck-") as tmp:
            folder = pathlib.Path(tmp)
            outcome, finding, runs = try_mutant(runner, folder, text, lines)
            if finding and args.keep:
                keep = pathlib.Path(args.keep) / f"seed-{seed}"
                shutil.copytree(folder, keep, dirs_exist_ok=True)
                (keep / "EDITS.txt").write_text(f"{source}\n" + "\n".join(edits) + f"\n{finding}\n")
        return seed, source, edits, outcome, finding, runs

    def take(seed, source, edits, outcome, finding, runs):
        nonlocal ran, engine_runs, agreements
        ran += 1
        engine_runs += runs
        agreements += outcome not in ("stability job", "crash") and not finding
        outcomes[outcome] = outcomes.get(outcome, 0) + 1
        fuzz_inputs.note_findings(kinds, seed, source, edits, [finding] if finding else [])

    fuzz_inputs.run_mutants(args, started, one, take)
    ends = ", ".join(f"{k} {v}" for k, v in sorted(outcomes.items()))
    summary = ", ".join(f"{k} {v}" for k, v in sorted(kinds.items())) or "none"
    print(f"fuzz-intcheck: {ran} jobs in {time.monotonic() - started:.0f} s, {engine_runs} engine runs "
          f"(engine: {ends}); verdicts agreeing: {agreements}; disagreements: {summary}")
    return 1 if kinds else 0



if __name__ == "__main__":
    sys.exit(main())

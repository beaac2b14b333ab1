#!/usr/bin/env python3
"""Mutates the fixture decks and runs the programs and readers on each mutant.

Not part of `make test`: run it by hand after a change to a reader, a writer
or the run driver, for as long as you like:

    scripts/fuzz-inputs.py --build build --minutes 10 [--jobs 2] [--seed 7] [--keep findings/]
                           [--edits short,after,lonecr,crcrlf] [--sampling]

Each mutant is a fixture deck (tests/data/**/*.QLC and the example) with one
to three edits: a number field replaced by an extreme or malformed value
(1e308, -1.7e308, 3.4e39, inf, nan, "1.2.3", ...), a line shifted left or
right, cut, doubled, dropped or swapped with the next, a character changed;
a record or a table given twice (alike, with a value changed, or shorter),
OPTION, IEMODEL, HCMODEL or a face record moved before or after other
records, a record word in lower case or spelt long, a number written again
filling its field or with an exponent, a spillway job's own hydrograph
without its link, a link naming another spillway, a record cut after any
column, lines after the last ENDRUN (empty, blanks, Ctrl-Z), a CR alone
inside a line, CR CR LF line ends (every line's or one); a sampling block
given to a spillway job, as the program writes it or with one edit inside it
(its LHS indented, spelt LHSX or in lower case, the block before GO,HYD, an
empty or blank line among its rows, a row after its ENDTABLE, no ENDTABLE, a
row cut short, a field changed); a record word with blanks inside it
("QUEL DA", "H Y D"), a job's link record exactly 20 characters long (or
ending inside its spillway field), a number with a thousands comma
("1,040.0"), a table row with no time (an empty row inside a table or before
its ENDTABLE, a row's first field blanked).
A mutant goes through, each in a folder of its own:

  deck_resave     open + save twice: refused or stable, never drift; the
                  first save is kept, with the notes of the open
  QueldaSim       the dam engine on the mutant and on its save: a mutant the
                  engine runs to its end whose save computes otherwise (the
                  report after its echo of the deck, .HCT, .BRE, .BRI; for a
                  deck with spillway jobs the spillway reports of a whole run
                  of each) must have a note of the open naming a record the
                  edits touched, or it is a silent difference (a finding)
  QueldaIntCheck  the deck checker: status 0
  quelda_run      the whole run (dam engine, summary, spillway jobs, sampler,
                  spillway engine, run index): status 0 or 1, a message for 1
  IntCheck        the spillway job checker on each job the split wrote
  render_graph    the result graphs of the run (and the spillway window's of
                  each job it ran): status 0, or 3 (a graph that cannot be
                  scaled); and the same graphs of the run of the saved deck,
                  compared graph by graph as one more result of the save

Any other end is a finding: a signal or abort (status 134, "terminate called"),
a hang (past --timeout), an unexpected status, a deck that drifts, quelda_run
failing without a message, and a sanitizer report (a build made with
-fsanitize=address or undefined) from the program or from any program it
starts (the engines, checkers and sampler that quelda_run runs), whatever the
status: each run gets the sanitizers' log_path in a folder of its own, read
afterwards, and its standard error is searched for a report too. Findings
are printed with the seed that makes the mutant again; with --keep the mutant
and the programs' output are kept. At the end: how many mutants ran, how many
the dam engine ran to their end, how many of their saves compute the same,
otherwise with a note, otherwise with none (each of these listed), and how
many findings each kind had.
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
import threading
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


def record_word(line):
    """The record word of a line as the dam engine finds it (columns 1-10
    left-adjusted, in capitals, its first five characters, trailing blanks
    dropped: "HYD  x" is HYD); empty for a table row."""
    return line[:10].lstrip().upper()[:5].rstrip()


# The records of both engines, by the first five characters of their words:
# the names a note of the open gives a record by.
RECORDS = {"QUELD", "STRUC", "HYD", "ASSUR", "STROU", "ASRAT", "COMME", "INTER", "OUTPU", "UPSTR", "DAMCR",
           "DWNST", "CREST", "OPTIO", "TEMPL", "PSPIN", "PSPDA", "PSPCO", "PSPHO", "TAILW", "IEMOD", "HCMOD",
           "CONDU", "VOSK", "POOLD", "BTMWI", "GO,HY", "GRAPH", "TITLE", "ASCRE", "ASDAT", "ASINC", "ASFIL",
           "ASCOO", "ASMAT", "ASEXI", "ASSPR", "ASINL", "ASEXS", "ASINS", "ORLEC", "ENDJO", "ENDRU", "LHS"}

# The records whose reading depends on the OPTION record's words.
OPTION_GOVERNS = {"UPSTR", "DAMCR", "DWNST", "TEMPL"}

# The deck's surface record of a spillway and its job's records hold one
# value each (the side slope, the bottom width, the particle diameter): the
# program keeps one, and the save writes it in both, so an edit of the
# deck's record shows in what the spillway engine reads of the job's.
SURFACE_SHARES = {"ASDAT", "ASSPR", "BTMWI"}


def record_of(lines, k):
    """The record a line belongs to: its own word, or the word of the record
    whose table holds it. An ENDTABLE, and a row standing after one, belong
    to the table's record: an edit there moves rows into or out of it."""
    for i in range(min(k, len(lines) - 1), -1, -1):
        if record_word(lines[i]) and record_word(lines[i]) != "ENDTA":
            return record_word(lines[i])
    return ""


def blocks(lines):
    """(first, end) of each record with its table rows, in order."""
    starts = [i for i, l in enumerate(lines) if record_word(l) and record_word(l) not in ("ENDTA", "ENDRU", "*")]
    out = []
    for i in starts:
        j = i + 1
        while j < len(lines) and not record_word(lines[j]):
            j += 1
        if j < len(lines) and record_word(lines[j]) == "ENDTA" and j > i + 1:
            j += 1
        out.append((i, j))
    return out


def dam_end(lines):
    """The index of the dam part's ENDRUN (len(lines) when there is none)."""
    return next((i for i, l in enumerate(lines) if record_word(l) == "ENDRU"), len(lines))


def filled(field, rng):
    """The number of a field written again filling its ten columns, or with
    an exponent; None when the field holds no plain number."""
    text = field.strip()
    if not re.fullmatch(r"[-+]?(\d+\.?\d*|\.\d+)", text):
        return None
    value = float(text)
    forms = ["%+010.1f" % value, ("%.9f" % value)[:10], "%.3E" % value, "%gE0" % value, "%.1e" % value,
             "%+.2E" % value]
    return rng.choice(forms)[:10]


# The edits a mutant is made of, the more likely given more than once;
# --edits keeps only some.
EDIT_KINDS = ["number", "number", "number", "shift", "unshift", "cut", "double", "drop", "swap", "char", "lower",
              "blank", "twice", "twice", "move", "move", "long", "fill", "fill", "ownhyd", "link", "short", "short",
              "after", "lonecr", "lonecr", "crcrlf", "sampling", "sampling", "spaced", "spaced", "linklen",
              "comma", "comma", "notime", "notime"]


def edited_sampling_block(block, how, rng):
    """The sampling block (its LHS record, its rows, its ENDTABLE) with the
    edit `how` made inside it: its LHS indented, spelt LHSX or in lower
    case, an empty or blank line among its rows, a row after its ENDTABLE,
    its ENDTABLE dropped, a row cut short, a field of a row changed. An edit
    of where the block stands ("before GO,HYD") leaves it as it is."""
    block = list(block)
    rows = len(block) - 2
    if how == "indented":
        block[0] = "   LHS    " + block[0][10:]
    elif how == "LHSX":
        block[0] = "LHSX      " + block[0][10:]
    elif how == "lower case":
        block[0] = "lhs       " + block[0][10:]
    elif how in ("empty line inside", "blank line inside"):
        block.insert(rng.randint(1, rows), "" if how == "empty line inside" else " " * rng.randint(1, 40))
    elif how == "a row after ENDTABLE":
        block.append(block.pop(rng.randint(1, rows)))
    elif how == "no ENDTABLE":
        block.pop()
    elif how == "a row cut":
        k = rng.randint(1, rows)
        block[k] = block[k][:rng.choice([1, 5, 9, 10, 11, 20, 25, 45])]
    elif how == "a field changed":
        k = rng.randint(0, rows)
        start = rng.choice([0, 5, 10, 20, 40, 50]) if k else rng.choice([10, 20, 30, 40])
        width = 5 if k and start < 10 else 10
        value = rng.choice(["0", "-1", "2", "3", "4", "26", "-2", "", "x", "1.5", "102", "0.5"])
        block[k] = (block[k].ljust(start + width)[:start] + value.ljust(width)[:width] + block[k][start + width:])
    return block


def sampling_edit(lines, rng):
    """A sampling block given to a spillway job of the deck (after its last
    ENDTABLE before ENDJOB: three samples, the hydrograph's peak and
    duration and the plasticity index of material 1), then, mostly, one edit
    of it: its LHS indented, spelt LHSX or in lower case, the block moved
    before GO,HYD, an empty or blank line among its rows, a row moved after
    its ENDTABLE, its ENDTABLE dropped, a row cut short, a field of a row
    changed. Returns its description and the words it touches, or None when
    the deck has no job with GO,HYD or one with a block already."""
    end = dam_end(lines)
    jobs = [i for i in range(end + 1, len(lines)) if lines[i][:10].replace(" ", "") == "GO,HYD"]
    if not jobs or any(l[:10].replace(" ", "") == "LHS" for l in lines[end + 1:]):
        return None
    go = rng.choice(jobs)
    at = next((i for i in range(go + 1, len(lines)) if lines[i][:10].strip() in ("ENDJOB", "ENDRUN")), len(lines))
    block = ["LHS       3         4711      1         1         ",
             "1         1         10                  1500      2000      ",
             "1         2         10                  20        24        ",
             "3    1    1         10                  10        20        ",
             "ENDTABLE  "]
    how = rng.choice(["as written", "indented", "LHSX", "lower case", "before GO,HYD", "empty line inside",
                      "blank line inside", "a row after ENDTABLE", "no ENDTABLE", "a row cut", "a field changed",
                      "a field changed"])
    if how == "before GO,HYD":
        at = go
    block = edited_sampling_block(block, how, rng)
    lines[at:at] = block
    return f"sampling block {how} at line {at + 1}", ["LHS", "GO,HY"]


def mutate(lines, rng):
    """One edit of the deck's lines; returns its description and the record
    words (first five characters) it touches."""
    if not lines:
        lines.append("")
    k = rng.randrange(len(lines))
    line = lines[k]
    kind = rng.choice(EDIT_KINDS)
    if kind == "sampling":
        made = sampling_edit(lines, rng)
        if made:
            return made
        kind = "number"
    if kind == "short":
        # A record cut after any of its columns (a short record: the fields
        # after the cut are blank, or cut inside).
        words = [i for i, l in enumerate(lines) if record_word(l) and len(l.rstrip()) > 1]
        if words:
            k = rng.choice(words)
            n = rng.randint(1, len(lines[k].rstrip()) - 1)
            was = record_of(lines, k)
            lines[k] = lines[k][:n]
            return f"line {k + 1} ({was}) cut after column {n}", [was, record_of(lines, k)]
        kind = "cut"
    if kind == "after":
        # Lines after the last ENDRUN: empty, blanks, an old end-of-file
        # mark (Ctrl-Z) alone or after blanks.
        tail = rng.choice([[""], ["", ""], ["   "], [" " * 80], ["\x1a"], ["", "\x1a"], ["  \x1a"], ["\t"]])
        lines.extend(tail)
        return f"after the last line: {tail!r}", ["ENDRU"]
    if kind == "lonecr":
        # A CR alone inside a line ("6.0 7.1 16.7<CR>44.4 96.8"): where the
        # engines and the program end the line, whatever an editor shows.
        long_lines = [i for i, l in enumerate(lines) if len(l) > 1]
        if long_lines:
            k = rng.choice(long_lines)
            n = rng.randint(1, len(lines[k]) - 1)
            if rng.random() < 0.5:
                # At a field's end, as a cut record's values on a line of their own.
                n = min(len(lines[k]) - 1, max(10, n - n % 10))
            was = record_of(lines, k)
            lines[k] = lines[k][:n] + "\r" + lines[k][n:]
            return f"line {k + 1} ({was}) a CR alone after column {n}", [was]
        kind = "blank"
    if kind == "crcrlf":
        # CR CR LF line ends (a CR LF file copied once more in text mode):
        # every line's, or one line's.
        if rng.random() < 0.5:
            lines[:] = [l + "\r" for l in lines]
            return "every line ends CR CR LF", []
        k = rng.randrange(len(lines))
        lines[k] += "\r"
        return f"line {k + 1} ends CR CR LF", [record_of(lines, k)]
    if kind == "twice":
        # A record or a table given twice: alike, changed or shorter.
        found = blocks(lines)
        if found:
            first, end = rng.choice(found)
            copy = lines[first:end]
            how = rng.choice(["alike", "changed", "shorter"])
            if how == "changed":
                fields = [(i, s) for i, l in enumerate(copy) for s in number_fields(l)]
                if fields:
                    i, start = rng.choice(fields)
                    value = float(copy[i][start:start + 10])
                    copy[i] = copy[i][:start] + ("%g" % (value * rng.choice([0.5, 0.9, 1.1, 2]) + 1)).ljust(10)[:10] \
                        + copy[i][start + 10:]
            elif how == "shorter":
                if len(copy) > 2 and rng.random() < 0.5:
                    del copy[rng.randrange(1, len(copy) - 1)]
                else:
                    copy[0] = copy[0][:rng.choice([10, 20, 30, 40, 50])]
            lines[end:end] = copy
            return f"line {first + 1} ({record_word(lines[first])}) given twice, {how}", [record_word(lines[first])]
        kind = "double"
    if kind == "move":
        # OPTION, IEMODEL, HCMODEL or a face record before or after others.
        end = dam_end(lines)
        movable = [(i, j) for i, j in blocks(lines[:end])
                   if record_word(lines[i]) in ("OPTIO", "IEMOD", "HCMOD", "UPSTR", "DAMCR", "DWNST") and j == i + 1]
        if movable:
            i, _ = rng.choice(movable)
            record = lines.pop(i)
            targets = [a for a, _ in blocks(lines[:end - 1])] + [end - 1]
            to = rng.choice(targets)
            lines.insert(to, record)
            return f"line {i + 1} ({record_word(record)}) moved to line {to + 1}", [record_word(record)]
        kind = "swap"
    if kind == "long":
        words = [i for i, l in enumerate(lines) if record_word(l) and len(l[:10].strip()) >= 5 and l[:1] != " "]
        if words:
            k = rng.choice(words)
            word = lines[k][:10].strip()
            longer = (word[:5] + rng.choice(["S", "ES", "PROF", "XYZ", "ING"]) + word[5:])[:10]
            if rng.random() < 0.5:
                longer = longer.lower()
            lines[k] = longer.ljust(10) + lines[k][10:]
            return f"line {k + 1} word {word!r} spelt {longer!r}", [record_of(lines, k)]
        kind = "lower"
    if kind == "spaced":
        # A record word with a blank inside it ("QUEL DA", "H Y D", "MODI FIED"),
        # its fields where they were: the spillway engine squeezes the blanks
        # out of a job's words, the dam engine does not.
        words = [i for i, l in enumerate(lines)
                 if len(l[:10].strip()) >= 2 and len(l[:10].strip()) <= 9 and l[:1] != " "
                 and not l[len(l[:10].strip()):10].strip()]
        if words:
            k = rng.choice(words)
            word = lines[k][:10].strip()
            was = record_of(lines, k)
            spaced = word
            for _ in range(rng.randint(1, 10 - len(word))):
                at = rng.randint(1, len(spaced) - 1)
                spaced = spaced[:at] + " " + spaced[at:]
                if len(spaced) >= 10:
                    break
            lines[k] = spaced.ljust(10)[:10] + lines[k][10:]
            return f"line {k + 1} word {word!r} spaced {spaced!r}", [was, record_of(lines, k)]
        kind = "number"
    if kind == "linklen":
        # A job's link record of exactly 20 characters (no report named), or
        # ending inside its spillway field or right after it.
        end = dam_end(lines)
        links = [i for i in range(end + 1, len(lines)) if lines[i][:10].replace(" ", "") == "QUELDA"]
        if links:
            k = rng.choice(links)
            n = rng.choice([20, 20, 11, 15, 19, 21])
            lines[k] = lines[k][:n].ljust(n)
            return f"line {k + 1} the link record {n} characters long", ["QUELD"]
        kind = "number"
    if kind == "comma":
        # A number written with a thousands comma ("1,040.0"), which the
        # engines' number reading may take otherwise than a program reading.
        candidates = [(i, st) for i, l in enumerate(lines) for st in number_fields(l)
                      if re.match(r"[-+]?\d{4}", l[st:st + 10].strip())]
        if not candidates:
            candidates = [(i, st) for i, l in enumerate(lines) for st in number_fields(l)
                          if re.match(r"[-+]?\d{2}", l[st:st + 10].strip())]
        if candidates:
            k, start = rng.choice(candidates)
            field = lines[k][start:start + 10].strip()
            sign = field[0] if field[0] in "+-" else ""
            digits = re.match(r"\d+", field[len(sign):]).group(0)
            at = len(digits) - 3 if len(digits) > 3 else rng.randint(1, len(digits) - 1)
            value = sign + digits[:at] + "," + field[len(sign) + at:]
            lines[k] = lines[k][:start] + value.ljust(10)[:10] + lines[k][start + 10:]
            return f"line {k + 1} columns {start + 1}-{start + 10} = {value!r} (a comma)", [record_of(lines, k)]
        kind = "number"
    if kind == "notime":
        # A table row with no time: an empty row inside a table or before
        # its ENDTABLE, or a row's first field (the time of a variable
        # hydrograph) blanked.
        tables = [(i, j) for i, j in blocks(lines) if j > i + 1 and record_word(lines[j - 1]) == "ENDTA"]
        if tables:
            first, end = rng.choice(tables)
            was = record_word(lines[first])
            rows = list(range(first + 1, end - 1))
            if rows and rng.random() < 0.5:
                k = rng.choice(rows)
                lines[k] = " " * 20 + lines[k][20:] if len(lines[k]) > 20 else ""
                return f"line {k + 1} ({was}) its first field blanked", [was]
            at = rng.choice([end - 1] + rows)
            lines.insert(at, "")
            return f"an empty row at line {at + 1} in the {was} table", [was]
        kind = "blank"
    if kind == "fill":
        candidates = [(i, s) for i, l in enumerate(lines) for s in number_fields(l)]
        if candidates:
            k, start = rng.choice(candidates)
            value = filled(lines[k][start:start + 10], rng)
            if value is not None:
                lines[k] = lines[k][:start] + value.ljust(10)[:10] + lines[k][start + 10:]
                return f"line {k + 1} columns {start + 1}-{start + 10} = {value!r} (the same number)", \
                    [record_of(lines, k)]
        kind = "number"
    if kind == "ownhyd":
        # A job's own hydrograph, without its link to the dam run.
        end = dam_end(lines)
        hyd = next((i for i in range(end + 1, len(lines)) if lines[i][:10].replace(" ", "") == "HYD"), None)
        if hyd is not None:
            stop = next((i for i in range(hyd + 1, len(lines)) if lines[i][:10].strip()), len(lines))
            flows = [rng.choice(["0", "120", "850.5", "2606", "1200", "40"]) for _ in range(rng.randint(3, 12))]
            rows = [" " * 20 + "0.5".ljust(10) + "0.0"]
            rows += [" " * 20 + "".join(f.ljust(10) for f in flows[a:a + 5]) for a in range(0, len(flows), 5)]
            lines[hyd + 1:stop] = rows
            lines[:] = [l for i, l in enumerate(lines) if i <= end or l[:10].replace(" ", "") != "QUELDA"]
            return f"the job's hydrograph at line {hyd + 1} its own, without a link", ["HYD", "QUELD"]
        kind = "number"
    if kind == "link":
        # A link naming another spillway.
        end = dam_end(lines)
        links = [i for i in range(end + 1, len(lines)) if lines[i][:10].replace(" ", "") == "QUELDA"]
        if links:
            k = rng.choice(links)
            n = rng.choice("123")
            lines[k] = lines[k][:10] + n.ljust(10) + lines[k][20:]
            return f"line {k + 1} the link names spillway {n}", ["QUELD"]
        kind = "number"
    line = lines[k]
    if kind == "number":
        candidates = [(i, s) for i, l in enumerate(lines) for s in number_fields(l)]
        if candidates:
            k, start = rng.choice(candidates)
            line = lines[k]
            value = rng.choice(EXTREMES)
            lines[k] = line[:start] + value.ljust(10)[:10] + line[start + 10:]
            return f"line {k + 1} columns {start + 1}-{start + 10} = {value!r}", [record_of(lines, k)]
        kind = "shift"
    # An edit of a line touches the record it was and the one it becomes.
    was = record_of(lines, k)
    if kind == "shift":
        n = rng.randint(1, 12)
        lines[k] = " " * n + line
        return f"line {k + 1} shifted right {n}", [was, record_of(lines, k)]
    if kind == "unshift":
        n = rng.randint(1, 10)
        lines[k] = line[n:]
        return f"line {k + 1} shifted left {n}", [was, record_of(lines, k)]
    if kind == "cut":
        n = rng.randint(0, max(0, len(line)))
        lines[k] = line[:n]
        return f"line {k + 1} cut to {n}", [was, record_of(lines, k)]
    if kind == "double":
        lines.insert(k, line)
        return f"line {k + 1} doubled", [record_of(lines, k)]
    if kind == "drop":
        word = record_of(lines, k)
        del lines[k]
        return f"line {k + 1} dropped", [word]
    if kind == "swap" and k + 1 < len(lines):
        lines[k], lines[k + 1] = lines[k + 1], lines[k]
        return f"lines {k + 1} and {k + 2} swapped", [record_of(lines, k), record_of(lines, k + 1)]
    if kind == "lower":
        words = [i for i, l in enumerate(lines) if record_word(l)]
        k = rng.choice(words) if words else k
        lines[k] = lines[k][:10].lower() + lines[k][10:]
        return f"line {k + 1} keyword in lower case", [record_of(lines, k)]
    if kind == "blank":
        lines.insert(k, "")
        return f"empty line before line {k + 1}", [record_of(lines, k)]
    pos = rng.randrange(max(1, len(line)))
    ch = rng.choice("0123456789.-+eE ABZ*,\t")
    lines[k] = line[:pos] + ch + line[pos + 1:]
    return f"line {k + 1} column {pos + 1} = {ch!r}", [was, record_of(lines, k)]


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

    def run(self, args, cwd, extra_env=None):
        """(status or None on a hang, stdout, stderr, the first line of a
        sanitizer report or None)."""
        # An engine left running after a hang may still write its log.
        with tempfile.TemporaryDirectory(prefix="quelda-fuzz-sanitizer-", ignore_cleanup_errors=True) as tmp:
            logs = pathlib.Path(tmp)
            env = {"PATH": "/usr/bin:/bin", "QT_QPA_PLATFORM": "offscreen", "HOME": str(cwd),
                   "XDG_CONFIG_HOME": str(cwd / ".config"), **sanitizer_env(logs), **(extra_env or {})}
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


# The engines' clock, the same for every run compared.
CLOCK = {"QUELDA_SIM_CLOCK": "01/02/2026 03:04:05"}


def dam_report(folder, deck_name):
    """The dam engine's report after its echo of the deck (from the line
    after the echoed ENDRUN), the deck's folder written <DIR> and the program
    date its header repeats from the deck written <DATE> (a date, which the
    open's comparison leaves aside as it does clocks and paths); None when
    the engine did not run to its end."""
    path = folder / (deck_name[:-3] + "OUT")
    if not path.exists():
        return None
    lines = split_lines(path.read_bytes().decode("latin-1"))
    if not any(l.strip() == "End of Run" for l in lines):
        return None
    end = next((i for i, l in enumerate(lines) if l[:1] == " " and l.strip().upper().startswith("ENDRU")), -1)
    return [re.sub(r"^Program Date - .{10}", "Program Date - <DATE>", l.replace(str(folder), "<DIR>")).rstrip()
            for l in lines[end + 1:]]


def spillway_report(path):
    """A spillway engine report after its list of input data (from the first
    empty line after the list), its date and time lines left out."""
    lines = split_lines(path.read_bytes().decode("latin-1"))
    start = next((i for i in range(6, len(lines)) if not lines[i].strip()), len(lines))
    return [l.rstrip() for l in lines[start:] if " Xeq " not in l and "Time " not in l]


def side_file(path):
    return path.read_bytes() if path.exists() else None


def graph_runs(runner, deck):
    """render_graph on the run of `deck`: every graph of the result window
    (17 at its first frame) and, for each spillway job the run wrote
    (<stem>/<stem><n>_<i>.P2D), every graph of the spillway window; by name,
    each its (status, out, err, sanitizer report)."""
    tools = runner.build / "tools"
    runs = {}
    for graph in range(0, 18):
        runs[f"--graph {graph}"] = runner.run([str(tools / "render_graph"), "--deck", str(deck), "--graph",
                                               str(graph)], deck.parent)
    run_folder = deck.with_suffix("")
    if run_folder.is_dir():
        for job in sorted(p for p in run_folder.iterdir() if re.search(r"\d_\d+\.P2D$", p.name, re.I)):
            for graph in range(12, 17):
                runs[f"--job {job.name} --window spillway --graph {graph}"] = runner.run(
                    [str(tools / "render_graph"), "--deck", str(deck), "--job", str(job), "--window", "spillway",
                     "--graph", str(graph)], deck.parent)
    return runs


def computes_otherwise(runner, folder, deck_name, saved, ran_jobs, graphs=None):
    """What the saved deck computes otherwise than the mutant: the dam
    engine's report after its echo, .HCT, .BRE, .BRI, with `ran_jobs` the
    spillway reports of the runs, and with `graphs` (the mutant's run's
    render_graph outputs, by graph) the graphs of the saved deck's run;
    `folder` holds the mutant's engine run (engine/) and whole run, `saved`
    the saved deck and its jobs."""
    bin_dir = runner.build / "bin"
    again = folder / "engine-saved"
    again.mkdir()
    shutil.copy(saved / deck_name, again / deck_name)
    runner.run([str(bin_dir / "QueldaSim"), str(again / deck_name)], again, CLOCK)
    first = folder / "engine"
    differs = []
    a, b = dam_report(first, deck_name), dam_report(again, deck_name)
    if b is None:
        differs.append("the saved deck does not run to its end")
    elif a != b:
        at = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
        differs.append(f"report line {at + 1}: {(a[at] if at < len(a) else '').strip()[:60]!r} became "
                       f"{(b[at] if at < len(b) else '').strip()[:60]!r}")
    for ext in ("HCT", "BRE", "BRI"):
        if side_file(first / (deck_name[:-3] + ext)) != side_file(again / (deck_name[:-3] + ext)):
            differs.append(ext)
    if (ran_jobs or graphs is not None) and not differs:
        (saved / "SUMMARY.IDE").write_bytes(b"0\r\n0\r\n")
        runner.run([str(runner.build / "tools" / "quelda_run"), "--relink", str(saved / deck_name)], saved, CLOCK)
    if ran_jobs and not differs:
        stem = deck_name[:-4]
        for report in sorted((folder / stem).glob("*.OUT")):
            other = saved / stem / report.name
            if not other.exists() or spillway_report(report) != spillway_report(other):
                differs.append(report.name)
    if graphs is not None and not differs:
        # The graphs draw the engines' state of the run: the same for the
        # run of the deck and of its save, graph by graph.
        for name, (status, out, _, _) in graph_runs(runner, saved / deck_name).items():
            if graphs.get(name) != (status, out):
                differs.append(f"render_graph {name}")
    return differs


def source_differs(runner, deck_name, text):
    """Whether the fixture deck itself, unmutated, saves into a deck that
    computes otherwise (its own differences, which its notes name)."""
    with tempfile.TemporaryDirectory(prefix="quelda-fuzz-source-") as tmp:
        folder = pathlib.Path(tmp)
        for name in ("resave", "saved", "engine"):
            (folder / name).mkdir()
        (folder / "resave" / deck_name).write_bytes(text)
        runner.run([str(runner.build / "tools" / "deck_resave"), "--save-as", str(folder / "saved" / deck_name),
                    str(folder / "resave" / deck_name)], folder / "resave")
        (folder / "engine" / deck_name).write_bytes(text)
        runner.run([str(runner.build / "bin" / "QueldaSim"), str(folder / "engine" / deck_name)], folder / "engine",
                   CLOCK)
        if dam_report(folder / "engine", deck_name) is None or not (folder / "saved" / deck_name).exists():
            return False
        deck = folder / deck_name
        deck.write_bytes(text)
        (folder / "SUMMARY.IDE").write_bytes(b"0\r\n0\r\n")
        status, _, _, _ = runner.run([str(runner.build / "tools" / "quelda_run"), "--relink", str(deck)], folder,
                                     CLOCK)
        jobs = status == 0 and (folder / deck_name[:-4]).is_dir()
        return bool(computes_otherwise(runner, folder, deck_name, folder / "saved", jobs))


def try_mutant(runner, folder, deck_name, text, touched=(), inherited=lambda: False):
    """Runs every program on the mutant in `folder`; returns the findings and
    the verdict on its save: None when the dam engine does not run the
    mutant to its end, "same" when the saved deck computes what the mutant
    computes, "noted" when it computes otherwise and a note of the open names
    a record the edits touched (`touched`, first five characters) or, for a
    mutant of a fixture whose own save computes otherwise (`inherited()`),
    the open has notes; "silent" otherwise (then a finding too)."""
    bin_dir = runner.build / "bin"
    tools = runner.build / "tools"
    findings = []
    deck = folder / deck_name
    # The reader and writer on a copy of their own; the first save is kept.
    resave = folder / "resave"
    resave.mkdir()
    saved = folder / "saved"
    saved.mkdir()
    (resave / deck_name).write_bytes(text)
    status, out, err, report = runner.run([str(tools / "deck_resave"), "--save-as", str(saved / deck_name),
                                           str(resave / deck_name)], resave)
    f = judge("deck_resave", status, out, err, {0}, report)
    if f:
        findings.append(f)
    notes = [l[5:] for l in out.splitlines() if l.startswith("note ")]
    # The dam engine on the mutant as it stands.
    engine = folder / "engine"
    engine.mkdir()
    (engine / deck_name).write_bytes(text)
    runner.run([str(bin_dir / "QueldaSim"), str(engine / deck_name)], engine, CLOCK)
    ran = dam_report(engine, deck_name) is not None
    # The checker, then the whole run.
    deck.write_bytes(text)
    status, out, err, report = runner.run([str(bin_dir / "QueldaIntCheck"), str(deck)], folder)
    f = judge("QueldaIntCheck", status, out, err, {0}, report)
    if f:
        findings.append(f)
    (folder / "SUMMARY.IDE").write_bytes(b"0\r\n0\r\n")
    status, out, err, report = runner.run([str(tools / "quelda_run"), "--relink", str(deck)], folder, CLOCK)
    f = judge("quelda_run", status, out, err, {0, 1}, report)
    if f:
        findings.append(f)
    elif status == 1 and "quelda_run:" not in err:
        findings.append("quelda_run: status 1 without a message")
    run_ok = status == 0
    stem = deck.with_suffix("")
    for n in (1, 2, 3):
        job = pathlib.Path(f"{stem}.AS{n}")
        if job.exists():
            status, out, err, report = runner.run([str(bin_dir / "IntCheck"), str(job)], folder)
            f = judge(f"IntCheck AS{n}", status, out, err, {0}, report)
            if f:
                findings.append(f)
    graphs = {}
    if pathlib.Path(f"{stem}.OUT").exists():
        for name, (status, out, err, report) in graph_runs(runner, deck).items():
            f = judge(f"render_graph {name}", status, out, err, {0, 3}, report)
            if f:
                findings.append(f)
            graphs[name] = (status, out)
    verdict = None
    if ran and (saved / deck_name).exists():
        jobs = run_ok and (folder / deck_name[:-4]).is_dir()
        differs = computes_otherwise(runner, folder, deck_name, saved, jobs, graphs if run_ok else None)
        named = any(w and w in note.upper() for note in notes for w in touched)
        named = named or (bool(differs) and bool(notes) and inherited())
        verdict = "same" if not differs else "noted" if named else "silent"
        if verdict == "silent":
            findings.append("silent: the saved deck computes otherwise with no note naming the record: "
                            + "; ".join(differs))
    return findings, verdict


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


def parse_arguments(description, build_help, timeout, keep_help, edits=False):
    """The command line both fuzz scripts take (`edits`: and --edits)."""
    parser = argparse.ArgumentParser(description=description, formatter_class=argparse.RawDescriptionHelpFormatter)
    if edits:
        parser.add_argument("--edits", help="only these edits, comma-separated (" +
                            ", ".join(sorted(set(EDIT_KINDS))) + ")")
    parser.add_argument("--build", default=str(ROOT / "build"), help=build_help)
    parser.add_argument("--seconds", type=float, default=300, help="how long to run")
    parser.add_argument("--minutes", type=float, help="how long to run, in minutes (instead of --seconds)")
    parser.add_argument("--seed", type=int, default=int(time.time()), help="the first mutant's seed")
    parser.add_argument("--timeout", type=float, default=timeout, help="seconds before a program counts as hung")
    parser.add_argument("--jobs", type=int, default=2, help="mutants run at a time")
    parser.add_argument("--keep", help=keep_help)
    parser.add_argument("--sampling", action="store_true",
                        help="every mutant a sampling block put into a spillway job, with one edit inside it")
    args = parser.parse_args()
    if args.minutes is not None:
        args.seconds = args.minutes * 60
    return args


def build_folder(args, script, programs):
    """The build folder the command line names, once each of `programs`
    (paths below it) is found there; the script ends when one is missing."""
    build = pathlib.Path(args.build).resolve()
    for program in programs:
        if not (build / program).exists():
            sys.exit(f"{script}: {build / program} is missing: build first (make build)")
    return build


def main():
    args = parse_arguments(__doc__, "the build folder (bin/ and tools/)", 120,
                           "folder to keep each finding's mutant and outputs in", edits=True)
    if args.edits:
        only = [k for k in args.edits.split(",") if k]
        unknown = [k for k in only if k not in EDIT_KINDS]
        if unknown:
            sys.exit(f"fuzz-inputs: no edit {', '.join(unknown)}")
        EDIT_KINDS[:] = [k for k in EDIT_KINDS if k in only]

    build = build_folder(args, "fuzz-inputs", ("bin/QueldaSim", "bin/QueldaIntCheck", "bin/IntCheck",
                                                "tools/quelda_run", "tools/render_graph", "tools/deck_resave"))
    sources = sorted((ROOT / "tests" / "data").rglob("*.QLC")) + [ROOT / "examples" / "Example" / "EXAMPLE.QLC"]
    decks = [(p, p.read_bytes().decode("latin-1")) for p in sources]
    runner = Runner(build, args.timeout)
    # Whether each fixture's own save computes otherwise, found once.
    sources = {}
    sources_lock = threading.Lock()

    def inherited_from(source, text):
        def ask():
            with sources_lock:
                if source in sources:
                    return sources[source]
            found = source_differs(runner, "FUZZ.QLC", text)
            with sources_lock:
                sources[source] = found
            return found
        return ask

    started = time.monotonic()
    ran = 0
    kinds = {}
    print(f"fuzz-inputs: {len(decks)} fixture decks, first seed {args.seed}, {args.jobs} at a time", flush=True)

    def one(seed):
        rng = random.Random(seed)
        source, data = rng.choice(decks)
        lines = split_lines(data)
        made = [mutate(lines, rng) for _ in range(rng.randint(1, 3))]
        # With --sampling every mutant gets a sampling block with one edit
        # inside it, and no other edit.
        if args.sampling:
            lines = split_lines(data)
            made = [m for m in [sampling_edit(lines, rng)] if m] or [("no job to sample", [])]
        edits = [e for e, _ in made]
        touched = {w for _, words in made for w in words if w in RECORDS}
        # The dam engine reads the face records by the OPTION read before
        # them: an OPTION moved or changed shows in what it reads of those
        # records, and the open's note names them.
        if "OPTIO" in touched:
            touched |= OPTION_GOVERNS
        if "ASSUR" in touched:
            touched |= SURFACE_SHARES
        text = "\r\n".join(lines).encode("latin-1")
        with tempfile.TemporaryDirectory(prefix="quelda-fuzz-") as tmp:
            folder = pathlib.Path(tmp) / "Project"
            folder.mkdir()
            # Decks named as a run needs them: letters only, ".QLC".
            findings, verdict = try_mutant(runner, folder, "FUZZ.QLC", text, touched,
                                           inherited_from(source, data.encode("latin-1")))
            if findings and args.keep:
                keep = pathlib.Path(args.keep) / f"seed-{seed}"
                shutil.copytree(folder, keep, dirs_exist_ok=True)
                (keep / "EDITS.txt").write_text(f"{source}\n" + "\n".join(edits) + "\n" + "\n".join(findings) + "\n")
        return seed, source, edits, findings, verdict

    verdicts = {}
    silent = []

    def take(seed, source, edits, findings, verdict):
        nonlocal ran
        ran += 1
        verdicts[verdict] = verdicts.get(verdict, 0) + 1
        if verdict == "silent":
            silent.append(f"seed {seed} ({source.relative_to(ROOT)}; {'; '.join(edits)})")
        note_findings(kinds, seed, source, edits, findings)

    run_mutants(args, started, one, take)
    summary = ", ".join(f"{k} {v}" for k, v in sorted(kinds.items())) or "none"
    engine_ran = ran - verdicts.get(None, 0)
    print(f"fuzz-inputs: {ran} mutants in {time.monotonic() - started:.0f} s; the dam engine ran {engine_ran} to "
          f"their end; their saves: {verdicts.get('same', 0)} compute the same, {verdicts.get('noted', 0)} "
          f"otherwise and noted, {len(silent)} otherwise with no note (silent)")
    for line in silent:
        print(f"  silent: {line}")
    print(f"fuzz-inputs: findings: {summary}")
    return 1 if kinds else 0


if __name__ == "__main__":
    sys.exit(main())

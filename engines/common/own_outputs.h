// A console program's guards around the files it writes: an input named like
// one of its own outputs (a report, a findings file, a graph file) would be
// destroyed by the run, so the program refuses it before it writes or removes
// anything; outputs named like those of another program's run (the dam
// report and run summary beside a deck) are not its to write; and an output
// that cannot be written is never left holding an earlier run's content.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelda::engine {

// True when the two paths name one file: the same text, or, when both exist,
// the same file reached another way ("./", a doubled separator, a link).
bool SameFile(const std::string& a, const std::string& b);

// The first of `outputs` that names the same file as `input`; none when no
// output does.
std::optional<std::string> OutputNamingInput(const std::string& input,
                                             const std::vector<std::string>& outputs);

// The deck `<base>.QLC` (the extension in any case) that lies beside the
// outputs named from `base` (a path without extension); none when there is
// none. Its run owns `<base>.OUT` and `<base>.DIS`.
std::optional<std::string> DeckBeside(const std::string& base);

// Writes `text` as the whole content of `path` (ReplaceFileWhole), replacing
// what it held. Returns the reason when the file cannot be written (empty on
// success); the earlier file, which the writer keeps, is then removed, so
// that no earlier run's content is read as this run's, and when even that
// fails the reason says so.
std::string WriteWholeFile(const std::string& path, const std::string& text);

// Removes the file `path` when it is there (a folder of that name is left
// alone). Returns the reason when it is there and cannot be removed.
std::string RemoveEarlierOutput(const std::string& path);

// The files beside `base` (a path without extension) whose name is
// "<name of base>.<extension>" in any letter case, the exact name included
// when it is there: the result graphs and the viewer find a run's files so
// (a "DAM.bre" or "dam.hct" is the breach or headcut file of DAM.QLC), and a
// run must not leave an earlier one among them. A name whose stem is in
// another case than `base`'s belongs to the deck of that stem while that
// deck is there ("dam.hct" stays beside "dam.QLC"), and is not listed. In
// byte order.
std::vector<std::string> OutputsAnyCase(const std::string& base, std::string_view extension);

}  // namespace quelda::engine

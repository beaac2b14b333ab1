// Record reading of the spillway job file: control words, table counting,
// fixed numeric fields and the output base name.
#pragma once

#include <string>
#include <string_view>

#include "state.h"

namespace spill {

// Control-word index of columns 1-10 (quelda::engine::SpillwayRecordIndex;
// word becomes those columns squeezed: blanks removed, non-blanks moved
// left). 0 when the word is not known.
void Cntrl(int& index, std::string& word);

// Control-word indices the reader knows only to report as ignored (a
// message in the report, nothing kept): ASCREST, ASRATING, ASINC, ASFIL,
// ASEXI, ASINL, ASEXS, ASINS.
bool IgnoredRecord(int index);
// Control-word indices the reader passes over without a word in the
// report: *, ENDTABLE, GRAPHICS (asked for by the pre-scan), TITLE and a
// table row.
bool PassedOverRecord(int index);

// Counts the data records of a table in the scratch copy, from its current
// position up to the first ENDTABLE record, and steps back to where it
// started. At the end of the scratch copy without ENDTABLE writes the
// report line and sets stop to 1 (count is then left unchanged). stop is
// never cleared here.
void RecCount(SpillState& st, int& count, int& stop);

// Length of the path without its extension. The extension starts at the
// last "." behind the last "/", "\" or ":".
int Ixlc(std::string_view path, int length);

// Pads (or cuts) a record to exactly 80 columns; drops the line end.
std::string record80(std::string_view line);

// Columns a..b (1-based, inclusive) of a text that starts at column `first`
// of the record; blanks beyond the text.
std::string cols(std::string_view text, int first, int a, int b);

// Numeric fields of a record handed to a handler as columns 11-80. The
// record name and the columns go into the report line when a field does not
// read as a number; the run then stops with SpillFieldError.
class FieldReader {
public:
    FieldReader(SpillState& st, std::string_view cols11to80, std::string_view record)
        : st_(st), text_(cols11to80), record_(record) {}
    // Real field of columns a..b: sign, digits, point, exponent; blanks
    // ignored; blank field 0.
    float real(int a, int b) const;
    // Whole-number field of columns a..b: sign and digits only.
    int whole(int a, int b) const;
    // Text of columns a..b, blank-padded to its width.
    std::string text(int a, int b) const { return cols(text_, 11, a, b); }

private:
    [[noreturn]] void fail(int a, int b) const;
    SpillState& st_;
    std::string text_;
    std::string record_;
};

// Parsing of one field's text; false when it does not read as a number.
bool parseReal(std::string_view field, float& out);
bool parseWhole(std::string_view field, int& out);

}  // namespace spill

/*
 * Turns the text of job records into control-word indices, table lengths, column fields and
 * numbers. Fields are cut by 1-based record columns and parsed by the shared quelda::engine
 * helpers. A field that does not parse ends in FieldReader::fail, which reports it, counts the
 * error and throws, so real and whole return only values that were read.
 */
#include "records.h"

#include <array>
#include <cctype>
#include <charconv>
#include <limits>

#include "engine.h"
#include "engines/common/number_field.h"
#include "engines/common/record.h"
#include "engines/common/record_word.h"
#include "format.h"

namespace spill {

// The index is looked up from the squeezed word, so the replacement must come first. The caller's
// word is changed too.
void Cntrl(int& index, std::string& word) {
    word = quelda::engine::SpillwayWordColumns(word);
    index = quelda::engine::SpillwayRecordIndex(word);
}

bool IgnoredRecord(int index) {
    for (const int ignored : {12, 14, 15, 16, 19, 22, 23, 24})
        if (index == ignored) return true;
    return false;
}

bool PassedOverRecord(int index) {
    for (const int passed : {6, 7, 10, 11, 25})
        if (index == passed) return true;
    return false;
}

void RecCount(SpillState& st, int& count, int& stop) {
    Scratch& s = st.io.scratch;
    // Looks ahead without moving s.pos. From position 4 with ENDTABLE at 9 the count is 5; every
    // record between counts, whatever its index.
    for (std::size_t p = s.pos; p < s.recs.size(); ++p)
        if (s.recs[p].index == 7) {
            count = static_cast<int>(p - s.pos);
            return;
        }
    st.io.prnt.line(" *****Error*****  Encountered EOF before finding an 'ENDTABLE' record.");
    stop = 1;
}

int Ixlc(std::string_view path, int length) {
    if (length < 0) length = 0;
    std::string_view p = path.substr(0, std::min<std::size_t>(path.size(), static_cast<std::size_t>(length)));
    const auto e = p.find_last_not_of(' ');
    const int n = e == std::string_view::npos ? 0 : static_cast<int>(e) + 1;
    // Scans back from the last non-blank. "a/job.dat" gives 5, the length of "a/job"; in
    // "dir.x/job" the slash is met before the point, so all 9 characters stay. A point in first
    // place starts a name, not an extension.
    for (int k = n; k >= 1; --k) {
        const char c = p[static_cast<std::size_t>(k - 1)];
        if (c == ':' || c == '\\' || c == '/') return n;
        if (c == '.') return k == 1 ? n : k - 1;
    }
    return n;
}

std::string record80(std::string_view line) {
    return quelda::engine::Record(line).text();
}

std::string cols(std::string_view text, int first, int a, int b) {
    std::string r;
    for (int c = a; c <= b; ++c) {
        // With text starting at column 11, column 21 is character 10. Columns before the text give
        // blanks as well.
        const int i = c - first;
        r += (i >= 0 && static_cast<std::size_t>(i) < text.size()) ? text[static_cast<std::size_t>(i)] : ' ';
    }
    return r;
}

bool parseReal(std::string_view field, float& out) { return quelda::engine::ParseNumberField(field, out); }

bool parseWhole(std::string_view field, int& out) { return quelda::engine::ParseNumberField(field, out); }

float FieldReader::real(int a, int b) const {
    float v = 0.0f;
    if (!parseReal(text(a, b), v)) fail(a, b);
    return v;
}

int FieldReader::whole(int a, int b) const {
    int v = 0;
    if (!parseWhole(text(a, b), v)) fail(a, b);
    return v;
}

void FieldReader::fail(int a, int b) const {
    const std::string msg = " ***** Error - Value in columns " + std::to_string(a) + "-" + std::to_string(b) +
                            " of " + record_ + " record cannot be read: \"" + rtrim(text(a, b)) + "\"";
    st_.io.prnt.blank();
    st_.io.prnt.line(msg);
    RunError(st_);
    // The job and its line: runs of many samples say this on one console.
    // The record read last is the one whose fields are read.
    std::string where = st_.io.jobPath;
    // copyPhase stores one record for each job line, so pos is also the line number.
    if (st_.io.readingScratch && st_.io.scratch.pos > 0) where += ", line " + std::to_string(st_.io.scratch.pos);
    throw SpillFieldError((where.empty() ? std::string() : where + ": ") + "unreadable number in columns " +
                          std::to_string(a) + "-" + std::to_string(b) + " of " + record_ + " record");
}

}  // namespace spill

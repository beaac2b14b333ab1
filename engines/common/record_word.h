// How the engines find the word of a record: the one rule every reader of a
// deck or a spillway job follows, the engines' own and the program's.
//
// The dam engine reads the word of a deck record from columns 1-10 with the
// leading blanks moved behind it and its letters in capitals, and knows the
// record by the first five characters ("  hyd" is HYD, "STRUCTURES" and
// "CRESTPROF" are STRUCTURE and CRESTPRFL). The spillway engine reads the
// word of a job record from columns 1-10 with every blank removed (the rest
// moved left) and its letters as written, and knows the record by the first
// five characters ("AS SPRFL" is ASSPRFL, "asdata" is no record).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quelda::engine {

// A record word: the five characters the engine knows it by, and the word
// as the program writes it.
struct RecordWordKey {
    const char* key;
    const char* word;
};

// The dam engine's records, in the order of its record indices (index 1 is
// QUELDA, 26 ENDRUN).
inline constexpr std::array<RecordWordKey, 26> kDamRecordWords = {{
    {"QUELD", "QUELDA"},    {"STRUC", "STRUCTURE"}, {"HYD  ", "HYD"},        {"ASSUR", "ASSURFACE"},
    {"STROU", "STROUTE"},   {"ASRAT", "ASRATING"},  {"*    ", "*"},          {"COMME", "COMMENT"},
    {"INTER", "INTERNAL"},  {"OUTPU", "OUTPUT"},    {"UPSTR", "UPSTREAM"},   {"DAMCR", "DAMCREST"},
    {"DWNST", "DWNSTREAM"}, {"CREST", "CRESTPRFL"}, {"OPTIO", "OPTION"},     {"TEMPL", "TEMPLATE"},
    {"ENDTA", "ENDTABLE"},  {"PSPIN", "PSpINLET"},  {"PSPDA", "PSpDATA"},    {"PSPCO", "PSpCOEFFS"},
    {"PSPHO", "PSpHOOD"},   {"TAILW", "TAILWATER"}, {"IEMOD", "IEMODEL"},    {"HCMOD", "HCMODEL"},
    {"CONDU", "CONDUIT"},   {"ENDRU", "ENDRUN"},
}};

// The spillway engine's records, in the order of its record indices (index
// 1 is VOSK; index 25, five blanks, is a table row and has no word).
inline constexpr std::array<RecordWordKey, 26> kSpillwayRecordWords = {{
    {"VOSK ", "VOSK"},    {"HYD  ", "HYD"},       {"POOLD", "POOLDATA"}, {"BTMWI", "BTMWIDTH"},
    {"GO,HY", "GO,HYD"},  {"*    ", "*"},         {"ENDTA", "ENDTABLE"}, {"ENDJO", "ENDJOB"},
    {"ENDRU", "ENDRUN"},  {"GRAPH", "GRAPHICS"},  {"TITLE", "TITLE"},    {"ASCRE", "ASCREST"},
    {"ASDAT", "ASDATA"},  {"ASRAT", "ASRATING"},  {"ASINC", "ASINC"},    {"ASFIL", "ASFIL"},
    {"ASCOO", "ASCOORD"}, {"ASMAT", "ASMATERIAL"}, {"ASEXI", "ASEXI"},   {"ASSUR", "ASSURFACE"},
    {"ASSPR", "ASSPRFL"}, {"ASINL", "ASINL"},     {"ASEXS", "ASEXS"},    {"ASINS", "ASINS"},
    {"     ", ""},        {"ORLEC", "ORLEC"},
}};

// Columns 1-10 of a deck record as the dam engine reads its word in them:
// leading blanks moved behind the word, letters in capitals (10 characters;
// a line end and columns past the line's end count as blanks).
std::string DamWordColumns(std::string_view line);
// The dam engine's record index of a deck record (1-26, see
// kDamRecordWords); 0 for a word it does not know or blank columns 1-10.
int DamRecordIndex(std::string_view line);
// The word of a deck record as the program writes it, when the dam engine
// knows the record ("PSpINLET" for "pspinlet" or "  PSPINLETS"); empty
// otherwise.
std::string DamRecordWord(std::string_view line);

// Columns 1-10 of a job record as the spillway engine reads its word in
// them: every blank removed and the rest moved left, letters as written (10
// characters).
std::string SpillwayWordColumns(std::string_view line);
// The spillway engine's record index of a job record (1-26, see
// kSpillwayRecordWords; 25 for blank columns 1-10); 0 for a word it does
// not know.
int SpillwayRecordIndex(std::string_view line);
// The word of a job record as the program writes it, when the spillway
// engine knows the record ("ASSPRFL" for "AS SPRFL" or "ASSPROFILE");
// empty for blank columns 1-10 and for a word the engine does not know.
std::string SpillwayRecordWord(std::string_view line);

// The word of a job record as the program reads it: the spillway engine's
// word when the engine knows the record, else columns 1-10 squeezed as the
// engine squeezes them (the program's own records of a job: its link
// QUELDA, MODIFIED, the sampling block's LHS); empty for blank columns
// 1-10.
std::string JobRecordWord(std::string_view line);

// Whether a line of a deck's spillway part ends a job: the job's ENDRUN,
// to the dam engine, whose deck it is, or to the spillway engine, which
// runs the job ending there.
bool EndsSpillwayJob(std::string_view line);

// Whether a line after an ENDRUN holds no record that could begin a job:
// columns 1-10 blank to both engines' word rules (an empty line, blanks,
// a table row's values), or nothing but blanks, tabs, form feeds and the
// end-of-file mark (Ctrl-Z) an editor leaves at a file's end. The dam
// engine reads nothing after its ENDRUN, and the spillway engine passes
// such lines over: they are no job's header.
bool HoldsNoRecord(std::string_view line);

}  // namespace quelda::engine

// The input deck reader: the deck split into the dam part and the spillway
// jobs, the dam records copied into the store and the spillway records, each
// job handed to the job-text parser. A failure leaves the project untouched.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>

#include "common/text.h"
#include "engines/common/line_ends.h"
#include "engines/common/record_word.h"
#include "project/deck.h"
#include "project/engine_reading.h"
#include "project/fields.h"
#include "project/jobtext.h"
#include "project/project.h"

namespace quelda {

namespace {

[[noreturn]] void Fail(const std::string& why) { throw DeckReadError(why); }

// The dam part ends at the record the dam engine takes for ENDRUN; each
// spillway job at its own ENDRUN.
bool IsEndRun(const std::string& line) { return engine::DamRecordWord(line) == "ENDRUN"; }

// The program's own spellings of dam part records that the dam engine does
// not know (HYDROGRAPH, VOSK) or knows as another word's (STROUTING is
// STROUTE to it): read as the program's older decks hold them.
constexpr const char* kOwnRecordWords[] = {"VOSK", "STROUTING", "HYDROGRAPH"};

// The engine's records that have no field in this program.
bool KeptBySave(const std::string& word) { return word != "INTERNAL" && word != "TEMPLATE"; }

bool IsRecordWord(const std::string& word) {
  for (const char* own : kOwnRecordWords)
    if (word == own) return true;
  for (const auto& known : engine::kDamRecordWords)
    if (word == known.word) return true;
  return false;
}

// The word of a record spelt as the writer spells it: one of the program's
// own words in any case, else the record the dam engine takes the line for
// (leading blanks aside, in any case, by its first five characters:
// "CRESTPROF", "  structures"); otherwise columns 1-10 as they stand,
// trimmed.
std::string RecordWordOf(const std::string& line) {
  const std::string word = KeywordOf(line);
  const std::string upper = ToUpperAscii(word);
  for (const char* own : kOwnRecordWords)
    if (upper == own) return own;
  if (std::string known = engine::DamRecordWord(line); !known.empty()) return known;
  return word;
}

class RecordParser {
 public:
  RecordParser(Project& p, DeckNotes* notes) : p_(p), in_(p.inputs), notes_(notes) {}

  void Run() {
    p_.parseBuffer = p_.damJobText;
    p_.auxSpillwayCount = 0;
    for (const char* form : {"frmProjectInformation", "frmAuxSpillways", "frmStructureTable",
                             "Properties", "frmHydrographData"})
      HideFormRestore(p_, form);
    in_.SetText("frmProjectInformation.txtComments", "");
    in_.SelectOption("frmProjectInformation.optSimple");
    in_.SelectOption("frmProjectInformation.optEarth");
    in_.SelectOption("frmProjectInformation.optOvertoppingBreachAnalysis");
    for (int i = 0; i < 3; ++i) in_.SelectOption(El("frmAuxSpillways.optNone", i));
    in_.SetCheck("frmPSType.chkNops", 0);
    in_.SetCheck("frmPSType.chkBesideTable", 0);
    in_.SetText("frmPSConduit.txtInletEntranceLoss", "");
    in_.SetText("frmPSConduit.txtRiserWeirBesideHood", "");

    lines_ = SplitLines(p_.damJobText);
    InletType();

    next_ = 0;
    comments_.clear();
    nops_ = false;
    principalRecords_ = false;
    cutoff_.clear();
    conduit_.clear();
    while (next_ < lines_.size()) Record(lines_[next_++]);
    in_.SetText("frmProjectInformation.txtComments", comments_);
    p_.parseBuffer.clear();
    // The dam engine reads the principal spillway's records beside a
    // structure table that gives its discharges (the crests of the inlet),
    // and NOPS with them; the screens pass them over, the save keeps them.
    // Columns 71-80 of HYD are the dam engine's flow cutoff; the writer
    // gives them the third time step tolerance of a drawdown run only.
    const std::string hd = "frmHydrographData.";
    if (!cutoff_.empty() && !(in_.Check(hd + "chkAdjustTimeIncrement") == 1 && in_.Check(hd + "chk10daydrawdown") == 1))
      Note("HYD: columns 71-80 hold \"" + cutoff_ + "\", which the dam engine reads as the flow at which it ends "
           "the routing; this program keeps it in a drawdown run only, and a save leaves it out.");
    // The dam engine reads a conduit in an internal-erosion run only; in any
    // other it passes the record over with a warning in its report, which
    // the saved deck's run no longer gives.
    if (!conduit_.empty() && !in_.IsSet("frmProjectInformation.optInternalErosionBreachAnalysis"))
      Note("CONDUIT: the record \"" + conduit_ + "\" is passed over by the dam engine in a run without internal "
           "erosion, with a warning in its report; this program keeps it in an internal-erosion run only, and a save "
           "leaves it out.");
    const bool table = StructureTableHasData(p_);
    if (principalRecords_ && table) in_.SetCheck("frmPSType.chkBesideTable", 1);
    if (nops_) {
      in_.SetCheck("frmPSType.chkNops", 1);
      if (!table) in_.SelectOption("frmPSType.optNone");
    }

    in_.SetComboIndex("frmAuxSpillways.cmbAuxSpillways", p_.auxSpillwayCount);
    for (int i = 0; i <= 2; ++i) {
      if (p_.spillwayJobTexts[i].empty()) continue;
      try {
        ParseSpillwayJobText(p_, p_.spillwayJobTexts[i], i, notes_);
      } catch (const DeckReadError&) {
        throw;
      } catch (const std::exception& e) {
        Fail("Auxiliary spillway " + std::to_string(i + 1) + ": " + e.what());
      }
    }
    NoteRewrittenSurfaceRows();
    for (int i = 0; i <= 2; ++i) NoteJobASaveLeavesOut(p_, i, notes_);
    // A spillway analysed for Integrity or Stability without a job of its
    // own: a run of the deck as it stands gives the spillway engine nothing
    // for it, a run after a save the job the save builds.
    for (int i = 0; i < p_.auxSpillwayCount && i < 3; ++i)
      if (SpillwayJobWritten(p_, i) && TrimBlanks(p_.spillwayJobTexts[i]).empty())
        Note("Auxiliary spillway " + std::to_string(i + 1) +
             " is analysed for erosion, but the deck holds no spillway job for it; a save writes one from the "
             "values on the screens, which a run then gives to the spillway engine.");
    if (p_.windows.hide) {
      p_.windows.hide("frmProjectInformation");
      p_.windows.hide("Properties");
    }
  }

 private:
  static std::string El(const std::string& base, int i) { return base + "(" + std::to_string(i) + ")"; }

  // A text field into a text box: present fields (trimmed) replace the
  // text, a field beyond the end of the record leaves it.
  void PutText(const std::string& line, size_t first, size_t last, const std::string& control,
               bool trim = true) {
    auto v = trim ? TrimmedColumns(line, first, last) : Columns(line, first, last);
    if (v) in_.SetText(control, *v);
  }
  // A number field, as it stands: the writer gives it back in the same
  // columns, and the dam engine reads it there as it read the original (it
  // takes the digits, points and signs of the field: "2000.0   1" is
  // 2000.01 to it in both).
  void Put(const std::string& line, size_t first, size_t last, const std::string& control) {
    PutText(line, first, last, control);
  }
  // A number field into a grid cell, as it stands.
  void PutCell(const std::string& line, size_t first, size_t last, const std::string& grid, int row, int col) {
    if (auto v = TrimmedColumns(line, first, last)) in_.SetCell(grid, row, col, *v);
  }

  // Rows of a table: up to "ENDTABLE" (consumed). A row
  // holding a word in columns 1-10 is a record the table swallowed (its
  // ENDTABLE missing or moved). The dam engine ends a table of the dam part
  // at any record and reads that record next: where `recordEnds`, a record
  // word it knows ends the table so, is read as a record, and is noted (a
  // save writes the ENDTABLE). Otherwise the read fails: the engine stops
  // on a word it does not know, passes over the record that ends a
  // spillway's table, and reads the hydrograph by the count of its rows.
  std::vector<std::string> TableRows(const char* table, bool recordEnds = false) {
    std::vector<std::string> rows;
    while (next_ < lines_.size()) {
      // An empty line is a row to the dam engine, as any line with blank
      // columns 1-10: each table says what it makes of one.
      const std::string& line = lines_[next_++];
      const std::string word = RecordWordOf(line);
      if (recordEnds && word != "ENDTABLE" && IsRecordWord(word)) {
        --next_;
        Note(std::string(table) + " table: the rows end at the record \"" + TrimBlanks(line) +
             "\", without an ENDTABLE, as the dam engine reads them; a save writes the ENDTABLE.");
        break;
      }
      if (Word(line) == "ENDTABLE") break;
      if (!word.empty())
        Fail(std::string("The ") + table + " table holds the line \"" + TrimBlanks(line) +
             "\", a record in a table (is its ENDTABLE missing or moved?)");
      rows.push_back(line);
    }
    return rows;
  }

  // The writer ends these tables at their first row without one of the
  // `keys` fields (10 columns each, by first column): such a row may only be
  // a blank last row, or the rows from it on would be lost on the next save.
  static void CheckCompleteRows(const std::vector<std::string>& rows, std::initializer_list<size_t> keys,
                                const char* table, const char* what, size_t firstRow = 0) {
    for (size_t k = 0; k < rows.size(); ++k) {
      bool complete = true;
      for (size_t c : keys) complete = complete && !TrimmedColumns(rows[k], c, c + 9).value_or("").empty();
      if (complete) continue;
      bool dataFollows = !TrimBlanks(rows[k]).empty();
      for (size_t j = k + 1; j < rows.size() && !dataFollows; ++j) dataFollows = !TrimBlanks(rows[j]).empty();
      if (dataFollows)
        Fail("Row " + std::to_string(firstRow + k + 1) + " of the " + table + " table has no " + what + " (\"" +
             TrimBlanks(rows[k]) + "\"): a save would end the table there");
    }
  }

  // Whether row k of a table has a blank field at columns first..first+9
  // while the row holds a value elsewhere: the dam engine reads the field
  // as 0, and a save writes that; noted.
  bool BlankRowField(const std::string& row, size_t first, const char* table, size_t k, const char* field) {
    if (!TrimmedColumns(row, first, first + 9).value_or("").empty() || TrimBlanks(row).empty()) return false;
    Note(std::string(table) + " table: row " + std::to_string(k + 1) + " (\"" + TrimBlanks(row) + "\") has no " +
         field + "; it is read as the dam engine reads it, 0, and a save writes \"0\".");
    return true;
  }

  static void CheckRows(size_t count, size_t limit, const char* table) {
    if (count > limit)
      Fail(std::string("The ") + table + " table has more than " + std::to_string(limit) + " rows");
  }

  // The record word of `line` as the writer spells it; a word in other
  // capitals is noted, as a save writes the writer's spelling.
  std::string Word(const std::string& line) {
    const std::string word = RecordWordOf(line);
    const std::string stood = KeywordOf(line);
    if (stood == word || !KeptBySave(word)) return word;
    if (ToUpperAscii(stood) == ToUpperAscii(word))
      Note(word + ": the record word \"" + stood + "\" (columns 1-10) is read as the dam engine reads it, in " +
           "capitals; a save writes \"" + word + "\".");
    else if (IsRecordWord(word))
      Note(word + ": the record word \"" + stood + "\" (columns 1-10) is read as the dam engine reads it, by " +
           "its first five characters; a save writes \"" + word + "\".");
    return word;
  }

  // The inlet type as the dam engine takes it from the records' values (the
  // last record of each word decides): a hood when a PSpHOOD record holds
  // values, two stages when the low stage crest is above 0, a box conduit
  // when the conduit has a height. The type code of PSpDATA (columns 71-80)
  // is the program's own: the engine does not read it, so a code that says
  // otherwise is noted, and a save writes the type the engine computes.
  void InletType() {
    bool hood = false;
    double lowStage = 0, height = 0;
    std::string code;
    bool data = false;
    for (const auto& line : lines_) {
      const std::string key = RecordWordOf(line);
      if (key == "PSpHOOD") {
        hood = !TrimBlanks(Columns(line, 11, 80).value_or("")).empty();
      } else if (key == "PSpINLET" && !TrimBlanks(Columns(line, 11, 80).value_or("")).empty()) {
        lowStage = EngineValue(line, 41, 50);
      } else if (key == "PSpDATA" && !TrimBlanks(Columns(line, 11, 70).value_or("")).empty()) {
        height = EngineValue(line, 31, 40);
        code = ToUpperAscii(TrimmedColumns(line, 71, 80).value_or(""));
        data = true;
      }
    }
    // A code that keeps every value the engine reads stands (a box code
    // with no height is a circular conduit to the engine, and the writer
    // gives the height field back as it stands).
    const bool known = code == "SC" || code == "SR" || code == "TC" || code == "TR";
    const bool twoStages = (known && code[0] == 'T') || lowStage > 0;
    const bool box = (known && code[1] == 'R') || height > 0;
    inletCode_ = hood ? "HD" : std::string(twoStages ? "T" : "S") + (box ? "R" : "C");
    if (hood) in_.SelectOption("frmPSType.optHood");
    if (data && !code.empty() && code != inletCode_) {
      const char* type = inletCode_ == "HD"   ? "a hood inlet"
                         : inletCode_ == "SC" ? "a single stage inlet with a circular conduit"
                         : inletCode_ == "SR" ? "a single stage inlet with a box conduit"
                         : inletCode_ == "TC" ? "a two stage inlet with a circular conduit"
                                              : "a two stage inlet with a box conduit";
      Note("PSpDATA: the inlet code \"" + code + "\" (columns 71-80) differs from the records' values, which " +
           "the dam engine reads as " + type + "; a save writes \"" + inletCode_ + "\".");
    }
  }

  // The words the dam engine takes for one record.
  static std::string SameRecord(const std::string& key) {
    if (key == "IEMODEL") return "HCMODEL";
    if (key == "STROUTING") return "STROUTE";
    if (key == "HYDROGRAPH") return "HYD";
    return key;
  }
  // The records whose every field the dam engine reads again when the
  // record is given again (OUTPUT adds its sections to those before; a
  // spillway's records are each spillway's own).
  static bool ReadWhole(const std::string& key) {
    for (const char* word : {"QUELDA", "OPTION", "HCMODEL", "IEMODEL", "UPSTREAM", "DAMCREST", "DWNSTREAM", "CONDUIT",
                             "STROUTE", "STROUTING", "STRUCTURE", "HYD", "HYDROGRAPH", "PSpINLET", "PSpDATA", "PSpHOOD",
                             "PSpCOEFFS"})
      if (key == word) return true;
    return false;
  }
  static std::string Padded80(const std::string& line) {
    return line.size() >= 80 ? line : line + std::string(80 - line.size(), ' ');
  }

  void ClearTableOf(const std::string& key) {
    if (key == "CRESTPRFL") in_.ClearGridData("frmDamSurface.grdTable");
    if (key == "STRUCTURE") in_.ClearGridData("frmStructureTable.grdTable");
    if (key == "TAILWATER") in_.ClearGridData("frmPSRatingTable.grdTable");
    if (key == "HYD" || key == "HYDROGRAPH") {
      in_.ClearGridData("frmHydrographData.grdTable");
      in_.ClearGridData("frmHydrographData.varTable", 1, 0);
    }
  }

  // A field as the dam engine reads it (digits, points and signs; 0 when
  // blank).
  static double EngineValue(const std::string& line, size_t first, size_t last) {
    return LeadingNumber(EngineNumber(TrimmedColumns(line, first, last).value_or("")));
  }

  void Record(const std::string& stood) {
    const std::string key = Word(stood);
    // A record given again replaces the one before as the dam engine reads
    // it: every field, a field the line does not reach being blank. A table
    // given again is the engine's table, the one before gone.
    const bool again = !key.empty() && !seen_.insert(SameRecord(key)).second;
    const std::string line = again && ReadWhole(key) ? Padded80(stood) : stood;
    if (again) ClearTableOf(key);
    record_ = key;
    if (key.rfind("PSp", 0) == 0) principalRecords_ = true;
    const std::string pi = "frmProjectInformation.";
    const std::string ds = "frmDamSurface.";
    const std::string st = "frmStructureTable.";
    const std::string pc = "frmPSConduit.";
    if (key == "QUELDA" || key == "VOSK") {
      PutText(line, 21, 70, pi + "txtWatershedID", false);
      // The dam engine prints the program date of the deck in its summary.
      const std::string date = TrimmedColumns(line, 11, 20).value_or("");
      if (key == "QUELDA" && date != kProgramDate)
        Note("QUELDA: the program date \"" + date + "\" (columns 11-20) is the date of another version; a save "
             "writes \"" + std::string(kProgramDate) + "\".");
    } else if (key == "OUTPUT") {
      // The writer asks for every section of the report.
      const std::string sections = TrimmedColumns(line, 11, 80).value_or("");
      if (ToUpperAscii(sections).find("ALL") == std::string::npos)
        Note("OUTPUT: the report sections \"" + sections + "\" (columns 11-80) are the dam engine's; this "
             "program does not keep them, and a save writes \"ALL\".");
    } else if (key == "OPTION") {
      Option(line);
    } else if (key == "*" || key == "COMMENT") {
      // The writer gives an empty comment line as a record of the ten
      // keyword columns alone: a record that fills its keyword columns is a
      // line, empty when it ends there, or every blank line between
      // paragraphs would be lost on the first open and save. A shorter one
      // ("*" alone) adds nothing.
      // Gathered here and stored once after the last record: appending to
      // the box record by record copies the whole comment every time.
      if (line.size() >= 10) comments_ += Columns(line, 11, 70).value_or("") + "\r\n";
    } else if (key == "HCMODEL" || key == "IEMODEL") {
      HeadcutModel(line, key == "IEMODEL");
    } else if (key == "UPSTREAM") {
      Put(line, 11, 20, ds + "txtUpSlope");
      Put(line, 21, 30, ds + "txtUpRCI");
      NotePastField(line, "UPSTREAM", 21, 30, "the retardance curve index");
    } else if (key == "DAMCREST") {
      Put(line, 11, 20, ds + "txtCrestWidth");
      Put(line, 21, 30, ds + "txtCrestRCI");
      Put(line, 31, 40, ds + "txtCoeff");
    } else if (key == "DWNSTREAM") {
      Put(line, 11, 20, ds + "txtDownSlope");
      if (in_.IsSet(pi + "optEarth")) {
        Put(line, 21, 30, ds + "txtDownRCI");
        Put(line, 31, 40, ds + "txtDownVCF");
        Put(line, 41, 50, ds + "txtDownCode");
        Put(line, 51, 60, ds + "txtDownPI");
        Put(line, 61, 70, ds + "txtDownDiameter");
        NotePastField(line, "DWNSTREAM", 61, 70, "the particle diameter");
      } else if (in_.IsSet(pi + "optRipRap")) {
        Put(line, 21, 30, ds + "txtRiprapU");
        Put(line, 31, 40, ds + "txtRiprapD50");
        Put(line, 41, 50, ds + "txtRiprapT");
        Put(line, 51, 60, ds + "txtRiprapP");
        Put(line, 61, 70, ds + "txtRiprapAoR");
        NotePastField(line, "DWNSTREAM", 61, 70, "the angle of repose");
      } else {
        Put(line, 21, 30, ds + "txtDownRCI");
        Put(line, 31, 40, ds + "txtCSS");
        NotePastField(line, "DWNSTREAM", 31, 40, "the critical shear stress");
      }
    } else if (key == "CONDUIT") {
      conduit_ = TrimBlanks(line);
      Put(line, 11, 20, ds + "textConduitWidth");
      Put(line, 21, 30, ds + "textConduitHeight");
      Put(line, 31, 40, ds + "textConduitBaseElevation");
      Put(line, 41, 50, ds + "textConduitProfileStation");
      NotePastField(line, "CONDUIT", 41, 50, "the conduit station");
    } else if (key == "CRESTPRFL") {
      auto rows = TableRows("CRESTPRFL", true);
      CheckRows(rows.size(), 101, "crest profile");
      // The dam engine stops on a crest point without an elevation (0 is
      // below the base of the dam), and reads a blank station as 0.
      CheckCompleteRows(rows, {21}, "CRESTPRFL", "elevation");
      for (size_t k = 0; k < rows.size(); ++k) {
        if (rows[k].size() < 21) continue;
        PutCell(rows[k], 11, 20, ds + "grdTable", 1, static_cast<int>(k + 1));
        PutCell(rows[k], 21, 30, ds + "grdTable", 2, static_cast<int>(k + 1));
        if (BlankRowField(rows[k], 11, "CRESTPRFL", k, "station"))
          in_.SetCell(ds + "grdTable", 1, static_cast<int>(k + 1), "0");
      }
    } else if (key == "STRUCTURE") {
      PutText(line, 11, 20, st + "txtStructureID");
      auto rows = TableRows("STRUCTURE", true);
      CheckRows(rows.size(), 50, "structure");
      // The dam engine reads a blank elevation as 0: in the first row it
      // runs with that, in a later one it stops (the elevations decrease).
      bool firstAtZero = !rows.empty() && BlankRowField(rows[0], 21, "STRUCTURE", 0, "elevation");
      if (rows.size() > 1 && TrimBlanks(rows[0]).empty()) {
        firstAtZero = true;
        Note("STRUCTURE table: row 1 is empty; it is read as the dam engine reads it, a point at elevation 0, and "
             "a save writes \"0\".");
      }
      CheckCompleteRows({rows.begin() + (firstAtZero ? 1 : 0), rows.end()}, {21}, "STRUCTURE", "elevation",
                        firstAtZero ? 1 : 0);
      for (size_t k = 0; k < rows.size(); ++k)
        for (int c = 1; c <= 4; ++c)
          PutCell(rows[k], 11 + 10 * c, 20 + 10 * c, st + "grdTable", static_cast<int>(k + 1), c);
      if (firstAtZero) in_.SetCell(st + "grdTable", 1, 1, "0");
    } else if (key == "STROUTE" || key == "STROUTING") {
      Put(line, 11, 20, st + "txtStartRouting");
      Put(line, 21, 30, st + "txtValleyFloor");
      // The dam engine starts the routing at an elevation when column 31,
      // upper-cased, is blank or "E", and at a discharge otherwise.
      const std::string unit = TrimmedColumns(line, 31, 40).value_or("");
      const unsigned char column31 = line.size() >= 31 ? static_cast<unsigned char>(line[30]) : ' ';
      const char letter = static_cast<char>(std::toupper(column31));
      const bool feet = letter == ' ' || letter == 'E';
      in_.SelectOption(st + (feet ? "optFEET" : "optCFS"));
      if (unit != (feet ? "ELEV" : "DISCH"))
        Note(key + ": the start of routing \"" + unit + "\" (columns 31-40) is read as the dam engine reads it, " +
             (feet ? "an elevation" : "a discharge") + "; a save writes \"" + (feet ? "ELEV" : "DISCH") + "\".");
    } else if (key == "HYD" || key == "HYDROGRAPH") {
      Hydrograph(line);
    } else if (key == "PSpINLET") {
      // Beside a hood the screen shows the hood's own entrance loss
      // (PSpHOOD); this one, which the engine reads as well, is kept aside.
      Put(line, 11, 20, pc + "txtInletEntranceLoss");
      if (inletCode_ != "HD") Put(line, 11, 20, pc + "txtEntranceLossCoefficient");
      Put(line, 21, 30, pc + "txtWeirLength");
      Put(line, 31, 40, pc + "txtHighStageCrest");
      Put(line, 41, 50, pc + "txtLowStageCrest");
      Put(line, 51, 60, pc + "txtOrificeHeight");
      Put(line, 61, 70, pc + "txtOrificeWidth");
    } else if (key == "PSpDATA") {
      PrincipalData(line);
    } else if (key == "PSpHOOD") {
      // Column 71 is the program's own (B bend, S straight): the dam engine
      // reads the bend's length and elevation (columns 21-40) whatever it
      // says, and the writer writes them for a bend only.
      auto bend = TrimmedColumns(line, 71, 71);
      const bool bendValues = !TrimBlanks(Columns(line, 21, 40).value_or("")).empty();
      if ((bend && *bend == "B") || bendValues)
        in_.SelectOption(pc + "optBendInPipe");
      else if (bend && *bend == "S")
        in_.SelectOption(pc + "optStraightPipe");
      else {
        in_.ClearOption(pc + "optBendInPipe");
        in_.ClearOption(pc + "optStraightPipe");
      }
      if (bendValues && bend && *bend != "B")
        Note("PSpHOOD: column 71 says \"" + *bend + "\", but the dam engine reads the bend of columns 21-40; a "
             "save writes \"B\".");
      Put(line, 11, 20, pc + "txtHorizInToBen");
      Put(line, 21, 30, pc + "txtHorizBenToOut");
      Put(line, 31, 40, pc + "txtElevationAtBend");
      Put(line, 41, 50, pc + "txtElevationAtOutlet");
      Put(line, 51, 60, pc + "txtHoodWeirInletCoefficient");
      Put(line, 61, 70, pc + "txtEntranceLossCoefficient");
    } else if (key == "PSpCOEFFS") {
      // The dam engine takes a blank field of a record given again as the
      // value before it.
      const auto coeff = [&](size_t first, const std::string& control) {
        if (!again || !TrimmedColumns(line, first, first + 9).value_or("").empty()) Put(line, first, first + 9, control);
      };
      coeff(11, pc + "txtConduitOrificeDischargeCoefficient");
      coeff(21, pc + "txtConduitOrificeArea");
      coeff(31, pc + "txtOrificeLowStageWeirFlow");
      coeff(41, pc + "txtOrificeLowStageFullFlow");
      // The riser's weir coefficient; beside a hood inlet, whose own is the
      // one of PSpHOOD, it is kept aside.
      coeff(51, pc + (inletCode_ == "HD" ? "txtRiserWeirBesideHood" : "txtHighStageWeirCoefficient"));
      coeff(61, pc + "txtFilletSize");
    } else if (key == "TAILWATER") {
      Tailwater();
    } else if (key == "ASSURFACE") {
      Surface(line);
    } else if (key == "ASRATING") {
      Rating(line);
    } else if (!KeptBySave(key)) {
      // The engine reads these (the storage table's step, the template
      // rows of its third upstream option); the program holds no field for
      // them, so a save cannot keep them: the engineer is told.
      Note(key + ": the record \"" + TrimBlanks(line) + "\" is read by the dam engine, but this program does " +
           "not keep it; a save leaves it out.");
      // The template's rows go with it, as the engine reads them: every
      // line up to the next record.
      if (key == "TEMPLATE")
        while (next_ < lines_.size() && !lines_[next_].empty() && KeywordOf(lines_[next_]).empty()) ++next_;
    } else if (key.empty() && !TrimBlanks(line).empty()) {
      // A table row after its table ended at a record: the dam engine passes
      // it over, and the save leaves it out.
      Note("The line \"" + TrimBlanks(line) +
           "\" is a table row outside any table this program reads; a save leaves it out.");
    }
  }

  // Tailwater rows as they stand: the dam engine passes over a row without
  // an elevation but keeps its place in the table (a point at 0, 0), and
  // takes a blank outflow for 0; the writer gives every row back to the
  // last one that holds a value, so the engine reads the saved table as
  // the stored one.
  void Tailwater() {
    const auto rows = TableRows("TAILWATER", true);
    CheckRows(rows.size(), 50, "tailwater");
    for (size_t k = 0; k < rows.size(); ++k) {
      PutCell(rows[k], 11, 20, "frmPSRatingTable.grdTable", static_cast<int>(k + 1), 1);
      PutCell(rows[k], 21, 30, "frmPSRatingTable.grdTable", static_cast<int>(k + 1), 2);
    }
    // Rows after the last one with a value keep their places in the dam
    // engine's table (points at 0, 0); the writer ends the table before them.
    size_t last = rows.size();
    while (last > 0 && TrimBlanks(Columns(rows[last - 1], 11, 30).value_or("")).empty()) --last;
    if (last < rows.size())
      Note("TAILWATER table: the rows from row " + std::to_string(last + 1) + " on hold no value; the dam engine "
           "counts them as points at 0, and a save leaves them out.");
  }

  void Option(const std::string& line) {
    const std::string pi = "frmProjectInformation.";
    const std::string hd = "frmHydrographData.";
    // The dam engine looks for the option words within their fields as
    // written (COEFF, SIMPL, DETAI; EARTH, RIPRA, BARES: the first found),
    // and for NOPS in any case.
    const auto within = [&](size_t first, std::initializer_list<const char*> words) -> std::string {
      const std::string field = Columns(line, first, first + 9).value_or("");
      for (const char* w : words)
        if (field.find(w) != std::string::npos) return w;
      return "";
    };
    const std::string up = within(11, {"COEFF", "SIMPL", "DETAI"});
    const std::string upField = TrimmedColumns(line, 11, 20).value_or("");
    if (up == "SIMPL") in_.SelectOption(pi + "optSimple");
    if (up == "COEFF") in_.SelectOption(pi + "optUser");
    if (up == "DETAI")
      Note("OPTION: the upstream option \"" + upField + "\" (columns 11-20) is the dam engine's detailed "
           "embankment, built from its TEMPLATE table; this program does not keep it, and a save writes \"SIMPLE\".");
    else if (!up.empty() && upField != (up == "COEFF" ? "COEFF" : "SIMPLE"))
      Note("OPTION: the upstream option \"" + upField + "\" (columns 11-20) is read as the dam engine reads it; a "
           "save writes \"" + (up == "COEFF" ? "COEFF" : "SIMPLE") + "\".");
    const std::string down = within(21, {"EARTH", "RIPRA", "BARES"});
    const std::string downField = TrimmedColumns(line, 21, 30).value_or("");
    const char* downWord = down == "EARTH" ? "EARTH" : down == "RIPRA" ? "RIPRAP" : "BARESOIL";
    if (down == "EARTH") in_.SelectOption(pi + "optEarth");
    if (down == "RIPRA") in_.SelectOption(pi + "optRipRap");
    if (down == "BARES") in_.SelectOption(pi + "optBare");
    if (!down.empty() && downField != downWord)
      Note("OPTION: the downstream face \"" + downField + "\" (columns 21-30) is read as the dam engine reads it; "
           "a save writes \"" + downWord + "\".");
    if (ToUpperAscii(Columns(line, 31, 40).value_or("")).find("NOPS") != std::string::npos) nops_ = true;
    auto breach = TrimmedColumns(line, 41, 50);
    if (!breach) return;
    // A blank word leaves the analysis as a record without one does (the
    // default, overtopping breach, is what the engines take for it).
    if (breach->empty()) {
      // Blank, column 41 is the overtopping breach to the engines.
      in_.SelectOption(pi + "optOvertoppingBreachAnalysis");
      in_.SetCheck(hd + "chk10daydrawdown", 0);
      return;
    }
    // The engines and the checker take the analysis from column 41 alone,
    // upper-cased: N none, D drawdown, I internal erosion, anything else
    // overtopping breach. A word the writer does not write back is read the
    // same way and noted, as a save writes the analysis's own word for it.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(line[40])));
    const bool known = line[40] != ' ' && (*breach == "NOBREACH" || *breach == "NOBA" || *breach == "DRAWDOWN" ||
                                          *breach == "BREACH" || *breach == "INTERNAL");
    const char* word = letter == 'N'   ? "NOBREACH"
                       : letter == 'D' ? "DRAWDOWN"
                       : letter == 'I' ? "INTERNAL"
                                       : "BREACH";
    if (letter == 'N' || letter == 'D')
      in_.SelectOption(pi + "optNoBreachAnalysis");
    else if (letter == 'I')
      in_.SelectOption(pi + "optInternalErosionBreachAnalysis");
    else
      in_.SelectOption(pi + "optOvertoppingBreachAnalysis");
    if (!known)
      Note("OPTION: the analysis \"" + *breach + "\" (columns 41-50) is read as the engines read column 41, " +
           (letter == 'N'   ? "no breach analysis"
            : letter == 'D' ? "drawdown"
            : letter == 'I' ? "internal erosion breach analysis"
                            : "overtopping breach analysis") +
           "; a save writes \"" + word + "\".");
    if (letter != 'D') {
      in_.SetCheck(hd + "chk10daydrawdown", 0);
      return;
    }
    in_.SetCheck(hd + "chk10daydrawdown", 1);
    Put(line, 51, 60, hd + "txtDrawdownElevation");
    // The dam engine takes the reference for an elevation when these
    // columns hold FEET in any case, and for a percentage otherwise.
    const std::string unit = TrimmedColumns(line, 61, 70).value_or("");
    const bool feet = ToUpperAscii(unit).find("FEET") != std::string::npos;
    in_.SelectOption(hd + (feet ? "optFeet" : "optPercent"));
    if (unit != "FEET" && unit != "PERCENT")
      Note("OPTION: the drawdown reference unit \"" + unit +
           "\" (columns 61-70) is read as the dam engine reads it, " +
           (feet ? "feet" : "percent") + "; a save writes \"" + (feet ? "FEET" : "PERCENT") + "\".");
    // A blank reference time is 240 hours to the dam engine: the box shows
    // that, and the save writes it, so that a second save gives the bytes
    // of the first.
    const std::string time = TrimmedColumns(line, 71, 80).value_or("");
    in_.SetText(hd + "txtDrawdownTime", time.empty() ? "240" : time);
    if (time.empty())
      Note("OPTION: the drawdown reference time (columns 71-80) is blank; it is read as the dam engine reads it, "
           "240 hours, and a save writes \"240\".");
    NotePastField(line, "OPTION", 71, 80, "the drawdown reference time");
  }

  void Note(const std::string& text) {
    if (notes_) notes_->push_back(text);
  }

  // The last field of a record, written within its columns: a record that
  // holds more (a value typed longer and saved by an earlier version, or a
  // note) is read as the engines read it, and noted.
  void NotePastField(const std::string& line, const std::string& record, size_t first, size_t last,
                     const std::string& subject) {
    for (const auto& note : TextPastFieldNotes(line, first, last, subject, "as the engines read it"))
      Note(record + ": " + note);
  }

  void HeadcutModel(const std::string& line, bool internal) {
    double model = 2;
    if (line.size() >= 11) model = LeadingNumber(TrimmedColumns(line, 11, 20).value_or(""));
    if (model != 1 && model != 2) Fail("Headcut model number must be 1 or 2");
    const std::string f = "Properties.";
    in_.SelectOption(model == 1 ? f + "optHcModel(1)" : f + "optHcModel(2)");
    if (model == 2 && TrimBlanks(line.substr(std::min<size_t>(line.size(), 20), 40)).empty())
      Note(std::string(internal ? "IEMODEL" : "HCMODEL") +
           ": the stress law model has no values (columns 21-60); the dam engine stops on such a record "
           "(\"Stress Law needs a total unit weight above 0\"), and a save leaves the record out.");
    if (model == 1) {
      Put(line, 31, 40, f + "txtKd");
      Put(line, 51, 60, f + "txtCriticalShearStress");
      Put(line, 61, 70, f + "txtHeadcutIndex");
      NotePastField(line, internal ? "IEMODEL" : "HCMODEL", 61, 70, "the headcut advance rate coefficient");
    } else {
      Put(line, 21, 30, f + "txtBulkDensity");
      Put(line, 31, 40, f + "txtKd");
      Put(line, 41, 50, f + "txtUndrainedShear");
      Put(line, 51, 60, f + "txtCriticalShearStress");
      NotePastField(line, internal ? "IEMODEL" : "HCMODEL", 51, 60, "the critical shear stress");
    }
  }

  void Hydrograph(const std::string& line) {
    const std::string f = "frmHydrographData.";
    const bool variable = line.size() >= 42 && line[41] == 'V';
    in_.SelectOption(variable ? f + "optVariable" : f + "optConst");
    // The dam engine takes the increment from columns 21-30 whatever the
    // record's length: a record that ends before column 42 (no "C") is
    // constant, and keeps its increment.
    in_.SetText(variable ? f + "txtDesired" : f + "txtConst", TrimmedColumns(line, 21, 30).value_or(""));
    PutText(line, 11, 20, f + "txtTitle");
    Put(line, 31, 40, f + "txtStartTime");
    cutoff_ = TrimmedColumns(line, 71, 80).value_or("");
    const bool adjust = line.size() >= 41 && line[40] == '1';
    in_.SetCheck(f + "chkAdjustTimeIncrement", adjust ? 1 : 0);
    if (adjust) {
      // A tolerance the record ends before is blank, 0 to a run, as a blank
      // field is: the box is emptied rather than left at its default, which
      // a save would write and a run of the saved deck would converge on.
      in_.SetText(f + "adjustText(0)", TrimmedColumns(line, 51, 60).value_or(""));
      in_.SetText(f + "adjustText(1)", TrimmedColumns(line, 61, 70).value_or(""));
      Put(line, 71, 80, f + "adjustText(2)");
      // A drawdown run without the third tolerance has none (the writer
      // leaves a blank one out): the box is emptied rather than left at its
      // default, which the next save would write.
      if (line.size() < 71 && in_.Check(f + "chk10daydrawdown") == 1) in_.SetText(f + "adjustText(2)", "");
    }
    if (!variable) {
      // Every field keeps its own time step, as the dam engine reads it: a
      // blank field is a flow of 0 there, and stays a blank cell (the
      // writer gives it back as ten blanks).
      // An empty line is a row of five such fields.
      const auto rows = TableRows("hydrograph");
      for (size_t k = 0; k < rows.size(); ++k)
        for (int field = 0; field < 5; ++field) {
          const size_t first = 21 + 10 * static_cast<size_t>(field);
          const size_t row = 5 * k + static_cast<size_t>(field) + 1;
          auto v = TrimmedColumns(rows[k], first, first + 9);
          if (!v || v->empty()) continue;
          if (row > 5000) Fail("The hydrograph has more than 5000 values");
          in_.SetCell(f + "grdTable", static_cast<int>(row), 1, *v);
        }
    } else {
      // Every line up to the table's end is a point to the dam engine, an
      // empty one too: its time and flow begin in column 11, or in column
      // 21 when the first row's columns 11-20 are blank. A blank time is 0
      // to it, and a save writes that.
      const size_t low = next_ < lines_.size() && !TrimmedColumns(lines_[next_], 11, 20).value_or("").empty() ? 11 : 21;
      int row = 0;
      while (next_ < lines_.size()) {
        const std::string& r = lines_[next_++];
        const std::string word = KeywordOf(r).empty() ? std::string() : Word(r);
        // A short line that is no row (ENDTABLE, another word) ends the
        // table as it always has.
        if (word == "ENDTABLE" || (!word.empty() && r.size() < 21)) break;
        if (!word.empty())
          Fail("The hydrograph table holds the line \"" + TrimBlanks(r) +
               "\", a record in a table (is its ENDTABLE missing or moved?)");
        if (++row > 5000) Fail("The hydrograph has more than 5000 points");
        PutCell(r, low, low + 9, f + "varTable", row, 0);
        PutCell(r, low + 10, low + 19, f + "varTable", row, 1);
        if (in_.CellTrimmed(f + "varTable", row, 0).empty()) {
          in_.SetCell(f + "varTable", row, 0, "0");
          Note("HYD table: row " + std::to_string(row) + " (\"" + TrimBlanks(r) +
               "\") has no time; it is read as the dam engine reads it, 0, and a save writes \"0\".");
        }
      }
    }
  }

  void PrincipalData(const std::string& line) {
    const std::string pc = "frmPSConduit.";
    const std::string& c = inletCode_;
    const char* option = c == "SC" ? "optSingleCir"
                         : c == "SR" ? "optSingleRec"
                         : c == "TC" ? "optTwoCir"
                         : c == "TR" ? "optTwoRec"
                                     : "optHood";
    in_.SelectOption(std::string("frmPSType.") + option);
    const bool rectangular = c == "SR" || c == "TR";
    Put(line, 11, 15, pc + "txtNumOfConduit");
    // A hood inlet's pipe is measured by its horizontal distances, but the
    // record carries the conduit length typed for another type all the
    // same: it is read back for every type, so that opening and saving
    // neither loses it nor changes the deck.
    Put(line, 16, 20, pc + "txtLengthOfConduit");
    Put(line, 21, 30, pc + "txtDiameterOfConduit");
    if (rectangular) Put(line, 31, 40, pc + "txtHeight");
    Put(line, 41, 50, pc + "txtManning");
    Put(line, 51, 60, pc + "txtInvertElevAtRiser");
    Put(line, 61, 70, pc + "txtInvertElevAtOutlet");
  }

  // Column 11 of a spillway record: its number.
  static int SpillwayDigit(const std::string& line, const char* keyword) {
    if (line.size() < 11) Fail(std::string(keyword) + " record without a spillway number");
    char d = line[10];
    if (d < '0' || d > '9') Fail(std::string(keyword) + " record with an invalid spillway number");
    return d - '0';
  }

  void Surface(const std::string& line) {
    int n = SpillwayDigit(line, "ASSURFACE");
    if (n == 0 || n > 3) n = 1;
    const int i = n - 1;
    in_.SelectOption(El("frmAuxSpillways.optProfile", i));
    if (n > p_.auxSpillwayCount) p_.auxSpillwayCount = n;
    PutText(line, 12, 20, El("frmAuxSpillways.txtsway", i));
    AuxSpillwayRecord& rec = p_.auxSpillwayRecords[i];
    if (auto v = TrimmedColumns(line, 21, 30)) rec.sideSlope = *v;
    if (auto v = TrimmedColumns(line, 31, 39)) rec.bottomWidth = *v;
    if (auto v = TrimmedColumns(line, 41, 50)) rec.topsoilDepth = *v;
    if (auto v = TrimmedColumns(line, 51, 60)) rec.exitChannelEnd = *v;
    // Its job, read later, gives the spillway this value too: noted after it.
    if (line.size() > 50) surfaceHeads_.push_back({i, TrimBlanks(line.substr(50))});
    if (auto v = Columns(line, 40, 40)) AnalysisType(*v, i);
    auto rows = TableRows("ASSURFACE");
    CheckRows(rows.size(), 100, "surface profile");
    const std::string table = "ASSURFACE table of auxiliary spillway " + std::to_string(n);
    for (size_t k = 0; k < rows.size(); ++k) {
      const long point = static_cast<long>(k + 1);
      const auto& r = rows[k];
      // No program reads past column 70 (the dam engine stops at 60): such
      // text is passed over, and a save leaves it out.
      if (r.size() > 70 && !TrimBlanks(r.substr(70)).empty())
        Note(table + ": row " + std::to_string(point) + " holds \"" + TrimBlanks(r.substr(70)) +
             "\" past column 70, which no program reads; a save leaves it out.");
      // A point without a station is kept as read: the writer leaves it out,
      // unless the spillway's job gives it one. What a save makes of the row
      // is known once the jobs are read.
      const std::string read = TrimBlanks(r.substr(0, std::min<size_t>(r.size(), 70)));
      const std::string row = table + ": row " + std::to_string(point);
      const auto station = TrimmedColumns(r, 11, 20), elevation = TrimmedColumns(r, 21, 30);
      if (!read.empty())
        surfaceRows_.push_back({i, point, read, station.value_or(""), elevation.value_or("")});
      else
        Note(row + " is empty; the dam engine reads it as a point at station 0 and elevation 0, and a save "
                   "leaves it out.");
      if (station) rec.profile(1, point) = *station;
      if (elevation) rec.profile(2, point) = *elevation;
      // The dam engine reads a blank station as 0, as the spillway engine
      // does in the job.
      if (TrimBlanks(rec.profile(1, point)).empty() && !elevation.value_or("").empty()) rec.profile(1, point) = "0";
      for (int c = 2; c <= 5; ++c)
        if (auto v = TrimmedColumns(r, 11 + 10 * static_cast<size_t>(c), 20 + 10 * static_cast<size_t>(c)))
          rec.conditions(c, point) = *v;
    }
  }

  // The spillway's job, read after the deck's own records, gives the points
  // their stations and elevations: a surface row that the save will write
  // otherwise than it stands, or leave out, is noted.
  void NoteRewrittenSurfaceRows() {
    for (const auto& [spillway, stored] : surfaceHeads_) {
      const std::string end = p_.auxSpillwayRecords[spillway].exitChannelEnd;
      if (OpenField(end) != stored)
        Note("ASSURFACE record of auxiliary spillway " + std::to_string(spillway + 1) +
             ": the end of the constructed exit channel \"" + stored + "\" (columns 51 on) is read as \"" + end +
             "\"; a save writes \"" + OpenField(end) + "\".");
    }
    for (const auto& row : surfaceRows_) {
      const AuxSpillwayRecord& rec = p_.auxSpillwayRecords[row.spillway];
      const std::string station = TrimBlanks(rec.profile(1, row.point));
      const std::string elevation = TrimBlanks(rec.profile(2, row.point));
      const std::string head = "ASSURFACE table of auxiliary spillway " + std::to_string(row.spillway + 1) +
                               ": row " + std::to_string(row.point) + " (\"" + row.text + "\") ";
      if (station.empty())
        Note(head + "has no station in the spillway's job (ASSPRFL table); a save leaves the point out, as it "
                    "leaves out every point without a station.");
      else if (row.station.empty() && station == "0" && elevation == row.elevation)
        Note(head + "has no station; it is read as the engines read it, station 0, and a save writes \"0\".");
      else if (station != row.station || elevation != row.elevation)
        Note(head + "differs from point " + std::to_string(row.point) +
             " of the spillway's job (ASSPRFL table); a save writes the job's station \"" + station +
             "\" and elevation \"" + elevation + "\".");
    }
  }

  void Rating(const std::string& line) {
    int n = SpillwayDigit(line, "ASRATING");
    if (n < 1 || n > 3) Fail("ASRATING record for spillway " + std::to_string(n));
    const int i = n - 1;
    in_.SelectOption(El("frmAuxSpillways.optRating", i));
    if (n > p_.auxSpillwayCount) p_.auxSpillwayCount = n;
    PutText(line, 12, 20, El("frmAuxSpillways.txtsway", i));
    // Columns 21-30 hold the analysis type, one digit 0, 1 or 2 alone in
    // column 21, or else the spillway's crest (none: the first rating
    // elevation), as the dam engine reads them; the writer gives the type.
    const std::string head = Columns(line, 21, 30).value_or("");
    const bool typed = !head.empty() && head[0] >= '0' && head[0] <= '2' && TrimBlanks(head.substr(1)).empty();
    AnalysisType(typed ? head.substr(0, 1) : "0", i);
    auto rows = TableRows("ASRATING");
    CheckRows(rows.size(), 50, "auxiliary spillway rating");
    if (!typed && !TrimBlanks(head).empty()) {
      const std::string crest = EngineNumber(head);
      const std::string firstElevation = rows.empty() ? "" : EngineNumber(TrimmedColumns(rows[0], 11, 20).value_or(""));
      if (LeadingNumber(crest) != 0 && LeadingNumber(crest) != LeadingNumber(firstElevation))
        Note("ASRATING record of auxiliary spillway " + std::to_string(n) + ": columns 21-30 hold \"" +
             TrimBlanks(head) + "\", which the dam engine reads as the spillway's crest; this program takes the "
             "crest from the first rating elevation (\"" + firstElevation + "\"), and a save leaves it out.");
    }
    const std::string g = El("frmAuxRatingTable.grdTable", i);
    for (size_t k = 0; k < rows.size(); ++k) {
      const auto& r = rows[k];
      const int point = static_cast<int>(k + 1);
      // The engine reads a discharge of one character in column 21 at the
      // end of the line as any other, and a blank field as 0.
      PutCell(r, 11, 20, g, point, 1);
      PutCell(r, 21, 30, g, point, 2);
      if (TrimBlanks(r).empty())
        Note("ASRATING table of auxiliary spillway " + std::to_string(n) + ": row " + std::to_string(point) +
             " is empty; the dam engine reads it as a rating point at elevation 0 with discharge 0, and a save "
             "leaves it out.");
      for (const auto& [column, name] : {std::pair<size_t, const char*>{11, "elevation"}, {21, "discharge"}})
        if (BlankRowField(r, column, "ASRATING", k, name)) in_.SetCell(g, point, column == 11 ? 1 : 2, "0");
    }
  }

  void AnalysisType(const std::string& code, int i) {
    if (code == "1")
      in_.SelectOption(El("frmAuxSpillways.optVosk", i));
    else if (code == "2")
      in_.SelectOption(El("frmAuxSpillways.optStability", i));
    else
      in_.SelectOption(El("frmAuxSpillways.optNone", i));
  }

  Project& p_;
  InputStore& in_;
  DeckNotes* notes_;
  // The deck's surface rows as read (not blank within columns 1-70).
  struct SurfaceRow {
    int spillway;  // index 0-2
    long point;
    std::string text;  // columns 1-70, trimmed
    std::string station, elevation;
  };
  std::vector<SurfaceRow> surfaceRows_;
  // The deck's ASSURFACE records: spillway index and columns 51 on, trimmed.
  std::vector<std::pair<int, std::string>> surfaceHeads_;
  std::vector<std::string> lines_;
  size_t next_ = 0;
  std::string inletCode_;
  std::string comments_;  // the comment records read so far
  std::string record_;    // the word of the record being read
  bool nops_ = false;     // the OPTION record says NOPS
  bool principalRecords_ = false;
  std::string cutoff_;  // columns 71-80 of the HYD record
  std::string conduit_;  // the last CONDUIT record, trimmed
  std::set<std::string> seen_;  // the record words read so far
};

}  // namespace

void SplitDeckText(Project& p, const std::string& deckText) {
  const auto lines = SplitLines(deckText);
  size_t k = 0;
  p.damJobText.clear();
  while (k < lines.size()) {
    const std::string& line = lines[k++];
    p.damJobText += line + "\r\n";
    if (IsEndRun(line)) break;
  }
  for (int i = 0; i <= 2; ++i) p.spillwayJobTexts[i].clear();
  for (int block = 0; block < 3 && k < lines.size(); ++block) {
    int n = 0;  // unknown
    while (k < lines.size()) {
      const std::string& line = lines[k++];
      if (n == 0 && line.size() > 20) {
        char d = line[20];
        if (d < '0' || d > '9')
          Fail("A spillway job's header has no spillway number in column 21");
        if (d >= '1' && d <= '3') n = d - '0';
      }
      if (n != 0) p.spillwayJobTexts[n - 1] += line + "\r\n";
      if (engine::EndsSpillwayJob(line)) break;
    }
  }
}

void ParseInputRecords(Project& p, DeckNotes* notes) { RecordParser(p, notes).Run(); }

namespace {

// A deck is text: a byte that no text editor writes (NUL and the other
// control characters but tab, the line ends, form feed and the old
// end-of-file mark) shows a file of another kind.
bool HoldsBinaryData(std::string_view text) {
  for (const unsigned char c : text) {
    if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == 0x1A) continue;
    return true;
  }
  return false;
}

bool HoldsNoRecord(std::string_view text) {
  return text.find_first_not_of(" \t\r\n\f\x1A") == std::string_view::npos;
}

// In a deck whose lines end with LF (or CR LF), a carriage return alone
// most likely stands where the user sees no line end at all (an editor may
// show none), yet it ends the line for the engines and for this program:
// each is named with the line it ends and the line it starts, which a save
// writes as two lines. A deck whose every line ends with CR alone is read as
// it stands.
void NoteLoneCarriageReturns(const std::string& text, DeckNotes* notes) {
  if (text.find('\n') == std::string::npos) return;
  const auto spans = engine::SplitLineSpans(text);
  for (std::size_t k = 0; k < spans.size(); ++k) {
    const engine::LineSpan& s = spans[k];
    if (s.endLength != 1 || text[s.begin + s.length] != '\r') continue;
    const std::string line = text.substr(s.begin, s.length);
    const std::string after = k + 1 < spans.size() ? text.substr(spans[k + 1].begin, spans[k + 1].length) : "";
    notes->push_back("Line " + std::to_string(k + 1) + " \"" + TrimBlanks(line) +
                     "\" ends at a carriage return with no line feed after it: the engines read \"" +
                     TrimBlanks(after) + "\" after it as a line of its own; a save writes the two as two lines.");
  }
}

std::string SystemReason() { return errno != 0 ? std::string(": ") + std::strerror(errno) : std::string(); }

}  // namespace

std::string FileOpenErrorText(const std::string& path, const std::string& reason) {
  return "File Open Error\n\n" + path + "\n" + reason + ".";
}

std::string DataCheckText(const std::string& path, const DeckNotes& notes) {
  std::string text = path + "\nThe deck is read as the engines read it. A save will rewrite:";
  for (const auto& note : notes) text += "\n" + note;
  return text;
}

DeckNotes ReadInputFile(Project& project, const std::string& path) {
  // What is not a deck at all is told apart before anything is parsed, so
  // that the message can say why.
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // A file that is there but whose kind cannot be told (a link loop) is not
  // a missing one: the system says why.
  if (status.type() == std::filesystem::file_type::none && ec)
    throw DeckReadError("The file cannot be opened: " + ec.message());
  if (!std::filesystem::exists(status)) throw DeckReadError("The file does not exist");
  if (std::filesystem::is_directory(status)) throw DeckReadError("This is a folder, not a deck file");
  if (!std::filesystem::is_regular_file(status)) throw DeckReadError("This is not a regular file");
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DeckReadError("The file cannot be opened" + SystemReason());
  std::ostringstream buf;
  buf << in.rdbuf();
  if (in.bad()) throw DeckReadError("The file cannot be read" + SystemReason());
  in.close();
  const std::string text = buf.str();
  if (HoldsNoRecord(text)) throw DeckReadError("The file is empty: it holds no deck records");
  if (HoldsBinaryData(text)) throw DeckReadError("The file holds binary data, not deck records");
  // A spillway job on its own (imported, or a run's job) is run as it
  // stands; it is edited through the deck whose job it is.
  for (const auto& line : SplitLines(text)) {
    if (TrimBlanks(line).empty()) continue;
    const std::string word = KeywordOf(line);
    if (word == "VOSK" || word == "PELT2" || word == "MARLO")
      throw DeckReadError("The file is a spillway job (its first record is " + word +
                          "), not a deck: open the deck whose job it is");
    break;
  }
  // Read into a copy: the project changes only when the whole deck was read.
  Project work(project);
  DeckNotes notes;
  try {
    NoteLoneCarriageReturns(text, &notes);
    SplitDeckText(work, text);
    ParseInputRecords(work, &notes);
    // What the engines read in the deck against what they would read in its
    // save: every value a save would change, not only the fields above.
    NoteEngineReadingDifferences(work, path, &notes);
  } catch (const DeckReadError&) {
    throw;
  } catch (const std::exception& e) {
    throw DeckReadError(e.what());
  }
  project = work;
  return notes;
}

}  // namespace quelda

/*
 * Lists the values the spillway engine would take from a job, and compares two such lists to tell
 * what a save would change. ViewBuilder moves one cursor over the lines: Run takes a record, and
 * where a table follows, Rows carries the cursor past it before the next record is read.
 * JobEngineViewNotes pairs records by word and occurrence and values by field name, so both views
 * must name a field alike. Differences are judged on the computed value; the text found in the job
 * is only quoted.
 */
#include "project/job_engine_view.h"

#include "engines/common/number_field.h"
#include "engines/common/record.h"
#include "engines/common/record_word.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "common/text.h"
#include "project/fields.h"

namespace quelda {

namespace {

// Words the engine knows but only reports as ignored (with a message in its
// report).
bool IgnoredWord(const std::string& w) {
  return w == "ASCREST" || w == "ASRATING" || w == "ASINC" || w == "ASFIL" || w == "ASEXI" || w == "ASINL" ||
         w == "ASEXS" || w == "ASINS";
}

// The 80 columns the engine takes of a line.
std::string Record80(const std::string& line) { return engine::Record(line).text(); }

// Columns are 1-based and inclusive, so 61 and 70 give ten characters from offset 60. The record
// has to come from Record80: on a short one substr could throw or return less than the full field.
std::string Cols(const std::string& rec80, int a, int b) { return rec80.substr(a - 1, b - a + 1); }

// A real field as the engine reads it.
std::optional<float> EngineReal(std::string_view field) {
  float v = 0.0f;
  if (!engine::ParseNumberField(field, v)) return std::nullopt;
  return v;
}

// A whole-number field as the engine reads it.
std::optional<long> EngineWhole(std::string_view field) {
  int v = 0;
  if (!engine::ParseNumberField(field, v)) return std::nullopt;
  return v;
}

std::string Shortest(float v) {
  char buf[32];
  // Without a format or precision, to_chars writes the shortest digits that read back as the same
  // float, so "100" and "100.0" both become "100". It adds no terminator, hence the end pointer
  // below.
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string RealValue(std::string_view field) {
  const auto v = EngineReal(field);
  // Negative zero equals 0.0f but would be written "-0", so zeros are replaced by a plain 0 to
  // compare equal.
  return v ? Shortest(*v == 0.0f ? 0.0f : *v) : "unreadable";
}

std::string WholeValue(std::string_view field) {
  const auto v = EngineWhole(field);
  return v ? std::to_string(*v) : "unreadable";
}

std::string ColumnsName(int a, int b) {
  return a == b ? "column " + std::to_string(a) : "columns " + std::to_string(a) + "-" + std::to_string(b);
}

// Serves a single pass over one text: Run moves records_ out and leaves the cursor where it
// stopped, so each text needs a new builder.
class ViewBuilder {
 public:
  explicit ViewBuilder(const std::string& text) : lines_(SplitLines(text)) {}

  std::vector<JobEngineRecord> Run() {
    while (next_ < lines_.size()) {
      // The cursor moves on before the record is handled, so that Rows starts at the line below
      // it.
      const std::string& line = lines_[next_++];
      const std::string word = JobEngineWord(line);
      // These lines leave no entry in the view, so a change in them never makes a note. The empty
      // word covers blank and unknown lines alike.
      if (word.empty() || word == "ENDTABLE" || word == "*" || word == "TITLE" || word == "ENDRUN") continue;
      if (word == "ENDJOB") break;
      const std::string rec = Record80(line);
      // Handled before Add, so the view holds no HYD entry. With a null owner, Rows still moves
      // the cursor past the table but does not note a missing ENDTABLE.
      if (word == "HYD") {
        // Replaced by the routed hydrograph before a run: its table is
        // passed over.
        Rows(nullptr);
        continue;
      }
      // The reference points into records_ and holds only until the next Add; Rows and the value
      // helpers add values, not records.
      JobEngineRecord& r = Add(word);
      if (word == "GRAPHICS") {
        // The record alone asks for the graph-data files.
        Value(r, "the record", "graph-data files", "");
      } else if (word == "VOSK") {
        Text(r, rec, 11, 20);
        Text(r, rec, 21, 70);
      } else if (word == "POOLDATA") {
        Real(r, rec, 61, 70);
      } else if (word == "BTMWIDTH") {
        for (int a = 21; a <= 61; a += 10) Real(r, rec, a, a + 9);
      } else if (word == "GO,HYD") {
        // Only whether the number is above 0 matters: 1 and 2 give the same value, so changing one
        // to the other makes no note.
        const auto v = EngineWhole(Cols(rec, 41, 50));
        Value(r, ColumnsName(41, 50), v ? (*v > 0 ? "actual maintenance codes" : "no actual maintenance codes")
                                         : "unreadable",
              Cols(rec, 41, 50));
      } else if (word == "ORLEC") {
        for (int a = 11; a <= 51; a += 10) Real(r, rec, a, a + 9);
        const auto v = EngineWhole(Cols(rec, 61, 70));
        Value(r, ColumnsName(61, 70), v ? (*v == 0 ? "semi-log" : "log-log") : "unreadable", Cols(rec, 61, 70));
      } else if (word == "ASDATA") {
        Whole(r, rec, 11, 12);
        // Index 12 is column 13. Only capital A to E name a class; a blank or a small "b" gives
        // "no class".
        const char cls = rec[12];
        Value(r, ColumnsName(13, 13),
              std::string("ABCDE").find(cls) != std::string::npos ? std::string("class ") + cls : "no class",
              std::string(1, cls));
        Real(r, rec, 14, 20);
        Whole(r, rec, 21, 30);
        for (int a = 31; a <= 61; a += 10) Real(r, rec, a, a + 9);
      } else if (word == "ASSPRFL") {
        Whole(r, rec, 11, 20);
        Real(r, rec, 21, 30);
        // Rows runs before Points is entered, so a missing table end is listed ahead of the
        // points.
        Points(r, Rows(&r), false);
      } else if (word == "ASSURFACE") {
        Whole(r, rec, 11, 20);
        Real(r, rec, 21, 30);
        Surface(r, Rows(&r));
      } else if (word == "ASMATERIAL") {
        Whole(r, rec, 11, 20);
        Whole(r, rec, 21, 30);
        Real(r, rec, 31, 40);
        Text(r, rec, 41, 70);
        Materials(r, Rows(&r));
      } else if (word == "ASCOORD") {
        Coord(r, rec);
        Points(r, Rows(&r), true);
      } else if (IgnoredWord(word)) {
        // The value is the same for every such record, so a change within it makes no note, while
        // its loss or addition does. A known word that matches no branch likewise keeps an entry,
        // without values.
        Value(r, "the record", "reported as ignored", TrimBlanks(line));
      }
    }
    return std::move(records_);
  }

 private:
  JobEngineRecord& Add(const std::string& word) {
    JobEngineRecord r;
    r.word = word;
    // The map starts a new word at 0, so its first record gets 1. Word and occurrence together are
    // the key by which two views are matched.
    r.occurrence = ++counts_[word];
    records_.push_back(std::move(r));
    return records_.back();
  }

  // The rows of the table that follows: every line up to the next ENDTABLE
  // record, whatever its columns 1-10 hold. Without an ENDTABLE the engine
  // stops the run.
  std::vector<std::string> Rows(JobEngineRecord* owner) {
    std::vector<std::string> rows;
    for (std::size_t k = next_; k < lines_.size(); ++k) {
      if (JobEngineWord(lines_[k]) == "ENDTABLE") {
        next_ = k + 1;
        return rows;
      }
      rows.push_back(Record80(lines_[k]));
    }
    // With no ENDTABLE every remaining line counts as a row, so Run ends after this record. The
    // missing end is listed as a value, which makes the job differ from one that has it.
    next_ = lines_.size();
    if (owner) Value(*owner, "the table's end", "no ENDTABLE", "");
    return rows;
  }

  static void Value(JobEngineRecord& r, const std::string& field, const std::string& value,
                    const std::string& text) {
    r.values.push_back({field, value, TrimBlanks(text)});
  }
  static void Real(JobEngineRecord& r, const std::string& rec, int a, int b, const std::string& prefix = "") {
    Value(r, prefix + ColumnsName(a, b), RealValue(Cols(rec, a, b)), Cols(rec, a, b));
  }
  static void Whole(JobEngineRecord& r, const std::string& rec, int a, int b, const std::string& prefix = "") {
    Value(r, prefix + ColumnsName(a, b), WholeValue(Cols(rec, a, b)), Cols(rec, a, b));
  }
  static void Text(JobEngineRecord& r, const std::string& rec, int a, int b) {
    Value(r, ColumnsName(a, b), "\"" + Cols(rec, a, b) + "\"", Cols(rec, a, b));
  }

  // Stations and elevations three points a row. The engine uses the points
  // up to the last one with a station or an elevation above 0 (a profile),
  // or with both above 0 (a material's points).
  static void Points(JobEngineRecord& r, const std::vector<std::string>& rows, bool material) {
    struct Point {
      std::string x, y;
    };
    std::vector<Point> points;
    // Each row holds station and elevation pairs at columns 11-30, 31-50 and 51-70, so point 4 is
    // the first pair of the second row.
    for (const auto& row : rows)
      for (int a = 11; a <= 51; a += 20) points.push_back({Cols(row, a, a + 9), Cols(row, a + 10, a + 19)});
    std::size_t used = 0;
    for (std::size_t k = points.size(); k >= 1; --k) {
      // An unreadable field stands in as 1, so it counts as above 0 and its point can stay in the
      // view as "unreadable". For the points (0,100), (50,0), (0,0) a profile uses two, while a
      // material uses none, since no point has both above 0.
      const float x = EngineReal(points[k - 1].x).value_or(1.0f), y = EngineReal(points[k - 1].y).value_or(1.0f);
      if (material ? (x > 0.0f && y > 0.0f) : (x > 0.0f || y > 0.0f)) {
        used = k;
        break;
      }
    }
    // Points of zeros ahead of the last used one are kept, so later points keep their numbers.
    for (std::size_t k = 1; k <= used; ++k) {
      const std::string point = "point " + std::to_string(k);
      Value(r, point + " station", RealValue(points[k - 1].x), points[k - 1].x);
      Value(r, point + " elevation", RealValue(points[k - 1].y), points[k - 1].y);
    }
  }

  static void Surface(JobEngineRecord& r, const std::vector<std::string>& rows) {
    // The count goes in before the rows, so a changed table length is named ahead of differences
    // in the cells.
    Value(r, "the number of rows", std::to_string(rows.size()), std::to_string(rows.size()));
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const std::string row = "row " + std::to_string(k + 1) + ", ";
      for (int a = 11; a <= 51; a += 10) Real(r, rows[k], a, a + 9, row);
      // A negative rooting depth is 0.
      const auto depth = EngineReal(Cols(rows[k], 61, 70));
      // Depths of -2 and 0 both give "0" and compare equal, though the text keeps the -2.
      Value(r, row + ColumnsName(61, 70), depth ? Shortest(std::max(*depth, 0.0f)) : "unreadable",
            Cols(rows[k], 61, 70));
    }
  }

  static void Materials(JobEngineRecord& r, const std::vector<std::string>& rows) {
    Value(r, "the number of rows", std::to_string(rows.size()), std::to_string(rows.size()));
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const std::string row = "row " + std::to_string(k + 1) + ", ";
      Whole(r, rows[k], 11, 20, row);
      for (int a = 21; a <= 61; a += 10) Real(r, rows[k], a, a + 9, row);
    }
  }

  void Coord(JobEngineRecord& r, const std::string& rec) {
    Whole(r, rec, 11, 20);
    Text(r, rec, 21, 30);
    // Columns 31-40 are listed only when columns 11-20 hold 1. The first non-blank character
    // decides: "Yes" and "y" mean constructed surface, anything else, blank included, natural
    // ground.
    if (EngineWhole(Cols(rec, 11, 20)).value_or(0) == 1) {
      const std::string kind = TrimBlanks(Cols(rec, 31, 40));
      const char c = kind.empty() ? ' ' : kind[0];
      Value(r, ColumnsName(31, 40), c == 'Y' || c == 'y' ? "constructed surface" : "natural ground",
            Cols(rec, 31, 40));
    }
    // The barrier and the crest barrier come from the first record alone.
    if (!coordSeen_) {
      coordSeen_ = true;
      // The text is tested, not the number, because a blank field also reads as 0: blank means no
      // barrier, but "0" means a barrier at 0.
      const std::string barrier = Cols(rec, 41, 50);
      Value(r, ColumnsName(41, 50), TrimBlanks(barrier).empty() ? "no barrier" : "barrier at " + RealValue(barrier),
            barrier);
      // An "N" anywhere in columns 61-70: no crest barrier; otherwise
      // columns 51-60 are its breach depth.
      if (Cols(rec, 61, 70).find('N') != std::string::npos)
        Value(r, ColumnsName(61, 70), "no crest barrier", Cols(rec, 61, 70));
      else
        Value(r, ColumnsName(61, 70), "crest barrier breach depth " + RealValue(Cols(rec, 51, 60)),
              Cols(rec, 51, 70));
    }
    // Columns 51-70 stand in the graph-data files as they are.
    Text(r, rec, 51, 70);
  }

  std::vector<std::string> lines_;
  // Index of the first line not yet taken; both Run and Rows move it, and only forwards.
  std::size_t next_ = 0;
  std::vector<JobEngineRecord> records_;
  std::map<std::string, int> counts_;
  bool coordSeen_ = false;
};

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t k = 0; k < items.size(); ++k) {
    // Three items read "a, b and c", two read "a and b".
    if (k > 0) out += k + 1 == items.size() ? " and " : ", ";
    out += items[k];
  }
  return out;
}

}  // namespace

std::string JobEngineWord(const std::string& line) { return engine::SpillwayRecordWord(line); }

std::vector<JobEngineRecord> JobEngineView(const std::string& jobText) { return ViewBuilder(jobText).Run(); }

std::vector<std::string> JobEngineViewNotes(const std::string& original, const std::string& saved,
                                            const std::string& subject) {
  const auto before = JobEngineView(original), after = JobEngineView(saved);
  std::map<std::string, int> totals;
  // Takes the larger count of each word from the two views, so a record is numbered in its note
  // when either job holds more than one of its word.
  for (const auto* view : {&before, &after})
    for (const auto& r : *view) totals[r.word] = std::max(totals[r.word], r.occurrence);
  auto name = [&](const JobEngineRecord& r) {
    return r.word + " record" + (totals[r.word] > 1 ? " " + std::to_string(r.occurrence) : std::string()) +
           " of " + subject;
  };
  auto find = [](const std::vector<JobEngineRecord>& view, const JobEngineRecord& r) -> const JobEngineRecord* {
    for (const auto& x : view)
      if (x.word == r.word && x.occurrence == r.occurrence) return &x;
    return nullptr;
  };

  std::vector<std::string> notes;
  for (const auto& r : before) {
    // Pairing goes by count, not content: if a save drops the first of two ASCOORD records, the
    // first is compared with the former second, and the second is reported as left out.
    const JobEngineRecord* s = find(after, r);
    if (!s) {
      notes.push_back(name(r) + ": the spillway engine reads it, but this program does not keep it; a save leaves "
                                "it out.");
      continue;
    }
    std::vector<std::string> fields, read, written;
    auto differs = [&](const std::string& field, const JobEngineValue* a, const JobEngineValue* b) {
      // A null side means that the view lacks the field; it always counts as a difference and is
      // quoted as empty text.
      if (a && b && a->value == b->value) return;
      fields.push_back(field);
      read.push_back(Quoted(a ? a->text : ""));
      written.push_back(Quoted(b ? b->text : ""));
    };
    auto value = [](const JobEngineRecord& x, const std::string& field) -> const JobEngineValue* {
      for (const auto& v : x.values)
        if (v.field == field) return &v;
      return nullptr;
    };
    // The first pass covers the fields of the original, the second only those new in the save, so
    // no field is listed twice and the new ones come last.
    for (const auto& v : r.values) differs(v.field, &v, value(*s, v.field));
    for (const auto& v : s->values)
      if (!value(r, v.field)) differs(v.field, nullptr, &v);
    if (fields.empty()) continue;
    // A table whose rows shift names its first differences only.
    constexpr std::size_t kNamed = 4;
    // With six differences more is 2: four fields are named, then "2 other values" and "others"
    // close the two lists.
    const std::size_t more = fields.size() > kNamed ? fields.size() - kNamed : 0;
    std::vector<std::string> stands;
    for (std::size_t k = 0; k < fields.size() - more; ++k) stands.push_back(fields[k] + " " + read[k]);
    // Cut to the same length as stands, so that the two lists in the note pair up item by item.
    written.resize(fields.size() - more);
    if (more > 0) {
      stands.push_back(std::to_string(more) + " other values");
      written.push_back("others");
    }
    notes.push_back(name(r) + ": the spillway engine reads " + Joined(stands) +
                    ", which this program does not keep as they stand; a save writes " + Joined(written) + ".");
  }
  for (const auto& s : after)
    if (!find(before, s))
      notes.push_back(name(s) + ": the spillway engine reads it in the saved job only; a save adds it.");
  return notes;
}

}  // namespace quelda

#include "project/jobtext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "common/file_times.h"
#include "common/text.h"
#include "engines/common/record_word.h"
#include "engines/common/sampling_block.h"
#include "engines/common/whole_file.h"
#include "project/deck.h"
#include "project/fields.h"
#include "project/project.h"

namespace quelda {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr int kMaxPoints = 100;     // profile points, reaches, material points
constexpr int kMaxMaterials = 100;  // listed materials of a spillway
constexpr int kLastMaterialRecord = 102;

std::string Blanks(std::size_t n) { return std::string(n, ' '); }
std::string Num(long v) { return std::to_string(v); }
std::string El(const std::string& control, int i) { return control + "(" + Num(i) + ")"; }

bool ValidSpillway(int s) { return s >= 0 && s <= 2; }

// ------------------------------------------------------------ the builder

// The points of a profile or a layer as saved: whole points only, closed up.
Bounded2<std::string, 1, 2, 1, 100> WholePoints(const Bounded2<std::string, 1, 2, 1, 100>& points) {
  Bounded2<std::string, 1, 2, 1, 100> out;
  int j = 0;
  for (int k = 1; k <= kMaxPoints; ++k) {
    if (!PointSaved(points(1, k), points(2, k))) continue;
    ++j;
    for (int r = 1; r <= 2; ++r) out(r, j) = points(r, k);
  }
  return out;
}

// Profile or material points, three a line (station, elevation each) for
// points 1-99, then point 100 alone. `profileStyle`: the line is written when
// the trimmed first station is not blank and the last elevation ends the line
// (within its ten columns); otherwise (material points) when the first station is not empty,
// every field padded, and the line of point 100 padded up to column 70.
void AppendPointLines(std::string& out, const Bounded2<std::string, 1, 2, 1, 100>& points,
                      bool profileStyle) {
  auto wanted = [&](int k) {
    return profileStyle ? !TrimBlanks(points(1, k)).empty() : !points(1, k).empty();
  };
  for (int k = 1; k <= 97; k += 3) {
    if (!wanted(k)) continue;
    std::string line = Blanks(10);
    line += PadField(points(1, k)) + PadField(points(2, k));
    line += PadField(points(1, k + 1)) + PadField(points(2, k + 1));
    line += PadField(points(1, k + 2));
    line += profileStyle ? OpenField(points(2, k + 2)) : PadField(points(2, k + 2));
    out += line + kCrLf;
  }
  if (wanted(100)) {
    std::string line = Blanks(10) + PadField(points(1, 100)) + PadField(points(2, 100));
    if (!profileStyle) line += Blanks(40);
    out += line + kCrLf;
  }
}

// A fill's entry in the ASMATERIAL record: "" (none), the typed number (in
// place) or the external material's number.
struct FillEntry {
  enum Kind { None, InPlace, External } kind = None;
  std::string number;
};

FillEntry FillOf(const AuxSpillwayRecord& rec, int f, int m) {
  FillEntry e;
  if (rec.fillExternal[f] != 0) {
    e.kind = FillEntry::External;
    e.number = Num(m + 1 + f);
  } else if (rec.fillInPlace[f] != 0) {
    e.kind = FillEntry::InPlace;
    e.number = rec.fillMaterialNumber[f];
  }
  return e;
}

std::string MaterialRecordLine(const AuxSpillwayRecord& rec, int m) {
  const FillEntry top = FillOf(rec, 0, m);
  const FillEntry general = FillOf(rec, 1, m);
  std::string line = "ASMATERIAL";
  if (top.kind == FillEntry::None) {
    if (general.kind != FillEntry::None) line += Blanks(10) + general.number;
  } else if (general.kind == FillEntry::None) {
    line += top.number;
  } else {
    line += PadField(top.number);
    // Both external: the general fill's number is padded too.
    line += (top.kind == FillEntry::External && general.kind == FillEntry::External)
                ? PadField(general.number)
                : general.number;
  }
  return line;
}

std::string MaterialLine(int number, const MaterialRecord& mat, bool trimDetachment) {
  std::string clayOrRate = mat.percentClayChosen != 0
                               ? mat.percentClay
                               : "-" + (trimDetachment ? TrimBlanks(mat.detachmentRate)
                                                       : mat.detachmentRate);
  return Blanks(10) + PadField(Num(number)) + PadField(mat.plasticityIndex) +
         PadField(mat.representativeDiameter) + PadField(clayOrRate) + PadField(mat.dryDensity) +
         OpenField(mat.headcutIndex);
}

std::string ParameterFields(const DistributionRecord& d) {
  return PadField(d.parameter1) + PadField(d.parameter2) + PadField(d.parameter3) +
         PadField(d.parameter4);
}

std::string SamplingBlock(const Project& p, int s) {
  std::string out;
  out += PadField("LHS") + PadField(p.sampleInstances) + PadField(p.sampleSeed) +
         PadField(p.useLatinHypercube == -1 ? "1" : "0") +
         PadField(p.restrictedPairing == -1 ? "1" : "0") + kCrLf;
  for (int k = 1; k <= 2; ++k) {
    const DistributionRecord& d = p.hydrographDistributions[k];
    if (d.kind == 0) continue;
    out += PadField("1", 5) + Blanks(5) + PadField(Num(k)) + PadField(Num(d.kind)) + Blanks(10) +
           ParameterFields(d) + kCrLf;
  }
  const int m = p.materialCount[s];
  for (int j = 1; j <= m; ++j) {
    const MaterialRecord& mat = p.materialRecords(s, p.materialOrder(s, j));
    for (int prop = 1; prop <= 6; ++prop) {
      const DistributionRecord& d = mat.distributions[prop];
      if (d.kind == 0) continue;
      if (prop == kPercentClay && mat.percentClayChosen == 0) continue;
      if (prop == kDetachmentRate && mat.detachmentRateChosen == 0) continue;
      out += PadField("3", 5) + PadField(Num(j), 5) + PadField(Num(prop)) + PadField(Num(d.kind)) +
             Blanks(10) + ParameterFields(d) + kCrLf;
    }
  }
  out += PadField("ENDTABLE") + kCrLf;
  return out;
}

bool IsDeckExtension(const std::string& deckPath) {
  const std::string trimmed = TrimBlanks(deckPath);
  const std::string stem = StripExtension(trimmed);
  if (stem.size() == trimmed.size()) return false;  // no extension
  const std::string ext = ToUpperAscii(trimmed.substr(stem.size()));
  return ext == ".QLC" || ext == ".P2D" || ext == ".P2C";
}

bool Fail(std::string* message, const std::string& why) {
  if (message) *message = why;
  return false;
}

// ------------------------------------------------------------ the parser

// The parser's view of a job text: its lines, split once, taken one by one
// up to the end (taking a line costs the same however long the job).
class LineSource {
 public:
  explicit LineSource(const std::string& text) : lines_(SplitLines(text)) {}
  // False at the end of the text. An empty line between records is passed
  // over, as the spillway engine passes over a line with blank columns 1-10:
  // the records after it are still the job's.
  bool NextRecord(std::string& line) {
    while (next_ < lines_.size()) {
      line = std::move(lines_[next_++]);
      if (!line.empty()) return true;
    }
    return false;
  }
  // Inside a table an empty line is a data line; only the end of the text
  // ends a table that lacks its ENDTABLE.
  bool NextTableLine(std::string& line) {
    if (next_ >= lines_.size()) return false;
    line = std::move(lines_[next_++]);
    return true;
  }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

// Columns c-d trimmed; nullopt when the line does not reach column c.
std::optional<std::string> Field(const std::string& line, std::size_t c, std::size_t d) {
  return TrimmedColumns(line, c, d);
}
// Columns c-d trimmed, empty when the line does not reach them.
std::string FieldOrEmpty(const std::string& line, std::size_t c, std::size_t d) {
  return Field(line, c, d).value_or("");
}

// A text's leading numeric value rounded to the nearest integer, halves to
// even; it must fit a 16-bit integer.
int RoundedNumber(const std::string& text, const char* what) {
  const double v = std::nearbyint(LeadingNumber(text));
  if (!(v >= std::numeric_limits<std::int16_t>::min() && v <= std::numeric_limits<std::int16_t>::max()))
    throw JobTextParseError(std::string(what) + " \"" + TrimBlanks(text) + "\" is too large");
  return static_cast<int>(v);
}

// Whether a text's leading numeric value rounds to 0. The sampling header's
// numbers are only tested against 0: a seed or an instance count beyond the
// 16-bit range (the editor takes seeds of seven digits) is a valid value.
bool RoundsToZero(const std::string& text) { return std::nearbyint(LeadingNumber(text)) == 0; }

int MaterialNumber(const std::string& text) {
  const int m = RoundedNumber(text, "material number");
  if (m < 0 || m > kLastMaterialRecord)
    throw JobTextParseError("material number " + Num(m) + " is outside 0 to 102");
  return m;
}

// Stores a point or reach value at index k: within the records' 100 entries,
// and past them only when blank (the builder's line of point 100 carries
// blank fields for points 101 and 102).
void StorePoint(Bounded2<std::string, 1, 2, 1, 100>& points, int k, const std::string& station,
                const std::string& elevation, const char* table) {
  if (k <= kMaxPoints) {
    points(1, k) = station;
    points(2, k) = elevation;
  } else if (!station.empty() || !elevation.empty()) {
    throw JobTextParseError(std::string(table) + " goes past point 100");
  }
}

bool IsEndTable(const std::string& line) { return KeywordOf(line) == "ENDTABLE"; }

// The end of a table of a record the spillway engine reads: its ENDTABLE
// record, known as the engine knows it (the first five characters of
// columns 1-10, blanks removed). Any other line with a word in columns 1-10
// is a record: the engine would read it as a row (the table's ENDTABLE is
// missing or moved), and the job cannot be kept as the engine reads it.
bool IsTableEnd(const std::string& line, const std::string& table) {
  if (quelda::engine::SpillwayRecordWord(line) == "ENDTABLE" || IsEndTable(line)) return true;
  if (!KeywordOf(line).empty())
    throw JobTextParseError("the " + table + " holds the line \"" + TrimBlanks(line) +
                            "\", a record in a table (is its ENDTABLE missing or moved?)");
  return false;
}

void ShowMessage(Project& p, const std::string& text, const std::string& title, MessageIcon icon) {
  if (p.windows.message) p.windows.message(text, title, icon);
}

class JobTextParser {
 public:
  JobTextParser(Project& p, int s, std::vector<std::string>* notes)
      : p_(p), s_(s), rec_(p.auxSpillwayRecords[s]), notes_(notes) {}

  void Run(const std::string& text) {
    Reset();
    Count(text);
    LineSource src(text);
    std::string line;
    while (src.NextRecord(line)) Dispatch(line, src);
    if (jobWidth_) NoteDeckBottomWidth(*jobWidth_);
    // The engine prints a computed job's closing sections at its ENDJOB; a
    // job without one ends at ENDRUN without them, and the save writes one.
    // (A run closes a job that has a sampling block with ENDJOB and ENDRUN
    // of its own, after cutting it at the block.)
    if (!endJobSeen_ && goHydSeen_ && !samplingBlockRead_)
      Note("job of auxiliary spillway " + Num(s_ + 1) +
           ": it has no ENDJOB record; a save writes one, and the spillway engine's report then holds what it "
           "prints at ENDJOB.");
    // At its ENDRUN the engine closes a computed job's report; a job whose
    // text ends without one lacks that close, and the save writes one.
    if (!endRunSeen_ && goHydSeen_ && !samplingBlockRead_)
      Note("job of auxiliary spillway " + Num(s_ + 1) +
           ": it has no ENDRUN record; a save writes one, and the spillway engine's report then holds what it "
           "prints at ENDRUN.");
  }

 private:
  void Reset() {
    rec_.jobHeaderFlags.clear();
    for (int n = 1; n <= 102; ++n) p_.materialOrder(s_, n) = static_cast<std::int16_t>(n);
    for (int m = 1; m <= 102; ++m) {
      MaterialRecord& mat = p_.materialRecords(s_, m);
      for (auto& d : mat.distributions) d.kind = 0;
      mat.percentClayChosen = -1;
      mat.detachmentRateChosen = 0;
    }
    for (auto& d : p_.hydrographDistributions) {
      d.kind = 0;
      d.parameter1.clear();
      d.parameter2.clear();
      d.parameter3.clear();
      d.parameter4.clear();
      d.baseValue.clear();
    }
    HideFormRestore(p_, "frmHeadcut");
    // The headcut model is one choice for all spillways, and only the job of
    // an Integrity spillway carries it (an ORLEC record, or none for Brix).
    // Only such a job resets it: the job of a Stability spillway read after
    // an Integrity one must not switch the project back to Brix and empty
    // the coefficients, which the next save would then lose.
    if (p_.inputs.IsSet(El("frmAuxSpillways.optVosk", s_))) {
      p_.inputs.SelectOption("frmHeadcut.optBrix");
      for (const char* box : {"txta1", "txta2", "txtb1", "txtb2", "txtc2"})
        p_.inputs.SetText(std::string("frmHeadcut.") + box, "");
    }
  }

  void Count(const std::string& text) {
    LineSource src(text);
    std::string line;
    int count = 0;
    while (src.NextRecord(line)) {
      const std::string key = RecordKey(line);
      if (key == "ASCOORD" || key == "ESCOORD") ++count;
    }
    if (count > kMaxMaterials)
      throw JobTextParseError("the job lists " + Num(count) + " materials, more than 100");
    p_.materialCount[s_] = static_cast<std::int16_t>(count);
    p_.currentMaterialCount = static_cast<std::int16_t>(count);
  }

  bool RatingTable() const { return p_.inputs.IsSet(El("frmAuxSpillways.optRating", s_)); }

  // The record word: as written, or as the spillway engine knows it by the
  // first five characters of its columns 1-10 without blanks ("AS SPRFL",
  // "ASSPROFILE"), for the records the engine reads.
  static std::string RecordKey(const std::string& line) {
    if (quelda::engine::StartsSamplingBlock(line)) return "LHS";
    const std::string key = KeywordOf(line);
    static const char* const kOwn[] = {"COMMENT",   "*",         "POOLDATA", "ASDATA",     "ASSPRFL",
                                       "ESSPRFL",   "ASSURFACE", "ESSURFACE", "BTMWIDTH",  "ASCOORD",
                                       "ESCOORD",   "ASMATERIAL", "ESMATERIAL", "ORLEC"};
    for (const char* own : kOwn)
      if (key == own) return key;
    const std::string engine = quelda::engine::SpillwayRecordWord(line);
    for (const char* read : {"POOLDATA", "ASDATA", "ASSPRFL", "ASSURFACE", "BTMWIDTH", "ASCOORD", "ASMATERIAL", "ORLEC"})
      if (engine == read) return engine;
    return key;
  }

  void Dispatch(const std::string& line, LineSource& src) {
    NoteRecordAfterEndJob(line);
    // The last header a run finds gives it the older job's options.
    if (auto flags = JobHeaderRunFlags(line))
      rec_.jobHeaderFlags = TrimBlanks(*flags).empty() ? "" : *flags;
    const std::string key = RecordKey(line);
    if (key == "COMMENT" || key == "*") {
      const std::string name = "frmProjectInformation.txtComments";
      p_.inputs.SetText(name, p_.inputs.Text(name) + FieldOrEmpty(line, 11, 70) + kCrLf);
    } else if (key == "POOLDATA") {
      if (auto v = Field(line, 61, 70)) rec_.valleyFloorElevation = *v;
    } else if (key == "ASDATA") {
      if (RatingTable())
        if (auto v = Field(line, 41, 50)) rec_.sideSlope = *v;
    } else if (key == "ASSPRFL" || key == "ESSPRFL") {
      if (auto v = Field(line, 21, 30)) rec_.topsoilDepth = *v;
      ProfileTable(src);
    } else if (key == "ASSURFACE" || key == "ESSURFACE") {
      if (auto v = Field(line, 21, 30)) rec_.exitChannelEnd = *v;
      ConditionsTable(src);
    } else if (key == "BTMWIDTH") {
      // Several bottom widths (alternatives) may stand in ten-column fields
      // from column 21: all of them are kept.
      const std::string widths = TrimBlanks(line.size() > 20 ? std::string_view(line).substr(20) : "");
      // The deck's own width is read before the job; the spillway engine
      // reads the last BTMWIDTH record, and so does this program.
      if (!jobWidth_) deckWidth_ = rec_.bottomWidth;
      jobWidth_ = FieldOrEmpty(line, 21, 30);
      rec_.bottomWidth = widths;
    } else if (key == "ASCOORD" || key == "ESCOORD") {
      MaterialHeader(line);
      PointTable(src);
    } else if (key == "ASMATERIAL" || key == "ESMATERIAL") {
      FillHeader(line);
      PropertyTable(src);
    } else if (key == "ORLEC") {
      HeadcutModel(line);
    } else if (key == "LHS") {
      SamplingBlock(line, src);
      samplingBlockRead_ = true;
    } else if (samplingBlockRead_) {
      NoteLineAfterSamplingBlock(line);
    }
    // Every other line (header, HYD and its lines, GRAPHICS, GO,HYD, the
    // link and MODIFIED records, ENDJOB, ENDRUN, stray ENDTABLE lines,
    // GO,DESIGN, WSDATA, unknown words) is passed over.
  }

  // The spillway engine reads the points of a line from columns 11-70, and
  // so does this parser: text past column 70 is read by no program, and the
  // writer keeps every field within its ten columns, so a save leaves that
  // text out. A point with an elevation but no station is at station 0 to
  // the spillway engine (and to the dam engine in the deck's surface
  // table): it is read so, and the save writes the 0. Both are noted, as a
  // save changes the line.
  void ProfileTable(LineSource& src) {
    std::string line;
    int k = 1;
    const std::string table = "ASSPRFL table of auxiliary spillway " + Num(s_ + 1);
    while (src.NextTableLine(line) && !IsTableEnd(line, table)) {
      NotePastColumn70(table, line, "point " + Num(k + 2) + " has the elevation");
      for (int i = 0; i < 3; ++i) {
        const std::size_t c = 11 + 20 * i;
        std::string station = FieldOrEmpty(line, c, c + 9);
        const std::string elevation = FieldOrEmpty(line, c + 10, c + 19);
        if (station.empty() && !elevation.empty() && k + i <= kMaxPoints) {
          Note(table + ": point " + Num(k + i) + " has the elevation \"" + elevation +
               "\" but no station; it is read as the spillway engine reads it, station 0, and a save writes "
               "\"0\".");
          station = "0";
        }
        StorePoint(rec_.profile, k + i, station, elevation, "the profile table");
      }
      k += 3;
    }
  }

  // A spillway given by its surface profile has its bottom width in the
  // deck's own ASSURFACE record too (read before the jobs), which the dam
  // engine reads, while the spillway engine reads the first width of the
  // job's last BTMWIDTH record. The program keeps one width, the job's:
  // when the two differ, the dam run of the saved deck computes with another
  // width, and the open says so.
  void NoteDeckBottomWidth(const std::string& jobWidth) {
    if (s_ >= p_.auxSpillwayCount || !p_.inputs.IsSet(El("frmAuxSpillways.optProfile", s_))) return;
    const std::string deckWidth = deckWidth_;
    if (LeadingNumber(deckWidth) == LeadingNumber(jobWidth)) return;
    Note("ASSURFACE record of auxiliary spillway " + Num(s_ + 1) + ": the bottom width \"" + deckWidth +
         "\" (columns 31-39), which the dam engine reads, differs from the job's BTMWIDTH \"" + jobWidth +
         "\" (columns 21-30), which the spillway engine reads; a save writes the job's \"" +
         TrimBlanks(PadField(jobWidth, 9)) + "\" in both.");
  }

  void Note(const std::string& text) {
    if (notes_) notes_->push_back(text);
  }

  // A line after the sampling block that is no record of the job (a
  // distribution row left behind the block's ENDTABLE, an unknown word):
  // the sampler reads the rows up to the ENDTABLE only, and a run gives the
  // spillway engine the job cut at the block. Nothing reads it, and the save
  // leaves it out.
  void NoteLineAfterSamplingBlock(const std::string& line) {
    if (quelda::engine::IsBlankSamplingRow(line) || quelda::engine::SpillwayRecordIndex(line) != 0) return;
    const std::string word = quelda::engine::JobRecordWord(line);
    if (word == "QUELDA" || word == "MODIFIED") return;
    Note("job of auxiliary spillway " + Num(s_ + 1) + ": the line \"" + TrimBlanks(line) +
         "\" after the ENDTABLE of its LHS block is read by no program (the sampler reads the block's rows up to "
         "that ENDTABLE, and a run cuts the job at the block); a save leaves it out.");
  }

  // After its ENDJOB the spillway engine takes only comments, titles,
  // GRAPHICS, ENDTABLE, blank records and ENDRUN: any other record it knows
  // (a second ENDJOB included) is the start of a second job, which it
  // refuses, so the job is not computed. The save writes one ENDJOB after
  // the job's records, which the engine computes: the open says so.
  void NoteRecordAfterEndJob(const std::string& line) {
    const int index = quelda::engine::SpillwayRecordIndex(line);
    const std::string word = quelda::engine::SpillwayRecordWord(line);
    if (endJobSeen_ && !afterEndJobNoted_ && index != 0 && word != "*" && word != "ENDTABLE" &&
        word != "ENDRUN" && word != "GRAPHICS" && word != "TITLE" && !word.empty()) {
      afterEndJobNoted_ = true;
      Note("job of auxiliary spillway " + Num(s_ + 1) + ": a " + word +
           " record follows its ENDJOB, where the spillway engine takes it for a second job and refuses the "
           "job; a save writes the job's records before one ENDJOB, and the job is then computed.");
    }
    if (word == "ENDJOB") endJobSeen_ = true;
    if (word == "GO,HYD") goHydSeen_ = true;
    if (word == "ENDRUN") endRunSeen_ = true;
  }

  // The spillway engine and this parser read a table line up to column 70,
  // and the writer keeps its last field within columns 61-70: text past
  // them is noted, as a save changes the line.
  void NotePastColumn70(const std::string& table, const std::string& line, const std::string& subject) {
    for (const auto& note : TextPastFieldNotes(line, 61, 70, subject, "as the spillway engine reads it"))
      Note(table + ": " + note);
  }

  void ConditionsTable(LineSource& src) {
    std::string line;
    const bool read = RatingTable();
    const std::string table = "job's ASSURFACE table of auxiliary spillway " + Num(s_ + 1);
    for (int k = 1; src.NextTableLine(line) && !IsTableEnd(line, table); ++k) {
      NotePastColumn70(table, line, "reach " + Num(k) + " has the rooting depth");
      if (!read) continue;
      for (int row = 2; row <= 5; ++row) {
        const std::size_t c = 31 + 10 * (row - 2);
        if (line.size() < c) continue;
        const std::string v = FieldOrEmpty(line, c, c + 9);
        if (k <= kMaxPoints)
          rec_.conditions(row, k) = v;
        else if (!v.empty())
          throw JobTextParseError("the surface conditions table goes past reach 100");
      }
    }
  }

  void MaterialHeader(const std::string& line) {
    if (line.size() >= 11) material_ = MaterialNumber(FieldOrEmpty(line, 11, 20));
    MaterialRecord& mat = p_.materialRecords(s_, material_);
    if (auto v = Field(line, 21, 30)) mat.description = *v;
    // The barrier and the crest barrier are read from the job's first
    // material header alone, as the spillway engine reads them: a blank
    // columns 41-50 is no barrier, an "N" anywhere in columns 61-70 no crest
    // barrier, and otherwise columns 51-60 are the breach depth (blank: 0).
    if (barriersRead_) return;
    barriersRead_ = true;
    const std::string barrier = FieldOrEmpty(line, 41, 50);
    rec_.hasBarrier = barrier.empty() ? 0 : 1;
    rec_.barrierStation = barrier;
    const bool noCrest = Columns(line, 61, 70).value_or("").find('N') != std::string::npos;
    rec_.hasCrestBarrier = noCrest ? 0 : 1;
    if (!noCrest) rec_.breachDepth = FieldOrEmpty(line, 51, 60);
  }

  void PointTable(LineSource& src) {
    auto& points = p_.materialRecords(s_, material_).points;
    points.fill("");
    std::string line;
    int k = 1;
    const std::string table = "ASCOORD table of material " + Num(material_) + " of auxiliary spillway " + Num(s_ + 1);
    while (src.NextTableLine(line) && !IsTableEnd(line, table)) {
      for (int i = 0; i < 3; ++i) {
        const std::size_t c = 11 + 20 * i;
        std::optional<std::string> station, elevation;
        if (line.size() > c - 1) station = FieldOrEmpty(line, c, c + 9);
        if (line.size() > c + 9) elevation = FieldOrEmpty(line, c + 10, c + 19);
        if (k <= kMaxPoints) {
          if (station) points(1, k) = *station;
          if (elevation) points(2, k) = *elevation;
        } else if (station.value_or("").size() + elevation.value_or("").size() > 0) {
          throw JobTextParseError("the points of material " + Num(material_) +
                                  " go past point 100");
        }
        ++k;
      }
    }
  }

  void FillHeader(const std::string& line) {
    const int m = p_.materialCount[s_];
    for (int f = 0; f <= 1; ++f) {
      const std::size_t c = 11 + 10 * f;
      const std::string v = FieldOrEmpty(line, c, c + 9);
      rec_.fillNone[f] = 0;
      rec_.fillInPlace[f] = 0;
      rec_.fillExternal[f] = 0;
      if (v.empty()) {
        rec_.fillNone[f] = -1;
      } else if (RoundedNumber(v, "fill material number") == m + 1 + f) {
        rec_.fillExternal[f] = -1;
      } else {
        rec_.fillInPlace[f] = -1;
        rec_.fillMaterialNumber[f] = v;
      }
    }
  }

  void PropertyTable(LineSource& src) {
    std::string line;
    const std::string table = "ASMATERIAL table of auxiliary spillway " + Num(s_ + 1);
    while (src.NextTableLine(line) && !IsTableEnd(line, table)) {
      if (line.size() >= 11) material_ = MaterialNumber(FieldOrEmpty(line, 11, 20));
      NotePastColumn70(table, line, "material " + Num(material_) + " has the headcut erodibility index");
      MaterialRecord& mat = p_.materialRecords(s_, material_);
      if (auto v = Field(line, 21, 30)) mat.plasticityIndex = *v;
      if (auto v = Field(line, 31, 40)) mat.representativeDiameter = *v;
      if (auto v = Field(line, 41, 50)) {
        if (line[40] == '-') {
          // A detachment rate: the text without its sign, kept as written so
          // that opening and saving a deck gives the same deck.
          mat.detachmentRate = TrimBlanks(std::string_view(*v).substr(1));
          mat.detachmentRateChosen = -1;
          mat.percentClayChosen = 0;
        } else {
          mat.percentClay = *v;
          mat.percentClayChosen = -1;
          mat.detachmentRateChosen = 0;
        }
      }
      if (auto v = Field(line, 51, 60)) mat.dryDensity = *v;
      if (auto v = Field(line, 61, 70)) mat.headcutIndex = *v;
    }
  }

  void HeadcutModel(const std::string& line) {
    HideFormRestore(p_, "frmHeadcut");
    p_.inputs.SelectOption("frmHeadcut.optOrlec");
    const char* boxes[] = {"txta1", "txtb1", "txta2", "txtb2", "txtc2"};
    for (int i = 0; i < 5; ++i) {
      const std::size_t c = 11 + 10 * i;
      if (auto v = Field(line, c, c + 9)) p_.inputs.SetText(std::string("frmHeadcut.") + boxes[i], *v);
    }
    // The rate equation's form is a whole number in columns 61-70, wherever
    // it stands in them: 0 (or a blank field) the semi-logarithmic form, any
    // other the log-log form, as the spillway engine reads it.
    std::string form;
    for (char c : FieldOrEmpty(line, 61, 70))
      if (c != ' ') form += c;
    const bool zero = form.find_first_not_of("+-0") == std::string::npos &&
                      form.find_first_of("+-", 1) == std::string::npos;
    p_.inputs.SelectOption(zero ? "frmHeadcut.optSemiLog" : "frmHeadcut.optLogLog");
  }

  void SamplingBlock(const std::string& header, LineSource& src) {
    using namespace jobtext_messages;
    if (auto v = Field(header, 11, 20)) {
      p_.sampleInstances = *v;
      if (RoundsToZero(*v)) {
        ShowMessage(p_, kDefaultInstances, "Warning", MessageIcon::Information);
        p_.sampleInstances = "1";
      }
    }
    if (auto v = Field(header, 21, 30)) {
      p_.sampleSeed = *v;
      if (RoundsToZero(*v)) {
        ShowMessage(p_, kDefaultSeed, "Warning", MessageIcon::Information);
        p_.sampleSeed = "1";
      }
    }
    if (auto v = Field(header, 31, 40)) p_.useLatinHypercube = RoundsToZero(*v) ? 0 : -1;
    if (auto v = Field(header, 41, 50)) p_.restrictedPairing = RoundsToZero(*v) ? 0 : -1;

    int J = 0, L = 0, M = 0;
    std::string line;
    while (src.NextTableLine(line) && !quelda::engine::EndsSamplingBlock(line)) {
      // Read as the sampler reads the rows: a blank row stores nothing, and
      // one that stops short of its slot or property (columns 11-20) is
      // refused; no row takes a value from the row before it.
      if (quelda::engine::IsBlankSamplingRow(line)) continue;
      if (line.size() < 11) {
        ShowMessage(p_, kInvalidFormat, "Error", MessageIcon::Critical);
        continue;
      }
      if (auto v = Field(line, 1, 5)) J = RoundedNumber(*v, "row kind");
      if (J == 3)
        if (auto v = Field(line, 6, 10)) L = RoundedNumber(*v, "material number");
      if (auto v = Field(line, 11, 20)) M = RoundedNumber(*v, "property index");
      int R = 0;
      if (auto v = Field(line, 21, 30)) R = RoundedNumber(*v, "distribution kind");

      DistributionRecord* target = nullptr;
      if (J < 1 || J > 3) {
        ShowMessage(p_, kInvalidFormat, "Error", MessageIcon::Critical);
        continue;
      }
      if (J == 2) continue;  // read, changes nothing
      if (J == 3) {
        if (L < 1 || L > kLastMaterialRecord) {
          ShowMessage(p_, "Material " + Num(L) + kMaterialNotRecognized, "warning",
                      MessageIcon::Information);
          continue;
        }
        if (M < 1 || M > 6) {
          ShowMessage(p_, "Property Index " + Num(M) + "for material " + Num(L) + kMaterialNotRecognized,
                      "warning", MessageIcon::Information);
          continue;
        }
        target = &p_.materialRecords(s_, L).distributions[M];
      } else {
        if (M < 1 || M > 2) {
          ShowMessage(p_, kInvalidFormat, "Error", MessageIcon::Critical);
          continue;
        }
        target = &p_.hydrographDistributions[M];
      }
      if (R < 0 || R > 25) {
        ShowMessage(p_,
                    J == 3 ? "Using default value for distribution for material number " + Num(L)
                           : std::string(kDefaultHydrographKind),
                    "warning", MessageIcon::Information);
        R = 0;
      }
      target->kind = static_cast<std::int16_t>(R);
      if (auto v = Field(line, 41, 50)) target->parameter1 = *v;
      if (auto v = Field(line, 51, 60)) target->parameter2 = *v;
      if (auto v = Field(line, 61, 70)) target->parameter3 = *v;
      if (auto v = Field(line, 71, 80)) target->parameter4 = *v;
      target->tag = LhsVariableName(J, M, L);
    }
  }

  Project& p_;
  int s_;
  AuxSpillwayRecord& rec_;
  std::vector<std::string>* notes_;
  int material_ = 1;  // material record of the last header or property line
  bool barriersRead_ = false;
  std::string deckWidth_;                 // the deck's own bottom width
  std::optional<std::string> jobWidth_;   // the first width of the job's last BTMWIDTH
  bool endJobSeen_ = false;
  bool goHydSeen_ = false;
  bool endRunSeen_ = false;
  bool afterEndJobNoted_ = false;
  bool samplingBlockRead_ = false;
};

}  // namespace

bool PointSaved(const std::string& station, const std::string& elevation) {
  return !TrimBlanks(station).empty() && !TrimBlanks(elevation).empty();
}

// A point left out takes its reach conditions with it, so the deck and the
// job number the points alike and the next open pairs stations, elevations
// and conditions as they were.
AuxSpillwayRecord ProfileAsSaved(const AuxSpillwayRecord& rec) {
  AuxSpillwayRecord out = rec;
  int j = 0;
  for (int k = 1; k <= kMaxPoints; ++k) {
    if (!PointSaved(rec.profile(1, k), rec.profile(2, k))) continue;
    ++j;
    for (int r = 1; r <= 2; ++r) out.profile(r, j) = rec.profile(r, k);
    for (int r = 2; r <= 5; ++r) out.conditions(r, j) = rec.conditions(r, k);
  }
  for (++j; j <= kMaxPoints; ++j) {
    for (int r = 1; r <= 2; ++r) out.profile(r, j).clear();
    for (int r = 2; r <= 5; ++r) out.conditions(r, j).clear();
  }
  return out;
}

// ------------------------------------------------------------ public

bool HasAnyDistribution(const Project& p, int s) {
  if (!ValidSpillway(s)) return false;
  bool any = false;
  for (const auto& d : p.hydrographDistributions) any = any || d.kind != 0;
  const int m = std::clamp<int>(p.materialCount[s], 0, kMaxMaterials);
  for (int j = 1; j <= m; ++j) {
    const MaterialRecord& mat = p.materialRecords(s, p.materialOrder(s, j));
    for (int prop = 1; prop <= 6; ++prop) any = any || mat.distributions[prop].kind != 0;
  }
  return any;
}

std::string LhsVariableName(int group, int property, int material) {
  if (group == 1 && property == 1) return "PK";
  if (group == 1 && property == 2) return "DU";
  if (group == 3 && property >= 1 && property <= 6) {
    static const char* const kPrefixes[] = {"IW(", "RD(", "PC(", "DR(", "GD(", "KH("};
    return kPrefixes[property - 1] + Num(material) + ")";
  }
  return "Sample" + Num(group) + Num(property) + Num(material);
}

std::optional<std::string> JobHeaderRunFlags(const std::string& line) {
  const std::string head = TrimBlanks(line.substr(0, std::min<std::size_t>(5, line.size())));
  if (head != "MARLO" && head != "PELT2" && head != "VOSK") return std::nullopt;
  return std::string{line.size() >= 71 ? line[70] : ' ', line.size() >= 72 ? line[71] : ' '};
}

void InitSpillwayHeaders(Project& p) {
  const std::string header = PadField("VOSK") + kJobProgramDate +
                             PadField(p.inputs.Text("frmProjectInformation.txtWatershedID"), 50) +
                             kCrLf;
  for (int i = 0; i <= 2; ++i) p.spillwayJobTexts[i] = header;
}

bool BuildSpillwayJobText(Project& p, int i, const std::string& deckPath,
                          const JobTextBuildOptions& options, std::string* message) {
  if (!ValidSpillway(i)) return Fail(message, "Error: there is no auxiliary spillway " + Num(i + 1));
  if (TrimBlanks(deckPath).size() < 3 || StripExtension(deckPath).empty())
    return Fail(message, "Error: no input file to build the spillway job for");
  const int n = i + 1;
  const std::string reportPath = StripExtension(deckPath) + ".OUT";

  std::string text;
  std::string tail;  // the sampling block, built before anything is written
  try {
    const AuxSpillwayRecord rec = ProfileAsSaved(p.auxSpillwayRecords[i]);
    const int m = p.materialCount[i];
    if (m < 0 || m > kMaxMaterials)
      return Fail(message, "Error: spillway " + Num(n) + " has " + Num(m) + " materials");
    const bool integrity = p.inputs.IsSet(El("frmAuxSpillways.optVosk", i));
    const std::string label = p.inputs.Text(El("frmAuxSpillways.txtsway", i));

    // Header and the placeholder hydrograph (replaced before a run).
    std::string header = PadField("VOSK") + kJobProgramDate + PadField(Num(n)) + label;
    // Columns 71-72 a run reads; nothing else stands past column 70.
    if (!TrimBlanks(rec.jobHeaderFlags).empty()) {
      header.resize(70, ' ');
      header += rec.jobHeaderFlags.substr(0, rec.jobHeaderFlags.find_last_not_of(' ') + 1);
    }
    text += header + kCrLf;
    text += "HYD       9         1         C";
    text += kCrLf;
    text += "          1         1";
    text += kCrLf;
    text += "ENDTABLE";
    text += kCrLf;
    text += PadField("POOLDATA") + PadField("ELEV") + Blanks(40) + PadField(rec.valleyFloorElevation) +
            kCrLf;

    // Surface profile.
    text += PadField("ASSPRFL") + PadField("41") + PadField(rec.topsoilDepth) + Blanks(10) + label +
            kCrLf;
    AppendPointLines(text, rec.profile, true);
    text += std::string("ENDTABLE") + kCrLf;

    // Surface conditions by reach (as many reaches as the grid has columns
    // after its heading column, within the 100 profile points).
    text += PadField("ASSURFACE") + PadField("41") + PadField(rec.exitChannelEnd) + kCrLf;
    // A Stability spillway has no rooting depth on the screens, and the
    // deck's surface rows, from which a spillway given by its surface
    // profile reads its conditions back, leave it blank: its job leaves it
    // blank too, or a depth typed for an Integrity analysis would be written
    // here and lost on the next open. (The job of a spillway given by its
    // rating is where its conditions are read back from: it keeps them all.)
    const bool rootDepth = !p.inputs.IsSet(El("frmAuxSpillways.optStability", i)) ||
                           p.inputs.IsSet(El("frmAuxSpillways.optRating", i));
    const int reaches = std::min(p.inputs.Cols("frmAuxSpillwayProfile.grdCond") - 1, kMaxPoints - 1);
    for (int r = 1; r <= reaches; ++r) {
      if (TrimBlanks(rec.profile(1, r + 1)).empty()) continue;
      text += Blanks(10) + PadField(rec.profile(1, r)) + PadField(rec.profile(1, r + 1)) +
              PadField(rec.conditions(2, r)) + PadField(rec.conditions(3, r)) +
              PadField(rec.conditions(4, r)) + (rootDepth ? OpenField(rec.conditions(5, r)) : std::string()) +
              kCrLf;
    }
    text += std::string("ENDTABLE") + kCrLf;

    text += PadField("ASDATA") + PadField("41") + Blanks(20) + PadField(rec.sideSlope) + kCrLf;
    text += PadField("BTMWIDTH") + PadField("FEET") + rec.bottomWidth + kCrLf;

    if (integrity) {
      // Geologic materials: listed ones in list order, then the external fills.
      text += MaterialRecordLine(rec, m) + kCrLf;
      for (int j = 1; j <= m; ++j)
        text += MaterialLine(j, p.materialRecords(i, p.materialOrder(i, j)), true) + kCrLf;
      for (int f = 0; f <= 1; ++f)
        if (rec.fillExternal[f] != 0)
          text += MaterialLine(m + 1 + f, p.materialRecords(i, p.materialOrder(i, m + 1 + f)), false) +
                  kCrLf;
      text += std::string("ENDTABLE") + kCrLf;

      for (int j = 1; j <= m; ++j) {
        const MaterialRecord& mat = p.materialRecords(i, p.materialOrder(i, j));
        std::string head = PadField("ASCOORD") + PadField(Num(j));
        if (j == 1) {
          head += PadField(mat.description) + PadField("N");
          head += rec.hasBarrier == 1 ? PadField(rec.barrierStation) : Blanks(10);
          head += rec.hasCrestBarrier == 1 ? PadField(rec.breachDepth) : Blanks(10);
          head += rec.hasCrestBarrier == 1 ? "Y" : "N";
        } else {
          head += mat.description;
        }
        text += head + kCrLf;
        AppendPointLines(text, WholePoints(mat.points), false);
        text += std::string("ENDTABLE") + kCrLf;
      }

      if (p.inputs.IsSet("frmHeadcut.optOrlec")) {
        text += PadField("ORLEC");
        for (const char* box : {"txta1", "txtb1", "txta2", "txtb2", "txtc2"})
          text += PadField(p.inputs.Text(std::string("frmHeadcut.") + box));
        text += p.inputs.IsSet("frmHeadcut.optSemiLog") ? "0" : "1";
        text += kCrLf;
      }
    }
    if (HasAnyDistribution(p, i)) tail = SamplingBlock(p, i);
  } catch (const std::exception& e) {
    return Fail(message, std::string("Error: ") + e.what());
  }

  // The dam run report is out of date once its deck is saved: mark it, so
  // that no run takes its results for the new deck's.
  if (!options.forComparison && !options.reportMarked && IsDeckExtension(deckPath)) {
    const std::string why = engine::ReplaceFileWhole(reportPath, std::string("Error") + kCrLf);
    if (!why.empty()) return Fail(message, kReportNotMarked + reportPath + ": " + why);
  }

  text += std::string("GRAPHICS  I") + kCrLf;
  text += PadField("GO,HYD") + "L" + Blanks(29) + PadField("1") + kCrLf;
  text += PadField("QUELDA") + PadField(Num(n)) + reportPath + kCrLf;
  DateTime created, accessed, written;
  if (GetFileTimes(reportPath, created, accessed, written, true))
    text += PadField("MODIFIED") + FormatDateTime(written) + kCrLf;
  text += tail;
  text += std::string("ENDJOB") + kCrLf;
  text += std::string("ENDRUN") + kCrLf;

  p.spillwayJobTexts[i] = std::move(text);
  return true;
}

void NoteJobASaveLeavesOut(const Project& p, int i, std::vector<std::string>* notes) {
  if (!notes || !ValidSpillway(i) || p.spillwayJobTexts[i].empty() || SpillwayJobWritten(p, i)) return;
  notes->push_back("The job of auxiliary spillway " + Num(i + 1) +
                   ": the deck's own records do not analyse that spillway for Integrity or Stability, so a save "
                   "leaves its job out.");
}

void ParseSpillwayJobText(Project& p, const std::string& jobText, int spillwayIndex,
                          std::vector<std::string>* notes) {
  if (!ValidSpillway(spillwayIndex))
    throw JobTextParseError("there is no auxiliary spillway " + Num(spillwayIndex + 1));
  try {
    JobTextParser(p, spillwayIndex, notes).Run(jobText);
  } catch (const JobTextParseError&) {
    throw;
  } catch (const std::exception& e) {
    // An index outside the records or a control the store lacks.
    throw JobTextParseError(e.what());
  }
}

std::string ReportMarkedBySave(const std::string& deckPath) {
  return IsDeckExtension(deckPath) ? StripExtension(deckPath) + ".OUT" : std::string();
}

}  // namespace quelda

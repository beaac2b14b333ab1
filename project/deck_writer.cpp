// The input deck writer: the dam part assembled from the store and records,
// the analysed spillways' jobs appended, every file replaced atomically.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "common/text.h"
#include "project/deck.h"
#include "project/fields.h"
#include "project/hydrograph.h"
#include "project/jobtext.h"
#include "project/project.h"
#include "engines/common/whole_file.h"

namespace quelda {

namespace {

struct BuildFailure {
  std::string message;
};

class DamPartWriter {
 public:
  explicit DamPartWriter(Project& p) : p_(p), in_(p.inputs) {}

  std::string out;

  // Text box as typed, in a field.
  std::string T(const std::string& control, size_t width = 10) const {
    return PadField(in_.Text(control), width);
  }
  // An open last field: within its ten columns, not filled.
  std::string Open(const std::string& control) const { return OpenField(in_.Text(control)); }
  bool Set(const std::string& option) const { return in_.IsSet(option); }
  void Line(const std::string& record) { out += record + p_.lineBreak; }

  void Header() {
    out = std::string("QUELDA    ") + kProgramDate + in_.Text("frmProjectInformation.txtWatershedID") +
          p_.lineBreak;
  }

  void Option() {
    const std::string f = "frmProjectInformation.";
    std::string r = "OPTION    ";
    r += PadField(Set(f + "optUser") ? "COEFF" : "SIMPLE");
    r += PadField(Set(f + "optEarth") ? "EARTH" : Set(f + "optRipRap") ? "RIPRAP" : "BARESOIL");
    // Beside a structure table that gives the discharges the screens pass
    // the principal spillway's type over: NOPS is then the deck's own.
    const bool nops = StructureTableHasData(p_) ? in_.Check("frmPSType.chkNops") == 1 : Set("frmPSType.optNone");
    r += PadField(nops ? "NOPS" : "");
    if (in_.Check("frmHydrographData.chk10daydrawdown") == 1) {
      r += PadField("DRAWDOWN");
      r += T("frmHydrographData.txtDrawdownElevation");
      r += PadField(Set("frmHydrographData.optPercent") ? "PERCENT" : "FEET");
      r += Open("frmHydrographData.txtDrawdownTime");
    } else if (Set(f + "optNoBreachAnalysis")) {
      r += PadField("NOBREACH");
    } else if (Set(f + "optOvertoppingBreachAnalysis")) {
      r += PadField("BREACH");
    } else if (Set(f + "optInternalErosionBreachAnalysis")) {
      r += PadField("INTERNAL");
    }
    Line(r);
  }

  void Comments() {
    for (const auto& line : CommentRecords(in_.Text("frmProjectInformation.txtComments")))
      Line("*         " + line);
  }

  void HeadcutModel() {
    const std::string f = "frmProjectInformation.";
    std::string keyword;
    if (Set(f + "optInternalErosionBreachAnalysis"))
      keyword = "IEMODEL";
    else if (!Set(f + "optNoBreachAnalysis"))
      keyword = "HCMODEL";
    else
      return;
    // A stress-law model without one value is no model: the dam engine
    // stops on such a record ("Stress Law needs a total unit weight above
    // 0") and runs a deck without one. A deck read without the record gets
    // none from the save, so the save never turns it into one the engine
    // stops on; the deck checker's finding on such a deck stays.
    const bool energyLaw = Set("Properties.optHcModel(1)");
    if (!energyLaw && TrimBlanks(in_.Text("Properties.txtBulkDensity") + in_.Text("Properties.txtKd") +
                                 in_.Text("Properties.txtUndrainedShear") +
                                 in_.Text("Properties.txtCriticalShearStress"))
                          .empty())
      return;
    std::string r = PadField(keyword);
    if (energyLaw) {
      r += PadField("1") + std::string(10, ' ') + T("Properties.txtKd") + std::string(10, ' ') +
           T("Properties.txtCriticalShearStress") + Open("Properties.txtHeadcutIndex");
    } else {
      r += PadField("2") + T("Properties.txtBulkDensity") + T("Properties.txtKd") +
           T("Properties.txtUndrainedShear") + Open("Properties.txtCriticalShearStress");
    }
    Line(r);
  }

  void Hydrograph() {
    std::string message;
    if (!StoreHydrograph(p_, &message)) throw BuildFailure{message};
    out += p_.hydrographText + p_.lineBreak;
  }

  void CrestProfile() {
    const std::string g = "frmDamSurface.grdTable";
    Line("CRESTPRFL");
    for (int k = 1; k <= in_.Cols(g) - 1; ++k) {
      std::string station = in_.CellTrimmed(g, 1, k), elevation = in_.CellTrimmed(g, 2, k);
      if (station.empty() || elevation.empty()) break;
      Line(std::string(10, ' ') + PadField(station) + PadField(elevation));
    }
    Line("ENDTABLE");
  }

  void StructureRecords() {
    const std::string f = "frmStructureTable.";
    Line("STROUTE   " + T(f + "txtStartRouting") + T(f + "txtValleyFloor") +
         (Set(f + "optFEET") ? "ELEV" : "DISCH"));
    Line("STRUCTURE " + T(f + "txtStructureID"));
    const std::string g = f + "grdTable";
    for (int r = 1; r <= in_.Rows(g) - 1; ++r) {
      if (in_.CellTrimmed(g, r, 1).empty()) break;
      std::string row(20, ' ');
      for (int c = 1; c <= 4; ++c) row += PadField(in_.CellTrimmed(g, r, c));
      Line(row);
    }
    Line("ENDTABLE");
  }

  void DamSurface() {
    const std::string f = "frmDamSurface.";
    const std::string pi = "frmProjectInformation.";
    Line("UPSTREAM  " + T(f + "txtUpSlope") + Open(f + "txtUpRCI"));
    Line("DAMCREST  " + T(f + "txtCrestWidth") + T(f + "txtCrestRCI") + T(f + "txtCoeff"));
    std::string r = "DWNSTREAM " + T(f + "txtDownSlope");
    if (Set(pi + "optEarth")) {
      r += T(f + "txtDownRCI") + T(f + "txtDownVCF") + T(f + "txtDownCode") + T(f + "txtDownPI") +
           Open(f + "txtDownDiameter");
    } else if (Set(pi + "optRipRap")) {
      std::string slope = TrimBlanks(in_.Text(f + "txtDownSlope"));
      if (!slope.empty() && LeadingNumber(slope) >= 2.5)
        r += std::string(10, ' ') + T(f + "txtRiprapD50") + T(f + "txtRiprapT");
      else
        r += T(f + "txtRiprapU") + T(f + "txtRiprapD50") + T(f + "txtRiprapT") +
             T(f + "txtRiprapP") + T(f + "txtRiprapAoR");
    } else {
      // The dam engine takes a bare face's critical shear stress from here
      // in every analysis (before the headcut model's).
      r += T(f + "txtDownRCI") + Open(f + "txtCSS");
    }
    Line(r);
    if (Set(pi + "optInternalErosionBreachAnalysis"))
      Line("CONDUIT   " + T(f + "textConduitWidth") + T(f + "textConduitHeight") +
           T(f + "textConduitBaseElevation") + Open(f + "textConduitProfileStation"));
  }

  void PrincipalSpillway() {
    // A structure table that gives the discharges makes the records needless
    // for a project made on the screens; a deck that has them beside such a
    // table keeps them, as the dam engine reads them (the inlet's crests).
    if (StructureTableHasData(p_) ? in_.Check("frmPSType.chkBesideTable") != 1 : Set("frmPSType.optNone")) return;
    const std::string f = "frmPSConduit.";
    const std::string t = "frmPSType.";
    // Beside a hood the screen's entrance loss is the hood's (PSpHOOD); the
    // inlet record's own, read from a deck, is kept aside.
    const std::string& asideLoss = in_.Text(f + "txtInletEntranceLoss");
    std::string inlet = "PSpINLET  " +
                        (Set(t + "optHood") && !TrimBlanks(asideLoss).empty() ? PadField(asideLoss)
                                                                               : T(f + "txtEntranceLossCoefficient")) +
                        T(f + "txtWeirLength") + T(f + "txtHighStageCrest");
    if (Set(t + "optTwoCir") || Set(t + "optTwoRec"))
      inlet += T(f + "txtLowStageCrest") + T(f + "txtOrificeHeight") + T(f + "txtOrificeWidth");
    Line(inlet);
    // With no type chosen the record says "SC": the reader takes that type
    // for a deck that names none, so a deck saved again keeps its bytes.
    std::string code = Set(t + "optSingleRec") ? "SR"
                       : Set(t + "optTwoCir")  ? "TC"
                       : Set(t + "optTwoRec")  ? "TR"
                       : Set(t + "optHood")    ? "HD"
                                               : "SC";
    // The dam engine takes a conduit with a height for a box conduit,
    // whatever the type code says; the screen keeps the height typed for a
    // rectangular type after the type changes. So a circular or hood
    // conduit is written without one, as the bend fields of a straight hood
    // pipe are.
    const bool rectangular = Set(t + "optSingleRec") || Set(t + "optTwoRec");
    Line("PSpDATA   " + T(f + "txtNumOfConduit", 5) + T(f + "txtLengthOfConduit", 5) +
         T(f + "txtDiameterOfConduit") + (rectangular ? T(f + "txtHeight") : std::string(10, ' ')) +
         T(f + "txtManning") +
         T(f + "txtInvertElevAtRiser") + T(f + "txtInvertElevAtOutlet") + code);
    const bool hood = Set(t + "optHood");
    if (hood) {
      std::string r = "PSpHOOD   ";
      const bool bend = Set(f + "optBendInPipe");
      if (bend)
        r += T(f + "txtHorizInToBen") + T(f + "txtHorizBenToOut") + T(f + "txtElevationAtBend");
      else
        r += T(f + "txtHorizInToBen") + std::string(20, ' ');
      // The engine's hood rating takes its weir coefficient from these
      // columns: they carry the hood inlet's own coefficient, the one the
      // user enters for the hood.
      r += T(f + "txtElevationAtOutlet") + T(f + "txtHoodWeirInletCoefficient") +
           T(f + "txtEntranceLossCoefficient") + (bend ? "B" : "S");
      Line(r);
    }
    Line("PSpCOEFFS " + T(f + "txtConduitOrificeDischargeCoefficient") +
         T(f + "txtConduitOrificeArea") + T(f + "txtOrificeLowStageWeirFlow") +
         T(f + "txtOrificeLowStageFullFlow") +
         // Beside a hood: the deck's own value, read aside, or the hood's.
         (hood ? (TrimBlanks(in_.Text(f + "txtRiserWeirBesideHood")).empty()
                      ? T(f + "txtHoodWeirInletCoefficient")
                      : T(f + "txtRiserWeirBesideHood"))
               : T(f + "txtHighStageWeirCoefficient")) +
         T(f + "txtFilletSize"));
  }

  void Tailwater() {
    const std::string g = "frmPSRatingTable.grdTable";
    Line("TAILWATER");
    // Every row to the last one that holds a value, as the grid shows it: a
    // row without an elevation keeps its place in the dam engine's table
    // (it passes the row over), and a blank outflow is 0 to it.
    int last = 0;
    for (int r = 1; r <= in_.Rows(g) - 1; ++r)
      if (!in_.CellTrimmed(g, r, 1).empty() || !in_.CellTrimmed(g, r, 2).empty()) last = r;
    for (int r = 1; r <= last; ++r)
      Line(std::string(10, ' ') + PadField(in_.CellTrimmed(g, r, 1)) + PadField(in_.CellTrimmed(g, r, 2)));
    Line("ENDTABLE");
  }

  void AuxiliarySpillways(const std::string& deckPath, const DeckWriteOptions& options) {
    const int count = CheckedSpillwayCount(p_);
    for (int n = 1; n <= count; ++n) {
      const int i = n - 1;
      const std::string a = "frmAuxSpillways.";
      const std::string idx = "(" + std::to_string(i) + ")";
      std::string code = Set(a + "optNone" + idx) ? "0" : Set(a + "optVosk" + idx) ? "1" : "2";
      const std::string label = PadField(in_.Text(a + "txtsway" + idx), 9);
      const AuxSpillwayRecord rec = ProfileAsSaved(p_.auxSpillwayRecords[i]);
      if (Set(a + "optProfile" + idx)) {
        Line("ASSURFACE " + std::to_string(n) + label + PadField(rec.sideSlope) +
             PadField(rec.bottomWidth, 9) + code + PadField(rec.topsoilDepth) + OpenField(rec.exitChannelEnd));
        const bool stability = Set(a + "optStability" + idx);
        for (int k = 1; k <= 100; ++k) {
          std::string station = TrimBlanks(rec.profile(1, k));
          if (station.empty()) continue;
          Line(std::string(10, ' ') + PadField(station) + PadField(TrimBlanks(rec.profile(2, k))) +
               PadField(TrimBlanks(rec.conditions(2, k))) + PadField(TrimBlanks(rec.conditions(3, k))) +
               PadField(TrimBlanks(rec.conditions(4, k))) +
               PadField(stability ? "" : TrimBlanks(rec.conditions(5, k))));
        }
      } else {
        Line("ASRATING  " + std::to_string(n) + label + code);
        const std::string g = "frmAuxRatingTable.grdTable" + idx;
        for (int r = 1; r <= in_.Rows(g) - 1; ++r) {
          std::string e = in_.CellTrimmed(g, r, 1), q = in_.CellTrimmed(g, r, 2);
          if (e.empty() || q.empty()) continue;
          Line(std::string(10, ' ') + PadField(e) + PadField(q));
        }
      }
      Line("ENDTABLE");
      if (SpillwayJobWritten(p_, i)) {
        std::string message;
        if (!StoreHydrograph(p_, &message)) throw BuildFailure{message};
        JobTextBuildOptions jobOptions;
        jobOptions.forComparison = options.forComparison;
        jobOptions.reportMarked = reportMarked_;
        if (!BuildSpillwayJobText(p_, i, deckPath, jobOptions, &message))
          throw BuildFailure{message.empty() ? "Unable to build the job of auxiliary spillway " +
                                                   std::to_string(n)
                                             : message};
        reportMarked_ = true;
      }
    }
  }

 private:
  Project& p_;
  const InputStore& in_;
  bool reportMarked_ = false;
};

}  // namespace

bool StructureTableHasData(const Project& p) {
  const std::string g = "frmStructureTable.grdTable";
  for (int r = 1; r <= 50; ++r)
    if (!p.inputs.CellTrimmed(g, r, 2).empty()) return true;
  return false;
}

int CheckedSpillwayCount(const Project& p) {
  if (p.auxSpillwayCount < 0 || p.auxSpillwayCount > 3)
    throw IndexError("number of auxiliary spillways " + std::to_string(p.auxSpillwayCount) +
                     " outside 0 to 3");
  return p.auxSpillwayCount;
}

bool SpillwayJobWritten(const Project& p, int i) {
  if (i < 0 || i > 2 || i >= CheckedSpillwayCount(p)) return false;
  const std::string idx = "(" + std::to_string(i) + ")";
  return p.inputs.IsSet("frmAuxSpillways.optVosk" + idx) ||
         p.inputs.IsSet("frmAuxSpillways.optStability" + idx);
}

std::vector<std::string> CommentRecords(std::string_view comments) {
  // The box may hold LF-only line ends: make them CR LF so that the record
  // rules never take a text character for a carriage return.
  const std::string normalized = NormalizeCrLf(comments);
  // A view that moves on record by record: erasing each record from the
  // front of a string would copy the rest of a long comment every time.
  std::string_view rest(normalized);
  std::vector<std::string> records;
  while (!rest.empty()) {
    // Only a line end within the first 62 characters makes a short record.
    size_t lf = rest.substr(0, 62).find('\n');
    size_t p = lf == std::string::npos ? 0 : lf + 1;  // 1-based, 0 = none
    // A line of up to 60 characters is one record. A longer line is cut into
    // records of at most 60, and the deck reader gives each record back as a
    // line of its own; were a line of exactly 60 cut again (after its last
    // blank, or followed by an empty record), every deck with a wrapped
    // comment would change on its first open and save, and the unsaved-change
    // check would report a change right after opening it.
    if (p >= 1 && p <= 62) {
      records.push_back(p <= 2 ? std::string() : std::string(rest.substr(0, p - 2)));
      rest.remove_prefix(p);
      continue;
    }
    const std::string_view head = rest.substr(0, 60);
    std::string_view line;
    if (head.size() < 60 || head.find(' ') == std::string_view::npos)
      line = head;
    else
      line = head.substr(0, head.rfind(' ') + 1);
    rest.remove_prefix(line.size());
    records.emplace_back(line);
  }
  return records;
}

bool WriteInputRecords(Project& p, const std::string& targetPath, const std::string& deckPath,
                       const DeckWriteOptions& options, std::string* message) {
  // What a screen shows but has not stored yet belongs to this deck.
  StoreShownInput(p);
  if (!options.forComparison) {
    // A real build marks the dam report "Error" as each spillway's job is
    // built; a trial build that touches nothing on disk comes first, so that
    // a part failing after the first job cannot leave the report marked by
    // a save that wrote nothing.
    Project trial(p);
    DeckWriteOptions dry = options;
    dry.forComparison = true;
    if (!WriteInputRecords(trial, targetPath, deckPath, dry, message)) return false;
  }
  // Built aside: the project's texts change only when the whole build worked.
  Project work(p);
  try {
    DamPartWriter w(work);
    w.Header();
    w.Option();
    w.Comments();
    w.HeadcutModel();
    w.Hydrograph();
    w.CrestProfile();
    w.StructureRecords();
    w.DamSurface();
    w.PrincipalSpillway();
    w.Tailwater();
    w.AuxiliarySpillways(deckPath, options);
    w.Line("OUTPUT    ALL");
    w.Line("ENDRUN");
    work.damJobText = w.out;
  } catch (const BuildFailure& f) {
    if (message) *message = f.message;
    return false;
  } catch (const std::exception& e) {
    if (message) *message = e.what();
    return false;
  }
  p.damJobText = work.damJobText;
  p.hydrographText = work.hydrographText;
  for (int i = 0; i <= 2; ++i) p.spillwayJobTexts[i] = work.spillwayJobTexts[i];
  return true;
}

namespace {

// Non-empty lines of a text, each followed by CR LF.
void AppendLines(std::string& out, const std::string& text) {
  for (const auto& line : SplitLines(text)) {
    if (line.empty()) continue;
    out += line;
    out += "\r\n";
  }
}

}  // namespace

std::string JobFilePath(const std::string& deckPath, int n) {
  return StripExtension(deckPath) + ".AS" + std::to_string(n);
}

std::string DeckSaveClash(const std::string& deckPath, const Project* project) {
  const std::string name = std::filesystem::path(TrimBlanks(deckPath)).filename().string();
  for (int n = 1; n <= 3; ++n) {
    const std::string job = JobFilePath(deckPath, n);
    if (ToUpperAscii(job) != ToUpperAscii(TrimBlanks(deckPath))) continue;
    const std::string jobName = std::filesystem::path(job).filename().string();
    // Only a job the deck has is named as one.
    std::string why;
    if (!project)
      why = "a save writes or removes the spillway job file " + jobName + " beside the deck, which would replace "
            "or remove the deck.";
    else if (SpillwayJobWritten(*project, n - 1))
      why = "its spillway job " + std::to_string(n) + " is saved beside it as " + jobName +
            ", which would replace the deck.";
    else
      why = "a save removes " + jobName + ", the job file of auxiliary spillway " + std::to_string(n) +
            ", which this deck does not analyse, and the deck with it.";
    return "The deck cannot be saved as " + name + ": " + why +
           " Choose a name that does not end in .AS1, .AS2 or .AS3 (such as one ending in .QLC).";
  }
  return {};
}

namespace {

const char* const kWriteFailure = "Unable to generate spillway analysis input file";

// The failure of a save, with the file and the system's reason.
std::string WriteFailure(const std::string& file, const std::string& why) {
  return std::string(kWriteFailure) + ": " + file + ": " + why;
}

// A path for a message: a line break shown as \x0A or \x0D, not broken.
std::string ShownPath(const std::string& path) {
  std::string shown;
  for (const char c : path) shown += c == '\n' ? std::string("\\x0A") : c == '\r' ? std::string("\\x0D") : std::string(1, c);
  return shown;
}

}  // namespace

std::string LinkRecordRefusal(const std::string& deckPath) {
  const std::filesystem::path deck(deckPath);
  const std::string folder = deck.parent_path().string();
  const bool inFolder = folder.find_first_of("\r\n") != std::string::npos;
  if (!inFolder && deck.filename().string().find_first_of("\r\n") == std::string::npos) return {};
  return std::string(inFolder ? "The project folder " + ShownPath(folder) : "The name " + ShownPath(deck.filename().string())) +
         " holds a line break: a spillway job's link record names the dam run report on one line, and the "
         "spillway engine would read it as two records. Move or rename the project so that its path holds none.";
}

std::string DeckSaveUnwritable(const Project& p, const std::string& deckPath) {
  std::vector<std::string> files{deckPath};
  bool linked = false;
  for (int n = 1; n <= 3; ++n) {
    const std::string job = JobFilePath(deckPath, n);
    bool written = false;
    try {
      written = SpillwayJobWritten(p, n - 1);
    } catch (const std::exception&) {
      // Input the deck cannot be built from: the build says what is wrong.
      return {};
    }
    std::error_code ec;
    // Written, or removed: either needs the job's place.
    if (written || std::filesystem::symlink_status(job, ec).type() != std::filesystem::file_type::not_found)
      files.push_back(job);
    linked = linked || written;
  }
  if (linked) {
    if (std::string refusal = LinkRecordRefusal(deckPath); !refusal.empty()) return refusal;
    if (std::string report = ReportMarkedBySave(deckPath); !report.empty()) files.push_back(report);
  }
  if (const auto cannot = engine::FirstNotReplaceable(files)) return WriteFailure(cannot->path, cannot->why);
  return {};
}

bool WriteInputFile(Project& p, const std::string& filePath, std::string* message) {
  if (std::string clash = DeckSaveClash(filePath, &p); !clash.empty()) {
    if (message) *message = std::move(clash);
    return false;
  }
  // Every file the save replaces or removes is checked before any changes.
  if (std::string cannot = DeckSaveUnwritable(p, filePath); !cannot.empty()) {
    if (message) *message = std::move(cannot);
    return false;
  }
  std::string deck;
  std::string jobs[3];
  bool written[3] = {false, false, false};
  try {
    AppendLines(deck, p.damJobText);
    for (int i = 0; i <= 2; ++i) {
      if (!SpillwayJobWritten(p, i)) continue;
      AppendLines(jobs[i], p.spillwayJobTexts[i]);
      deck += jobs[i];
      written[i] = true;
    }
  } catch (const std::exception&) {
    if (message) *message = kWriteFailure;
    return false;
  }
  p.parseBuffer.clear();
  // The deck and its jobs together: every new file is complete on the disk
  // before any is renamed over the old one, so a full disk leaves the old
  // deck beside its old jobs, never a new deck beside old jobs.
  std::vector<engine::WholeFile> files{{filePath, deck}};
  for (int i = 0; i <= 2; ++i)
    if (written[i]) files.push_back({JobFilePath(filePath, i + 1), jobs[i]});
  if (const auto failed = engine::ReplaceFilesWhole(files)) {
    if (message) *message = WriteFailure(failed->path, failed->why);
    return false;
  }
  // Job files of spillways that are not analysed any more go.
  for (int i = 0; i <= 2; ++i) {
    if (written[i]) continue;
    std::error_code ec;
    const std::filesystem::path job(JobFilePath(filePath, i + 1));
    if (std::filesystem::symlink_status(job, ec).type() != std::filesystem::file_type::not_found &&
        !std::filesystem::remove(job, ec)) {
      if (message) *message = WriteFailure(job.string(), ec.message());
      return false;
    }
  }
  return true;
}

KeptReport::KeptReport(const std::string& deckPath) : report_(ReportMarkedBySave(deckPath)) {
  if (report_.empty()) return;
  struct stat st{};
  existed_ = ::lstat(report_.c_str(), &st) == 0;
  if (!existed_ || !S_ISREG(st.st_mode)) return;
  const std::filesystem::path report(report_);
  const std::string kept =
      (report.parent_path() / ("." + report.filename().string() + ".kept-" + std::to_string(::getpid()))).string();
  ::unlink(kept.c_str());
  if (::link(report_.c_str(), kept.c_str()) == 0) kept_ = kept;
}

KeptReport::~KeptReport() {
  if (report_.empty()) return;
  if (saved_) {
    if (!kept_.empty()) ::unlink(kept_.c_str());
  } else if (!kept_.empty()) {
    // A rename between two names of one file does nothing: a report the
    // save never replaced has only its second name to lose.
    struct stat now{}, kept{};
    if (::stat(report_.c_str(), &now) == 0 && ::stat(kept_.c_str(), &kept) == 0 && now.st_ino == kept.st_ino &&
        now.st_dev == kept.st_dev)
      ::unlink(kept_.c_str());
    else
      ::rename(kept_.c_str(), report_.c_str());
  } else if (!existed_) {
    ::unlink(report_.c_str());
  }
}

void KeptReport::Saved() { saved_ = true; }

bool SaveDeck(Project& p, const std::string& path, std::string* message) {
  // Refused before the build, which already marks the dam report.
  if (std::string clash = DeckSaveClash(path, &p); !clash.empty()) {
    if (message) *message = std::move(clash);
    return false;
  }
  // Nor is anything marked when a file of the save could not be written.
  if (std::string cannot = DeckSaveUnwritable(p, path); !cannot.empty()) {
    if (message) *message = std::move(cannot);
    return false;
  }
  KeptReport report(path);
  if (!WriteInputRecords(p, path, path, {}, message)) return false;
  if (!WriteInputFile(p, path, message)) return false;
  report.Saved();
  p.dataChanged = 0;
  return true;
}

}  // namespace quelda

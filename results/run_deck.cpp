#include "results/run_deck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "common/text.h"
#include "engines/common/line_ends.h"
#include "engines/common/record.h"
#include "engines/common/record_word.h"
#include "engines/dam/reader.h"
#include "engines/dam/state.h"
#include "results/dam_run_files.h"

namespace quelda {

namespace {

namespace fs = std::filesystem;

// A run's file, found in any case of letters as every reader finds it.
std::optional<std::string> FileBytes(const std::string& path) {
  std::ifstream in(OpenablePath(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The dam engine's reading of a deck as a run makes it, its listing (what a
// run writes at the head of its report: the page headings, the echo of each
// record and the reading's messages) kept in memory.
struct DeckReading {
  std::unique_ptr<dam::DamState> state = std::make_unique<dam::DamState>();
  int code = 0;
  std::vector<std::string> handled;  // the records read by their word
  std::vector<std::string> listing;
};

DeckReading ReadWithListing(const std::string& deckText) {
  DeckReading r;
  dam::Deck deck = dam::Deck::fromText(deckText);
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* listing = ::open_memstream(&buffer, &size);
  r.state->rpt = listing;
  r.code = dam::Set_Max(*r.state, deck);
  if (r.code == 0) {
    int linecount = -100;
    r.code = dam::Load_Data(*r.state, deck, linecount);
    for (size_t k = 0; k < deck.records().size() && k < deck.taken().size(); ++k)
      if (deck.taken()[k] == dam::kHandled) r.handled.push_back(deck.records()[k]);
  }
  r.state->rpt = nullptr;
  if (listing) {
    std::fclose(listing);
    r.listing = engine::SplitLines(std::string_view(buffer, size));
    std::free(buffer);
  }
  return r;
}

// The two heading lines a page of the listing begins with carry the run's
// date and time: the only lines of a report's listing that a reading of the
// same deck writes otherwise.
bool DatedHeading(std::string_view line) {
  return line.rfind("Tarvelon Basin Study Program", 0) == 0 || line.rfind(" Program Date-", 0) == 0;
}

// The report begins with the reading's listing of the deck: the deck is the
// one the report was written from. A listing with no echoed record (a
// reading the pre-scan stopped) names no deck.
bool ReportBeginsWith(const std::vector<std::string>& report, const std::vector<std::string>& listing) {
  if (listing.empty() || report.size() < listing.size()) return false;
  for (size_t i = 0; i < listing.size(); ++i)
    if (!DatedHeading(listing[i]) && report[i] != listing[i]) return false;
  return true;
}

// The refinement pass whose report the run copied to <base>.OUT.
std::optional<fs::path> ConvergedPass(const fs::path& runFolder, const std::string& reportBytes) {
  std::error_code ec;
  if (!fs::is_directory(runFolder, ec)) return std::nullopt;
  std::vector<fs::path> decks;
  for (const auto& entry : fs::directory_iterator(runFolder, ec)) {
    const fs::path& p = entry.path();
    if (ToUpperAscii(p.extension().string()) == ".P2D") decks.push_back(p);
  }
  std::sort(decks.begin(), decks.end());
  for (const fs::path& deck : decks) {
    fs::path out = deck;
    out.replace_extension(".OUT");
    const std::string found = OpenablePath(out.string());
    // The run folder holds the spillway jobs' reports too: only a report of
    // the same size is read.
    if (fs::file_size(found, ec) != reportBytes.size() || ec) continue;
    if (FileBytes(found) == reportBytes) return deck;
  }
  return std::nullopt;
}

float Single(double v) { return static_cast<float>(v); }

}  // namespace

float RunDeckValues::CrestElevation(bool highest) const {
  float crest = 0;
  for (const auto& [station, elevation] : crestProfile) {
    (void)station;
    if (elevation > 0 && (crest == 0 || (highest ? elevation > crest : elevation < crest)))
      crest = elevation;
  }
  return crest;
}

namespace {

struct RanDeck {
  std::string path;
  DeckReading reading;
};

std::optional<RanDeck> FindDeckThatRan(const QString& runPath) {
  const QString base = DamRunBase(runPath);
  if (base.isEmpty()) return std::nullopt;
  const std::string reportPath = DamRunFile(runPath, QStringLiteral("OUT")).toStdString();
  const auto reportBytes = FileBytes(reportPath);
  if (!reportBytes) return std::nullopt;
  const std::string stem = base.left(base.size() - 1).toStdString();
  std::vector<std::string> candidates;
  if (auto pass = ConvergedPass(stem, *reportBytes)) candidates.push_back(pass->string());
  candidates.push_back(OpenablePath(stem + ".P2D"));
  const std::string given = runPath.trimmed().toStdString();
  if (fs::path(given) != fs::path(reportPath)) candidates.push_back(OpenablePath(given));
  candidates.push_back(OpenablePath(stem + ".QLC"));
  const std::vector<std::string> report = engine::SplitLines(*reportBytes);
  for (const std::string& deck : candidates) {
    const auto text = FileBytes(deck);
    if (!text) continue;
    DeckReading reading = ReadWithListing(*text);
    if (ReportBeginsWith(report, reading.listing)) return RanDeck{deck, std::move(reading)};
  }
  return std::nullopt;
}

}  // namespace

std::optional<QString> DeckThatRan(const QString& runPath) {
  const auto ran = FindDeckThatRan(runPath);
  if (!ran) return std::nullopt;
  return QString::fromStdString(ran->path);
}

std::optional<RunDeckValues> ReadRunDeck(const QString& runPath) {
  const auto ran = FindDeckThatRan(runPath);
  if (!ran) return std::nullopt;
  const dam::DamState& s = *ran->reading.state;
  const std::vector<std::string>& handled = ran->reading.handled;
  RunDeckValues v;
  v.deckPath = QString::fromStdString(ran->path);
  v.code = ran->reading.code;
  // The reading pass hands its records over as it reads them: none when the
  // pre-scan stopped the reading.
  v.read = !handled.empty();
  if (!v.read) return v;
  auto readWord = [&](std::string_view word) {
    return std::any_of(handled.begin(), handled.end(),
                       [&](const std::string& r) { return engine::DamRecordWord(r) == word; });
  };
  v.title = TrimBlanks(s.queldatitle);
  if (readWord("CRESTPRFL"))
    for (int i = 1; i <= s.ncrestprf && s.station.has(i) && s.elevation.has(i); ++i)
      v.crestProfile.emplace_back(Single(s.station(i)), Single(s.elevation(i)));
  if (readWord("STRUCTURE")) {
    const dam::StageTable& t = s.str;
    for (int i = 1; i <= t.n && t.elev.has(i); ++i)
      v.structure.push_back({Single(t.elev(i)), Single(t.vol(i)), Single(t.area(i))});
    v.volumeGiven = s.volgiven;
    v.areaGiven = s.areagiven;
  }
  if (s.twater)
    for (int i = 1; i <= s.numhgl && s.condhgl.has(i) && s.conddis.has(i); ++i)
      v.tailwater.emplace_back(Single(s.condhgl(i)), Single(s.conddis(i)));
  if (s.upoption == 3)
    for (int i = 1; i <= s.nmaxdt && s.tmplstat.has(i) && s.tmplelev.has(i); ++i)
      v.templ.emplace_back(Single(s.tmplstat(i)), Single(s.tmplelev(i)));
  if (readWord("OPTION")) {
    static const char* const kFaces[] = {"", "EARTH", "RIPRAP", "BARESOIL"};
    v.face = s.downoption >= 1 && s.downoption <= 3 ? kFaces[s.downoption] : "";
    v.analysis = s.drawdown ? "DRAWDOWN" : s.ierosion ? "INTERNAL" : !s.breachrun ? "NOBREACH" : "BREACH";
  }
  v.base = Single(s.dambase);
  v.crestWidth = Single(s.damwidth);
  v.upSlope = Single(s.upslope);
  v.downSlope = Single(s.initslope);
  v.hydStep = s.hin.dt;
  v.hydStart = s.hin.tstart;
  return v;
}

}  // namespace quelda

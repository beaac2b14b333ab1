// Readers of an auxiliary-spillway run's files for the spillway graphs,
// widget-free: the spillway job (layers, materials, Orlec record, barrier,
// topsoil), the geology and profile graph-data files (.DG1/.DG2 with .DG5),
// the eroded-section file (.DG6), the hydrograph file (.DG4), the dam run's
// hydrograph echo and routing column, and the footnote values (.DIS).
//
// Contract shared by every reader:
// - Readers return values; nothing is kept between two readings, so one
//   graph never shows what another read.
// - The run's files are the job path up to and including the last "." of
//   its file name, when that extension is "p2d" in any case of letters,
//   followed by the file's extension; an existing file of that name in any
//   letter case is found. A job path without that extension names no file.
// - Files are read as lines split at CR LF, LF or a lone CR.
// - A value is the leading number of its columns (blanks skipped, 0 when
//   none) unless a reader says the conversion is strict.
// - A reader that meets an error stops there and returns what it had read.
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelda {

// Series and layer slots of the spillway graphs (indexes 0-102).
inline constexpr int kSpillSeriesLimit = 103;
// Points of one layer or series: the result window keeps 3002, the spillway
// graph window 30001.
inline constexpr int kResultWindowPoints = 3002;
inline constexpr int kSpillWindowPoints = 30001;
// Hydrograph points drawn (indexes 0-5000).
inline constexpr int kHydrographPoints = 5001;

struct SpillSeries {
  std::string name;
  std::vector<double> x, y;
  int Count() const { return static_cast<int>(x.size()); }
};

// The job base (".../R1_0."), empty without a ".p2d" extension in any case.
QString SpillwayJobBase(const QString& jobPath);
// The run file with extension `ext` ("dg1", "dis", ...) found in any letter
// case; empty when the job has no base or no such file exists.
QString SpillwayRunFile(const QString& jobPath, const QString& ext);

// The n-th blank-separated word of a text (n from 1); the last word when the
// text has fewer than n words; empty for an empty or blank text or n < 1.
std::string GetWord(std::string_view text, int n);

// ---- the spillway job ----
struct MaterialTexts {
  bool set = false;
  std::string plasticityIndex, repDiameter, percentClay, detachmentRate, dryDensity,
      headcutIndex;
};

struct OrlecTexts {
  std::string a1, b1, a2, b2, c2, scaleFlag;
};

struct SpillwayJob {
  int materialCount = 0;    // ASCOORD/ESCOORD tables in the job
  int modelOption = 1;      // 2 when the job holds an ORLEC record
  std::array<SpillSeries, kSpillSeriesLimit> layers;    // by layer number
  std::array<MaterialTexts, kSpillSeriesLimit> materials;  // by material number
  OrlecTexts orlec;         // the last ORLEC record; empty texts without one
};

// The job's layers, materials and Orlec record; nullopt when the file cannot
// be read. A point text that is not a number, a layer number outside 0-101
// or a material number outside 0-102, or more than 30000 points in a layer
// ends the reading there (what was read stays).
std::optional<SpillwayJob> ReadSpillwayJob(const QString& jobPath);
// The names of the job's materials 1.. (the names of their layers), as the
// material legends list them; none when the job cannot be read.
std::vector<QString> JobMaterialNames(const QString& jobPath);

// The crest barrier station: columns 41-50 of the first line beginning
// (column 1) "ASCOORD" or "ESCOORD"; nullopt when blank, not a number, or
// when the job or such a line is missing.
std::optional<double> ReadBarrierStation(const QString& jobPath);

// The topsoil thickness text: the last ASEXIT (columns 31-40) or ASSPRFL
// (columns 21-30) value after the last STRUCTURE record; empty when none.
std::string ReadTopsoilText(const QString& jobPath);

// ---- graph-data files ----
struct GeologyData {
  std::array<std::string, 4> header;  // lines 1-4 of the geology file
  int materialCount = 0;              // columns 1-4 of header line 4
  // Entries in file order: the geology blocks, then the profile file's
  // blocks ("Surface" at materialCount, "AS Prof" at materialCount + 1).
  std::vector<SpillSeries> series;
  std::string stationFrom, stationTo;  // profile header line 3, columns 6-15, 33-42
  bool profileRead = false;
};

// The geology (.dg1, else .dg2) and profile (.dg5) files; nullopt without a
// geology file. `maxPoints` is the window's point limit: a larger block
// ends the reading.
std::optional<GeologyData> ReadGeologyData(const QString& jobPath,
                                           int maxPoints = kResultWindowPoints);
// The valley-floor elevation: word 5 of header line 3; 0 when empty.
double ValleyFloorOf(const std::array<std::string, 4>& header);

struct ErosionData {
  std::array<std::string, 3> header;
  // 0 the ground before erosion, 1 the eroded surface, 2.. the layers of the
  // eroded section (the engine's layer-count line between is passed over).
  std::vector<SpillSeries> series;
};

// The eroded-section file (.dg6); nullopt when it cannot be read, so a run
// without it draws no surfaces.
std::optional<ErosionData> ReadErosionData(const QString& jobPath,
                                           int maxPoints = kResultWindowPoints);

struct HydrographPoints {
  std::vector<double> t, q;
};

// The hydrograph file `path` (.dg4 layout): the step from columns 1-8 of
// line 5 when that line is exactly 15 characters (else 0), one discharge a
// line from line 6 (line 6 always taken) up to a blank line; at most 5001
// points, times from `start`. `singlePrecision` adds the times as the
// result window does. nullopt when the file cannot be read.
std::optional<HydrographPoints> ReadHydrographFile(const QString& path, double start = 0,
                                                   bool singlePrecision = true);

// The start time of the spillway window's hydrograph: 2 x step + start of
// the HYD record the dam engine read in the deck that ran (the start of a
// variable-step table, which the engine does not read, is 0). Without that
// deck, from the report's echo of its last HYD record: step (report
// columns 22-31) and start (32-41), strict numbers; 0 when the report, the
// record or either value is missing or not a number.
double HydrographStartTime(const QString& damReportPath);

// Auxiliary spillway `spillway`'s (1-3) outflow column of the dam report's
// routing table: time (columns 1-10), discharge (columns 21 + 10 s to
// 30 + 10 s); at most 20000 rows. nullopt without the table.
std::optional<HydrographPoints> RoutingSpillwayColumn(const QString& damReportPath,
                                                      int spillway);

// Auxiliary spillway `spillway`'s (1-3) rating from the dam report's
// "Spillway and Overtop Discharge Rating" table: rows from the third line
// after the title up to a blank line or the end (the last line included),
// t = discharge (columns 11 + 10 s to 20 + 10 s), q = elevation (1-10), at
// most 30001 rows. nullopt without the table (or with its title on the
// last line).
std::optional<HydrographPoints> RatingSpillwayColumn(const QString& damReportPath, int spillway);

// ---- footnote ----
struct FootnoteData {
  std::string crest, bottomWidth;  // lines 4 and 5 of the .dis, trimmed
  std::string identifier;          // the job's title as the spillway engine reads it (VOSK), trimmed
};

FootnoteData ReadFootnoteData(const QString& jobPath);

// The two footnote lines of a mode (1 geology, 2 erosion, 3 hydrograph and
// rating) and their left position on the (0,0)-(100,200) scale; nullopt for
// any other mode.
struct FootnoteLines {
  std::string line1, line2;
  double x = 20;
};
std::optional<FootnoteLines> MakeFootnote(int mode, const QString& jobPath,
                                          const FootnoteData& data);

}  // namespace quelda

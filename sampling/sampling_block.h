// The sampling block of one auxiliary spillway's job, loaded for a run.
//
// A run reads each spillway job file into a run-local `SamplingJob`: the job
// text, the hydrograph's fixed peak and duration, and, when the job carries
// a sampling block ("LHS" record, distribution rows, ENDTABLE), the block's
// settings, the two hydrograph distributions and the material
// distributions. Nothing here touches the open project: a run never changes
// what the user sees or saves.
//
// Where the block lies (its LHS record, where its rows end, a blank row)
// is the one rule of engines/common/sampling_block.h, which the run's cut,
// the open and the job checker follow too.
//
// The LHS block as read (columns 1-based):
//   LHS record: 1-10 "LHS", 11-20 instances, 21-30 seed, 31-40 sampling
//   method (integer value not 0: Latin hypercube), 41-50 pairing (not 0:
//   restricted pairing); a field is read only when the line reaches it.
//   Distribution rows: 1-5 row kind (1 hydrograph, 3 material, 2 ignored),
//   6-10 material number (kind 3), 11-20 hydrograph slot 1-2 or property
//   1-6, 21-30 distribution kind 0-25, 41-80 four parameter texts.
// Numbers in the block are read leniently (the number a text begins with,
// 0 without one) and taken to the nearest integer, halves to even.
//
// Messages go through a `SamplingReporter` with their final texts, titles
// and icons; the caller shows them (a message box, a console line, a test's
// list).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "project/bounded.h"
#include "project/project.h"

namespace quelda {

enum class SamplingIcon { None, Information, Critical };

struct SamplingMessage {
  SamplingIcon icon = SamplingIcon::None;
  std::string title;
  std::string text;
  bool operator==(const SamplingMessage&) const = default;
};
using SamplingReporter = std::function<void(const SamplingMessage&)>;

// One material of a job's list, by its position 1-102.
struct SampledMaterial {
  Bounded<DistributionRecord, 1, 6> distributions;  // by property code
  std::int16_t percentClayChosen = -1;
  std::int16_t detachmentRateChosen = 0;
};

// Run-local state of one spillway job being sampled.
struct SamplingJob {
  std::string text;  // the job file, every line followed by CR LF
  // Global values of the sampling block (defaults when the job has none).
  std::string instances = "1";
  std::string seed = "1";
  std::int16_t useLatinHypercube = -1;
  std::int16_t restrictedPairing = -1;
  // Slot 1 the peak ("PK"), slot 2 the duration ("DU"); baseValue holds the
  // fixed peak or duration of the HYD record (columns 51-60, 61-70).
  Bounded<DistributionRecord, 1, 2> hydrograph;
  std::int16_t materialCount = 0;  // ASCOORD / ESCOORD records
  Bounded<SampledMaterial, 0, 102> materials;
  // The accepted sample records (one line each, CR LF ended).
  std::string sampleRecords;
};

// The most instances a run takes: the loop over samples counts in 16 bits.
inline constexpr int kMaxInstances = 32767;

// The value of a text read leniently, taken to the nearest integer (halves
// to even), clamped to the range of a 64-bit integer.
long long IntegerValue(std::string_view text);
// `value` to the nearest integer, halves to even, clamped likewise.
long long RoundHalfEven(double value);

// The whole file as lines, each followed by CR LF (any line end accepted).
// Throws std::runtime_error when the file cannot be read.
std::string ReadTextFile(const std::string& path);
// Writes the non-empty lines of a CR LF text, each followed by CR LF
// (an existing file is replaced). Throws std::runtime_error on failure,
// naming the file and the system's reason ("cannot write /p/X1_0.P2D: No
// space left on device"); the file is replaced whole or left as it was.
void WriteTextFile(const std::string& text, const std::string& path);
// Writes `bytes` as the file `path` (replacing it); throws as WriteTextFile.
void WriteWholeFile(const std::string& bytes, const std::string& path);

// Resets both hydrograph slots and takes the fixed peak and duration from
// the HYD records of `text` (a later one wins); stops at the first empty
// line.
void ReadHydDistributions(SamplingJob& job, const std::string& text);

// True when the text holds a record whose columns 1-10 read "LHS" and that
// is followed by at least one row before its ENDTABLE. "LHS" elsewhere (a
// title, a path) does not count.
bool HasLhsTable(const std::string& text);

// The reason a run refuses a job whose sampling block stands before its
// GO,HYD record (every job the run gives the engine is cut at the block and
// computes nothing); nullopt for any other job. `spillway` is 1-3.
std::optional<std::string> SamplingBlockCutsGoHyd(const std::string& text, int spillway);

// Loads the job's material count and flags and its sampling block into
// `job`. Returns -1 (its message reported) when the text has no sampling
// block, a material table names a material outside 1-102, or more than
// kMaxInstances instances are asked for; 0 otherwise. Rows it rejects are
// reported and skipped.
int LoadLhsBlock(SamplingJob& job, const SamplingReporter& report);

// How a run takes a job up to its sampler: the block's place checked
// (SamplingBlockCutsGoHyd), the hydrograph's fixed values read, the block
// loaded when the job has one (HasLhsTable), the two hydrograph
// distributions checked. `job.text` holds the job.
struct LoadedSampling {
  bool ok = false;        // false: the run stops, its message reported
  bool sampling = false;  // the job has a sampling block
  int check = 0;          // CheckDistributionData's result
  std::int16_t hydrographSampled = 0;
};
LoadedSampling LoadSamplingJob(SamplingJob& job, int spillway, const SamplingReporter& report);

// The consistency check of the two hydrograph distributions: -1 when they
// are consistent, 0 when not. `hydrographSampling` is set to -1 (sample the
// hydrograph) or 0 as the check decides, and left alone when it fails.
int CheckDistributionData(const SamplingJob& job, std::int16_t& hydrographSampling);

namespace sampling_messages {
inline constexpr const char* kNoBlock = "Invalid input File for Random Generation";
// kBadMaterial + b + kBadMaterialEnd
inline constexpr const char* kBadMaterial = "Invalid material number ";
inline constexpr const char* kBadMaterialEnd = " under ASMATERIAL keyword";
inline constexpr const char* kTooManyInstances = "Number of Instances must not be greater than 32767";
// "Property " + p + " for Material " + b + " not recognized"
inline constexpr const char* kMaterialDefault = "Using default value for distribution for material number ";
inline constexpr const char* kInvalidHydrographData = "Invalid Data for the HydroGraph Probability Distribution";
}  // namespace sampling_messages

}  // namespace quelda

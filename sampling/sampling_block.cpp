/*
 * Reads a spillway job's text into a SamplingJob and checks its hydrograph data, beside the file
 * and number helpers this needs. LoadSamplingJob sets the order: the block's place is checked,
 * ReadHydDistributions takes the fixed values, LoadLhsBlock adds the settings and distributions,
 * and CheckDistributionData compares the two. They share the one job, each step building on what
 * the last one stored. LoadLhsBlock reports what it rejects, while the return values tell the
 * caller whether to go on.
 */
#include "sampling/sampling_block.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "common/text.h"
#include "engines/common/record_word.h"
#include "engines/common/sampling_block.h"
#include "engines/common/whole_file.h"
#include "project/fields.h"
#include "project/jobtext.h"

namespace quelda {

using namespace sampling_messages;
using namespace jobtext_messages;

namespace {

void Report(const SamplingReporter& report, SamplingIcon icon, const char* title, const std::string& text) {
  if (report) report({icon, title, text});
}

// A field read only when the line reaches its first column.
bool Reaches(std::string_view line, std::size_t column) { return line.size() >= column; }

}  // namespace

long long RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kLimit = 9.2e18;
  if (value > kLimit) return static_cast<long long>(kLimit);
  if (value < -kLimit) return static_cast<long long>(-kLimit);
  // The default rounding mode takes a half to the even neighbour.
  return static_cast<long long>(std::nearbyint(value));
}

long long IntegerValue(std::string_view text) { return RoundHalfEven(LeadingNumber(text)); }

std::string ReadTextFile(const std::string& path) {
  std::ifstream in(OpenablePath(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream all;
  all << in.rdbuf();
  std::string text;
  // Empty lines are kept, since the readers below take one as the end of the job.
  for (const std::string& line : SplitLines(all.str())) text += line + "\r\n";
  return text;
}

void WriteWholeFile(const std::string& bytes, const std::string& path) {
  // Whole or not at all: a failed write (a full disk) keeps the earlier file.
  if (const std::string why = engine::ReplaceFileWhole(path, bytes); !why.empty())
    throw std::runtime_error("cannot write " + path + ": " + why);
}

void WriteTextFile(const std::string& text, const std::string& path) {
  std::string bytes;
  for (const std::string& line : SplitLines(text))
    if (!line.empty()) bytes += line + "\r\n";
  WriteWholeFile(bytes, path);
}

void ReadHydDistributions(SamplingJob& job, const std::string& text) {
  job.hydrograph[1] = DistributionRecord{};
  job.hydrograph[2] = DistributionRecord{};
  for (const std::string& line : SplitLines(text)) {
    if (TrimBlanks(line).empty()) break;
    if (engine::JobRecordWord(line) != "HYD") continue;
    // Each field is tested alone, so a later HYD record that ends before column 61 replaces the
    // peak and leaves the earlier duration.
    if (Reaches(line, 51)) {
      job.hydrograph[1].baseValue = TrimmedColumns(line, 51, 60).value_or("");
      job.hydrograph[1].kind = 0;
    }
    if (Reaches(line, 61)) job.hydrograph[2].baseValue = TrimmedColumns(line, 61, 70).value_or("");
  }
}

bool HasLhsTable(const std::string& text) {
  const std::vector<std::string> lines = SplitLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!engine::StartsSamplingBlock(lines[i])) continue;
    if (i + 1 < lines.size() && !engine::EndsSamplingBlock(lines[i + 1])) return true;
  }
  return false;
}

std::optional<std::string> SamplingBlockCutsGoHyd(const std::string& text, int spillway) {
  const auto place = engine::FindSamplingBlock(SplitLines(text));
  if (!place || !place->cutGoHyd) return std::nullopt;
  return "The sampling block of the job of auxiliary spillway " + std::to_string(spillway) + " (its LHS record, line " +
         std::to_string(place->record + 1) + ") stands before its GO,HYD record (line " +
         std::to_string(*place->cutGoHyd + 1) +
         "): the run gives the spillway engine each job cut at the block, and the engine would compute none of "
         "them. Move the block after GO,HYD.";
}

namespace {

// One distribution row of the sampling block.
void LoadDistributionRow(SamplingJob& job, const std::string& row, const SamplingReporter& report) {
  if (engine::IsBlankSamplingRow(row)) return;  // a blank row stores nothing
  // A field the row does not reach counts as 0, so a row without a kind means no distribution.
  const auto value = [&](std::size_t first, std::size_t last) -> long long {
    auto text = Columns(row, first, last);
    return text ? IntegerValue(*text) : 0;
  };
  // A row that does not reach its slot or property says nothing usable.
  if (!Reaches(row, 11)) {
    Report(report, SamplingIcon::Critical, "Error", kInvalidFormat);
    return;
  }
  const long long d = value(1, 5);
  if (d < 1 || d > 3) {
    Report(report, SamplingIcon::Critical, "Error", kInvalidFormat);
    return;
  }
  if (d == 2) return;  // accepted, stores nothing
  const long long b = d == 3 ? value(6, 10) : 0;
  if (d == 3 && (b < 1 || b > 102)) {
    Report(report, SamplingIcon::Information, "warning",
           "Material " + std::to_string(b) + kMaterialNotRecognized);
    return;
  }
  const long long p = value(11, 20);
  if (d == 3 && (p < 1 || p > 6)) {
    Report(report, SamplingIcon::Information, "warning",
           "Property " + std::to_string(p) + " for Material " + std::to_string(b) + " not recognized");
    return;
  }
  if (d == 1 && p != 1 && p != 2) {
    Report(report, SamplingIcon::Critical, "Error", kInvalidFormat);
    return;
  }
  // With 3 in columns 1-5, 4 in 6-10, 2 in 11-20 and 7 here, distribution 2 of material 4 gets
  // kind 7.
  long long k = value(21, 30);
  DistributionRecord* target = nullptr;
  if (d == 3) {
    // Kind 26 becomes 0, which SamplerInputText skips. The lower clamp is needed for the 16-bit
    // cast below: -65536 would otherwise turn into 0 and pass as no distribution, whereas -32768
    // is refused.
    if (k > 25) {
      Report(report, SamplingIcon::Information, "warning", kMaterialDefault + std::to_string(b));
      k = 0;
    }
    // A negative kind is kept: the sampler input refuses it with its own
    // message.
    if (k < std::numeric_limits<std::int16_t>::min()) k = std::numeric_limits<std::int16_t>::min();
    target = &job.materials[b].distributions[p];
  } else {
    // A negative kind is dropped here, unlike a material's. The slot then counts as having no
    // distribution, and CheckDistributionData wants its fixed value if the other slot has one.
    if (k > 25 || k < 0) {
      Report(report, SamplingIcon::Information, "warning", kDefaultHydrographKind);
      k = 0;
    }
    target = &job.hydrograph[p];
  }
  target->kind = static_cast<std::int16_t>(k);
  std::string* params[4] = {&target->parameter1, &target->parameter2, &target->parameter3,
                            &target->parameter4};
  // Parameter i comes from ten columns starting at 41 + 10i, so the third is read from 61-70. A
  // field the row does not reach leaves the earlier text in place.
  for (int i = 0; i < 4; ++i)
    if (auto text = TrimmedColumns(row, 41 + 10 * i, 50 + 10 * i)) *params[i] = *text;
  target->tag = LhsVariableName(static_cast<int>(d), static_cast<int>(p), static_cast<int>(b));
}

}  // namespace

int LoadLhsBlock(SamplingJob& job, const SamplingReporter& report) {
  if (!HasLhsTable(job.text)) {
    Report(report, SamplingIcon::Critical, "Error", kNoBlock);
    return -1;
  }
  for (int b = 1; b <= 101; ++b)
    for (int p = 1; p <= 6; ++p) job.materials[b].distributions[p].kind = 0;
  job.materialCount = 0;

  const std::vector<std::string> lines = SplitLines(job.text);
  std::size_t i = 0;
  // The inner loops advance the same index, so this loop goes on after the table or block they
  // consumed.
  while (i < lines.size()) {
    const std::string& line = lines[i++];
    if (line.empty()) break;  // an empty line between records ends the job
    const std::string key = engine::JobRecordWord(line);
    if (key == "ASCOORD" || key == "ESCOORD") {
      if (job.materialCount < 102) ++job.materialCount;
    } else if (key == "ASMATERIAL" || key == "ESMATERIAL") {
      while (true) {
        // Past the end of the text the table reads as an empty row.
        const std::string row = i < lines.size() ? lines[i] : std::string();
        if (i < lines.size()) ++i;
        if (engine::JobRecordWord(row) == "ENDTABLE") break;
        // A row short of column 11 gives -1, and so does the end of the text; a table without
        // ENDTABLE therefore ends in the invalid material message instead of looping forever.
        const long long b = Reaches(row, 11) ? IntegerValue(*Columns(row, 11, 20)) : -1;
        if (b < 1 || b > 102) {
          Report(report, SamplingIcon::Critical, "Error", kBadMaterial + std::to_string(b) + kBadMaterialEnd);
          return -1;
        }
        // A minus in column 41 selects the detachment rate, anything else the percent clay; -1
        // marks the chosen one. A shorter row leaves both flags as they were.
        if (Reaches(row, 41)) {
          const bool rate = row[40] == '-';
          job.materials[b].percentClayChosen = rate ? 0 : -1;
          job.materials[b].detachmentRateChosen = rate ? -1 : 0;
        }
      }
    } else if (engine::StartsSamplingBlock(line)) {
      if (auto text = TrimmedColumns(line, 11, 20)) {
        job.instances = *text;
        // The rounded value is tested but the text is stored: 0.4 rounds to 0 and becomes "1",
        // while 32767.4 rounds to 32767 and is accepted.
        if (IntegerValue(*text) < 1) {
          Report(report, SamplingIcon::Information, "Warning", kDefaultInstances);
          job.instances = "1";
        } else if (IntegerValue(*text) > kMaxInstances) {
          Report(report, SamplingIcon::Critical, "Error", kTooManyInstances);
          return -1;
        }
      }
      if (auto text = TrimmedColumns(line, 21, 30)) {
        job.seed = *text;
        // The seed is not rounded, so 0.5 passes. Negating the comparison also sends NaN to the
        // default.
        if (!(LeadingNumber(*text) > 0)) {
          Report(report, SamplingIcon::Information, "Warning", kDefaultSeed);
          job.seed = "1";
        }
      }
      // A field that is reached but blank reads as 0 and switches the option off; one not reached
      // keeps the value the job had.
      if (auto text = Columns(line, 31, 40)) job.useLatinHypercube = IntegerValue(*text) != 0 ? -1 : 0;
      if (auto text = Columns(line, 41, 50)) job.restrictedPairing = IntegerValue(*text) != 0 ? -1 : 0;
      while (i < lines.size()) {
        const std::string& row = lines[i++];
        if (engine::EndsSamplingBlock(row)) break;
        LoadDistributionRow(job, row, report);
      }
    }
  }
  return 0;
}

LoadedSampling LoadSamplingJob(SamplingJob& job, int spillway, const SamplingReporter& report) {
  LoadedSampling loaded;
  if (const auto cut = SamplingBlockCutsGoHyd(job.text, spillway)) {
    Report(report, SamplingIcon::Critical, "Error", *cut);
    return loaded;
  }
  // Must come before LoadLhsBlock: it clears both hydrograph slots and would wipe the kinds and
  // parameters the block had stored.
  ReadHydDistributions(job, job.text);
  loaded.sampling = HasLhsTable(job.text);
  if (loaded.sampling) {
    if (LoadLhsBlock(job, report) == -1) return loaded;
    loaded.hydrographSampled = -1;
    loaded.check = CheckDistributionData(job, loaded.hydrographSampled);
    // An inconsistent hydrograph does not stop the run: `ok` still becomes true, and only the
    // hydrograph is left out of the sampler input.
    if (loaded.check == 0) loaded.hydrographSampled = 0;
  } else {
    loaded.check = CheckDistributionData(job, loaded.hydrographSampled);
  }
  loaded.ok = true;
  return loaded;
}

// Here -1 stands for success, the reverse of LoadLhsBlock, where -1 is failure.
int CheckDistributionData(const SamplingJob& job, std::int16_t& hydrographSampling) {
  const bool k1 = job.hydrograph[1].kind != 0, k2 = job.hydrograph[2].kind != 0;
  const bool t1 = !job.hydrograph[1].baseValue.empty(), t2 = !job.hydrograph[2].baseValue.empty();
  if (k1 && k2) {
    hydrographSampling = -1;
    return -1;
  }
  // If only the peak has a distribution, a duration of "2.5" gives -1 and the hydrograph is
  // sampled; an empty duration gives 0.
  if (k1 || k2) {
    // The slot without a distribution must give its fixed value.
    if (k1 ? t2 : t1) {
      hydrographSampling = -1;
      return -1;
    }
    return 0;
  }
  // Neither slot has a distribution: two fixed values or none are consistent, one alone is not.
  if (t1 == t2) {
    hydrographSampling = 0;
    return -1;
  }
  return 0;
}

}  // namespace quelda

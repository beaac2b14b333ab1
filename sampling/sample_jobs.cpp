#include "sampling/sample_jobs.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "common/text.h"
#include "engines/common/record_word.h"
#include "engines/common/sampling_block.h"
#include "project/fields.h"
#include "sampling/sample_file.h"

namespace quelda {

using namespace sampling_messages;

std::string sampling_messages::ValueTooLarge(const std::string& value, int sample) {
  return "The value " + value + " is too large for its field: no job is written for sample " +
         std::to_string(sample);
}

namespace {

constexpr int kMaxFlows = 5000;
constexpr int kMaxValues = 514;
const std::string kCrLf = "\r\n";

bool IsEndTable(std::string_view line) { return engine::JobRecordWord(line) == "ENDTABLE"; }

// True when the digits before the point (with the sign) fit `width`.
bool Fits(const std::string& text, std::size_t width) {
  const auto point = text.find('.');
  return (point == std::string::npos ? text.size() : point) <= width;
}

// `text` in `width` columns; a text whose integer part does not fit is
// recorded in `lost` instead of being cut.
std::string FieldOf(const std::string& text, std::size_t width, std::string* lost) {
  if (!Fits(text, width) && lost && lost->empty()) *lost = text;
  return PadField(text, width);
}

// The index of the first line at or after `from`, before `end`, whose
// record word is one of `words`; `end` when there is none.
std::size_t FindRecord(const std::vector<std::string>& lines, std::size_t from, std::size_t end,
                       std::initializer_list<const char*> words) {
  for (std::size_t i = from; i < end; ++i) {
    const std::string key = engine::JobRecordWord(lines[i]);
    for (const char* w : words)
      if (key == w) return i;
  }
  return end;
}

// The end of the job's text: after its last line that is not empty. The
// spillway engine passes over an empty record wherever it stands, so an
// empty line inside the job (before GO,HYD, or between ENDJOB and ENDRUN)
// must not end the job the run writes: that job would lose the records
// after it, which the engine reads in the job as saved.
std::size_t ScanEnd(const std::vector<std::string>& lines) {
  std::size_t end = lines.size();
  while (end > 0 && lines[end - 1].empty()) --end;
  return end;
}

// Lines from `from` through the first ENDTABLE line (all lines when none),
// empty lines included; returns the index after the last line copied.
std::size_t CopyThroughEndTable(const std::vector<std::string>& lines, std::size_t from, std::string& out) {
  std::size_t i = from;
  while (i < lines.size()) {
    out += lines[i] + kCrLf;
    if (IsEndTable(lines[i++])) break;
  }
  return i;
}

// The values of a sample record, in order.
class SampleValues {
 public:
  explicit SampleValues(const std::string& record) {
    const int n = SampleValueCount(record);
    if (n > kMaxValues) throw std::runtime_error("a sample holds more than 514 values");
    for (int k = 1; k <= n; ++k) values_.push_back(ParseENotation(SampleValue(record, k)));
  }
  std::string Next() { return next_ < values_.size() ? values_[next_++] : std::string(); }

 private:
  std::vector<std::string> values_;
  std::size_t next_ = 0;
};

// Material row j rewritten with the sample's values.
std::string SampledMaterialRow(const std::string& row, const SampledMaterial& m, SampleValues& values,
                               std::string* lost) {
  std::string out = PadField(Columns(row, 1, 20).value_or(""), 20);
  std::size_t cursor = 21;
  for (int p = 1; p <= 6; ++p) {
    const bool sampled = m.distributions[p].kind != 0;
    bool written = true;
    if (p == kPercentClay) written = m.percentClayChosen != 0;
    if (p == kDetachmentRate)
      written = sampled ? (m.detachmentRateChosen == -1 && m.percentClayChosen == 0) : m.detachmentRateChosen != 0;
    if (sampled) {
      // The sampler drew a value for every distribution: take it even when
      // the row does not carry the property.
      const std::string value = values.Next();
      if (!written) continue;
      out += FieldOf(p == kDetachmentRate ? "-" + value : value, 10, lost);
    } else {
      if (!written) continue;
      out += PadField(Columns(row, cursor, cursor + 9).value_or(""), 10);
    }
    cursor += 10;
  }
  return out;
}

bool NotPositive(const std::string& text) { return !text.empty() && !(LeadingNumber(text) > 0); }

}  // namespace

std::string ParseENotation(const std::string& text) {
  const auto e = text.find('E');
  if (e == std::string::npos) return text;
  const double mantissa = LeadingNumber(text.substr(0, e));
  std::string rest = text.substr(e + 1);
  bool negative = false;
  if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) {
    negative = rest[0] == '-';
    rest.erase(0, 1);
  }
  const long long exponent = IntegerValue(rest);
  return PlainDecimal(mantissa * std::pow(10.0, static_cast<double>(negative ? -exponent : exponent)));
}

int ShapeSampleHydrograph(const std::string& jobText, const std::string& peak, const std::string& duration,
                          std::string& output, std::string* lostValue) {
  if (peak.empty() != duration.empty()) return -1;
  const std::vector<std::string> lines = SplitLines(jobText);
  const std::size_t hyd = FindRecord(lines, 0, lines.size(), {"HYD"});
  if (hyd == lines.size()) return -1;
  std::size_t i = hyd + 1;
  const auto templateBlock = [&] {
    std::string block;
    for (std::size_t k = hyd + 1; k < lines.size() && !IsEndTable(lines[k]); ++k) block += lines[k] + kCrLf;
    return block + "ENDTABLE" + kCrLf;
  };
  if (peak.empty()) {
    output = templateBlock();
    return 0;
  }
  ++i;  // the parameter line
  std::vector<double> flows;
  for (; i < lines.size() && !IsEndTable(lines[i]); ++i) {
    for (std::size_t c = 21; c <= 61; c += 10) {
      if (lines[i].size() < c) break;
      const std::string field = TrimmedColumns(lines[i], c, c + 9).value_or("");
      if (field.empty()) continue;
      if (static_cast<int>(flows.size()) == kMaxFlows)
        throw std::runtime_error("a hydrograph block holds more than 5000 flows");
      flows.push_back(SafeCDbl(field));
    }
  }
  // A block without flows has nothing to shape.
  if (flows.empty()) {
    output = templateBlock();
    return 0;
  }
  const double largest = std::max(0.0, *std::max_element(flows.begin(), flows.end()));
  if (largest > 0)
    for (double& f : flows) f = SafeCDbl(peak) * f / largest;
  const std::size_t m = flows.size();
  const double step = m == 1 ? 0.0 : SafeCDbl(duration) / static_cast<double>(m - 1);

  std::string lost;
  std::string block = std::string(20, ' ') + FieldOf(PlainDecimal(step), 10, &lost) + FieldOf(peak, 10, &lost) +
                      FieldOf(duration, 10, &lost) + kCrLf;
  for (std::size_t k = 0; k < m; ++k) {
    if (k % 5 == 0) block += std::string(20, ' ');
    block += " " + FieldOf(PlainDecimal(flows[k]), 9, &lost);
    if (k % 5 == 4 || k + 1 == m) block += kCrLf;
  }
  block += "ENDTABLE" + kCrLf;
  if (lostValue) *lostValue = lost;
  output = block;
  return 0;
}

namespace {

void Report(const SamplingReporter& report, const std::string& text) {
  if (report) report({SamplingIcon::Critical, "Error", text});
}

std::string JobPath(const std::string& base, int i) { return base + "_" + std::to_string(i) + ".P2D"; }

// One sampled job; false (message reported) when the sample gets no job.
// Throws FormatFault when the text lacks a record every job needs.
struct FormatFault {
  const char* message;
};

bool BuildSampledJob(const SamplingJob& job, const std::vector<std::string>& lines, int checkResult,
                     std::int16_t hydrographSampled, SampleValues& values, int sample,
                     const SamplingReporter& report, std::string& out) {
  const std::size_t end = ScanEnd(lines);
  const std::size_t hyd = FindRecord(lines, 0, end, {"HYD"});
  if (hyd == end) throw FormatFault{kNoHyd};
  for (std::size_t k = 0; k <= hyd; ++k) out += lines[k] + kCrLf;
  std::size_t i = hyd + 1;
  std::string lost;

  if (checkResult != -1) {
    i = CopyThroughEndTable(lines, i, out);
  } else {
    std::string peak = job.hydrograph[1].baseValue, duration = job.hydrograph[2].baseValue;
    if (hydrographSampled == -1) {
      if (job.hydrograph[1].kind != 0) peak = values.Next();
      if (job.hydrograph[2].kind != 0) duration = values.Next();
    }
    if (NotPositive(peak)) {
      Report(report, kPeakNotPositive);
      return false;
    }
    if (NotPositive(duration)) {
      Report(report, kDurationNotPositive);
      return false;
    }
    if (!peak.empty() && !duration.empty()) {
      std::string block;
      if (ShapeSampleHydrograph(job.text, peak, duration, block, &lost) == -1) {
        Report(report, kShapeFailed);
        block.clear();
      }
      out += block;
      i = hyd + 2;
      while (i < lines.size() && !IsEndTable(lines[i])) ++i;
      if (i < lines.size()) ++i;
    } else {
      i = CopyThroughEndTable(lines, i, out);
    }
  }

  const std::size_t table = FindRecord(lines, i, std::max(i, end), {"ASMATERIAL", "ESMATERIAL"});
  if (table >= end) throw FormatFault{kNoMaterialTable};
  for (std::size_t k = i; k <= table; ++k) out += lines[k] + kCrLf;
  i = table + 1;
  for (int j = 1; j <= job.materialCount; ++j) {
    const std::string row = i < end ? lines[i] : std::string();
    if (i < end) ++i;
    out += SampledMaterialRow(row, job.materials[j], values, &lost) + kCrLf;
  }
  for (; i < end && !engine::StartsSamplingBlock(lines[i]); ++i) out += lines[i] + kCrLf;
  out += "ENDJOB" + kCrLf + "ENDRUN" + kCrLf;
  if (!lost.empty()) {
    Report(report, ValueTooLarge(lost, sample));
    return false;
  }
  return true;
}

}  // namespace

int WriteSampleInputFiles(SamplingJob& job, const std::string& jobBase, bool sampling, int checkResult,
                          std::int16_t hydrographSampled, const SamplingReporter& report,
                          std::vector<std::string>* written) {
  const std::vector<std::string> lines = SplitLines(job.text);
  if (sampling) {
    const long long count = IntegerValue(job.instances);
    for (int i = 0; i < count && !job.sampleRecords.empty(); ++i) {
      SampleValues values(PopCrLfLine(job.sampleRecords));
      std::string out;
      try {
        if (!BuildSampledJob(job, lines, checkResult, hydrographSampled, values, i, report, out)) continue;
      } catch (const FormatFault& fault) {
        Report(report, fault.message);
        return -1;
      }
      WriteTextFile(out, JobPath(jobBase, i));
      if (written) written->push_back(JobPath(jobBase, i));
    }
    return 0;
  }

  // One job, without sampling.
  const std::size_t end = ScanEnd(lines);
  const std::size_t hyd = FindRecord(lines, 0, end, {"HYD", "QUELDA"});
  if (hyd == end) {
    Report(report, kNoHyd);
    return -1;
  }
  std::string out;
  for (std::size_t k = 0; k <= hyd; ++k) out += lines[k] + kCrLf;
  std::size_t i = hyd + 1;
  std::string lost;
  if (checkResult != -1) {
    // The hydrograph distributions contradict each other: the block stays
    // as the job gives it.
    i = CopyThroughEndTable(lines, i, out);
  } else {
    const std::string& peak = job.hydrograph[1].baseValue;
    const std::string& duration = job.hydrograph[2].baseValue;
    if (NotPositive(peak)) {
      Report(report, kPeakNotPositive);
      return -1;
    }
    if (NotPositive(duration)) {
      Report(report, kDurationNotPositive);
      return -1;
    }
    std::string block;
    if (ShapeSampleHydrograph(job.text, peak, duration, block, &lost) == -1) {
      Report(report, kShapeFailed);
      block.clear();
    }
    out += block;
    while (i < lines.size() && !IsEndTable(lines[i])) ++i;
    if (i == lines.size()) {
      Report(report, kInvalidFormat);
      return -1;
    }
    ++i;
  }
  for (; i < end; ++i) {
    if (engine::StartsSamplingBlock(lines[i])) {
      out += "ENDJOB" + kCrLf + "ENDRUN" + kCrLf;
      break;
    }
    out += lines[i] + kCrLf;
  }
  if (!lost.empty()) {
    Report(report, ValueTooLarge(lost, 0));
    return -1;
  }
  WriteTextFile(out, JobPath(jobBase, 0));
  if (written) written->push_back(JobPath(jobBase, 0));
  return 0;
}

}  // namespace quelda

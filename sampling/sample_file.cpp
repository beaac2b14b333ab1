/*
 * Turns the sampler's printed observations into fixed-column text records, one per CR LF line, and
 * gives access to their values by number. ReadLhsSamples collects an observation's lines through
 * ParseSampleLine, then keeps the record only when SampleRecordValid accepts it, so rejected
 * observations are skipped and do not count towards the wanted number. The values start at column
 * 27 in both layouts, but their fields differ in width.
 */
#include "sampling/sample_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "common/text.h"
#include "project/fields.h"

namespace quelda {

using namespace sampling_messages;

std::string sampling_messages::SamplesIncomplete(const std::string& name) {
  return "Random Numbers generation failure for file " + name +
         ".P2C. Please check the distribution parameters.";
}

namespace {

constexpr std::size_t kFieldWidth = 22;
// A 22-column field and two columns between fields: on a first line the values start at 27, 51,
// 75.
constexpr std::size_t kFieldStep = 24;
constexpr std::size_t kRecordField = 16;

std::string Field(const std::string& text, std::size_t first, std::size_t width) {
  return TrimBlanks(Columns(text, first, first + width - 1).value_or(""));
}

}  // namespace

int ParseSampleLine(const std::string& line, bool firstLine, std::string& record, bool* bad) {
  std::size_t column = 4;
  if (firstLine) {
    record = PadField(line.substr(0, std::min<std::size_t>(line.size(), 26)), 26);
    column = 27;
  }
  int count = 0;
  while (true) {
    const std::string text = Field(line, column, kFieldWidth);
    // Also ends the loop past the end of the line, where Field gives an empty text.
    if (text.empty()) break;
    if (text.find('*') != std::string::npos) {
      record += PadField(text, kRecordField);
    } else if (auto value = ParseDouble(text)) {
      record += PadField(PlainDecimal(*value), kRecordField);
    } else {
      if (bad) *bad = true;
      record += PadField(text, kRecordField);
    }
    ++count;
    column += kFieldStep;
  }
  return count;
}

int SampleValueCount(const std::string& record) {
  return static_cast<int>(IntegerValue(Columns(record, 13, 24).value_or("")));
}

std::string SampleValue(const std::string& record, int k) {
  // Value 1 starts at column 27, value 2 at 27 + 16 = 43 and runs to column 58.
  const std::size_t first = 27 + kRecordField * static_cast<std::size_t>(k - 1);
  return TrimBlanks(Columns(record, first, first + kRecordField - 1).value_or(""));
}

int SampleRecordValid(const std::string& record) {
  if (record.empty()) return 0;
  const int n = SampleValueCount(record);
  if (n == 0) return 0;
  for (int k = 1; k <= n; ++k)
    if (SampleValue(record, k).find('*') != std::string::npos) return 0;
  return -1;
}

int ReadLhsSamples(SamplingJob& job, const SamplerFiles& files, const SamplingReporter& report) {
  // Emptied before the file is looked up, so a missing file leaves no records from an earlier run.
  job.sampleRecords.clear();
  const auto path = FindFileNoCase(files.Samples());
  std::ifstream in;
  if (path) in.open(*path, std::ios::binary);
  if (!path || !in) {
    if (report) report({SamplingIcon::Critical, "Error", kNoSamples});
    return -1;
  }
  std::ostringstream all;
  all << in.rdbuf();
  const std::vector<std::string> lines = SplitLines(all.str());

  const long long wanted = IntegerValue(job.instances);
  long long accepted = 0;
  bool bad = false;
  std::size_t i = 0;
  while (i < lines.size() && ToUpperAscii(lines[i]) != "@SAMPLEDATA") ++i;
  if (i < lines.size()) {
    ++i;
    while (accepted < wanted && i < lines.size() && !bad) {
      const std::string& first = lines[i++];
      const long long n = IntegerValue(Columns(first, 13, 24).value_or(""));
      std::string record;
      long long count = ParseSampleLine(first, true, record, &bad);
      while (count < n && i < lines.size()) count += ParseSampleLine(lines[i++], false, record, &bad);
      // accepted is still below wanted here, so this exit ends in the shortage message and -1.
      if (bad) break;  // a value that is no number: the file cannot be trusted
      if (SampleRecordValid(record) == -1) {
        job.sampleRecords += record + "\r\n";
        ++accepted;
      }
    }
  }
  if (accepted < wanted) {
    if (report) report({SamplingIcon::Critical, "Error", SamplesIncomplete(files.name)});
    return -1;
  }
  return 0;
}

}  // namespace quelda

// The sample file <folder>/<name>.LSP that the sampling program writes, read
// back into sample records.
//
// File: lines up to and including the marker "@SAMPLEDATA" (the whole line,
// any letter case, no blanks around it) are skipped; then one observation
// after the other: a first line with the value count n in columns 13-24 and
// values in 22-column fields from column 27, every 24 columns; continuation
// lines with values from column 4, every 24 columns, read while fewer than n
// values were read. A line's reading stops at its first blank field.
//
// Record (one line of SamplingJob::sampleRecords): columns 1-26 of the
// observation's first line, then each value in a 16-column field, written
// in plain decimal (never an exponent: "1.5E-07" becomes "0.00000015"), cut
// to 16 characters; a value holding "*" is kept as it stands, and the
// record is then rejected. Records with n = 0 are rejected too.
#pragma once

#include <string>

#include "sampling/sampler_run.h"

namespace quelda {

// Reads the first N = instances acceptable observations into
// job.sampleRecords. -1 (its message reported) when the file is missing,
// has fewer than N acceptable observations, or holds a value that is
// neither a number nor marked with "*"; 0 otherwise.
int ReadLhsSamples(SamplingJob& job, const SamplerFiles& files, const SamplingReporter& report);

// Appends the values of one line to `record` (a first line sets the record
// to its columns 1-26 first) and returns how many it took. `bad` is set when
// a value is neither a number nor marked with "*".
int ParseSampleLine(const std::string& line, bool firstLine, std::string& record, bool* bad = nullptr);

// -1 when the record is accepted, 0 when it is rejected.
int SampleRecordValid(const std::string& record);

// Value k (from 1) of a record, trimmed; and the record's value count n.
std::string SampleValue(const std::string& record, int k);
int SampleValueCount(const std::string& record);

namespace sampling_messages {
inline constexpr const char* kNoSamples = "Random numbers not generated";
// "Random Numbers generation failure for file " name ".P2C. Please check the
// distribution parameters."
std::string SamplesIncomplete(const std::string& name);
}  // namespace sampling_messages

}  // namespace quelda

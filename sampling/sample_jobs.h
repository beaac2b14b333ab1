// The per-sample spillway jobs of one spillway: one job per accepted sample
// (one job, i = 0, without a sampling block), written as
// <run folder>/<name><n>_<i>.P2D.
//
// Each job is the spillway's job text with
// - its hydrograph block reshaped to the sample's peak and duration (or the
//   fixed ones of the HYD record): the template's flows scaled so that the
//   largest is the peak, the step the duration over the number of flows
//   less one; five flows to a line, each in 9 columns after one blank;
// - with sampling, the sampled property values put into the material rows
//   (a detachment rate with a leading "-"), in the order the sampler input
//   lists the variables: peak and duration when the hydrograph is sampled,
//   then materials 1..count, properties 1-6 with a distribution. A
//   distribution on a property the row does not carry (percent clay of a
//   material given by its detachment rate, and the reverse) still takes its
//   value, so the values after it stay where they belong;
// - the sampling block and what follows it replaced by ENDJOB and ENDRUN.
// Numbers are written in plain decimal (never an exponent), cut to their
// field. A value whose integer digits do not fit its field is never cut:
// that sample gets no job, and the message names the value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sampling/sampling_block.h"

namespace quelda {

// The value of a text holding "E" written in plain decimal; other texts are
// returned unchanged.
std::string ParseENotation(const std::string& text);

// The reshaped hydrograph block of `jobText` (parameter line, data lines,
// ENDTABLE, each CR LF ended) into `output`. Both texts empty: the template
// block as it stands. -1 when exactly one text is empty or the text has no
// HYD record (output unchanged); 0 otherwise. `lostValue` receives a
// number whose integer digits do not fit its field (the block is then not
// to be used). Throws std::runtime_error for more than 5000 flows.
int ShapeSampleHydrograph(const std::string& jobText, const std::string& peak, const std::string& duration,
                          std::string& output, std::string* lostValue = nullptr);

// Writes the jobs <jobBase>_<i>.P2D. `sampling`: the job has a sampling
// block (its records are taken off job.sampleRecords); `checkResult` and
// `hydrographSampled` come from CheckDistributionData. Returns -1 (message
// reported) when the job text lacks its HYD or material table, or, without
// sampling, when the one job cannot be written; 0 otherwise. A sample with
// a peak or duration not above 0, or a value too large for its field, gets
// no job (message reported) and the others are still written. `written`
// receives the paths of the jobs written. Throws std::runtime_error when a
// file cannot be written or a record holds more than 514 values.
int WriteSampleInputFiles(SamplingJob& job, const std::string& jobBase, bool sampling, int checkResult,
                          std::int16_t hydrographSampled, const SamplingReporter& report,
                          std::vector<std::string>* written = nullptr);

namespace sampling_messages {
inline constexpr const char* kNoHyd = "File Format Error: Keyword HYD not present";
inline constexpr const char* kNoMaterialTable = "File Format Error: Keyword ASMATERIAL not present";
inline constexpr const char* kPeakNotPositive = "Peak value for Hydrograph must be greater than zero";
inline constexpr const char* kDurationNotPositive = "Duration value for Hydrograph must be greater than zero";
inline constexpr const char* kShapeFailed = "Error generating values for HydroGrid Values";
inline constexpr const char* kInvalidFormat = "Invalid Input File Format";
// "The value " v " is too large for its field: no job is written for sample " i
std::string ValueTooLarge(const std::string& value, int sample);
}  // namespace sampling_messages

}  // namespace quelda

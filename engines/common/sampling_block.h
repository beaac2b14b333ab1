// Where a spillway job's sampling block lies: the one rule the run, the
// sampler, the open and the job checker find it by.
//
// The block is the program's own: an "LHS" record, its distribution rows
// and an ENDTABLE record. The spillway engine never sees it (it refuses a
// word it does not know): a run gives the engine each job cut before the
// block and closed with ENDJOB and ENDRUN. So the block is found as the
// engine finds any record, by the word of columns 1-10 with every blank
// squeezed out and the letters as written (JobRecordWord): "   LHS" and
// "L HS" start a block; "LHSX", "lhs" and "LHS" further right do not, and
// the engine refuses them as any word it does not know.
//
// The rows run to the first record the engine knows as ENDTABLE, or to the
// end of the text. A row whose columns are all blank (an empty line among
// them) is a row that stores nothing: the rows after it are still the
// block's.
//
// A block that stands before the job's GO,HYD record cuts that record off
// every job the run gives the engine, which then computes nothing: such a
// job cannot be run, and the run and the checker say so.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelda::engine {

// Whether a line is the record that starts a sampling block.
bool StartsSamplingBlock(std::string_view line);
// Whether a line ends the rows of a sampling block.
bool EndsSamplingBlock(std::string_view line);
// Whether a row of a sampling block stores nothing: every column blank.
bool IsBlankSamplingRow(std::string_view line);

// The first sampling block of a job's lines (line ends removed or not).
struct SamplingBlockPlace {
  std::size_t record = 0;  // the LHS record's index
  // The index of the block's ENDTABLE record; the number of lines when the
  // text ends before one (the rows then run to the end).
  std::size_t end = 0;
  bool closed = false;  // an ENDTABLE ends the rows
  // The index of the first GO,HYD record after the LHS record when no
  // GO,HYD record comes before it: the block cuts it off every job a run
  // gives the engine.
  std::optional<std::size_t> cutGoHyd;
  // The rows: record + 1 up to end.
  std::size_t FirstRow() const { return record + 1; }
};
std::optional<SamplingBlockPlace> FindSamplingBlock(const std::vector<std::string>& lines);

// The lines a run gives the spillway engine of a job that holds a block:
// those before the block's record. (The run appends ENDJOB and ENDRUN.)
std::size_t LinesBeforeSamplingBlock(const std::vector<std::string>& lines);

}  // namespace quelda::engine

// The spillway engine's reading of a job without a run: the pre-scan and
// the job reader up to GO,HYD into a fresh state, no file opened or
// written, and the state's members as (name, value) pairs to compare two
// readings.
#pragma once

#include <string>
#include <vector>

#include "engines/common/input_state.h"
#include "state.h"

namespace spill {

// How a reading ended: at GO,HYD (the run would set up and compute), on
// an error the job reader reports (the run stops), at the end of the job
// without GO,HYD, on a number field it cannot read, on a table longer than
// its storage, or refused before reading (more than the memory a run may
// take).
enum class JobReading { GoHyd = 0, Stopped, NoGoHyd, UnreadableField, TableStorage, TooLarge };

// Reads a job's lines (line ends stripped or not) as a run reads them.
JobReading ReadJobInput(SpillState& st, const std::vector<std::string>& lines);

// The word of the record the reading read last ("ASMATERIAL" for a row of
// its table, where a reading that stops on a row stops); "" before any.
std::string RecordReadLast(const SpillState& st);

// Every member of the state's modules but the files and the text of the
// job (A_IO_Mod), with the record that gives it; the records a run reads,
// and those it reads after GO,HYD, counted by word; `reading` is walked as
// a value of the job.
std::vector<quelda::engine::InputField> WalkJobInput(const SpillState& st, const JobReading& reading);

}  // namespace spill

// Integrity analysis of one bottom width (one pass): its report sections,
// its graph block and its result values; and the output driver around it.
#pragma once

#include "arrays.h"
#include "pass.h"
#include "state.h"

namespace spill {

// What the result-value block needs beyond the pass results.
struct BarrierSummary {
    bool made = false;        // the crest barrier summary was written
    float exceedTime = 0.0f;  // time the first headcut grew deeper than the barrier (0: none)
    int exceedSlot = 0;       // its headcut record (0: none)
};

// One pass for bottom width b. notePending and noteValues belong to the
// output driver for the length of the job.
void UntSet(SpillState& st, float b, bool& notePending, Vec1<float>& noteValues);

// Before the passes of a job whose set-up went through: a crest that is not
// above the valley floor by more than 0.1 ft (the valley floor may have cut
// the whole profile away) leaves no exit channel for any bottom width. The
// pass's Error(111) for it is written once, the run stopped; true then.
bool CrestNotAboveValleyFloor(SpillState& st);

// The 34 result lines of a pass, appended to the result-value file.
void WriteResultValues(SpillState& st, const PassResult& r, float b, const BarrierSummary& bs);

// Outflow hydrograph of the job (no storage routing) and its flow duration.
void Route_Esf(SpillState& st);

// The job's hydrograph to the hydrograph file.
void SavHyd(SpillState& st);

// The record's rate-law value is kept where the selected law reads it:
// the constant of the semi-log law in rtconst, the exponent of the log-log
// law in rtexp, whichever field the record reading put it in.
void SettleOrlecLaw(A_Orlec_Mod& o);

}  // namespace spill

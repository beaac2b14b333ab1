// Output driver of a job: the hydrograph file, and one integrity pass per
// bottom width with its graph block and its duration row.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine.h"
#include "format.h"
#include "graphs.h"
#include "integrity.h"

namespace spill {

void Out(SpillState& st, int selector)
{
    if (selector == 1) {
        SavHyd(st);
        return;
    }
    if (selector != 2) return;

    auto& V = st.var;
    SettleOrlecLaw(st.orl);
    bool notePending = false;
    Vec1<float> noteValues("notes");
    noteValues.alloc(std::max(V.nsp + 2, 1), 0.0f);
    if (CrestNotAboveValleyFloor(st)) return;
    const int count = std::min(V.bottomWidthCount, 5);
    TextFile& out = st.io.prnt;
    for (int i = 1; i <= count; ++i) {
        const float b = V.bwdth[static_cast<std::size_t>(i)];
        Route_Esf(st);
        // Columns 7-16 of line 2 of the block carry a value nothing reads.
        GFileOpen(st, 4, 0.0f, b, V.npass, b);
        UntSet(st, b, notePending, noteValues);

        out.blank();
        out.line(std::string(24, ' ') + "  Duration    Dist. from most U/S");
        out.line(std::string(11, ' ') + "                 Flow      Headcut to U/S edge");
        out.line(std::string(11, ' ') + "Auxiliary         Hrs      Aux. Crest, ft ");
        if (V.distcr >= 0.0f) {
            out.line(std::string(11, ' ') + "Spillway ---" + fmtF(V.duration, 9, 1) + std::string(8, ' ') +
                     fmtF(V.distcr, 7, 1));
        } else {
            out.line(std::string(11, ' ') + "Spillway ---" + fmtF(V.duration, 9, 1) + std::string(9, ' ') +
                     ">>>BREACH<<<");
            out.line(std::string(11, ' ') + "Depth = " + fmtF(std::fabs(V.distcr), 6, 1) + " ft");
        }
    }
}

}  // namespace spill

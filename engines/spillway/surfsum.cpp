// Report table of the surface conditions by segment of the refined profile.
#include <cmath>

#include "engine.h"
#include "format.h"

namespace spill {

// Lists segments 1 to nsp - 1, segment i running from profile point i to i + 1. The scan for
// indices below 1 comes first because the units line above the rows already needs its answer.
void SurfSum(SpillState& st) {
    const A_Variable_Mod& v = st.var;
    const A_Reach_Mod& r = st.reach;
    TextFile& o = st.io.prnt;
    const std::string stars = "  " + std::string(75, '*');
    const int nseg = v.nsp - 1;
    bool manning = false;
    for (int i = 1; i <= nseg; ++i)
        if (r.ciri(i) < 1.0f) manning = true;
    o.line(stars);
    o.blank();
    o.line(" Summary of Auxiliary Spillway Surface Conditions used in Computations by Reach");
    o.blank();
    o.line(" Reach  from     to   Slope  Retardance  Vegetal  Maint. Rooting  Reach");
    o.line("        Sta     Sta            Curve      Cover    Code   Depth  Location");
    std::string units = "        (ft)    (ft)   (%)     INDEX      FACTOR          (ft)     *   " + std::string(4, ' ');
    // Index 36 is the blank just after INDEX, so the mark moves no column.
    if (manning) units[36] = '@';
    o.line(units);
    o.line(" -----  ----    ----  ------ ----------  -------  -----  ------- --------");
    std::string label;
    for (int i = 1; i <= nseg; ++i) {
        const float dx = r.xs(i + 1) - r.xs(i);
        // A segment of 0.01 ft or less keeps s = 50, which avoids dividing by almost nothing and,
        // being positive, rules out the inlet and crest tests below. A drop of 1 ft over 20 ft
        // gives s = 0.05 and prints 5.0.
        float s = 50.0f;
        std::string slope = "  vert.";
        if (dx > 0.01f) {
            s = (r.ys(i) - r.ys(i + 1)) / dx;
            if (s < 50.0f) slope = fmtF(100.0f * s, 7, 1);
        }
        const float ci = r.ciri(i);
        // Both forms fill 10 columns: 5.6 takes one decimal and two blanks, 0.035 three decimals.
        const std::string retard = ci > 1.0f ? fmtF(ci, 8, 1) + "  " : fmtF(ci, 10, 3);
        const bool noRoots = ci <= 1.0f && r.cfri(i) <= 0.0f && std::fabs(r.drtri(i) - 0.499f) <= 0.0001f;
        const std::string roots = noRoots ? std::string(8, ' ') : fmtF(r.drtri(i), 8, 1);
        // iece is tested before ibg, since an i past both would otherwise print the upper-case
        // label. A falling segment before both repeats the label of the row above, so label has to
        // outlive the loop pass.
        if (s < 0.0f) {
            label = i >= v.ibs ? "INLET " : "inlet ";
        } else if (s == 0.0f) {
            label = "CREST ";
        } else if (i >= v.iece) {
            label = "exit  ";
        } else if (i >= v.ibg) {
            label = "EXIT  ";
        } else if (label.empty()) {
            // A first segment falling upstream of the crest has no row to
            // repeat: it belongs to the inlet.
            label = i >= v.ibs ? "INLET " : "inlet ";
        }
        o.line(fmtI(i, 4) + fmtF(r.xs(i), 8, 0) + fmtF(r.xs(i + 1), 8, 0) + slope + retard + " " +
               fmtF(r.cfri(i), 8, 2) + fmtI(r.mcri(i), 8) + roots + "    " + label);
    }
    o.line("  ");
    if (manning)
        o.line("  @ The program interprets retardance curve index entries of less than 1 as" + std::string(3, ' ') +
               " Manning's \"n\" values.");
    o.line(stars);
}

}  // namespace spill

// The first internal-erosion section of the run (set-up step for an
// internal-erosion run): the embankment section at the conduit station.
#include <array>

#include "engines/dam/convergence.h"
#include "engines/dam/internal_erosion.h"
#include "engines/dam/report.h"
#include "engines/dam/state.h"

namespace quelda::dam {

// Finds the crest segment that holds the conduit station, takes the crest elevation there and lets
// IntBreachInit build row 1 of the section.
void InternalErosionSetup(DamState& s) {
    int i = 0;
    for (int k = 2; k <= s.ncrestprf; ++k)
        if (s.station(k) >= s.ieprofsta) { i = k; break; }
    if (i == 0) {
        putBlank(s);
        putLine(s, "     ***** Error -- Conduit station (" + fmtF(s.ieprofsta, 8, 2) + ") is past the end of dam (" +
                       fmtF(s.station(s.ncrestprf), 8, 2) + ").");
        putBlank(s);
        throw RunStop();
    }
    // Two crest points at one station would divide by zero, so the later one's elevation is used.
    // Otherwise stations 100 and 200 with elevations 50 and 54 give 51 at station 125.
    const double ds = s.station(i) - s.station(i - 1);
    const double ec = ds != 0 ? s.elevation(i - 1) + (s.elevation(i) - s.elevation(i - 1)) *
                                                         (s.ieprofsta - s.station(i - 1)) / ds
                              : s.elevation(i);
    const double xu = (ec - s.dambase) * s.upslope;
    // Slopes are horizontal run per unit of height: height 20, upslope 3, damwidth 10 and
    // initslope 2 give 0, 60, 70 and 110.
    std::array<double, 4> xs{0.0, xu, xu + s.damwidth, xu + s.damwidth + (ec - s.dambase) * s.initslope};
    std::array<double, 4> ys{s.dambase, ec, ec, s.dambase};
    IntBreachInit(s, xs, ys);
    // Must follow IntBreachInit, because each later row starts as a copy of row 1.
    for (int t = 2; t <= s.hout.n; ++t) {
        for (int p : {0, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14}) {
            s.dxc(t, p) = s.dxc(1, p);
            s.eyc(t, p) = s.eyc(1, p);
        }
        s.ledgeb1(t) = s.ledgeb1(1);
        s.hedgeb1(t) = s.hedgeb1(1);
    }
}

}  // namespace quelda::dam

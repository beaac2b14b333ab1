/*
 * Carries a deck already read into `s` through the rest of the run. Set-up builds the working
 * tables, the time loop fills the step series, and the report sections then read both from the
 * same DamState. The order matters: the sections that work by time step come before the principal
 * spillway rating is rebuilt, because the rebuild overwrites arrays in `s`.
 */
#include "engines/dam/runphases.h"

#include <stdexcept>
#include <vector>

#include "engines/dam/principal_spillway.h"
#include "engines/dam/report.h"
#include "engines/dam/setup.h"
#include "engines/dam/stage.h"
#include "engines/dam/summary.h"
#include "engines/dam/tables.h"
#include "engines/dam/timeloop.h"

namespace quelda::dam {

namespace {

// The auxiliary ratings sit in an else branch: with both debug flags set and a principal spillway
// in the run, its listing alone appears here, runPhases having already called RatingTable for the
// pair.
void listings(DamState& s) {
    const bool ps = !s.nopspw;
    if (s.debugps && ps) {
        Output(s, s.xpn.elev, s.xpn.psq, s.xpn.n, "Prin. Spw. Rating", ListingCode(s.xpn.psq, s.xpn.n));
    } else if (s.debugaux) {
        AuxDiagnosticRatings(s);
    }
    if (s.debugarea && !s.volgiven)
        Output(s, s.xpn.elev, s.xpn.area, s.xpn.n, "Expanded Area", ListingCode(s.xpn.area, s.xpn.n));
    if (s.debugvol) {
        if (!s.volgiven) Output(s, s.str.elev, s.str.vol, s.str.n, "Generated Volume", ListingCode(s.str.vol, s.str.n));
        if (s.lowvolume) Output(s, s.lowvelev, s.lowvol, s.nvolpts, "Expanded Low Volume", 1);
        Output(s, s.xpn.elev, s.xpn.vol, s.xpn.n, "Expanded Volume", ListingCode(s.xpn.vol, s.xpn.n));
    }
}

}  // namespace

void runPhases(DamState& s) {
    RunSetup(s);
    TimeLoop(s);
    // Up to here hout.n is the series capacity; cutting it to kpts makes later loops, such as the
    // one in StabilityTable, end at the last computed step.
    if (s.hout.n > s.kpts) s.hout.n = s.kpts;
    if (s.capreached && !s.drawdown) {
        putBlank(s);
        putLine(s, "     ^^^^^ Warning -- Step capacity of " + std::to_string(s.hout.n + 1) +
                       " steps reached; the routing stopped at " + fmtF(s.embtime(s.kpts), 10, s.timedp - '0') +
                       " hours.");
    }
    s.discdp = DischargeDecimals(s);
    if (s.bigstep) {
        putBlank(s);
        putLine(s, "     ^^^^^ Warning -- More than 10% of dam height eroded in a single time step.");
        putLine(s, std::string(22, ' ') + "A smaller time increment may want to be considered.");
        putBlank(s);
    }
    for (int j = 1; j <= s.nspway; ++j)
        if (s.aux.antype(j) == 2) StabilityTable(s, j);
    Summary(s);
    if (s.debughyd) {
        RoutingTable(s);
        if (s.ierosion) SectionFile(s);
    }
    if (!s.nopspw && s.debugps && (s.psinlet || s.pshood)) {
        const int N = s.xpn.n;
        // From here twelev holds one tailwater per table row and its earlier contents are gone, so
        // nothing below may index it by time step.
        s.twelev.alloc(N);
        std::vector<double> elev(static_cast<std::size_t>(N)), q(static_cast<std::size_t>(N)),
            tw(static_cast<std::size_t>(N), 0.0);
        for (int i = 1; i <= N; ++i) elev[static_cast<std::size_t>(i - 1)] = s.xpn.elev(i);
        PSBuild(s, elev, q, N, tw);
        for (int i = 1; i <= N; ++i) {
            s.xpn.psq(i) = q[static_cast<std::size_t>(i - 1)];
            s.twelev(i) = tw[static_cast<std::size_t>(i - 1)];
        }
    }
    if (s.debugps && s.debugaux) RatingTable(s);
    listings(s);
}

}  // namespace quelda::dam

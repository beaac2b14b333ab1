// Auxiliary spillway discharge by water-surface profile: the discharge whose
// upstream energy elevation, stepped up from the hydraulic control by the
// standard step method, equals the reservoir elevation.
#pragma once

#include <limits>
#include <vector>

#include "engines/dam/state.h"

namespace quelda::dam {

// What a profile's result owes to the tailwater. The tailwater enters the
// march only through comparisons unless it drowns a control; a result found
// without a drowned control, failure or station move is the same for every
// tailwater that takes each comparison the same way, and so are the
// diagnostic lines written on the way.
struct TailwaterTrace {
    bool drowned = false;   // a control depth was set by the tailwater
    std::vector<int> printed;   // the diagnostic values written, in order
    // Every control was free because TW < its critical level: the lowest one.
    double freeBelow = std::numeric_limits<double>::infinity();
    bool aboveCrest = false;   // TW > crest point (the head is then E - TW)
    bool marched = false;      // the discharge search ran
};

// Profile arrays hold point j (1-based) at index j-1. x may be changed: two
// stations closer than 0.001 ft are moved 0.001 ft apart, in the caller's
// data. ci has one value per reach (n-1 values, more are ignored).
// status: 0 when the discharge is usable (+10 crest mismatch, +1 no head).
// fail: the caller's profile-failure flag, set to 1 when a profile cannot be
// solved; once set, every later search of the same caller gives 0.
double WspVrt(double nmin, std::vector<double>& x, const std::vector<double>& y,
              const std::vector<double>& ci, int n, double b, double z, double E,
              double crest, double TW, int& status, int& fail, TailwaterTrace* trace = nullptr);

// Upstream energy elevation for discharge Q (Q may be raised internally and
// is given back unchanged). c: control (highest) point; N: reaches; S0 per
// reach (index j-1 for reach j).
double QHead(double& Q, const std::vector<double>& x, const std::vector<double>& y, int N,
             const std::vector<double>& ci, const std::vector<double>& S0, double nmin,
             double b, double z, int c, double TW, int& fail, TailwaterTrace* trace = nullptr);

// Discharge of computed auxiliary spillway i (its surface profile) at
// reservoir elevation E with tailwater TW: 0 when the profile gives no
// usable discharge. Stations that WspVrt moves apart stay moved in s. The
// last discharge of each spillway is kept with the tailwater range it holds
// for (s.auxKept) and given again for the same elevation inside that range.
double AuxProfileFlow(DamState& s, int i, double E, double TW, int& fail);

// Diagnostic rating of every computed auxiliary spillway (no rating table)
// from its crest up to the top of dam Et, written into the report.
void AuxSpwCompute(DamState& s, double Et);

}  // namespace quelda::dam

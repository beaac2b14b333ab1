// Overtopping flow over the crest profile: unit discharge over each crest
// section (weir coefficient or broad-crested weir with a hydraulic control
// on the downstream face and vegetal retardance), integrated along the crest.
#pragma once

#include <limits>
#include <vector>

#include "engines/dam/state.h"

namespace quelda::dam {

// Section arrays hold point j (1-based) at index j-1; ci holds one value per
// segment (segment j from point j to j+1).

// What an overtopping result owes to the tailwater hgl: it enters only through
// comparisons unless it drowns a control or a weir. A result found without
// that and without a station move is the same for every hgl that takes each
// comparison the same way: hgl <= every free control level (`cap`) and the
// same answer to "E <= hgl + 0.0005" wherever that was asked.
struct OvertopTrace {
    bool drowned = false;
    bool moved = false;
    double cap = std::numeric_limits<double>::infinity();
    bool asked = false;       // "E <= hgl + 0.0005" was asked ...
    bool submerged = false;   // ... and this was the answer
    void freeBelow(double level) {
        if (level < cap) cap = level;
    }
};

// Slopes s (positive downhill), highest point yc and its index ic (later
// points win ties). Stations closer than 0.01 ft are moved apart in x.
void CrestLocate(std::vector<double>& x, const std::vector<double>& y, int m,
                 std::vector<double>& s, double& yc, int& ic);

// Index of the control point for unit discharge q.
int HydCntlLoc(double q, const std::vector<double>& ci, const std::vector<double>& s, int m,
               int ic);

// Energy head above the section's highest point for unit discharge q.
double UQHead(double q, const std::vector<double>& x, const std::vector<double>& y,
              const std::vector<double>& s, const std::vector<double>& ci, int m, int ic,
              double hgl, OvertopTrace* trace = nullptr);

// Unit discharge (cfs/ft) over one section at reservoir E and tailwater hgl.
double QBWC(std::vector<double>& x, const std::vector<double>& y,
            const std::vector<double>& ci, int m, double E, double hgl, OvertopTrace* trace = nullptr);

// Unit discharges q and heads h (index i-1 for crest point i) along the crest;
// fills s.coeff and raises qmax.
void QFlow(DamState& s, double E, std::vector<double>& q, std::vector<double>& h,
           double& qmax, double hgl, int ncrestprf, int m, OvertopTrace* trace = nullptr);

// Overtopping discharge Qot (cfs) and largest unit discharge qmax (cfs/ft).
// The last result is kept with the tailwater range it holds for (s.otKept)
// and given again for the same elevation inside that range.
void TotalQ(DamState& s, double E, double& Qot, double& qmax, double hgl);

// Closed forms of one crest interval of length L with heads h1, h2 and
// coefficients C1, C2 varying linearly along it.
double IntervalDischarge(double L, double h1, double h2, double C1, double C2);

}  // namespace quelda::dam

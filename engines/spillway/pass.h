// One pass of the integrity analysis: the unit discharges, the reaches of
// the profile, the erosion integration through the three phases and the
// condensed headcut results.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "arrays.h"
#include "state.h"
#include "surface.h"

namespace spill {

// Pass error codes (status word 1) beyond the classic ones (2 crest at or
// below the valley floor, 3 eroded surface intersection, 4 capacity,
// 5 adverse or zero-drop vertical reach).
constexpr int kPassErrorNoSection = 6;  // bottom width and side slope both zero

// Results of a pass that the report and the result values use.
struct PassResult {
    int crest = 0;          // index of the crest point
    float crestElev = 0.0f;
    int p = 0;              // upstream end of the level reach ending at the crest (0: none)
    float xp = 0.0f;        // station of that point, or of the crest when there is none
    float upBegin = 0.0f, upFinal = 0.0f, upHeight = 0.0f;
    float hiBegin = 0.0f, hiFinal = 0.0f, hiHeight = 0.0f;
    float damageSta = 0.0f;
    int breachStep = 0;
    int nr = 0;             // reach count of the pass
    PassStatus status{};
    float profileArea = 0.0f, erodedArea = 0.0f, percentEroded = 0.0f;
};

// Working tables of the erosion integration of one pass.
struct PassWork {
    int nh = 0;    // points of the pass hydrograph
    int nr = 0;    // reach count
    int c = 0;     // crest index
    int p = 0;     // level-reach point (0: none)
    float xp = 0.0f;  // station standing for point p
    Vec1<float> S{"slope"};     // slope of each reach, downhill positive
    Vec1<int> mc{"mcode"};      // maintenance code of each reach
    Vec1<int> link{"link"};     // + headcut record, - unfailed-reach entry
    std::vector<std::array<int, 2>> entries;  // percentages of each unfailed reach
    int count = 0;              // headcut records of the pass
    PassStatus status{};
    bool notePending = false;
    Vec1<float> noteValues{"notes"};
    ESurfResult chosen;
};

// Critical depth (ft) of a trapezoidal channel; false in ok when the
// channel has no section (b + z <= 0) or the iteration does not settle.
float DCrit(float q, float b, float z, float scale, bool& ok);

// Unit discharges of the pass hydrograph qt(1..nh) into qu(0..nh).
// False when the channel has no flow section.
bool QUnit(SpillState& st, int nh, float b, float z);

// Depth eroded in one step at base elevation y0 through the layers f.
float Dcmck(float tau, const std::vector<float>& tauc, const std::vector<float>& kd, float dt, float y0,
            const FaceLayers& f, float evvf);

// Erosion integration of the pass (phases 1 to 3), then the eroded surface.
void Cinteg(SpillState& st, PassWork& w);

// Bytes the erosion integration and the eroded surface of a pass take for
// `layers` layers, the longest of `longest` points: the layer lists of a
// face and the erosion constants, and a cut along a layer merged into the
// running surface.
double LayerWorkBytes(long layers, long longest);

// One pass for bottom width b over the pass hydrograph qt(0..nh).
PassResult P2Integ(SpillState& st, float b, int nh, bool& notePending, Vec1<float>& noteValues);

// Grows a table to at least hi, keeping its contents.
template <class T>
void GrowTo(Vec1<T>& v, long hi, T init = T{})
{
    if (v.allocated() && v.hi() >= hi) return;
    Vec1<T> old = std::move(v);
    v.alloc(old.allocated() ? old.lo() : 1, hi, init);
    if (old.allocated())
        for (long i = old.lo(); i <= old.hi(); ++i) v[i] = old[i];
}

}  // namespace spill

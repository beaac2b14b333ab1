// The embankment values that one attempt of a time step changes besides its
// step results. A step that is subdivided is redone from the same start: the
// abandoned attempt must leave nothing in the stress integral, the running
// stress maximum or the breach phase times.
#pragma once

#include "engines/dam/state.h"

namespace quelda::dam {

struct StepStart {
    double taudfesint = 0, taudftotal = 0, maxintgrl = 0;
    double taug = 0, tauef = 0;
    double breachinit = 0, breachform = 0;
    bool otbreach = false;
    double timeofbreach = 0;
    double finalbrwidth = 0, upheadcut = 0;
    bool bigstep = false;
    bool damcollapse = false;
};

inline StepStart SaveStepStart(const DamState& s) {
    return StepStart{s.taudfesint, s.taudftotal, s.maxintgrl,    s.taug,
                     s.tauef,      s.breachinit, s.breachform,   s.otbreach,
                     s.timeofbreach, s.finalbrwidth, s.upheadcut, s.bigstep,
                     s.damcollapse};
}

inline void RestoreStepStart(DamState& s, const StepStart& v) {
    s.taudfesint = v.taudfesint;
    s.taudftotal = v.taudftotal;
    s.maxintgrl = v.maxintgrl;
    s.taug = v.taug;
    s.tauef = v.tauef;
    s.breachinit = v.breachinit;
    s.breachform = v.breachform;
    s.otbreach = v.otbreach;
    s.timeofbreach = v.timeofbreach;
    s.finalbrwidth = v.finalbrwidth;
    s.upheadcut = v.upheadcut;
    s.bigstep = v.bigstep;
    s.damcollapse = v.damcollapse;
}

}  // namespace quelda::dam

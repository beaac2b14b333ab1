// Cross-checks of a loaded job (at GO,HYD) and the flow-resistance checks
// of the surface reaches and of the ASDATA record.
#include <cmath>

#include "engine.h"
#include "format.h"
#include "geometry.h"
#include "messages.h"

namespace spill {

namespace {

// Used in two ways: an entry below it counts as not given, and two values no further apart than
// this count as equal.
constexpr float kTiny = 0.000001f;

bool differs(float a, float b) { return std::fabs(a - b) > kTiny; }

// Only reports. The reach value has already won when this is called, and the ASDATA figure is left
// as it is.
void retardanceOverridden(SpillState& st, float value, const char* part) {
    msg(st, {" ***** Message - Flow Retardance entry on ASDATA overridden by later Flow",
             k17 + "Resistance entry of " + fmtF(value, 7, 3) + " for part or all of the " + part + "."});
}

// Callers pass the inlet value after the 0.01 minimum has been applied, so the figure printed is
// the one the run goes on with.
void backwater(SpillState& st, float n) {
    warn(st, {" ***** Warning - Auxiliary Spillway Backwater computations based on Manning's \"n\"" + k17 + "of" +
              fmtF(n, 7, 3) + " for Inlet Channel."});
}

void belowMinimum(SpillState& st) {
    warn(st, {" ***** Warning - Manning's \"n\" values below 0.01 adjust to program minimum (0.01)."});
}

// Reach defaults and messages once the crest station w is known. False
// when the checks must stop (never: the reach steps write no errors).
void reachDefaults(SpillState& st, float w, float first, float last, float crest, const char* source) {
    A_Variable_Mod& v = st.var;
    A_Reach_Mod& r = st.reach;
    if (v.nsrch > 0) {
        // Fills reaches without a resistance from ASDATA: the general value ciesr first, then the
        // inlet value ciesd or the exit value ciext on top if given. If none is given the entry
        // stays near 0 and gets the 0.04 default further down.
        for (int k = 1; k <= v.nsrch; ++k) {
            if (!(r.cii(k) < kTiny)) continue;
            r.cii(k) = v.ciesr;
            // A reach belongs to the inlet if it starts 2 or more upstream of the crest station.
            // With w = 100, a start at 98 takes ciesd and a start at 98.5 takes ciext.
            if (r.xsx1(k) <= w - 2.0f) {
                if (v.ciesd >= kTiny) r.cii(k) = v.ciesd;
            } else if (v.ciext >= kTiny) {
                r.cii(k) = v.ciext;
            }
        }
    } else {
        // With no reach records, two reaches are made that meet at the crest station: first to w
        // for the inlet, w to last for the exit. The code below can then rely on nsrch being at
        // least 1.
        v.nsrch = 2;
        r.xsx1(1) = first;
        r.xsx2(1) = w;
        r.xsx1(2) = w;
        r.xsx2(2) = last;
        r.cii(1) = v.ciesr;
        r.cii(2) = v.ciesr;
        if (v.ciesd >= kTiny) r.cii(1) = v.ciesd;
        if (v.ciext >= kTiny) r.cii(2) = v.ciext;
    }
    int defaulted = 0;
    for (int k = 1; k <= v.nsrch; ++k)
        if (r.cii(k) < kTiny) {
            // Has to follow the ASDATA fill above, so that 0.04 is used only where neither the
            // reach nor ASDATA gave a value.
            r.cii(k) = 0.04f;
            ++defaulted;
        }
    if (defaulted > 0)
        msg(st, {" ***** Message - Default Roughness of 0.04 used in " + fmtI(defaulted, 2) + " of the " +
                 fmtI(v.nsrch, 2) + " input reaches."});
    // Finds the reach at the crest, the first one that ends no more than 2 short of w; the last
    // reach serves if none does. With w = 100 and ends at 60, 99 and 200, reach 2 is chosen, since
    // 60 is below 98 and 99 is not.
    int i1 = v.nsrch;
    if (r.xsx2(1) >= w - 2.0f || v.nsrch == 1) {
        i1 = 1;
    } else {
        for (int k = 2; k <= v.nsrch; ++k)
            if (r.xsx2(k) >= w - 2.0f) {
                i1 = k;
                break;
            }
    }
    // Copied before the 0.01 minimum is applied to the reaches, which is why J and X must be
    // raised separately below.
    float J = r.cii(i1);
    int inletDiffer = 0;
    // Walks the inlet reaches up to the crest reach to report where they depart from ASDATA, and
    // counts those that differ from the crest reach. That count later decides on the backwater
    // warning.
    for (int k = 1; k <= i1; ++k) {
        if (v.ciesd > kTiny && differs(v.ciesd, r.cii(k)))
            msg(st, {" ***** Message - Inlet Flow Resistance value of" + fmtF(v.ciesd, 7, 3) + " from ASDATA overridden",
                     k17 + "by entry of " + fmtF(r.cii(k), 7, 3) + " from ASSURFACE records."});
        else if (v.ciesr >= kTiny && differs(v.ciesr, r.cii(k)))
            retardanceOverridden(st, r.cii(k), "Inlet");
        if (differs(r.cii(k), J)) ++inletDiffer;
    }
    // Finds the first reach from i1 on that ends at least 2 beyond w, or the last one. A single
    // reach that spans the crest is both i1 and i2, so its value serves for inlet and exit alike.
    int i2 = v.nsrch;
    for (int k = i1; k <= v.nsrch; ++k)
        if (r.xsx2(k) >= w + 2.0f) {
            i2 = k;
            break;
        }
    float X = r.cii(i2);
    for (int k = i2; k <= v.nsrch; ++k) {
        if (v.ciext >= kTiny && differs(v.ciext, r.cii(k)))
            msg(st, {" ***** Message - Exit Flow Resistance value of" + fmtF(v.ciext, 7, 3) + " from ASDATA overridden",
                     k17 + "by entry of " + fmtF(r.cii(k), 7, 3) + " from ASSURFACE records."});
        else if (v.ciesr >= kTiny && differs(v.ciesr, r.cii(k)))
            retardanceOverridden(st, r.cii(k), "Exit");
    }
    // The minimum is applied after the override messages, so those quote the values before they
    // were raised.
    bool raised = false;
    for (int k = 1; k <= v.nsrch; ++k)
        if (r.cii(k) < 0.01f) {
            r.cii(k) = 0.01f;
            raised = true;
        }
    if (raised) {
        belowMinimum(st);
        if (J < 0.01f) J = 0.01f;
        if (X < 0.01f) X = 0.01f;
    }
    // From here on the ASDATA fields hold the resistances in effect at the crest, not the entered
    // ones. The comparisons with ASDATA above must therefore come first.
    v.ciesd = J;
    v.ciext = X;
    // Values below 1 are taken as Manning's n and larger ones as a retardance curve index; the
    // warning concerns only the former.
    if (J < 1.0f && inletDiffer > 0) backwater(st, v.ciesd);
    msg(st, {" ***** Message - Auxiliary Spillway Crest elevation is set to " + fmtF(crest, 8, 2) + " from the",
             k17 + fmtA(source, 7) + " records."});
    v.tiesta = w;
    // The detailed reach checks run only when an ASSURFACE table was given, so the two reaches
    // made up above skip them. They come last because they work on the completed resistances.
    if (st.sw.kestbl[3] != 0) SurfCk(st, 1);
}

// Completes four resistances, entries 1 and 2 for the inlet and 3 and 4 for the exit, working on
// local copies that are written back at the end. Entries 2 and 3 are the ones compared with ASDATA
// and finally stored as its inlet and exit values.
void twoSurfaceDefaults(SpillState& st) {
    A_Variable_Mod& v = st.var;
    A_Reach_Mod& r = st.reach;
    float e1 = r.cii(1), e2 = r.cii(2), e3 = r.cii(3), e4 = r.cii(4);
    // A missing first entry takes the second; if both are missing they share ciesd, else ciesr. A
    // missing second entry prefers ASDATA to its neighbour: with e1 = 0.05, e2 = 0 and ciesd =
    // 0.03, e2 becomes 0.03.
    if (e1 < kTiny) {
        if (e2 >= kTiny) {
            e1 = e2;
        } else if (v.ciesd >= kTiny) {
            e1 = e2 = v.ciesd;
        } else if (v.ciesr >= kTiny) {
            e1 = e2 = v.ciesr;
        }
    } else if (e2 < kTiny) {
        e2 = v.ciesd >= kTiny ? v.ciesd : v.ciesr >= kTiny ? v.ciesr : e1;
    }
    if (e1 <= kTiny) e1 = e2 = 0.04f;
    // Kept from before the minimum is applied, so the backwater warning still sees a difference
    // that the raise removes: 0.004 and 0.008 both become 0.01, yet the warning is given.
    const float e1a = e1, e2a = e2;
    if (v.ciesr >= kTiny && v.ciesd <= kTiny && differs(v.ciesr, e2)) retardanceOverridden(st, e2, "Inlet");
    if (v.ciesd >= kTiny && differs(v.ciesd, e2))
        msg(st, {" ***** Message - Inlet Flow Resistance value of" + fmtF(v.ciesd, 7, 3) + " from ASDATA overridden",
                 k17 + "by entry of" + fmtF(e2, 7, 3) + " from ASINSURF record."});
    // The exit pair mirrors the inlet pair: entry 4 copies entry 3, while a missing entry 3 looks
    // to ASDATA before it falls back on entry 4.
    if (e3 >= kTiny) {
        if (e4 < kTiny) e4 = e3;
    } else if (e4 < kTiny) {
        if (v.ciext >= kTiny) e3 = e4 = v.ciext;
        else if (v.ciesr >= kTiny) e3 = e4 = v.ciesr;
    } else {
        e3 = v.ciext >= kTiny ? v.ciext : v.ciesr >= kTiny ? v.ciesr : e4;
    }
    // Reached with e3 still unset only if both exit entries and both ASDATA values that could
    // replace them are missing.
    if (e3 < kTiny) {
        e3 = e4 = 0.04f;
        msg(st, {" ***** Message - Exit Roughness values missing; default value of \"n\" = 0.04 used."});
    }
    if (v.ciesr >= kTiny && v.ciext <= kTiny && differs(v.ciesr, e3)) retardanceOverridden(st, e3, "Exit");
    if (v.ciext >= kTiny && differs(v.ciext, e3))
        msg(st, {" ***** Message - Exit Flow Resistance value of" + fmtF(v.ciext, 7, 3) + " from ASDATA overridden",
                 k17 + "by entry of" + fmtF(e3, 7, 3) + " from ASEXURF records."});
    if (e3 >= 1.0f || v.ciext >= 1.0f) v.ibg = 3;
    bool raised = false;
    // Goes through pointers so that the raise changes the four locals themselves.
    for (float* e : {&e1, &e2, &e3, &e4})
        if (*e < 0.01f) {
            *e = 0.01f;
            raised = true;
        }
    if (raised) belowMinimum(st);
    r.cii(1) = e1;
    r.cii(2) = e2;
    r.cii(3) = e3;
    r.cii(4) = e4;
    v.ciesd = e2;
    v.ciext = e3;
    if (v.ciesd < 1.0f && std::fabs(e1a - e2a) >= kTiny) backwater(st, v.ciesd);
}

}  // namespace

// Settles where the crest and the resistances come from, completes them, then fills in slope and
// profile defaults and lastly tests for required records. A failed check returns at once, so later
// checks may rely on the earlier ones.
void LoadCk(SpillState& st) {
    A_Variable_Mod& v = st.var;
    A_Reach_Mod& r = st.reach;
    const auto& kestbl = st.sw.kestbl;
    const bool existing = v.acsurf == "Y";
    // The tie-in station is demanded only when no existing surface or profile table is there to
    // supply it; with those, reachDefaults sets tiesta from the crest point.
    if (v.tiesta <= 0.0f && v.acsurf == "N" && kestbl[4] == 0) {
        fail(st, {" ***** Error(43) - Tie-in station for the downstream edge of the Auxiliary",
                  k19 + "Spillway Crest is required input on ASDATA record."});
        return;
    }
    // An existing surface takes precedence over a profile table. An ASSURFACE table needs one of
    // the two, because its reaches are placed relative to a crest station taken from surface
    // points.
    enum class Source { Existing, Profile, Skip, TwoSurface } src;
    if (kestbl[3] != 0) {
        if (existing) src = Source::Existing;
        else if (kestbl[4] != 0) src = Source::Profile;
        else {
            fail(st, {" ***** Error(122) - ASSURFACE Table should be used only with ASSPRF or",
                      k20 + "with a Spillway Surface defined by the ASCOORD Tables."});
            return;
        }
    } else if (existing) {
        src = Source::Existing;
    } else if (kestbl[4] != 0) {
        src = Source::Profile;
    } else if (v.nprfl == 30) {
        src = Source::Skip;
    } else {
        src = Source::TwoSurface;
    }
    if (src == Source::Existing) {
        int ierr = 0, m2 = 0, npts = 0, trials = 0;
        float xd = 0.0f;
        GChexs(st, v.nlayer, ierr, m2, xd, npts, trials);
        v.nesf = npts;
        // Must precede the crest search, which reads point 1 and the last point.
        if (ierr != 0 || npts < 2) {
            fail(st, {" ***** Error(102) - Auxiliary Spillway Surface not computed from ASCOORD Tables.",
                      k20 + " Unable to reorder materials (see Error 98);",
                      k20 + " or distances not increasing '(see Error 99);",
                      k20 + "or less than 2 points on the surface (see Error 109)."});
            return;
        }
        // Takes the highest point and, on a level crest, the last of the equal ones, within 0.001.
        // Elevations 98, 100, 100, 97 give point 3, so the crest station is the far edge of the
        // crest.
        int c = 1;
        for (int j = 2; j <= npts; ++j)
            if (r.yesf(j) >= r.yesf(c) - 0.001f) c = j;
        v.ibg = c;
        reachDefaults(st, r.xesf(c), r.xesf(1), r.xesf(npts), r.yesf(c), "ASCOORD");
    } else if (src == Source::Profile) {
        // Here ibg is read, not set: it must already hold the index of the crest point in the
        // profile.
        const int c = v.ibg;
        reachDefaults(st, r.xsi(c), r.xsi(1), r.xsi(v.nspi), r.ysi(c), "ASSPRFL");
    } else if (src == Source::TwoSurface) {
        twoSurfaceDefaults(st);
    }
    const bool existingCoord = kestbl[1] != 0 && existing;
    if (!existingCoord && kestbl[4] == 0 && st.surf.exits <= 0.0f) {
        st.surf.exits = 0.04f;
        msg(st, {" ***** Message - No Exit Slope given: a default slope of " + fmtF(st.surf.exits, 4, 2) +
                 " ft/ft is used."});
    }
    if (!existingCoord && kestbl[4] == 0 && (v.nprfl < 1 || v.nprfl > 29)) {
        v.nprfl = 1;
        warn(st, {" ***** Warning - No Inlet Slope data given in the input: assuming level crest",
                  k17 + "with Profile Reference Number 1."});
    }
    if (v.evvf <= 0.0f) {
        fail(st, {" ***** Error(46) - Valley Floor Elevation is required input on POOLDATA",
                  k19 + "record with Integrity Analysis."});
        return;
    }
    if (kestbl[1] == 0 || kestbl[2] == 0) {
        fail(st, {" ***** Error(125) - ASCOORD and ASMATERIAL Tables are required for an Integrity Analysis."});
        return;
    }
    if (existing) {
        if (kestbl[3] == 0) {
            fail(st, {" ***** Error(126) - ASSURFACE Table is required with existing site for Integrity Analysis."});
            return;
        }
        if (v.cntsdp > 0.0f) {
            warn(st, {" ***** Warning - Constructed Topsoil depth of " + fmtF(v.cntsdp, 4, 1) +
                          " ft. notused with existing",
                      k17 + "site; depth reset to 0.0 ft."});
            // Cleared after the warning, which prints the depth as entered.
            v.cntsdp = 0.0f;
        }
    } else if (kestbl[4] != 0 && kestbl[3] == 0) {
        fail(st, {" ***** Error(127) - ASSURFACE Table is required in combination with an", k20 + "ASSPRFL Table."});
        return;
    }
    // Without a width above 0 no pass is made: the run would end as if
    // computed, its result file empty.
    if (v.bottomWidthCount == 0) {
        fail(st, {" ***** Error - No bottom width above 0 on the BTMWIDTH record: the",
                  k19 + "spillway has no flow section to analyse."});
        return;
    }
    // A step of 0 or below gives times that do not advance or run
    // backwards, and durations of 0 or below.
    if (v.nhpts > 0 && !(v.delth > 0.0f)) {
        // The condition is written as "not above 0" so that a NaN step is refused too. No return
        // is needed, as this is the last check.
        fail(st, {" ***** Error - Hydrograph time increment of" + fmtF(v.delth, 8, 3) + " hours is not above 0:",
                  k19 + "times and durations cannot be computed."});
    }
}

// Checks and adjusts resistances in a scratch list, then writes them back in one go. Kind 1 takes
// the ASSURFACE reaches with their cover, rooting and maintenance entries; any other kind takes
// the ASDATA inlet and exit values as reaches 1 and 2. A range error does not end the loop, so the
// remaining reaches are still reported.
void SurfCk(SpillState& st, int kind) {
    A_Variable_Mod& v = st.var;
    A_Reach_Mod& r = st.reach;
    const std::string L = kind == 1 ? "ASSURFACE" : "ASDATA   ";
    int count = 0;
    std::vector<float> vals(3, 0.0f);
    if (kind == 1) {
        count = v.nsrch;
        // One slot more than the count, because the list is indexed from 1 like the reach tables
        // and slot 0 stays unused.
        vals.assign(static_cast<std::size_t>(count) + 1, 0.0f);
        for (int i = 1; i <= count; ++i) {
            if (r.mci(i) < 1 || r.mci(i) > 3) {
                r.mci(i) = 3;
                warn(st, {" ***** Warning - Maintenance Code for ASSURFACE Reach record " + fmtI(i, 2),
                          k17 + "is out of range 1-3, value of " + fmtI(3, 1) + " used."});
            }
            if (r.cii(i) < 1.0f && r.cfi(i) == 0.0f) {
                msg(st, {" ***** Message - Values from ASSURFACE, Reach " + fmtI(i, 2) + " imply a vegetal cover with",
                         k17 + "\"n\" of " + fmtF(r.cii(i), 5, 3) + "."});
                if (r.drti(i) > 0.0f)
                    warn(st, {" ***** Warning - Rooting Depth of" + fmtF(r.drti(i), 5, 1) +
                              " not appropriate: ASSURFACE Reach " + fmtI(i, 2) + "."});
                // The default lies just under 0.5 on purpose of the rock tests below, which
                // compare the depth with 0.5: a defaulted depth counts as shallow, never as deep.
                if (r.drti(i) == 0.0f) r.drti(i) = 0.499f;
            } else if (r.drti(i) == 0.0f) {
                r.drti(i) = 0.499f;
                msg(st, {" ***** Message - ASSURFACE Reach " + fmtI(i, 2) + ": Zero Rooting Depth is defaulted to O.5 Ft."});
            }
            vals[static_cast<std::size_t>(i)] = r.cii(i);
        }
    } else {
        count = 2;
        // The general value stands in for whichever of the inlet and exit values is not given.
        vals[1] = vals[2] = v.ciesr;
        if (v.ciesd >= kTiny) vals[1] = v.ciesd;
        if (v.ciext >= kTiny) vals[2] = v.ciext;
    }
    for (int i = 1; i <= count; ++i) {
        float& val = vals[static_cast<std::size_t>(i)];
        const std::string reach = " Reach " + fmtI(i, 2);
        if (val > 15.0f) {
            msg(st, {" ***** Error(114) - Vegetal Retardance Curve Index of " + fmtF(val, 5, 1) + " on " + L,
                     k20 + "Reach " + fmtI(i, 2) + " is out of range."});
            // Counted and flagged by hand because the text goes out through msg. The run loop ends
            // the run once it finds istop above 0.
            v.nerr += 1;
            st.io.kstop = 1;
            v.istop = 1;
        } else if (val > 10.0f) {
            warn(st, {" ***** Warning - Vegetal Retardance Curve Index exceeded 10.0 on" + L,
                      k17 + "Reach " + fmtI(i, 2) + "."});
        }
        if (val < 0.01f) {
            // Saved because val is overwritten before the message that quotes the entry. A
            // positive entry such as 0.005 becomes 0.01, while 0 or less counts as missing and
            // becomes 0.04.
            const float given = val;
            if (val > 0.0f) {
                val = 0.01f;
                warn(st, {" ***** Warning - Minimum Manning's \"n\" of " + fmtF(val, 5, 3) + " used in place of given Vegetal",
                          k17 + "Retardamce Curve Index of " + fmtF(given, 6, 4) + " on " + L + reach + "."});
            } else {
                val = 0.04f;
                msg(st, {" ***** Message - Default Manning's \"n\" of " + fmtF(val, 4, 2) + " used in place of given Vegetal",
                         k17 + "Retardance Curve Index of " + fmtF(given, 6, 4) + " on " + L + reach + "."});
            }
        }
        if (val >= 0.2f && val < 1.0f)
            warn(st, {" ***** Warning - Manning's \"n\" of " + fmtF(val, 5, 3) + " entered as Vegetal Retardance Curve",
                      k17 + "Index on " + L + reach + " seems high, needs verification."});
        if (kind == 1) {
            const float cf = r.cfi(i), rd = r.drti(i);
            if (cf > 0.9001f && cf < 1.0f)
                warn(st, {" ***** Warning - Vegetal Cover Factor exceeded 0.9 on " + L + reach + "."});
            // Accepts 0 up to but not including 1.
            if (cf < 0.0f || cf >= 1.0f) {
                msg(st, {" ***** Error(113) - Vegetal Cover Factor of " + fmtF(cf, 5, 1) + " on " + L + reach,
                         k20 + "is out of range."});
                v.nerr += 1;
                st.io.kstop = 1;
                v.istop = 1;
            }
            const std::string rock = " ***** Warning - Reach " + fmtI(i, 2) + ", " + L + " values are not consistent for rock.";
            // Uses the adjusted value, so a reach defaulted to 0.04 is not tested as rock. With n
            // = 0.03, cover 0.5 and a depth defaulted to 0.499, the first test warns.
            if (val < 0.04f) {
                if (rd < 0.5f && cf > 0.0f) warn(st, {rock});
                if (cf <= 0.0f && rd > 0.5f) warn(st, {rock});
            }
            if (cf > 0.0f && val <= 0.02f)
                warn(st, {" ***** Warning - Reach " + fmtI(i, 2) + ", " + L + " values are not consistent for soil."});
        }
    }
    if (kind == 1) {
        for (int i = 1; i <= count; ++i) r.cii(i) = vals[static_cast<std::size_t>(i)];
    } else {
        // Both fields now hold at least 0.01, so later checks treat them as given and prefer them
        // to ciesr.
        v.ciesd = vals[1];
        v.ciext = vals[2];
    }
}

}  // namespace spill

/*
 * Runs the erosion analysis of the auxiliary spillway for one bottom width and turns its outcome
 * into report text and lines of the result file. Route_Esf fills qesav from the hydrograph and has
 * to come before UntSet, which trims qesav into the pass hydrograph qt, lets P2Integ integrate it,
 * appends graph 6 and prints the summaries. UntSet then hands the PassResult and a BarrierSummary
 * to WriteResultValues, so report and result file describe the same pass. Profile, reach tables,
 * barrier data and the error and warning counts are shared through SpillState.
 */
#include "integrity.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine.h"
#include "format.h"
#include "graphs.h"

namespace spill {

namespace {

// Gives the left margin of a report line. n must not be negative, since the cast would turn it
// into a huge length.
std::string B(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// A thin wrapper that lets report lines be written as out(...). It keeps a reference to the
// printer file inside SpillState and so must not outlive it.
class Report {
public:
    explicit Report(SpillState& st) : f_(st.io.prnt) {}
    void operator()(const std::string& s) { f_.line(s); }
    void blank() { f_.blank(); }

private:
    TextFile& f_;
};

// Prints the reason for ending the analysis and changes no state; the callers follow it with
// RunError. A code without a case of its own gets the default text about a missing crest or exit
// reach, so a new code needs a case here.
void ErrorBlock(Report& out, int code)
{
    out.blank();
    out(" ***** Error(111) - Integrity Analysis terminated.");
    out.blank();
    switch (code) {
    case 2:
        out(B(20) + "Auxiliary spillway crest at or below valley floor.");
        break;
    case 3:
        out(B(20) + "Cannot locate intersection of eroded and original surfaces:");
        out(B(20) + "logic error.");
        break;
    case 4:
        out(B(20) + "Too many possible headcuts or too many points in eroded");
        out(B(20) + "surface.  Program array Dimensions exceeded.");
        break;
    case 5:
        out(B(20) + "Adverse slope reach or vertical with negligible drop");
        out(B(20) + "Downstream of crest.");
        break;
    case kPassErrorNoSection:
        out(B(20) + "Bottom width and side slope are both zero: the");
        out(B(20) + "spillway has no flow section.");
        break;
    default:
        out(B(20) + "Spillway has either no crest reach or no exit channel reach.");
        break;
    }
}

void NoteLines(Report& out, const std::string& what, float v)
{
    out.blank();
    out(B(6) + "***Note*** - " + what + fmtF(v, 8, 2) + " feet in a single time step");
    out(B(6) + "may be larger than optimal for computation.");
    out.blank();
}

// Prints the text for the status entries of a finished pass. It has to run before
// WriteResultValues, which writes nwarn to the result file.
void Warnings(Report& out, SpillState& st, const PassStatus& s)
{
    // Entry 8 is left out of the sum because it holds a reach number for the text of entry 9 and
    // is no warning in itself.
    if (s[2] + s[3] + s[4] + s[5] + s[6] + s[7] + s[9] <= 0) return;
    out.blank();
    out(" ***** Warning(s) from Integrity Analysis follow:");
    for (int i = 1; i <= 10; ++i)
        if (s[static_cast<std::size_t>(i)] > 0) st.var.nwarn += 1;
    const std::string w = B(15);
    const std::string q = "\"";
    if (s[2] > 0) {
        out(w + "Questionable line intersect during development of final");
        out(w + "geologic description.  Possible logic error.");
        out.blank();
    }
    if (s[3] > 0) {
        out(w + "No exit reach entered: vertical assumed from crest");
        out(w + "to valley floor.");
        out.blank();
    }
    if (s[4] > 0) {
        out(w + "Unresolved question in eroded surface following specified");
        out(w + " material: probable logic or coding error.");
        out.blank();
    }
    auto w4 = [&] {
        out(w + "Problem in identifying material at headcut:");
        out(w + "Check " + "geologic material continuity.");
        out.blank();
    };
    if (s[5] > 0) w4();
    if (s[6] > 0) {
        // Entry 6 carries two conditions: 1 to 9 stands for the negligible concentration depth,
        // above 9 for the same material problem as entry 5. With both entries set, the material
        // text appears twice.
        if (s[6] > 9) {
            w4();
        } else {
            out(w + "Phase 2 computations initiated with negligible flow");
            out(w + "concentration depth: unusual condition.");
            out.blank();
        }
    }
    if (s[7] > 0) {
        out(w + "Problem in identifying Downstream End of materials: coding");
        out(w + "or logic error implied.");
        out.blank();
    }
    if (s[9] > 0) {
        out(w + "Vegetal cover over a surface material with a diameter greater");
        // Entry 9 is the number of reaches concerned and entry 8 names one of them, so the plural
        // wording is used from two reaches on.
        if (s[9] > 1) {
            out(w + "than 12" + q + " indicated in" + fmtI(s[9], 3) + " reaches, including reach" + fmtI(s[8], 3) +
                ".  Base");
            out(w + "(minimum) value of Manning`s " + q + "n" + q + " computed assuming 12" + q + " material.");
        } else {
            out(w + "than 12" + q + " indicated in reach" + fmtI(s[8], 3) + ".  Base (minimum)");
            out(w + "value of Manning`s " + q + "n" + q + " computed assuming 12" + q + " material.");
        }
        out.blank();
    }
}

}  // namespace

// Moves the rate value to the field the chosen law reads. A semi-log record with 0.03 arrives as
// rtexp = 0.03 and rtconst = 0 and leaves as rtconst = 0.03 and rtexp = 0. The sum finds the value
// in either field, so a second call changes nothing.
void SettleOrlecLaw(A_Orlec_Mod& o)
{
    // The record leaves the value in one field and zero in the other.
    const float v = o.rtconst + o.rtexp;
    if (o.rtlog) {
        o.rtconst = v;
        o.rtexp = 0.0f;
    } else {
        o.rtexp = v;
        o.rtconst = 0.0f;
    }
}

// Returns true after reporting the error, when the spillway must not be analysed. A profile passes
// as soon as one point lies more than 0.1 above the valley floor: with evvf = 100, a highest point
// of 100.05 fails and 100.2 passes. With istop already set it stays silent and returns false.
bool CrestNotAboveValleyFloor(SpillState& st)
{
    const auto& V = st.var;
    const auto& R = st.reach;
    if (V.istop > 0) return false;
    // The set-up kept two profile points or more: fewer are what the
    // valley floor left of them.
    bool above = false;
    for (int i = 1; i <= V.nsp && V.nsp >= 2; ++i) above = above || R.ys(i) - V.evvf > 0.1f;
    if (above) return false;
    Report out(st);
    ErrorBlock(out, 2);
    RunError(st);
    return true;
}

// Carries out one pass for bottom width b. notePending and noteValues belong to the caller: the
// flag is cleared here, both are handed to P2Integ, and the reach summary reads them afterwards.
// The early returns for a missing profile, missing flow or a failed pass leave before graph 6 and
// the result values are written.
void UntSet(SpillState& st, float b, bool& notePending, Vec1<float>& noteValues)
{
    auto& V = st.var;
    auto& H = st.hydro;
    auto& R = st.reach;
    auto& bar = st.bar;
    Report out(st);
    const int nhpts = V.nhpts;

    // 1. Pass start.
    bar.dldbig = bar.hadbig = 0.0f;
    // The maxima and switches describe a single pass. Left standing, they would bring notes about
    // an earlier width into this report.
    bar.dldswch = bar.hadswch = false;
    notePending = false;
    // Flows of an earlier, longer pass would otherwise remain behind the new ones. The has test
    // covers a qt that is shorter than nhpts.
    for (int i = 0; i <= nhpts && H.qt.has(i); ++i) H.qt[i] = 0.0f;
    V.qkeep = 0.0f;
    // The peak is taken again from qesav, the flows this pass works with, and replaces the one
    // LHyd found in the table.
    for (int i = 1; i <= nhpts; ++i) V.qkeep = std::max(V.qkeep, H.qesav[i]);

    // 2. No profile.
    if (V.nsp <= 1) {
        out.blank();
        out(" ***** Message - Integrity Computations skipped,");
        out(B(17) + "No Auxiliary Spillway Inlet Profile given.");
        out.blank();
        return;
    }

    // 3. Pass hydrograph: up to four steps after the last significant flow.
    H.qt[0] = V.delth;
    int last = 0;
    for (int i = nhpts - 1; i >= 1; --i)
        if (H.qesav[i] > 0.99f) {
            last = i;
            break;
        }
    if (last == 0) {
        // The messages say what they mean: no flow at all never passed the
        // crest; some flow, but never a significant one.
        out.blank();
        if (V.qkeep <= 0.0f) {
            out(" ***** Message - No Integrity Analysis, Max. Discharge is below Aux. Crest.");
            out.blank();
        } else {
            out(" ***** Message - No Integrity Analysis, hydrograph has no significant");
            out(B(17) + "Auxiliary Spillway flow.");
        }
        return;
    }
    // Flows are copied up to three steps past the last one above 0.99, and nh is one step further,
    // so the pass ends on a zero flow. With nhpts = 50 and last = 20, steps 1 to 23 are filled and
    // nh is 24. With last = 49 the copy stops at 49 and nh is 50, again a step with zero flow.
    for (int j = 1; j <= std::min(nhpts - 1, last + 3); ++j) H.qt[j] = H.qesav[j];
    const int nh = std::min(nhpts, last + 4);

    // 4. The pass integration.
    PassResult r = P2Integ(st, b, nh, notePending, noteValues);
    if (r.status[1] != 0) {
        ErrorBlock(out, r.status[1]);
        RunError(st);
        return;
    }

    // 5. Final eroded surface and geology.
    GFileOpen(st, 6, V.tiesta, V.evvf, 1, b);

    // Takes the number of steps elapsed, not a step number: step 9 is timeOf(8), which is 4.0 with
    // a start of 0 and a step of 0.5. The function of the same name in WriteResultValues takes the
    // step number and subtracts the 1 itself.
    auto timeOf = [&](float steps) { return V.hydstart + steps * V.delth; };

    // 6. Reach surface performance summary.
    out.blank();
    out(B(11) + "Integrity Analysis - Reach Surface Performance Summary");
    if (st.orl.orlec) {
        out(B(6) + "(Note: Using Orlec Threshold and Rating values.)");
        out.blank();
    }
    out.blank();
    out(B(10) + " Aux. Spillway Crest -" + fmtF(r.crestElev, 8, 2) + ", Bottom Width -" + fmtF(b, 8, 1));
    out.blank();

    int b0 = 0;
    for (int i = 1; i <= nh; ++i)
        if (H.qt[i] >= 1e-6f) {
            b0 = i;
            break;
        }
    int pk = 0;
    float best = 0.0f;
    // The search begins one step before the first flow but not below 1. The strict comparison
    // below keeps the first of equal peaks.
    for (int i = std::max(b0 - 1, 1); i <= nh; ++i)
        if (H.qt[i] > best) {
            best = H.qt[i];
            pk = i;
        }
    if (bar.hadswch) NoteLines(out, "Headcut advance distance of ", bar.hadbig);
    if (bar.dldswch) NoteLines(out, "Headcut depth change of ", bar.dldbig);
    if (pk > 0) {
        // Flow is said to begin at the step before the first one with water, hence b0 - 2: with b0
        // = 5, a start of 0 and a step of 0.5 the line shows 1.50, the time of step 4.
        out(B(12) + "(The auxiliary spillway began flow at time" + fmtF(timeOf(static_cast<float>(b0 - 2)), 7, 2) +
            " hours");
        out(B(8) + " and peaked at time" + fmtF(timeOf(static_cast<float>(pk - 1)), 7, 2) +
            " hours with a discharge of " + fmtF(V.qkeep, 8, 0) + " cfs .)");
        out.blank();
    }
    // These two lookups read entries outside the tables as 0, which sends such a reach to the
    // vertical branch below.
    auto ntp1 = [&](int i) { return V.ntp1.has(i) ? V.ntp1[i] : 0; };
    auto np1 = [&](int i, int j) { return i >= 1 && i <= V.np1fp.n1() ? V.np1fp(i, j) : 0; };
    for (int i = r.crest; i <= V.nsp - 1; ++i) {
        if (ntp1(i) > 0) {
            // A fall from 105 to 100 over 200 feet gives 2.5; a rise comes out negative. The
            // division needs two different stations, so a vertical reach has to take the other
            // branch, with ntp1 at 0.
            const float slope = 100.0f * (R.ys[i] - R.ys[i + 1]) / (R.xs[i + 1] - R.xs[i]);
            out.blank();
            out(B(13) + "Reach " + fmtI(i, 3) + ": from Station " + fmtF(R.xs[i], 9, 0) + " to " +
                fmtF(R.xs[i + 1], 9, 0) + " on " + fmtF(slope, 6, 1) + "% slope.");
            // The flag is cleared after the first reach that has a value, so the report carries
            // one such note per pass.
            if (notePending && noteValues.has(i) && noteValues[i] > 0.0f) {
                out.blank();
                out(B(6) + "***Note*** - Stress time integral of " + fmtF(noteValues[i], 4, 0) +
                    "% of allowable in a single time interval");
                out(B(6) + "may be larger than optimal for computation.");
                out.blank();
                notePending = false;
            }
            const float tf = timeOf(static_cast<float>(ntp1(i) - 1));
            // np1 holds stress as a percentage of the allowable, and up to 100 in its first column
            // the surface counts as unfailed. The larger of both columns is printed, so the figure
            // shown can exceed the one tested.
            if (np1(i, 1) <= 100) {
                out(B(16) + "Surface unfailed: Stressed to " + fmtI(std::max(np1(i, 1), np1(i, 2)), 3) +
                    "% of allowable.");
                out.blank();
            } else if (R.ciri[i] > 1.0f || R.cfri[i] > 0.0f || std::fabs(R.drtri[i] - 0.499f) > 1e-6f) {
                // One sign of cover is enough for this text: ciri above 1, a positive cfri, or a
                // drtri other than 0.499. A reach with none of them is described below as
                // non-vegetated.
                out(B(16) + "Vegetal cover failed and concentrated flow developed ");
                out(B(16) + "at time =" + fmtF(tf, 7, 2) + " hours.");
                out.blank();
            } else {
                out(B(16) + "Non-vegetated conditions implied: flow concentration");
                out(B(16) + " assumed with minimal flow: Time =" + fmtF(tf, 7, 2) + " hours.");
                out.blank();
            }
        } else {
            out(B(13) + "Reach " + fmtI(i, 3) + ":" + fmtF(R.ys[i] - R.ys[i + 1], 7, 2) +
                " ft Vertical at Station " + fmtF(R.xs[i], 9, 0));
            out.blank();
        }
    }

    // 7. Headcut erosion damage summary.
    BarrierSummary bs;
    out.blank();
    out(B(11) + "Integrity Analysis - Headcut Erosion Damage Summary");
    if (bar.barrier) {
        out.blank();
        out(B(13) + "Barrier placed at Station" + fmtF(bar.barsta, 8, 1));
        out.blank();
    }
    if (bar.bdepth > 0.5f)
        out(B(13) + "Crest Barrier placed at Station " + fmtF(bar.xcrest, 9, 2) + " with a depth of " +
            fmtF(bar.bdepth, 8, 2) + " feet.");
    auto h5 = [&] {
        out.blank();
        out(B(13) + "Surface (vegetal) damage with a computed depth" + " of 0.5 ft or less");
        out(B(13) + "occurred up to station " + fmtF(r.damageSta, 9, 0));
    };
    // Stations grow downstream, so a barrier station greater than sta means the headcut is already
    // upstream of it. The equality holds just when the pass left the headcut at exactly barsta. A
    // headcut still downstream of the barrier gets no line.
    auto barrierNotes = [&](float sta) {
        if (!bar.barrier) return;
        if (bar.barsta > sta)
            out(B(13) + "Headcut initiated at or upstream of barrier; Barrier ignored.");
        else if (bar.barsta == sta)
            out(B(13) + "Upstream progress of Headcut stopped by Barrier.");
    };
    // hiHeight is the greatest final height, so a value near zero means no headcut at all, and
    // surface damage is then all that can be reported.
    if (r.hiHeight <= 1e-6f) {
        out.blank();
        out(B(13) + "No headcut formed in the spillway.");
        if (R.xs[V.nsp] > r.damageSta) h5();
    } else {
        auto h9 = [&] {
            out.blank();
            out(B(13) + "The most upstream headcut began at station " + fmtF(r.upBegin, 9, 2));
            out(B(13) + "and progressed upstream to station " + fmtF(r.upFinal, 9, 2));
            out(B(13) + "The final height of the headcut was " + fmtF(r.upHeight, 7, 2) + " ft.");
        };
        // The crest barrier text replaces the usual one when the barrier is deeper than 0.5 and
        // the most upstream headcut got as far as xcrest. In other cases h9 prints where that
        // headcut began and ended.
        if (bar.bdepth > 0.5f && r.upFinal <= bar.xcrest) {
            bs.made = true;
            const long cap = std::min<long>(st.ext.reachCapacity, R.itcbi.hi());
            // A step number beyond the last step of the pass marks an event that did not happen,
            // so the tests below accept smaller numbers alone.
            const int never = nh + 1;
            // One sweep picks three slots, with 0 meaning none: a is the first headcut to arrive,
            // the deeper one on a tie; bb is the first to exceed the barrier depth, the earlier
            // arrival on a tie; cc is the one with the greatest height on arrival.
            int a = 0, bb = 0, cc = 0;
            float cH = 0.02f;
            for (long k = 1; k <= cap; ++k) {
                const int kk = static_cast<int>(k);
                if (R.itcbi[k] < never) {
                    if (a == 0 || R.itcbi[k] < R.itcbi[a] ||
                        (R.itcbi[k] == R.itcbi[a] && R.dedcbi[k] > R.dedcbi[a]))
                        a = kk;
                }
                if (R.itcbf[k] < never) {
                    if (bb == 0 || R.itcbf[k] < R.itcbf[bb] ||
                        (R.itcbf[k] == R.itcbf[bb] && R.itcbi[k] < R.itcbi[bb]))
                        bb = kk;
                }
                // Heights within 0.01 of each other count as equal, and the earlier arrival then
                // wins. As cH starts at 0.02, a headcut must be higher than about 0.03 to be
                // chosen first.
                if (R.dedcbi[k] - cH > 0.01f ||
                    (cc > 0 && std::fabs(R.dedcbi[k] - cH) <= 0.01f && R.itcbi[k] < R.itcbi[cc])) {
                    cc = kk;
                    cH = R.dedcbi[k];
                }
            }
            const std::string s17 = B(17);
            if (a > 0) {
                out.blank();
                out(B(13) + "The most upstream headcut(s) reached the crest barrier.");
                out.blank();
                out(s17 + "The first headcut to reach the crest barrier began at station " + fmtF(R.xbg[a], 9, 2));
                out(s17 + "and reached the barrier at " + fmtF(timeOf(static_cast<float>(R.itcbi[a] - 1)), 7, 2) +
                    " hours with a height of " + fmtF(R.dedcbi[a], 7, 2) + " ft.");
            }
            if (bb > 0) {
                // Slot and time are handed on to WriteResultValues, which reports a breach when
                // both are positive.
                bs.exceedSlot = bb;
                bs.exceedTime = timeOf(static_cast<float>(R.itcbf[bb] - 1));
                out.blank();
                out(s17 + "The first headcut to exceed barrier depth at the crest barrier began at station " +
                    fmtF(R.xbg[bb], 9, 2));
                out(s17 + "and reached the barrier at " + fmtF(timeOf(static_cast<float>(R.itcbi[bb] - 1)), 7, 2) +
                    " hours with a height of " + fmtF(R.dedcbi[bb], 7, 2) + " ft and reached a depth ");
                out(s17 + "greater than the barrier at" + fmtF(bs.exceedTime, 7, 2) + "hours");
                out(s17 + "Computations for this headcut terminated at that time.");
            }
            if (cc > 0) {
                out.blank();
                out(s17 + "The headcut with the greatest height when first reaching the crest barrier began");
                out(s17 + "at station " + fmtF(R.xbg[cc], 9, 2) + " and reached the crest barrier at " +
                    fmtF(timeOf(static_cast<float>(R.itcbi[cc] - 1)), 7, 2) + " hours with a height of " +
                    fmtF(R.dedcbi[cc], 7, 2) + " ft.");
            }
        } else {
            h9();
        }
        // breachStep is a step number and 0 stands for no breach. After a breach the line on
        // surface damage upstream of the headcut is left out.
        if (r.breachStep > 0) {
            out.blank();
            out(B(13) + "The headcut BREACHED the spillway crest at");
            out(B(13) + "time equal approximately " + fmtF(timeOf(static_cast<float>(r.breachStep - 1)), 7, 2) +
                " hours.");
            out(B(13) + "Computations terminated at that point!");
        } else if (r.upFinal > r.damageSta) {
            h5();
        }
        barrierNotes(r.upFinal);
        // The most upstream headcut was described above. Where the highest one is no higher,
        // within 1e-6, a single sentence does; otherwise it gets its own begin, end and barrier
        // notes.
        if (r.hiHeight <= r.upHeight + 1e-6f) {
            out.blank();
            out(B(13) + "The deepest headcut is also the furthest upstream.");
        } else {
            out.blank();
            out(B(13) + "The headcut having the maximum final overfall height began");
            out(B(13) + "at station " + fmtF(r.hiBegin, 9, 2) + " and progressed upstream to station" +
                fmtF(r.hiFinal, 9, 2));
            out(B(13) + "The final height of the headcut was " + fmtF(r.hiHeight, 6, 1) + " ft.");
            barrierNotes(r.hiFinal);
        }
        out.blank();
        out(B(11) + "***Note***: Each potential headcut scenario was evaluated as if it were ");
        out(B(13) + "the only headcut in the spillway at that time.");
    }

    // 8. Warnings of the pass.
    Warnings(out, st, r.status);

    // 9. Distance from the most upstream headcut to the crest.
    V.distcr = r.breachStep == 0 ? r.upFinal - r.xp : -r.upHeight;

    // 10. Result values.
    WriteResultValues(st, r, b, bs);
}

// Writes one value per line, and a reader can find a value by its line number alone. Both branches
// on the breach therefore write twelve lines, and values that do not apply become N/A instead of
// being dropped; a call writes 34 lines. A change in one branch needs the same number of lines in
// the other.
void WriteResultValues(SpillState& st, const PassResult& r, float b, const BarrierSummary& bs)
{
    auto& V = st.var;
    auto& R = st.reach;
    auto& o = st.orl;
    TextFile& f = st.io.dis;
    const std::string na = "N/A";
    auto timeOf = [&](int steps) { return V.hydstart + static_cast<float>(steps - 1) * V.delth; };

    f.line(padTo(V.auxspwlbl, 10));
    f.line(fmtF(V.qkeep, 10, 1));
    f.line(fmtF(V.duration, 10, 1));
    f.line(fmtF(r.crestElev, 10, 1));
    f.line(fmtF(b, 10, 1));
    f.line(fmtF(r.upFinal, 10, 0));

    // The reach of a station and its values; beyond the tables the values
    // read as 0.
    auto reachOf = [&](float s) {
        for (int i = 1; i <= V.nsp; ++i)
            if (R.xs[i] >= s) return i;
        return V.nsp + 1;
    };
    auto fget = [](const Vec1<float>& v, int i) { return v.has(i) ? v[i] : 0.0f; };
    // Writes nine lines, the same number as the N/A loop that stands in for it when there is no
    // headcut.
    auto reachLines = [&](int j, float sta) {
        const int tp = V.ntp1.has(j) ? V.ntp1[j] : 0;
        f.line(fmtF(timeOf(tp), 10, 2));
        f.line(fmtF(sta, 10, 1));
        const float dx = fget(R.xs, j + 1) - fget(R.xs, j);
        // A vertical reach has dx = 0 and is written with slope 0 to avoid the division.
        const float slope = dx != 0.0f ? 100.0f * (fget(R.ys, j) - fget(R.ys, j + 1)) / dx : 0.0f;
        f.line(fmtF(slope, 10, 1));
        f.line(fmtF(fget(R.ciri, j), 10, 1));
        f.line(fmtF(fget(R.cfri, j), 10, 2));
        f.line(fmtI(R.mcri.has(j) ? R.mcri[j] : 0, 10));
        f.line(fmtF(fget(R.drtri, j), 10, 1));
        f.line(fmtF(r.hiFinal, 10, 1));
        f.line(fmtF(r.hiHeight, 10, 1));
    };

    if (bs.exceedTime > 0.0f && bs.exceedSlot > 0) {
        const int k = bs.exceedSlot;
        f.line("Breach");
        f.line(fmtF(bs.exceedTime, 8, 2));
        f.line(fmtF(R.dedcbi[k], 10, 1));
        const int j = reachOf(R.xbg[k]);
        reachLines(j, st.bar.barsta);
    } else {
        // UntSet stores the negated headcut height in distcr after a breach and the distance from
        // the crest otherwise, so the sign tells the two cases apart.
        if (V.distcr < 0.0f) {
            f.line("Breach");
            f.line(fmtF(timeOf(r.breachStep), 8, 2));
        } else {
            f.line(fmtF(V.distcr, 10, 0));
            f.line(na);
        }
        f.line(fmtF(r.upHeight, 10, 1));
        if (r.upHeight > 0.0f) {
            reachLines(reachOf(r.upBegin), r.upBegin);
        } else {
            for (int i = 0; i < 9; ++i) f.line(na);
        }
    }

    f.line(fmtF(V.evvf, 10, 2));
    if (st.bar.barrier) {
        f.line(fmtF(st.bar.barsta, 10, 2));
        // Finds the largest dedend among the slots whose itbi is positive; 0 is written when there
        // is none.
        float big = 0.0f;
        const long cap = std::min<long>(st.ext.reachCapacity, R.dedend.hi());
        for (long k = 1; k <= cap; ++k)
            if (R.itbi[k] > 0) big = std::max(big, R.dedend[k]);
        f.line(fmtF(big, 10, 2));
    } else {
        f.line(na);
        f.line(na);
    }
    f.line(o.orlec ? fmtF(o.thcoef, 10, 3) : na);
    f.line(o.orlec ? fmtF(o.thexp, 10, 3) : na);
    f.line(o.orlec ? fmtF(o.rtcoef, 10, 3) : na);
    // Line 25 the constant of the semi-log rate law, line 26 the exponent
    // of the log-log one: the value the law of the run really uses.
    f.line(o.orlec && o.rtlog ? fmtF(o.rtconst, 10, 3) : na);
    f.line(o.orlec && !o.rtlog ? fmtF(o.rtexp, 10, 3) : na);
    f.line(o.orlec ? fmtF(o.rtlimit, 10, 3) : na);
    f.line(fmtF(st.bar.dldbig, 10, 2));
    f.line(fmtF(st.bar.hadbig, 10, 2));
    f.line(fmtF(r.profileArea, 10, 2));
    f.line(fmtF(r.erodedArea, 10, 2));
    f.line(fmtF(r.percentEroded, 10, 2));
    // nwarn already contains the warnings of this pass, since UntSet calls Warnings first.
    f.line(fmtI(V.nerr, 10));
    f.line(fmtI(V.nwarn, 10));
}

// Passes the hydrograph on unchanged as the spillway flow and derives how long the flow lasts.
void Route_Esf(SpillState& st)
{
    auto& V = st.var;
    auto& H = st.hydro;
    const int n = V.nhpts;
    for (int j = 1; j <= n; ++j) H.qesav[j] = H.hydro[j];
    int k1 = n + 1;
    for (int j = 1; j <= n; ++j)
        if (H.hydro[j] > 0.1f) {
            k1 = j;
            break;
        }
    int k2 = 0;
    for (int j = n; j >= 1; --j)
        if (H.hydro[j] > 0.0f) {
            k2 = j;
            break;
        }
    // The duration runs from the step before the first flow above 0.1 to the step after the last
    // positive one: k1 = 3, k2 = 10 and a step of 0.5 give 9 * 0.5 = 4.5.
    V.duration = static_cast<float>(k2 - k1 + 2) * V.delth;
}

void SavHyd(SpillState& st)
{
    auto& V = st.var;
    // The time starts one step early because the loop adds a step before it writes, which puts the
    // first line at hydstart.
    float t = V.hydstart - V.delth;
    const std::string zero = fmtF(0.0f, 10, 2);
    for (int j = 1; j <= V.nhpts; ++j) {
        t = t + V.delth;
        st.io.hydg.line("5 " + fmtF(t, 10, 2) + " " + fmtF(st.hydro.hydro[j], 10, 2) + " " + zero + " " + zero);
    }
}

}  // namespace spill

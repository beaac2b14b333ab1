/*
 * Copies the job's lines once into an in-memory record list, then feeds the records in order to
 * the handler that their control-word index selects. Each call of Load1 goes on from the shared
 * scratch position and returns at a stopping point: kstop is 0 after GO,HYD, 1 after ENDJOB and 2
 * at the end of the run. Errors found here pass through RunError, which counts them and raises
 * istop. The flags copied, goSeen and jobEnded carry the progress of the job from one call to the
 * next.
 */
#include "engine.h"
#include "format.h"
#include "records.h"

namespace spill {

namespace {

void banner(SpillState& st) {
    TextFile& o = st.io.prnt;
    o.line("1" + std::string(79, '*'));
    o.line(" VOSK Xeq " + padTo(st.io.cdate, 10) + "   Spillway Integrity Analysis Program");
    o.line("      Ver " + padTo(st.io.pdate, 8) + std::string(26, ' ') + "Time " + padTo(st.io.ctime, 8));
    o.blank();
    o.line(" " + std::string(26, '*') + " 80-80 List of Input Data " + std::string(27, '*'));
    o.blank();
}

void copyPhase(SpillState& st) {
    st.io.scratch.clear();
    // One record a line at most: the list never grows past its room.
    st.io.scratch.recs.reserve(st.io.jobLines.size());
    bool first = true;
    for (const std::string& line : st.io.jobLines) {
        // Both cuts need a line of at least 10 characters, since substr throws when it starts past
        // the end. A line of exactly 10 gives empty text.
        std::string word = line.substr(0, 10);
        const std::string text = line.substr(10, 70);
        int idx = 0;
        Cntrl(idx, word);
        // The banner waits for the first line, so a job without lines leaves no heading in the
        // report.
        if (first) banner(st);
        first = false;
        st.io.prnt.line(" " + word + text);
        // The offending line is already echoed, so the message stands right below it. The record
        // is not stored and the lines after it are neither echoed nor checked.
        if (idx == 0) {
            st.io.prnt.blank();
            st.io.prnt.line(" Error -- The above Control Word is invalid.  Correct and re-submit.");
            st.io.prnt.blank();
            st.io.prnt.blank();
            RunError(st);
            return;
        }
        st.io.scratch.recs.push_back({idx, text});
    }
    st.io.scratch.pos = 0;
}

void ignoredWord(SpillState& st) {
    TextFile& o = st.io.prnt;
    o.blank();
    o.blank();
    o.line(" ***** Message - This file contains an invalid control word which has been ignored.");
    o.blank();
    o.blank();
}

void refuse(SpillState& st, const char* first, const char* second) {
    st.io.prnt.blank();
    st.io.prnt.line(first);
    st.io.prnt.line(std::string(19, ' ') + second);
    RunError(st);
}

// One array of each group stands for the whole group: when it is allocated, all arrays listed with
// it are released. Groups not yet allocated are passed over, so a job that ends early can come
// here too.
void releaseJobTables(SpillState& st) {
    A_Hydro_Mod& h = st.hydro;
    if (h.hydro.allocated())
        for (auto* a : {&h.hydro, &h.qesav, &h.qt, &h.qu}) a->release();
    A_Material_Mod& m = st.mat;
    if (m.xgi.allocated()) {
        m.xgi.release();
        m.xg.release();
        m.ygi.release();
        m.yg.release();
        for (auto* a : {&m.piwi, &m.piw, &m.rdiai, &m.rdia, &m.pcii, &m.pcl, &m.densi, &m.dens, &m.heii, &m.hei})
            a->release();
        for (auto* a : {&m.nlpnti, &m.nlptsa, &m.iogm, &m.idlrpt}) a->release();
        m.layrid.release();
        m.ecordtb.release();
    }
    A_Reach_Mod& r = st.reach;
    if (r.xsx1.allocated()) {
        for (auto* a : {&r.xsx1, &r.xsx2, &r.cii, &r.cfi, &r.drti, &r.yesf, &r.xesf, &r.ciri, &r.cfri, &r.drtri})
            a->release();
        r.mci.release();
        r.mcri.release();
    }
    if (r.xsi.allocated())
        for (auto* a : {&r.xsi, &r.ysi, &r.xs, &r.ys}) a->release();
}

// A job that ends before its GO,HYD record computes nothing: that is an
// error of the run, not its completion.
void endedUncomputed(SpillState& st, const char* text) {
    st.io.prnt.blank();
    st.io.prnt.line(text);
    st.io.uncomputed = true;
    RunError(st);
    st.io.readingScratch = false;
}

}  // namespace

// Neither value is reset here, so istop stays raised for whoever tests it later.
void RunError(SpillState& st) {
    st.var.nerr += 1;
    st.var.istop = 1;
}

// Returns true when the caller must stop. The start value -1 tells a missing ENDTABLE, where
// RecCount leaves its count alone, from an empty table, which gives 0. In the first case the
// caller's count keeps its old value; an istop raised earlier also gives true, but with count set.
bool CountTable(SpillState& st, int& count) {
    int c = -1;
    RecCount(st, c, st.var.istop);
    if (c < 0) {
        st.var.nerr += 1;
        return true;
    }
    count = c;
    return st.var.istop > 0;
}

// Moves the position on before the caller uses the record, so pos is then the 1-based number of
// the record read last: 4 after the fourth. The reference holds as long as the record list is not
// changed.
const ScratchRecord& NextRecord(SpillState& st) {
    Scratch& s = st.io.scratch;
    if (s.atEnd()) throw SpillBoundsError("scratch", static_cast<long>(s.pos) + 1, 1, static_cast<long>(s.recs.size()));
    return s.recs[s.pos++];
}

void Load1(SpillState& st, int& index) {
    if (!st.io.copied) {
        st.io.copied = true;
        copyPhase(st);
        if (st.var.istop > 0) return;
    }
    st.io.readingScratch = true;
    bool coordDone = false;
    for (;;) {
        // Running out of records after GO,HYD ends the run as ENDRUN does, but without its closing
        // message.
        if (st.io.scratch.atEnd()) {
            if (!st.io.goSeen)
                return endedUncomputed(st, " ***** Error - The job file ends before GO,HYD: nothing was computed.");
            st.io.kstop = 2;
            st.io.readingScratch = false;
            return;
        }
        const ScratchRecord& rec = NextRecord(st);
        index = rec.index;
        const std::string text = rec.cols;
        // One job is computed per run: the records of a second job are refused.
        if (st.io.jobEnded && !PassedOverRecord(index) && index != 9) {
            // Passed-over records and ENDRUN do not come here, so a finished job can still be
            // followed by comments and its normal end.
            refuse(st, " ***** Error - Records of a second job follow ENDJOB.  Only one job is",
                   "computed in a run.  Correct and re-submit.");
            return;
        }
        bool stop = false;
        switch (index) {
            case 1: stop = LPelt2(st, text); break;
            case 2: stop = LHyd(st, text); break;
            case 3: LPool(st, text); break;
            case 4: LBtmWidth(st, text); break;
            case 5:
                if (st.io.goSeen) {
                    refuse(st, " ***** Error - A second GO,HYD record was found.  Only one job is",
                           "computed in a run.  Correct and re-submit.");
                    return;
                }
                st.io.goSeen = true;
                LGoHyd(st, text);
                st.io.kstop = 0;
                LoadCk(st);
                st.io.readingScratch = false;
                return;
            case 8:
                // goSeen is not tested here: a job that reaches ENDJOB without GO,HYD is reported
                // when a later call meets ENDRUN or the end of the records.
                MaterialTable(st);
                st.io.prnt.blank();
                st.io.prnt.line("1VOSK.....Job Complete.");
                st.io.prnt.line(std::string(1, ' ').append(79, '-'));
                st.io.prnt.blank();
                st.io.prnt.line(std::string(1, ' ').append(padTo(st.var.wstitle, 50)));
                st.io.kstop = 1;
                st.io.jobEnded = true;
                releaseJobTables(st);
                st.io.readingScratch = false;
                return;
            case 9:
                if (!st.io.goSeen)
                    return endedUncomputed(st,
                                           " ***** Error - The job ends at ENDRUN before GO,HYD: nothing was computed.");
                for (int i = 0; i < 4; ++i) st.io.prnt.blank();
                st.io.prnt.line(" VOSK.....Computations Complete.");
                st.io.prnt.blank();
                st.io.prnt.blank();
                st.io.kstop = 2;
                st.io.readingScratch = false;
                return;
            case 13: stop = LAsData(st, text); break;
            case 17: stop = LAsCoord(st, text, coordDone); break;
            case 18: stop = LAsMaterial(st, text); break;
            case 20: stop = LAsSurface(st, text); break;
            case 21: stop = LAsSprfl(st, text); break;
            case 26: LOrlec(st, text); break;
            default:
                // A record passed over (PassedOverRecord) does nothing.
                if (IgnoredRecord(index)) ignoredWord(st);
                break;
        }
        // This way out leaves kstop as it was and readingScratch set.
        if (stop) return;
    }
}

}  // namespace spill

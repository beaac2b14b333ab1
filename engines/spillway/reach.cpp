// Erosion integration of one pass: cover failure of each reach, headcut
// records at failures and at the downstream ends of buried materials, and
// each record followed through the hydrograph as if it were the only
// headcut in the spillway.
#include <algorithm>
#include <cmath>
#include <vector>

#include "laws.h"
#include "pass.h"

namespace spill {

// Marches down through the layers while spending the time step. The current layer erodes at k
// times the stress excess; if its bottom is reached early, the time used goes into u and the rest
// is spent on the next layer. With dt 1, y0 10, a layer bottom at 8 and rates of 4 then 1, the
// first layer takes 2 in half the step, the second adds 0.5 and the result is 2.5.
float Dcmck(float tau, const std::vector<float>& tauc, const std::vector<float>& kd, float dt, float y0,
            const FaceLayers& f, float evvf)
{
    // A point without listed layers is described by GmFace as one layer
    // from its last known top down to the valley floor.
    const int cnt = std::max(f.count, 1);
    auto e = [&](int j) { return f.e[static_cast<std::size_t>(j)]; };
    // A layer number outside the table gets the default. For tauc that is 1e30, so an unknown
    // layer resists every stress and stops the cut.
    auto prop = [&](const std::vector<float>& v, int m, float def) {
        return m >= 0 && static_cast<std::size_t>(m) < v.size() ? v[static_cast<std::size_t>(m)] : def;
    };
    float dl = 0.0f;
    int j = 1;
    while (j <= cnt && !(y0 - e(j + 1) >= 1e-6f)) ++j;
    if (j > cnt) return y0 - e(cnt + 1);
    float u = 0.0f;
    float y = y0;
    for (;;) {
        const int m = f.l[static_cast<std::size_t>(j)];
        const float excess = tau - prop(tauc, m, 1e30f);
        // A resistant layer ends the step even when time is left; only the depth cut above it
        // counts.
        if (excess <= 0.0f) return dl;
        const float k = prop(kd, m, 0.0f);
        const float eroded = k * excess * (dt - u);
        // A zero k gives no erosion and returns here, which keeps the division by k further down
        // from being reached with zero.
        if (y - eroded >= e(j + 1) - 1e-6f) return dl + eroded;
        // Cutting through the last layer ends at the valley floor, whatever time remains.
        if (j == cnt) return y0 - evvf;
        const float h = y - e(j + 1);
        u = u + h / k / excess;
        dl = dl + h;
        y = e(j + 1);
        ++j;
    }
}

namespace {

// Fills the headcut records of a pass in stages: Stage2 opens them for failed reaches, Stage3 adds
// those at material ends using the links Stage2 set, and Stage4 follows each one through the
// hydrograph. Follow may append more records, which Stage4 also reaches. An error in status[1]
// ends the run before the eroded surface is chosen.
class Integrator {
public:
    Integrator(SpillState& st, PassWork& w) : st_(st), w_(w), R_(st.reach), nl_(st.var.nlayra) {
        // The profile look-ups see the whole profile of the pass, the
        // added exit point included, and nothing beyond it.
        tableLen_ = std::min<int>(std::max(st.var.nsp, w.nr + 1), static_cast<int>(R_.xs.hi()));
        law_.orlec = st.orl.orlec;
        law_.thcoef = st.orl.thcoef;
        law_.thexp = st.orl.thexp;
        law_.rtcoef = st.orl.rtcoef;
        law_.rtconst = st.orl.rtconst;
        law_.rtexp = st.orl.rtexp;
        law_.rtlimit = st.orl.rtlimit;
        law_.rtlog = st.orl.rtlog;
    }

    void Run();

private:
    float Y(float x) const { return YElev(x, R_.xs, R_.ys, tableLen_); }
    // Replaces the layer lists in f_ with those at station x. LayerAt, Listed and Pm read f_, so
    // they answer for the last station passed here; call this again after moving the headcut.
    void Face(float x) { GmFace(st_, x, tableLen_, f_, w_.status); }
    PmResult Pm(float h) { return PmFace(st_, h, f_, w_.status); }
    // Last point of material m. The caller must know that m has at least one point, since
    // nlptsa[m] is used as an index unchecked.
    float Xe(int m) const { return st_.mat.xg(st_.mat.nlptsa[m], m); }
    float Ye(int m) const { return st_.mat.yg(st_.mat.nlptsa[m], m); }
    // Position 0 or less is read as the top layer, so a lookup that found no layer still gives a
    // usable index.
    int LayerAt(int b) const { return f_.l[static_cast<std::size_t>(std::max(b, 1))]; }
    float Rdia(int m) const { return st_.mat.rdia.has(m) ? st_.mat.rdia[m] : 0.0f; }
    float Hei(int m) const { return st_.mat.hei.has(m) ? st_.mat.hei[m] : 0.0f; }
    float Ci(int r) const { return R_.ciri.has(r) ? R_.ciri[r] : 0.0f; }
    float Slope(int r) const { return w_.S.has(r) ? w_.S[r] : 0.0f; }
    // Position of material m in the current face, counted from 1 at the top, or 0 when it is not
    // present there.
    int Listed(int m) const {
        for (int j = 1; j <= f_.count; ++j)
            if (f_.l[static_cast<std::size_t>(j)] == m) return j;
        return 0;
    }
    bool NewRecord(int& k);
    void OpenForReach(int r, int failStep, float d, float rdsv, bool vertical);
    void CoarseCover(int r, float& d);
    bool Stage2();
    bool Stage3();
    bool Stage4();
    void Follow(int k);
    void Convert(int k);
    bool SpawnCopy(int k, int& n);

    SpillState& st_;
    PassWork& w_;
    A_Reach_Mod& R_;
    int nl_;
    int tableLen_ = 0;
    OrlecLaw law_;
    // Layer j has its top at e[j] and its bottom at e[j + 1], so the list holds one more elevation
    // than layers.
    FaceLayers f_;
    std::vector<float> kd_, tauc_;
    // Working values of the record being followed.
    float lbot_ = 0.0f;
    bool stopped_ = false, atCrest_ = false;
    std::vector<int> spawned_;
    float h_ = 0.0f;
    PmResult pm_;
};

// On a full table this sets status 4 and leaves k untouched. Callers must stop then, because k is
// no valid record.
bool Integrator::NewRecord(int& k)
{
    if (w_.count + 1 > st_.ext.reachCapacity || !R_.xnd.has(w_.count + 1)) {
        w_.status[1] = 4;
        return false;
    }
    k = ++w_.count;
    return true;
}

// Places the record at the upstream end of reach r with its base d below the surface. Nothing is
// returned on a full table, so callers check status[1] afterwards. For a vertical reach the
// downstream channel is r + 1, since the flow lands on the next reach.
void Integrator::OpenForReach(int r, int failStep, float d, float rdsv, bool vertical)
{
    int k = 0;
    if (!NewRecord(k)) return;
    w_.link[r] = k;
    R_.ndr[k] = r;
    R_.xbg[k] = R_.xnd[k] = R_.xs[r];
    R_.ybg[k] = R_.ynd[k] = R_.ys[r];
    R_.itp1[k] = R_.ith[k] = failStep;
    // The code in ihdc steers Follow: 0 is an ordinary headcut, -m one held at the end of material
    // m, 1 to nl one perched on that layer, and nl + 1 one whose base is at the valley floor. With
    // 5 layers, 6 means the floor.
    R_.ihdc[k] = 0;
    R_.irid(k, 1) = vertical ? r + 1 : r;
    R_.irid(k, 2) = r - 1;
    R_.rds[k] = rdsv;
    R_.ybh[k] = R_.ys[r] - d - 0.001f;
    R_.xim[k] = 0.0f;
}

// Vegetal cover over material coarser than 12 in: the roughness is taken
// for 12 in and the reach is noted for the warnings.
void Integrator::CoarseCover(int r, float& d)
{
    if (Ci(r) > 1.0f && d > 12.0f) {
        d = 12.0f;
        auto& s = w_.status;
        // status[8] keeps the last reach noted and status[9] the count, so a reach noted twice in
        // a row counts once.
        if (s[9] == 0)
            s[9] = 1;
        else if (s[8] != r)
            s[9] += 1;
        s[8] = r;
    }
}

bool Integrator::Stage2()
{
    const int nh = w_.nh;
    const auto& qu = st_.hydro.qu;
    for (int r = w_.c; r <= w_.nr; ++r) {
        // A slope of 50 or more marks a vertical reach. It has no cover to fail, so its record
        // opens with failure step 0 and is followed from the first step.
        if (Slope(r) >= 50.0f) {
            const float drop = R_.ys[r] - R_.ys[r + 1];
            if (drop <= 0.1f) {
                st_.io.prnt.line(" INAPPROPRIATE INPUT:  Adverse or zero drop vertical downstream of crest.");
                st_.io.prnt.line(" Execution terminated");
                w_.status[1] = 5;
                return false;
            }
            OpenForReach(r, 0, drop, 0.05f, true);
            if (w_.status[1]) return false;
            continue;
        }
        Face(R_.xs[r] + 0.002f);
        const int mt = LayerAt(1);
        float d = Rdia(mt);
        CoarseCover(r, d);
        if (Slope(r - 1) >= 50.0f) {
            const float dd = std::min(0.5f, R_.drtri[r]);
            if (w_.count > 0) {
                R_.ybh[w_.count] += dd;
                R_.rds[w_.count] = d;
            }
            // Below a vertical reach P1Fail is not asked: the reach fails at the first step with a
            // unit discharge above 0.001. Only a hydrograph without such a step leaves it
            // unfailed, with percentages 0 and 0.
            int fail = 0;
            for (int t = 1; t <= nh; ++t)
                if (qu[t] > 0.001f) {
                    fail = t;
                    break;
                }
            if (fail > 0) {
                OpenForReach(r, fail, dd, d, false);
                if (w_.status[1]) return false;
            } else {
                w_.entries.push_back({0, 0});
                w_.link[r] = -static_cast<int>(w_.entries.size());
            }
            continue;
        }
        float& note = w_.noteValues[r];
        P1Result pr = P1Fail(Ci(r), R_.cfri[r], w_.mc[r], R_.drtri[r],
                             st_.mat.piw.has(mt) ? st_.mat.piw[mt] : 0.0f, d, Slope(r), Slope(r - 1),
                             Ci(r - 1), nh, qu, w_.notePending, note);
        // A failure at the last step counts as no failure, because Follow starts one step after it
        // and would have nothing left to integrate.
        if (pr.failStep < nh) {
            OpenForReach(r, pr.failStep, pr.depth, d, false);
            if (w_.status[1]) return false;
        } else {
            w_.entries.push_back({pr.pct1, pr.pct2});
            // The entry number is stored negative and starts at -1, so 0 still means that the
            // reach was not handled.
            w_.link[r] = -static_cast<int>(w_.entries.size());
        }
    }
    return true;
}

// Opens a record just past the downstream end of each material that ends under a failed reach at
// or below the crest. It needs the links and records of Stage2. The links are not changed, so
// link[r] keeps naming the reach's own record.
bool Integrator::Stage3()
{
    const int nh = w_.nh;
    for (int m = 1; m <= nl_; ++m) {
        if (st_.mat.nlptsa[m] < 1) continue;
        const float xe = Xe(m);
        int r = 0;
        for (int i = 2; i <= w_.nr + 1; ++i)
            if (R_.xs[i] > xe + 1e-6f) {
                r = i - 1;
                break;
            }
        if (r == 0) continue;
        if (r < w_.c || w_.link[r] <= 0) continue;
        // An end less than 2 before the downstream end of its reach is passed over. The exception
        // is a crest reach that is also the last one, where the end is kept if it stands at least
        // 0.5 above the valley floor.
        if (R_.xs[r + 1] - xe < 2.0f && (w_.c < w_.nr || Y(xe) - st_.var.evvf < 0.5f)) continue;
        // The small step past the end makes the lookup see the face where material m is no longer
        // present.
        Face(xe + 0.002f);
        float d = Rdia(LayerAt(1));
        if (Ci(r) > 1.0f && d > 12.0f) {
            d = 12.0f;
            // Unlike CoarseCover, this sets the note only when none exists yet and never raises
            // the count.
            if (w_.status[9] == 0) {
                w_.status[9] = 1;
                w_.status[8] = r;
            }
        }
        const int k0 = w_.link[r];
        int fail;
        float depth;
        // An end less than 2 from the start of the reach shares the failure step and depth of the
        // reach's own record. Farther down, the cover is tested again with the reach's own slope
        // and cover as the upstream values.
        if (xe - R_.xs[r] < 2.0f) {
            fail = R_.itp1[k0];
            depth = R_.ybg[k0] - R_.ybh[k0];
        } else {
            const int mt = LayerAt(1);
            P1Result pr = P1Fail(Ci(r), R_.cfri[r], w_.mc[r], R_.drtri[r],
                                 st_.mat.piw.has(mt) ? st_.mat.piw[mt] : 0.0f, d, Slope(r), Slope(r),
                                 Ci(r), nh, st_.hydro.qu, w_.notePending, w_.noteValues[r]);
            if (pr.failStep >= nh) continue;
            fail = pr.failStep;
            depth = pr.depth;
        }
        int k = 0;
        if (!NewRecord(k)) return false;
        R_.ndr[k] = r;
        R_.xbg[k] = R_.xnd[k] = xe + 0.002f;
        R_.ybg[k] = R_.ynd[k] = Y(R_.xbg[k]);
        R_.itp1[k] = R_.ith[k] = fail;
        R_.ihdc[k] = -m;
        R_.irid(k, 1) = r;
        R_.irid(k, 2) = r;
        R_.rds[k] = d;
        R_.ybh[k] = R_.ybg[k] - depth;
        R_.xim[k] = 0.0f;
    }
    return true;
}

// A new record spawned from record k, with k's reach, begin point, failure
// step, channel reaches and roughness.
bool Integrator::SpawnCopy(int k, int& n)
{
    if (!NewRecord(n)) return false;
    R_.ndr[n] = R_.ndr[k];
    R_.xbg[n] = R_.xbg[k];
    R_.ybg[n] = R_.ybg[k];
    R_.itp1[n] = R_.itp1[k];
    R_.irid(n, 1) = R_.irid(k, 1);
    R_.irid(n, 2) = R_.irid(k, 2);
    R_.rds[n] = R_.rds[k];
    R_.xim[n] = R_.xnd[k];
    return true;
}

// A material-end record whose base has cut below the bottom of its
// material becomes an ordinary headcut.
void Integrator::Convert(int k)
{
    const int m = -R_.ihdc[k];
    // The record stood 0.002 past the end of the material; moving it back 0.004 puts it 0.002
    // inside, so the lookup can find the material.
    R_.xnd[k] -= 0.004f;
    R_.ynd[k] = Y(R_.xnd[k]);
    Face(R_.xnd[k]);
    const int j = Listed(m);
    const float evvf = st_.var.evvf;
    if (j == 0) {
        // Adds 10 where Follow adds 1 for its own failed lookup, so the two cases stay
        // distinguishable while there are fewer than ten of the latter.
        w_.status[7] += 10;
        // The material is not found here: the base stays where it cut to,
        // never below the valley floor.
        R_.ybh[k] = std::max(R_.ybh[k], evvf);
    } else {
        const float below = f_.e[static_cast<std::size_t>(j + 1)];
        if (j == f_.count)
            R_.ybh[k] = below + 0.001f;
        else
            R_.ybh[k] = Hei(LayerAt(j + 1)) > Hei(m) ? below + 0.001f : below - 0.001f;
    }
    h_ = R_.ynd[k] - R_.ybh[k];
    R_.ihdc[k] = 0;
    // A base within 0.01 of the valley floor gets the code that stops further deepening but still
    // lets the headcut advance.
    if (std::fabs(R_.ybh[k] - evvf) <= 0.01f) R_.ihdc[k] = nl_ + 1;
}

// Each step first deepens the base, then moves the headcut if the face is at least as high as the
// critical depth. Early returns mean the record is finished: it left its reach, breached the
// crest, reached xp or found the table full. Only a record that lasts to the end of the hydrograph
// gets dedend; the others keep the 0 set by Run.
void Integrator::Follow(int k)
{
    auto& bar = st_.bar;
    const float evvf = st_.var.evvf;
    const auto& qu = st_.hydro.qu;
    // Element 0 of the discharge table holds the time step; the discharges start at 1.
    const float dt = qu[0];
    const int nh = w_.nh;

    lbot_ = evvf;
    stopped_ = atCrest_ = false;
    spawned_.clear();
    if (R_.ihdc[k] < 0) {
        const int m = -R_.ihdc[k];
        // Listing the record's own material as already spawned keeps it from opening a perched
        // headcut on that material after it turns ordinary.
        spawned_.push_back(m);
        Face(Xe(m) - 0.004f);
        const int j = Listed(m);
        if (j == 0) {
            w_.status[7] += 1;
            lbot_ = Ye(m);
        } else {
            lbot_ = f_.e[static_cast<std::size_t>(j + 1)];
        }
        // The base already lies below the material when the record starts, so it begins as an
        // ordinary headcut.
        if (lbot_ > R_.ybh[k]) {
            R_.ihdc[k] = 0;
            R_.xnd[k] -= 0.004f;
        }
    }
    R_.ybh[k] = std::max(R_.ybh[k], evvf);
    h_ = R_.ynd[k] - R_.ybh[k];
    Face(R_.xnd[k]);
    pm_ = Pm(h_);

    for (int t = R_.ith[k] + 1; t <= nh; ++t) {
        const float q = qu[t];
        if (q <= 1e-6f) continue;
        // Critical depth per unit width, the cube root of q squared over g. A q of 10 gives about
        // 1.46, and the face must stand higher than that for the plunging stress to apply.
        const float yc = std::pow(q * q / 32.2f, 0.3333f);
        const int kind = R_.ihdc[k];
        const int base = LayerAt(pm_.index);
        bool deepen = true;
        float tau = 0.0f;
        if (h_ > yc) {
            if (kind > nl_)
                deepen = false;
            else
                tau = P3DcSt(h_, R_.ndr[k], R_.xbg[k], R_.ybg[k], R_.ys, w_.nr, w_.S, R_.xnd[k], R_.ybh[k],
                             Rdia(base), q, yc);
        } else {
            // A face no higher than critical depth can neither advance nor, with its base at the
            // floor, deepen.
            if (kind > nl_) continue;
            const int r1 = R_.irid(k, 1), r2 = R_.irid(k, 2);
            tau = P2Str(q, h_, Ci(r1), Ci(r2), Slope(r1), Slope(r2), Rdia(base), R_.rds[k]);
            const float tc = static_cast<std::size_t>(base) < tauc_.size() ? tauc_[static_cast<std::size_t>(base)] : 1e30f;
            // Stress that does not exceed the resistance of the base layer leaves the record
            // unchanged, so the whole step is skipped.
            if (tau - tc < 1e-6f) continue;
        }
        if (deepen) {
            const float dl = Dcmck(tau, tauc_, kd_, dt, R_.ybh[k], f_, evvf);
            R_.ybh[k] -= dl;
            h_ = R_.ynd[k] - R_.ybh[k];
            if (kind < 0 && R_.ybh[k] <= lbot_) {
                Convert(k);
            } else if (kind == 0) {
                bar.dldbig = std::max(bar.dldbig, dl);
                if (dl > 3.0f) bar.dldswch = true;
            } else if (kind > 0) {
                // A perched headcut may not cut into the layer that carries it, so its base is
                // held at that layer's top. If the layer is missing here, the top of the lowest
                // listed layer serves instead.
                const int j = Listed(kind);
                float top = evvf;
                if (j > 0)
                    top = f_.e[static_cast<std::size_t>(j)];
                else if (f_.count > 0)
                    top = f_.e[static_cast<std::size_t>(f_.count)];
                R_.ybh[k] = std::max(R_.ybh[k], top);
                h_ = R_.ynd[k] - R_.ybh[k];
            }
        }
        pm_ = Pm(h_);
        if (yc > h_) continue;
        const float adv = HdCA(q, h_, pm_.kh, dt, law_);
        bar.hadbig = std::max(bar.hadbig, adv);
        if (adv > 3.0f) bar.hadswch = true;
        if (adv <= 1e-6f) continue;

        // The code is read again because Convert may have changed it during the deepening above.
        const int now = R_.ihdc[k];
        if (now < 0) {
            // Material-end record: its scour hole grows downstream while the
            // face stays at the end of the material.
            R_.xbg[k] += adv;
            if (R_.xbg[k] >= R_.xs[R_.ndr[k] + 1]) return;
            const float ynew = Y(R_.xbg[k]);
            const float drop = R_.ybg[k] - ynew;
            R_.ybg[k] = ynew;
            // The base falls by as much as the surface did over the growth of the hole, keeping
            // its depth below the new begin point.
            R_.ybh[k] -= drop;
            h_ = R_.ynd[k] - R_.ybh[k];
            if (bar.barrier && R_.xnd[k] <= bar.barsta && R_.xbg[k] > bar.barsta) {
                // With the begin point 0.1 upstream of the barrier, the test for a headcut meeting
                // the barrier fails later on, so the record can advance from there.
                R_.xbg[k] = bar.barsta - 0.1f;
                R_.ynd[k] = Y(R_.xnd[k]);
                R_.ihdc[k] = std::fabs(R_.ybh[k] - evvf) <= 0.01f ? nl_ + 1 : 0;
            } else if (R_.ybh[k] <= lbot_) {
                Convert(k);
            }
            h_ = R_.ynd[k] - R_.ybh[k];
            pm_ = Pm(h_);
            continue;
        }

        const bool ordinary = now == 0;
        if (ordinary) {
            // A headcut halted at the barrier still deepens in later steps but no longer moves.
            // One waiting at the crest deepens until its height reaches bdepth, and that step is
            // stored as the breach.
            if (stopped_) continue;
            if (atCrest_) {
                if (h_ >= bar.bdepth) {
                    R_.itcbf[k] = t;
                    return;
                }
                continue;
            }
        }
        R_.xnd[k] -= adv;
        bool toEnd = false;  // go straight to the closing look-up (step 8)
        // The order of the tests matters when one advance passes several limits: the barrier wins
        // over the crest, and the crest over xp. The headcut is set back onto the limit it met;
        // from 103 with an advance of 5 and a crest at 100, it stands at 100, not 98.
        if (bar.barrier && R_.xnd[k] <= bar.barsta && bar.barsta <= R_.xbg[k]) {
            R_.xnd[k] = bar.barsta;
            R_.ynd[k] = Y(R_.xnd[k]);
            h_ = R_.ynd[k] - R_.ybh[k];
            R_.itbi[k] = t;
            R_.dedbi[k] = h_;
            stopped_ = true;
            R_.ihdc[k] = 0;
            toEnd = true;
        } else if (bar.bdepth > 0.5f && R_.xnd[k] <= bar.xcrest && bar.xcrest <= R_.xbg[k]) {
            R_.xnd[k] = bar.xcrest;
            atCrest_ = true;
            R_.ynd[k] = Y(R_.xnd[k]);
            h_ = R_.ynd[k] - R_.ybh[k];
            R_.itcbi[k] = t;
            R_.dedcbi[k] = h_;
            R_.ihdc[k] = 0;
            if (h_ >= bar.bdepth) {
                R_.itcbf[k] = t;
                return;
            }
            toEnd = true;
        } else if (R_.xnd[k] - w_.xp <= 1e-6f) {
            R_.xnd[k] = w_.xp;
            R_.ynd[k] = w_.p > 0 ? R_.ys[w_.p] : R_.ys[w_.c];
            // Here ith changes meaning from the failure step to the step of arrival at xp.
            R_.ith[k] = t;
            return;
        }
        if (!toEnd) {
            R_.ynd[k] = Y(R_.xnd[k]);
            h_ = R_.ynd[k] - R_.ybh[k];
            Face(R_.xnd[k]);
            if (!ordinary && now <= nl_) {
                const int j = Listed(now);
                if (j > 0) {
                    // The top of the carrying layer may lie higher at the new station, so the base
                    // is raised to it again.
                    R_.ybh[k] = std::max(R_.ybh[k], f_.e[static_cast<std::size_t>(j)]);
                    h_ = R_.ynd[k] - R_.ybh[k];
                }
            }
            pm_ = Pm(h_);
            if (ordinary) {
                // Material ends uncovered by the face during this step.
                for (int j = std::max(pm_.index, 1); j <= f_.count; ++j) {
                    const int m = f_.l[static_cast<std::size_t>(j)];
                    const float xe = Xe(m);
                    // The interval is open at the old station, so an end there is not counted a
                    // second time. An advance from 103 to 100 takes ends from 100 up to, but not
                    // including, 103.
                    if (R_.xnd[k] <= xe && xe < R_.xnd[k] + adv) {
                        int n = 0;
                        if (!SpawnCopy(k, n)) return;
                        R_.ihdc[n] = -m;
                        R_.xnd[n] = xe + 0.002f;
                        R_.ynd[n] = Y(R_.xnd[n]);
                        R_.ybh[n] = R_.ybh[k];
                        R_.ith[n] = t;
                    }
                }
            }
            if (t < nh) {
                // Perched headcuts on a resistant layer below a weaker one.
                const float qn = qu[t + 1] > 1e-6f ? qu[t + 1] : q;
                const float ycn = std::pow(qn * qn / 32.2f, 0.3333f);
                const float a1 = HdCA(qn, h_, pm_.kh, dt, law_);
                // Goes up from the base layer looking for a layer with a lower hei directly above
                // it. A headcut perched on its top is opened only if that face is higher than
                // critical depth and would advance faster than the present one.
                for (int j = pm_.index; j >= 2; --j) {
                    const int lj = f_.l[static_cast<std::size_t>(j)];
                    if (!(Hei(f_.l[static_cast<std::size_t>(j - 1)]) < Hei(lj))) continue;
                    if (std::find(spawned_.begin(), spawned_.end(), lj) != spawned_.end()) continue;
                    const float hs = R_.ynd[k] - f_.e[static_cast<std::size_t>(j)];
                    if (!(hs > ycn)) continue;
                    const float ks = Pm(hs).kh;
                    if (!(HdCA(qn, hs, ks, dt, law_) - a1 > 1e-6f)) continue;
                    spawned_.push_back(lj);
                    int n = 0;
                    if (!SpawnCopy(k, n)) return;
                    R_.ihdc[n] = lj;
                    R_.ybh[n] = f_.e[static_cast<std::size_t>(j)];
                    R_.ith[n] = t;
                    R_.xnd[n] = R_.xnd[k];
                    R_.ynd[n] = R_.ynd[k];
                }
            }
        }
        // Brings height, layers and pm_ in line with the final station, which the barrier and
        // crest branches and the trial heights above leave out of date.
        h_ = R_.ynd[k] - R_.ybh[k];
        Face(R_.xnd[k]);
        pm_ = Pm(h_);
    }
    R_.dedend[k] = R_.ynd[k] - R_.ybh[k];
}

bool Integrator::Stage4()
{
    // The count is read again on each turn, so records appended by Follow are followed too.
    for (int k = 1; k <= w_.count; ++k) {
        Follow(k);
        if (w_.status[1]) return false;
    }
    return true;
}

void Integrator::Run()
{
    const int nl = nl_;
    f_.size(nl);
    // Index 0 and nl + 1 stay at the defaults of no erodibility and a resistance of 1e30, so
    // neither can erode.
    kd_.assign(static_cast<std::size_t>(nl + 2), 0.0f);
    tauc_.assign(static_cast<std::size_t>(nl + 2), 1e30f);
    // A record spawns at most once per layer, and once for its material.
    spawned_.reserve(static_cast<std::size_t>(nl + 2));
    for (int m = 1; m <= nl; ++m) {
        kd_[static_cast<std::size_t>(m)] = EroCC(st_.mat.pcl[m], st_.mat.dens[m]);
        tauc_[static_cast<std::size_t>(m)] = TauCC(st_.mat.rdia[m]);
        // Raises hei to a small positive value in the shared material table itself, so the change
        // remains after the pass.
        if (st_.mat.hei[m] <= 1e-6f) st_.mat.hei[m] = 0.001f;
    }
    // Arrival records start from "never" in every pass.
    for (long k = R_.itcbi.lo(); k <= R_.itcbi.hi(); ++k) {
        R_.itcbi[k] = 100000;
        R_.itcbf[k] = 100000;
        R_.itbi[k] = 100000;
        R_.dedcbi[k] = 0.0f;
        R_.dedbi[k] = 0.0f;
        R_.dedend[k] = 0.0f;
    }
    w_.count = 0;
    if (!Stage2()) return;
    // Stage3 accepts only reaches with a headcut record, so without any there is nothing for it to
    // do. The surface is still built when no record exists.
    if (w_.count > 0 && !Stage3()) return;
    if (!Stage4()) return;
    w_.chosen = ESurf(st_, w_.nr, w_.count, w_.xp, w_.p > 0 ? w_.p : w_.c, w_.status);
}

}  // namespace

void Cinteg(SpillState& st, PassWork& w)
{
    // Links and entries of an earlier pass must go first, since Stage3 takes any positive link as
    // a live record. The caller must have allocated the tables in w.
    for (long r = w.link.lo(); r <= w.link.hi(); ++r) w.link[r] = 0;
    w.entries.clear();
    w.entries.reserve(static_cast<std::size_t>(std::max(w.nr + 1, 1)));
    Integrator(st, w).Run();
}

double LayerWorkBytes(long layers, long longest)
{
    // A face's layer lists (three entries a layer), the erosion constants
    // (two) and the spawned layers of a record (one); the cut (at most a
    // layer and eight points) and its share of the merge tables: stations
    // and their sort, and the merged points.
    const double perLayer = 4.0 * (3.0 + 2.0 + 1.0);
    const double perCutPoint = 8.0 + 12.0 + 12.0 + 8.0;
    // For 5 layers with a longest of 20 points this gives 24 x 8 + 40 x 28 + 256 = 1568 bytes.
    // Working in double keeps large counts from overflowing.
    return perLayer * static_cast<double>(layers + 3) + perCutPoint * static_cast<double>(longest + 8) + 256.0;
}

}  // namespace spill

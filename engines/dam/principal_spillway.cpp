/*
 * Rates flow through a closed-conduit spillway by working out several hydraulic capacities at one
 * reservoir level and keeping the smallest. With a riser, PSDischarge adds the low opening to the
 * high weir and compares that sum with the conduit entrance and the full conduit. With a hood
 * inlet, Hood uses its own weir, slug and pipe formulas, based on constants that HoodConstants
 * stores in the state on the first call. PSBuild resets that first-call flag and then runs one of
 * the two paths for each elevation. Elevations are in feet, while round pipe diameters and fillets
 * arrive in inches.
 */
#include "principal_spillway.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "convergence.h"
#include "engines/common/editfmt.h"
#include "physics.h"
#include "report.h"

namespace quelda::dam {

namespace {
// The submerged-weir factor 3*sqrt(3)/2 of the riser, in full double precision.
const double kSubmergedWeir = 3.0 * std::sqrt(3.0) / 2.0;
}  // namespace

// A positive pipe diameter selects the round barrel, otherwise the box with corner fillets is
// used. The area returned covers all barrels, but the hydraulic radius is that of one barrel. For
// a box, diafeet carries the height, which the discharge formulas then use as D.
void PipeGeoProp(double& diafeet, double pipedia, double condwdt, double condhgt,
                 int numpipes, double fillet, double& pipearea, double& hrad) {
    if (pipedia > sp(0.000001f)) {
        const double D = pipedia / 12.0;
        // The barrel area is evaluated in single precision.
        const float Df = static_cast<float>(D);
        // Two barrels of 24 inches give D = 2, a total area of 2 * 3.14159 * 4 / 4 = 6.283 and a
        // hydraulic radius of 0.5.
        pipearea = static_cast<double>(static_cast<float>(numpipes) * 3.14159f * Df * Df / 4.0f);
        hrad = D / 4.0;
        diafeet = D;
        return;
    }
    double a = condhgt * condwdt;
    // Each fillet leg is held to half the side it lies on, so the fillets of two neighbouring
    // corners cannot overlap.
    const double fw = std::min(fillet / 12.0, condwdt / 2.0);
    const double fh = std::min(fillet / 12.0, condhgt / 2.0);
    // Four corner triangles of fw * fh / 2 each add up to 2 * fw * fh.
    a = a - 2.0 * fw * fh;
    // At each corner the sloping face replaces two legs, so p is negative. Legs of 0.5 ft give
    // 0.7071 - 1 = -0.2929, and four corners shorten the perimeter by about 1.17 ft.
    const double p = fw > 0.0 ? std::sqrt(fh * fh + fw * fw) - fw - fh : 0.0;
    const double perimeter = 2.0 * condwdt + 2.0 * condhgt + 4.0 * p;
    // A barrel without size has no hydraulic radius (never 0/0).
    hrad = perimeter > 0.0 ? a / perimeter : 0.0;
    pipearea = a * numpipes;
    diafeet = condhgt;
}

// Free weir flow holds until the tailwater stands two thirds of the head above the crest, then the
// submerged form takes over. The two meet there: with H = 3 and Hs = 2, both 3^1.5 and 2.598 * 2 *
// sqrt(1) give 5.196.
double WeirDischarge(double E, double crest, double length, double coeff, double TW) {
    const double H = E - crest;
    // Refusing E below TW keeps H - Hs from going negative under the square root further down.
    if (H <= 0.0 || E < TW) return 0.0;
    if (TW <= crest + 2.0 * H / 3.0) return coeff * length * std::pow(H, sp(1.5f));
    const double Hs = TW - crest;
    return coeff * length * kSubmergedWeir * Hs * std::sqrt(H - Hs);
}

// Computes the opening as an orifice and, at low heads, as a weir too, and returns the smaller. An
// opening without height, a reservoir at or below the invert, or a tailwater at or above the
// reservoir gives zero.
double OrificeDischarge(double E, double z, double Cf, double Cw, double W, double h0,
                        double TW) {
    const double H = E - z;
    if (h0 <= sp(0.000001f) || H <= 0.0 || E <= TW) return 0.0;
    double hc, a, centre;
    // Until the water reaches the top of the opening, only the wet height H carries flow and the
    // head is taken to its middle. At H = h0 both branches give hc = h0 / 2, so the rating has no
    // jump.
    if (H < h0) {
        hc = H / 2.0;
        a = H;
        centre = z + H / 2.0;
    } else {
        hc = H - h0 / 2.0;
        a = h0;
        centre = z + h0 / 2.0;
    }
    // Once the tailwater covers the centre of the flow area, the drop to the tailwater drives the
    // flow. E > TW was checked above, so this head is positive.
    if (TW > centre) hc = E - TW;
    const double Qo = W * Cf * std::sqrt(k2G * hc) * a;
    double Qw = Qo;
    // The weir form is compared up to 1.5 opening heights, as long as the tailwater is below the
    // top of the opening. Outside that range Qw stays equal to Qo and the orifice decides.
    if (E <= z + sp(1.5f) * h0 && TW < z + h0) {
        if (TW <= z + 2.0 * H / 3.0) {
            Qw = W * Cw * std::pow(H, sp(1.5f));
        } else {
            const double Hs = TW - z;
            Qw = W * Cw * kSubmergedWeir * Hs * std::sqrt(H - Hs);
        }
    }
    return std::min(Qo, Qw);
}

// Capacity of the conduit entrance as an orifice. While the inlet is only partly covered, the
// orifice area Aor is reduced by the wet share of the section. Once it is covered, the whole area
// acts under the drop to the highest of inlet centre, outlet centre and tailwater.
double PipeOrificeDischarge(double E, double zi, double zo, double D, double Aor, double Cor,
                            double TW, double pipedia) {
    if (E <= zi) return 0.0;
    const double ho = std::max(zo + D / 2.0, TW);
    if (E < zi + D) {
        const double h = E - zi;
        const double hc = std::max(zi + h / 2.0, TW);
        double Aeff;
        if (pipedia >= sp(0.001f)) {
            const double pi = sp(3.1416f);
            const double Af = pi * D * D / 4.0;
            auto segment = [&](double c) {
                // This is the arc cosine of c written with atan. At c = 0 theta is pi / 2 and the
                // segment is half the circle, D * D * pi / 8.
                const double theta = pi / 2.0 + std::atan(-c / std::sqrt(1.0 - c * c));
                return D * D * (theta - std::sin(theta) * c) / 4.0;
            };
            // Above half depth the dry segment at the top is subtracted from the circle. With D =
            // 2 and h = 1.5, c is 0.5, the dry part is 0.614 of 3.142, and about 80% of Aor
            // remains.
            const double wet = h <= D / 2.0 ? segment((D - 2.0 * h) / D)
                                            : Af - segment((2.0 * h - D) / D);
            Aeff = Aor * wet / Af;
        } else {
            Aeff = Aor * h / D;
        }
        if (E <= hc) return 0.0;
        return Cor * Aeff * std::sqrt(k2G * (E - hc));
    }
    const double hc = std::max(zi + D / 2.0, ho);
    if (E <= hc) return 0.0;
    return Aor * Cor * std::sqrt(k2G * (E - hc));
}

// Full-pipe flow from the energy balance: the drop from reservoir to outlet level pays for one
// velocity head, the entrance loss Ke and friction over the length L.
double PipeDischarge(double E, double Ke, double D, double A, double R, double L, double n,
                     double zo, double TW) {
    double ho = zo + D / 2.0;
    // When the reservoir is below the crown at the outlet, the middle of the water depth there
    // replaces the pipe centre. At E = zo + D both give zo + D / 2.
    if (E < zo + D) ho = zo + (E - zo) / 2.0;
    ho = std::max(ho, TW);
    // A conduit without hydraulic radius carries nothing (never 0/0).
    if (E <= ho || R <= 0.0) return 0.0;
    // With n = 0.013 and R = 0.5 this gives Kp = 0.0124 per foot, so 100 ft of pipe costs about
    // 1.24 velocity heads.
    const double Kp = sp(29.16f) * n * n / std::pow(R, 4.0 / 3.0);
    return A * std::sqrt(k2G * (E - ho) / (1.0 + Ke + L * Kp));
}

// Needs diafeet, pipearea and hrad already set in the state, as PipeGeoProp returns them. The two
// riser inlets work side by side and are added, while entrance and barrel lie in series with them,
// so the smallest of the three governs.
void PSDischarge(DamState& s, double E, double& Q, double TW) {
    s.twe = TW;
    // A missing orifice area, or one larger than the barrels, becomes the barrel area. The change
    // stays in the state for later calls.
    if (s.pipearea < s.condorarea || s.condorarea < sp(0.00001f)) s.condorarea = s.pipearea;
    const double Q1 =
        OrificeDischarge(E, s.lscrest, s.olsfullc, s.olsweirc, s.orifwdt, s.orifhgt, TW);
    const double Q2 = WeirDischarge(E, s.hscrest, s.weirlen, s.psweirfc, TW);
    const double Q3 = PipeOrificeDischarge(E, s.inletinvert, s.outletinvert, s.diafeet,
                                           s.condorarea, s.condorcoeff, TW, s.pipedia);
    const double Q4 = PipeDischarge(E, s.eloss, s.diafeet, s.pipearea, s.hrad, s.pipelen,
                                    s.pipenv, s.outletinvert, TW);
    Q = std::min(std::min(Q3, Q4), Q1 + Q2);
}

void PSBuild(DamState& s, const std::vector<double>& elev, std::vector<double>& Q, int m,
             std::vector<double>& TW) {
    // Setting firstcall makes Hood derive its constants again from the current data. Clearing
    // hoodprnt keeps HoodConstants from printing its details during this rating.
    s.firstcall = true;
    s.hoodprnt = false;
    const double tw = s.condhgl.has(1) ? s.condhgl(1) : 0.0;
    Q.assign(m, 0.0);
    TW.assign(m, 0.0);
    for (int k = 1; k <= m; ++k) {
        double q = 0.0;
        if (s.pshood)
            Hood(s, elev[k - 1], q, tw);
        else
            PSDischarge(s, elev[k - 1], q, tw);
        Q[k - 1] = q;
        TW[k - 1] = s.twe;
    }
}

// ----------------------------------------------------------------- hood inlet

double WetArea(double D, double h) {
    // Works like the wet area in PipeOrificeDischarge, with the area capped at the full circle for
    // depths of D or more. The depth must not be negative, or the arc cosine has no value.
    const double Af = sp(3.1416f) * D * D / 4.0;
    if (h >= D) return Af;
    auto segment = [&](double c) {
        const double t = std::acos(c);
        return D * D * (t - std::sin(t) * c) / 4.0;
    };
    if (h <= D / 2.0) return segment((D - 2.0 * h) / D);
    return Af - segment((2.0 * h - D) / D);
}

namespace {

using engine::F;
using engine::line;
using engine::T;
using engine::X;

void Message(DamState& s, std::initializer_list<std::string> lines) {
    putLine(s, "");
    for (const auto& l : lines) putLine(s, l);
    putLine(s, "");
}

const char* kHoodError = "***** Error - Hood Inlet data error.";

// The diameter the rating takes: one too small to carry flow counts as none.
double RatedDiameter(const HoodData& d) { return d.pipedia < sp(kHoodSmallestPipe) ? 0.0 : d.pipedia; }

}  // namespace

// Judges one rule at a time and prints nothing, so it can be asked without running the rating. The
// two bend rules apply only if there is a length beyond the bend.
bool HoodFails(HoodCheck check, const HoodData& d) {
    switch (check) {
    case HoodCheck::ShortPipe: return d.hlenib <= sp(kHoodShortestLength);
    case HoodCheck::OutletAboveInlet: return d.inletinvert < d.outelev;
    case HoodCheck::BendAboveInlet: return d.hlenbo > 0.0 && d.inletinvert < d.bendelev;
    case HoodCheck::OutletAboveBend: return d.hlenbo > 0.0 && d.bendelev < d.outelev;
    case HoodCheck::RoughnessHigh: return d.pipenv > sp(kHoodRoughnessHigh);
    case HoodCheck::NoRoughness: return d.pipenv <= 0.0;
    case HoodCheck::RoughnessLow: return d.pipenv > 0.0 && d.pipenv < sp(kHoodRoughnessLow);
    case HoodCheck::SmallPipe: return d.pipedia < sp(kHoodSmallestPipe);
    case HoodCheck::PipeAboveInlet: return d.inletinvert < d.outelev + RatedDiameter(d) / 12.0;
    }
    return false;
}

// HoodInteg throws on these same checks by its own code and does not ask here, so a change to
// either list has to be made in both.
bool HoodStops(HoodCheck check) {
    switch (check) {
    case HoodCheck::ShortPipe:
    case HoodCheck::OutletAboveInlet:
    case HoodCheck::BendAboveInlet:
    case HoodCheck::OutletAboveBend:
    case HoodCheck::NoRoughness:
        return true;
    default:
        return false;
    }
}

// Dividing inches by 24 gives half the diameter in feet. A 24 inch pipe at outlet 100 has its
// middle at 101: an inlet at 101.5 yields the top, 102, and an inlet at 100.5 yields the middle,
// 101.
double HoodOutletPipeLevel(const HoodData& d, bool* top) {
    const double dia = RatedDiameter(d);
    const bool atTop = d.outelev + dia / 24.0 <= d.inletinvert;
    if (top) *top = atTop;
    return atTop ? d.outelev + dia / 12.0 : d.outelev + dia / 24.0;
}

double HoodInteg(DamState& s, double hlenib, double hlenbo, double inletinvert,
                 double bendelev, double outelev, double pipenv, double& pipedia,
                 int& numpipes) {
    // The checks work on this copy, so setting pipedia to 0 further down does not change what
    // later checks see. RatedDiameter applies the same rule to the copy.
    const HoodData d{hlenib, hlenbo, inletinvert, bendelev, outelev, pipenv, pipedia};
    if (HoodFails(HoodCheck::ShortPipe, d)) {
        Message(s, {line({X(5), T(kHoodError), T("Horizontal pipe length of "), F(hlenib, 7, 1),
                          T(" not adequate.")})});
        throw RunStop();
    }
    if (HoodFails(HoodCheck::OutletAboveInlet, d)) {
        Message(s, {line({X(5), T(kHoodError), T("Pipe outlet elevation of "), F(outelev, 9, 1),
                          T(" is greater than inlet,"), F(inletinvert, 9, 1), T(".")})});
        throw RunStop();
    }
    if (HoodFails(HoodCheck::BendAboveInlet, d)) {
        Message(s, {line({X(5), T(kHoodError)}),
                    line({T("Pipe bend elevation of "), F(bendelev, 9, 1),
                          T(" is greater than inlet,"), F(inletinvert, 9, 1), T(".")})});
        throw RunStop();
    }
    if (HoodFails(HoodCheck::OutletAboveBend, d)) {
        Message(s, {line({X(5), T(kHoodError), T("Pipe outlet elevation of "), F(outelev, 9, 1),
                          T(" is greater than bend,"), F(bendelev, 9, 1), T(".")})});
        throw RunStop();
    }
    auto nWarning = [&](const char* relation, double limit) {
        Message(s, {line({X(5), T("^^^^^ Warning -- Principal Spillway pipe Manning's"), T(" "),
                          T("\"n\""), T(" of"), F(pipenv, 6, 3)}),
                    line({X(21), T(relation), F(limit, 6, 3), T(".  Verification suggested.")})});
    };
    if (HoodFails(HoodCheck::RoughnessHigh, d)) nWarning("is greater than", sp(kHoodRoughnessHigh));
    if (HoodFails(HoodCheck::NoRoughness, d)) {
        Message(s, {line({X(5), T(kHoodError), T("Pipe Manning's \"n\" value of "),
                          F(pipenv, 6, 3), T("is not appropriate.")})});
        throw RunStop();
    }
    if (HoodFails(HoodCheck::RoughnessLow, d)) nWarning("is less than", sp(kHoodRoughnessLow));
    if (HoodFails(HoodCheck::SmallPipe, d)) {
        Message(s, {line({X(5), T("^^^^^ Warning -- Principal Spillway pipe diameter of"),
                          F(pipedia, 6, 1), T(" inches")}),
                    line({X(21), T("is negligably small.  Discharge is rated at 0.0.")})});
        pipedia = 0.0;
    }
    if (HoodFails(HoodCheck::PipeAboveInlet, d)) {
        bool top = false;
        const double level = HoodOutletPipeLevel(d, &top);
        Message(s, {line({X(5), T("^^^^^ Warning -- Hood Inlet data outside normal range:.")}),
                    line({X(21),
                          T(top ? "Top of pipe elevation at outlet of "
                                : "Mid pipe elevation at outlet of "),
                          F(level, 9, 1), T(" is greater than inlet invert,"),
                          F(inletinvert, 9, 1), T(".")})});
        Message(s, {line({X(5),
                          T("  Hood Inlet Rating approximate for conditions less than full pipe "
                            "flow.")})});
    }
    double Cs;
    // Cs rises in a straight line from 1.05 at n = 0.01 to 1.56 at n = 0.02. For n = 0.015 it is
    // 0.005 * 51 + 1.05 = 1.305.
    if (pipenv <= sp(0.01f))
        Cs = sp(1.05f);
    else if (pipenv < sp(0.02f))
        Cs = (pipenv - sp(0.01f)) * 51.0 + sp(1.05f);
    else
        Cs = sp(1.56f);
    if (numpipes < 1) numpipes = 1;
    return Cs;
}

namespace {

void HoodConstants(DamState& s) {
    // This must come first, because it stops on data the formulas below cannot take and may set
    // the diameter to 0 or the barrel count to 1.
    const double Cs = HoodInteg(s, s.hlenib, s.hlenbo, s.inletinvert, s.bendelev, s.outelev,
                                s.pipenv, s.pipedia, s.numpipes);
    const double pi = sp(3.14159f);
    s.df = s.pipedia / 12.0;
    s.pipearea = s.df * s.df * pi / 4.0;
    // The checks have already ruled out a zero hlenib and an outlet or bend above the inlet, so
    // the angle is defined and its sine is not negative when raised to a power below.
    const double theta1 = s.hlenbo > 0.0 ? std::atan((s.inletinvert - s.bendelev) / s.hlenib)
                                         : std::atan((s.inletinvert - s.outelev) / s.hlenib);
    s.s = std::sin(theta1);
    s.cw1 = sp(7.32f) * std::pow(s.s, sp(0.0667f)) / pi;
    s.cs1 = std::pow(s.df, sp(1.5f)) / sp(0.025f);
    // Hood uses cs1 and cs2 as the line h * cs1 - cs2, which crosses zero at h = Cs * df. With Cs
    // = 1.305 and df = 2 that is 2.61 ft.
    s.cs2 = Cs * std::pow(s.df, sp(2.5f)) / sp(0.025f);
    if (s.hlenbo > 0.0) {
        const double theta2 = std::atan((s.bendelev - s.outelev) / s.hlenbo);
        s.kb = s.pipenv * (theta1 - theta2) / 3.0;
        s.l = std::sqrt(s.hlenib * s.hlenib +
                        (s.inletinvert - s.bendelev) * (s.inletinvert - s.bendelev)) +
              std::sqrt(s.hlenbo * s.hlenbo + (s.bendelev - s.outelev) * (s.bendelev - s.outelev));
    } else {
        s.kb = 0.0;
        s.l = std::sqrt(s.hlenib * s.hlenib +
                        (s.inletinvert - s.outelev) * (s.inletinvert - s.outelev));
    }
    if (s.df > 0.0) {
        s.cw2 = 4.0 * s.circweir / pi / s.df;
        s.dcf = s.pipenv * s.pipenv * 408.6787676970671 / sp(1.486f) / sp(1.486f) /
                std::pow(s.df, sp(0.333f));
        // Friction, one velocity head, bend and entrance losses are summed once, so Hood only has
        // to multiply cp by the square root of the drop.
        const double loss = s.l * s.dcf / s.df + 1.0 + s.kb + s.pipeloss;
        s.cp = loss > 0.0 ? s.pipearea * std::sqrt(k2G / loss) : 0.0;
    } else {
        // A barrel of no size (rated at 0 by the data check) has no weir, friction
        // or pipe terms: never a division by zero.
        s.cw2 = 0.0;
        s.dcf = 0.0;
        s.cp = 0.0;
    }
    if (s.debugps && s.hoodprnt && s.debughood) {
        putLine(s, "");
        putLine(s, "");
        putLine(s, "     Hood Inlet Details");
        putLine(s, "");
        putLine(s, line({T(" Conduit Diameter.....  = "), F(s.pipedia, 8, 2), T(" inches")}));
        putLine(s, line({T(" Mannings n value ....  = "), F(s.pipenv, 10, 4)}));
        putLine(s, line({T(" Crest of PS .........  = "), F(s.inletinvert, 8, 2), T(" feet  ")}));
        putLine(s, line({T(" Elev. of MITER ......  = "), F(s.bendelev, 8, 2), T(" feet  ")}));
        putLine(s, line({T(" Elev. of Outlet Invert = "), F(s.outelev, 8, 2), T(" feet  ")}));
        putLine(s, line({T(" Horz. Length I-M ....  = "), F(s.hlenib, 8, 2), T(" feet  ")}));
        putLine(s, line({T(" Horz. Length M-O ....  = "), F(s.hlenbo, 8, 2), T(" feet  ")}));
        putLine(s, line({T(" Weir Entrance Coeff..  = "), F(s.circweir, 8, 2)}));
        putLine(s, line({T(" Pipe Entrance Coeff..  = "), F(s.pipeloss, 8, 2)}));
        putLine(s, "");
        putLine(s, line({T(" Actual Pipe Length...  = "), F(s.l, 9, 1), T(" feet")}));
        putLine(s, line({T(" Pipe Area............  = "), F(s.pipearea, 8, 2), T(" Sq. Ft. ")}));
        putLine(s, line({T(" Cs - Slug Coeff......  = "), F(Cs, 8, 5)}));
        putLine(s, line({T(" Miter Bend Loss Coeff  = "), F(s.kb, 8, 5)}));
        const double kp = s.pipedia > 0.0 ? s.dcf * 12.0 / s.pipedia : 0.0;
        putLine(s, line({T(" Darcy Fric. Coeff....  = "), F(s.dcf, 8, 5), T("(Kp = "),
                            F(kp, 8, 5), T(")")}));
    }
}

}  // namespace

// Changed pipe data take effect only after firstcall is set again, since the constants are kept
// between calls. The flow is worked out for one barrel and multiplied by numpipes at the end.
void Hood(DamState& s, double E, double& Q, double TW) {
    if (s.firstcall) {
        s.firstcall = false;
        HoodConstants(s);
    }
    s.twe = TW;
    Q = 0.0;
    if (E <= s.inletinvert || s.df <= 0.0) return;
    const double df = s.df;
    // Half the water depth at the outlet, with the depth limited to the diameter. For df = 2 and a
    // reservoir 1.5 ft above the outlet, hh is 0.75 and a lower tailwater is raised to that level.
    const double hh = std::min(E - s.outelev, df) / 2.0;
    double TWe = TW, r = 1.0;
    if (TW < s.outelev + hh) {
        TWe = s.outelev + hh;
        // If the barrel cannot be full at the outlet, the full-pipe flow is scaled by the wet
        // share of its area.
        if (hh < df / 2.0) r = WetArea(df, 2.0 * hh) / s.pipearea;
    }
    const double Qp = E > TWe ? s.cp * std::sqrt(E - TWe) * r : 0.0;
    const double h = E - s.inletinvert;
    double q;
    if (h >= 2.0 * df) {
        q = Qp;
    } else {
        const double Qw = (s.cw1 + h * s.cw2) * WetArea(df, h) * std::sqrt(h);
        // Up to one diameter of head the weir form acts alone. Between one and two diameters the
        // slug line may raise it, and the full-pipe flow Qp caps either.
        q = h <= df ? Qw : std::max(Qw, h * s.cs1 - s.cs2);
        q = std::min(q, Qp);
    }
    Q = s.numpipes * q;
}

}  // namespace quelda::dam

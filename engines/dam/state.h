// The dam engine's run state: ten data modules gathered in one object, so a
// run can be done in-process (tests) without any process-wide variables.
// Every routine reaches a variable under its own name (`s.hin`, `s.qot`, ...);
// the module types keep the grouping.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "engines/dam/table.h"

namespace quelda::dam {

using RTable = Table1<double>;
using ITable = Table1<int>;
using LTable = Table1<char>;   // flags (char: a vector<bool> has no references)

// Hydrograph record (type of `hin` and `hout`).
struct Hydrograph {
    RTable flow;         // cfs
    double dt = 0;       // h
    double tstart = 0;   // h
    int n = 0;           // points (hin) or series capacity (hout)
    std::string id = std::string(10, ' ');
};

// Stage table record (type of `str` and `xpn`).
struct StageTable {
    RTable elev;   // ft
    RTable psq;    // cfs
    RTable area;   // acres
    RTable vol;    // acre-ft
    int n = 0;
    double dz = 0;
};

// Auxiliary spillway record: tables over spillways, or (point, spillway).
struct AuxSpillways {
    ITable sref;
    Table1<std::string> sid;   // 9 characters each
    RTable sideslope, botwidth, partdia, endsta;
    Table2<double> psta, pelev, prci, pvcf, pmaint, ppartdia;  // (point, spillway)
    Table2<double> rdisch, relev;                              // (row, spillway)
    RTable crest;
    ITable antype;
    ITable nsurf, nrate;
};

struct A_Hydro_Mod {
    Hydrograph hin, hout;
    RTable hydtime, elevout, hydctl;
    int incr = 0;
    int lowhyd = 0;   // first column of the hydrograph rows' value fields
    bool nohyd = false;
    int lastpoint = 0;
    double qrf = 0;
    double qpeakin = 0, timein = 0;
    double qpeakout = 0, timeout = 0;
    double elevin = 0, volin = 0;
    double volout = 0;
    double cutoff = 0;
    double refelev = 0, refpct = 0, reftime = 0;
};

struct A_Struct_Mod {
    StageTable str, xpn;
    bool areagiven = false, volgiven = false;
    bool estrcfs = false;
    RTable lowvelev, lowvol;
    bool lowvolume = false;
    int nvolpts = 0;
    double strzero = 0;
    bool extraphigh = false, extraplow = false;
    bool otbreach = false;
};

struct A_Embank_Mod {
    int upoption = 0, downoption = 0;
    bool riprap = false, baresoil = false;
    bool breachrun = false, drawdown = false;
    double upslope = 0, uprci = 0, damwidth = 0, damrci = 0, upcoeff = 0;
    double initslope = 0, downrci = 0;
    double downvegcf = 0, downmaint = 0, downplast = 0, downpartd = 0;
    double riprapu = 0, riprapd = 0, riprapt = 0, riprapp = 0, reposeangle = 0;
    double critss = 0;
    bool energylaw = false;
    double totunitwt = 0, erode = 0, undrainedss = 0, advratecoef = 0;
    int ncrestprf = 0;
    RTable station, elevation;
    double topofdam = 0;
    int jbr = 0;
    double maxcutoffel = 0;
    int nmaxdt = 0, ntmplrci = 0;
    RTable tmplstat, tmplelev, tmplrci;
    double tmplss = 0, tmplmax = 0;
    int isfp = 0;
    int nmaxxy = 0;
    Table2<double> xdist, yelev;   // (crest point, vertex)
    double upcrst = 0;
    int ncover = 0;
    Table3<double> cover;          // (face 1-3, segment, quantity 1-3)
    double taudftallow = 0, taudfeallow = 0, dfsgr = 0;
    int kpts = 0;
    double dclowpoint = 0, dctime = 0;
    bool damcollapse = false;
    RTable embtime, embtaug, embtauef, embintgrl;
};

struct A_AuxSpw_Mod {
    int nspway = 0;
    AuxSpillways aux;
    LTable rating;
    std::array<double, 4> asmax{}, asmaxelev{}, astime{};   // entries 1..3 used
    RTable coeff;
    double dambase = 0;
    double eord_start = 0;
    std::string queldatitle = std::string(50, ' ');
};

struct A_PSInfo_Mod {
    bool nopspw = false, psgiven = false;
    bool psinlet = false, psdata = false, pshood = false;
    double eloss = 0, weirlen = 0, hscrest = 0, lscrest = 0, orifhgt = 0, orifwdt = 0;
    int numpipes = 0;
    double pipelen = 0, pipedia = 0, condhgt = 0, condwdt = 0, pipenv = 0;
    double inletinvert = 0, outletinvert = 0;
    double condorcoeff = 0, condorarea = 0, olsweirc = 0, olsfullc = 0, psweirfc = 0, fillet = 0;
    double hlenib = 0, hlenbo = 0, bendelev = 0, outelev = 0, circweir = 0, pipeloss = 0;
    int numhgl = 0;
    RTable condhgl, conddis;
    bool twater = false, twwarn = false;
    double twe = 0, hgluse = 0;
    double pipearea = 0, diafeet = 0, hrad = 0;
    double cp = 0, cs1 = 0, cs2 = 0, cw1 = 0, cw2 = 0, dcf = 0, df = 0, kb = 0, l = 0, s = 0;
    bool firstcall = false, hoodprnt = false;
    double psmaxcfs = 0, pstime = 0;
};

struct A_Breach_Mod {
    RTable qb, qbr;
    RTable x1, wb1, ledgeb1, hedgeb1;
    double x2 = 0, wb2 = 0, ledgeb2 = 0, hedgeb2 = 0;
    double timeofbreach = 0, breachinit = 0, breachform = 0;
    double finalbrwidth = 0, upheadcut = 0, unitbrlp = 0, clbreach = 0;
};

struct A_OverTop_Mod {
    RTable qot, qumx;
    RTable pctgross, pcteffect;
    double otcfs = 0, ottime = 0, otdur = 0;
    double maxintgrl = 0, taudftotal = 0, taudfesint = 0, tauef = 0, taug = 0;
    std::string maxpct = "  ";
    double stedt = 0;
};

struct A_IntErosn_Mod {
    bool ierosion = false;
    double iewidth = 0, ieheight = 0, iebaseel = 0, ieprofsta = 0;
    Table2<double> dxc, eyc;   // (step, point 0..14)
    ITable flcd;
    double ieflow = 0, ietime = 0;
};

struct A_DrawDown_Mod {
    double crestmin = 0;
    double maxpoolelev = 0, maxpooltime = 0, elevpeakout = 0;
    int npkout = 0;
    double ddtime = 0, ddtesttime = 0, elev15p = 0, vol15p = 0, time15p = 0, tendaydd = 0;
    double volstart = 0, lowestcrest = 0;
    bool exceed = false;
};

struct A_IO_Mod {
    std::array<std::string, 4> progdate{"01/01/2009", "05/15/2020", "09/15/2020", "10/06/2022"};
    std::string version = "1.1.13    ";
    std::string file_in, file_out;   // no length cut
    int fnlen = 0;                    // 1-based position of the last "." of the file name
    std::string inputdate = std::string(10, ' ');
    std::string rundate = std::string(10, ' '), runtime = std::string(10, ' ');
    char timedp = '0';
    bool firsthct = false;
    bool debugvol = false, debugarea = false, debugaux = false, debugps = false,
         debughyd = false, debughood = false;
};

// The last profile discharge of an auxiliary spillway and the tailwater
// range it holds for (see AuxProfileFlow).
struct KeptProfileFlow {
    bool valid = false;
    double E = 0, Q = 0;
    double freeBelow = 0;      // holds for TW below this
    double crestPoint = 0;     // ... taking TW > crestPoint as aboveCrest
    bool aboveCrest = false;
    std::vector<int> printed;  // the diagnostic lines the search wrote, written again
};

// The last overtopping flow and the tailwater range it holds for (see TotalQ).
struct KeptOvertopFlow {
    bool valid = false;
    double E = 0, Qot = 0, qmax = 0;
    double cap = 0;                     // holds for hgl <= cap ...
    bool asked = false, submerged = false;   // ... answering "E <= hgl + 0.0005" so
};

// ---------------------------------------------------------------------------
// Run-time values that outlive one routine but are not one of the modules'
// named variables (report, side files, working series of the run).
struct A_Run_Extra {
    std::FILE* rpt = nullptr;   // the report (.OUT)
    std::FILE* hct = nullptr;   // headcut progression file, once opened
    RTable twelev;              // tailwater elevation per step / per table row
    // Working series of the run, sized to the series capacity.
    RTable qps;                 // principal spillway discharge per step
    Table2<double> qaux;        // (step, spillway) auxiliary spillway discharge
    RTable hdcutbase1, hc1;     // headcut base and top elevation per step
    // Set-up and time-loop values the later sections read.
    double lowcrest = 0;        // lowest spillway crest for the drawdown note
    bool subflag = false;       // a step was subdivided
    int subfirst = 0, sublast = 0;
    bool bigstep = false;       // a breach step eroded more than 10% of the dam height
    double qallow = 0;          // allowable unit discharge of a riprapped face
    int npts = 0;               // points of the breach cross-section
    bool capreached = false;    // the time loop filled the series capacity
    int discdp = 2;             // discharge decimal count of the report tables
    // Which working tables never decrease, noted once they stand: searches in
    // them may bisect and still find the point a scan finds. All false until
    // then (the searches scan).
    struct RisingTables {
        bool xpnElev = false, xpnVol = false, lowElev = false, lowVol = false, tailwater = false;
    } rising;
    std::vector<KeptProfileFlow> auxKept;   // per auxiliary spillway (index 0 unused)
    KeptOvertopFlow otKept;
    // Drawdown results that table 6 reads.
    bool ddvalid = false, ddnorise = false;
    int ddstep = 1;             // step at which the pool fell below the reference
};

struct DamState : A_Hydro_Mod,
                  A_Struct_Mod,
                  A_Embank_Mod,
                  A_AuxSpw_Mod,
                  A_PSInfo_Mod,
                  A_Breach_Mod,
                  A_OverTop_Mod,
                  A_IntErosn_Mod,
                  A_DrawDown_Mod,
                  A_IO_Mod,
                  A_Run_Extra {};

}  // namespace quelda::dam

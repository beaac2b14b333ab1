/*
 * Fills a project with random form values, writes it as an input deck, reads that deck into a
 * second project and writes it again, expecting the two decks to agree line by line apart from the
 * MODIFIED record. Text controls are filled first; later steps choose options, blank some of those
 * texts and fill the grids, so their order matters. Both writes go to the same path, so the first
 * deck is held in memory before the second replaces it.
 */
#include <gtest/gtest.h>
#include <random>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "project/deck.h"
#include "project/fields.h"
#include "project/project.h"
using namespace quelda;
namespace fs = std::filesystem;
// Binary mode keeps the CR and LF bytes as written, so both decks are compared without newline
// translation.
static std::string Slurp2(const fs::path& p){std::ifstream in(p,std::ios::binary);std::ostringstream s;s<<in.rdbuf();return s.str();}
TEST(ZzScratch, Fuzz) {
  // The fixed seed repeats the same sequence of cases on every run, so an iteration number in a
  // failure can be reproduced.
  std::mt19937 rng(7);
  // Gives 0 to maxlen characters, so the result may be empty or no number at all, such as "-.A".
  auto tok = [&](int maxlen){ int n = std::uniform_int_distribution<int>(0,maxlen)(rng); std::string s; for(int i=0;i<n;++i) s += "0123456789.-AB"[std::uniform_int_distribution<int>(0,13)(rng)]; return s; };
  auto pick = [&](int n){ return std::uniform_int_distribution<int>(0,n-1)(rng); };
  int fails = 0;
  // A differing deck counts once, so the loop ends after five failing iterations; a failed ASSERT
  // ends the test at once.
  for (int iter = 0; iter < 400 && fails < 5; ++iter) {
    Project p; InitializeDataModel(p, "/nonexistent");
    auto& in = p.inputs;
    for (const auto& form : in.Forms()) for (const auto& c : in.ControlsOf(form)) {
      if (in.KindOf(c) == ControlKind::Text && c.find("txtComments") == std::string::npos && c.find("lblNo")==std::string::npos) {
        std::string t = tok(5);
        while(!t.empty() && t.back()==' ') t.pop_back();
        in.SetText(c, t);
      }
    }
    const char* bre[] = {"optNoBreachAnalysis","optOvertoppingBreachAnalysis","optInternalErosionBreachAnalysis"};
    in.SelectOption(std::string("frmProjectInformation.") + bre[pick(3)]);
    const char* prot[] = {"optEarth","optRipRap","optBare"};
    in.SelectOption(std::string("frmProjectInformation.") + prot[pick(3)]);
    in.SelectOption(pick(2)?"frmProjectInformation.optUser":"frmProjectInformation.optSimple");
    in.SelectOption(pick(2)?"Properties.optHcModel(1)":"Properties.optHcModel(2)");
    in.SelectOption(pick(2)?"frmStructureTable.optFEET":"frmStructureTable.optCFS");
    bool dd = pick(2); in.SetCheck("frmHydrographData.chk10daydrawdown", dd);
    // Replaces the breach choice drawn above, so a drawdown case always runs without breach
    // analysis.
    if (dd) in.SelectOption("frmProjectInformation.optNoBreachAnalysis");
    in.SelectOption(pick(2)?"frmHydrographData.optPercent":"frmHydrographData.optFeet");
    in.SelectOption(pick(2)?"frmHydrographData.optConst":"frmHydrographData.optVariable");
    in.SetCheck("frmHydrographData.chkAdjustTimeIncrement", pick(2));
    const char* ty[] = {"optNone","optSingleCir","optSingleRec","optTwoCir","optTwoRec","optHood"};
    int t = pick(6); in.SelectOption(std::string("frmPSType.") + ty[t]);
    // The type indexes follow ty: 1, 3 and 5 are optSingleCir, optTwoCir and optHood. Blanking
    // must follow the loop that put random text in every such control.
    if (t==1||t==3||t==5) in.SetText("frmPSConduit.txtHeight","");
    if (t==5) in.SetText("frmPSConduit.txtLengthOfConduit","");
    if (t!=3 && t!=4) { in.SetText("frmPSConduit.txtLowStageCrest",""); in.SetText("frmPSConduit.txtOrificeHeight",""); in.SetText("frmPSConduit.txtOrificeWidth",""); }
    in.SelectOption(pick(2)?"frmPSConduit.optBendInPipe":"frmPSConduit.optStraightPipe");
    // grids
    for (int r=1;r<=pick(5);++r) for(int c=1;c<=4;++c) in.SetCell("frmStructureTable.grdTable", r, c, c==2 && pick(2) ? "" : "1"+tok(3));
    // The limit is drawn again before each pass, so low counts are likelier: column 1 is filled
    // when the draw is 1 to 4, column 2 only if a new draw is at least 2. The leading digit keeps
    // a cell from being empty.
    for (int k=1;k<=pick(5);++k){ in.SetCell("frmDamSurface.grdTable",1,k,"1"+tok(4)); in.SetCell("frmDamSurface.grdTable",2,k,"2"+tok(4)); }
    for (int r=1;r<=pick(5);++r){ in.SetCell("frmPSRatingTable.grdTable",r,1,"3"+tok(3)); in.SetCell("frmPSRatingTable.grdTable",r,2,"4"+tok(3)); }
    for (int r=1;r<=pick(12);++r){ in.SetCell("frmHydrographData.grdTable",r,1,"5"+tok(8)); }
    for (int r=1;r<=pick(6);++r){ in.SetCell("frmHydrographData.varTable",r,0,"6"+tok(8)); in.SetCell("frmHydrographData.varTable",r,1,"7"+tok(8)); }
    int n = pick(4); in.SetComboIndex("frmAuxSpillways.cmbAuxSpillways", n);
    for (int i=0;i<n;++i){
      std::string el = "(" + std::to_string(i) + ")";
      in.SelectOption(std::string("frmAuxSpillways.") + (pick(2)?"optProfile":"optRating") + el);
      const char* an[] = {"optNone","optVosk","optStability"};
      in.SelectOption(std::string("frmAuxSpillways.") + an[pick(3)] + el);
      auto& rec = p.auxSpillwayRecords[i];
      rec.sideSlope = tok(8); rec.bottomWidth = tok(8); rec.topsoilDepth=tok(8); rec.exitChannelEnd=tok(8); rec.valleyFloorElevation=tok(8);
      for (int k=1;k<=pick(5);++k){ rec.profile(1,k)="1"+tok(5); rec.profile(2,k)="2"+tok(5); for(int c=2;c<=5;++c) rec.conditions(c,k)=tok(6);}
      for (int r=1;r<=pick(4);++r){ in.SetCell("frmAuxRatingTable.grdTable"+el,r,1,"8"+tok(4)); in.SetCell("frmAuxRatingTable.grdTable"+el,r,2,"9"+tok(4)); }
    }
    fs::path dir = "/tmp/rvscratch";
    std::string d1 = (dir/"A.QLC").string();
    std::string msg;
    ASSERT_TRUE(WriteInputRecords(p, d1, d1, {}, &msg)) << msg;
    ASSERT_TRUE(WriteInputFile(p, d1, &msg)) << msg;
    std::string first = Slurp2(d1);
    // A fresh project ensures that the second deck can't pick up values still held in p.
    Project q; InitializeDataModel(q, "/nonexistent");
    ReadInputFile(q, d1);
    ASSERT_TRUE(WriteInputRecords(q, d1, d1, {}, &msg)) << msg;
    ASSERT_TRUE(WriteInputFile(q, d1, &msg)) << msg;
    std::string second = Slurp2(d1);
    auto a = SplitLines(first), b = SplitLines(second);
    for (size_t k=0;k<std::max(a.size(),b.size());++k){
      std::string x = k<a.size()?a[k]:"<none>", y = k<b.size()?b[k]:"<none>";
      if (x.rfind("MODIFIED",0)==0) continue;
      // Stops at the first difference, since one inserted line would shift and fail all that
      // follow.
      if (x!=y){ ADD_FAILURE() << "iter " << iter << " line " << k << "\n[" << x << "]\n[" << y << "]"; ++fails; break; }
    }
  }
}

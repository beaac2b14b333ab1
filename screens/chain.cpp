/*
 * Works out moves through the input wizard purely from the project's stored answers, keeping no
 * position or history of its own. A static table describes the screens, and two switches hold the
 * forward and backward steps. Both switches test the same conditions, so a skip changed in one
 * needs its mirror in the other, or Previous would land on a screen that Next had passed over.
 */
#include "screens/chain.h"

#include <stdexcept>

#include "common/gui/help_topics.h"
#include "project/deck.h"
#include "project/project.h"

namespace quelda {

namespace {

// Rows must stay in screen-number order without gaps, because ScreenInfo takes row screen - 1
// without looking at the number: screen 5 is row 4.
const InputScreenInfo kScreens[] = {
    {1, "frmProjectInformation", "Project Information", kHelpProjectInformation},
    {2, "Properties", "Model Properties", kHelpModelProperties},
    {3, "frmDamSurface", "Dam Surface Description", kHelpDamSurfaceDescription},
    {4, "frmStructureTable", "Structure Table", kHelpStructureTable},
    {5, "frmHydrographData", "Reservoir Inflow Hydrograph Data Table",
     kHelpHydrographDataTable},
    {6, "frmPSType", "Principal Spillway Type", kHelpPrincipalSpillwayType},
    {7, "frmPSConduit", "Principal Spillway: Conduit", kHelpHoodInletCircularConduit},
    {8, "frmPSRatingTable", "Tailwater Rating Table", kHelpTailwaterRatingTable},
};

bool NoBreach(const Project& p) { return p.inputs.IsSet("frmProjectInformation.optNoBreachAnalysis"); }
bool NoPrincipalSpillway(const Project& p) { return p.inputs.IsSet("frmPSType.optNone"); }

}  // namespace

const InputScreenInfo& ScreenInfo(int screen) {
  if (screen < kFirstInputScreen || screen > kLastInputScreen)
    throw std::out_of_range("no input screen " + std::to_string(screen));
  return kScreens[screen - 1];
}

int ScreenNumberOf(const std::string& form) {
  for (const auto& s : kScreens)
    if (form == s.form) return s.number;
  return 0;
}

int PrincipalSpillwayType(const InputStore& in) {
  if (in.IsSet("frmPSType.optSingleCir")) return 1;
  if (in.IsSet("frmPSType.optSingleRec")) return 2;
  if (in.IsSet("frmPSType.optTwoCir")) return 3;
  if (in.IsSet("frmPSType.optTwoRec")) return 4;
  return 5;
}

const char* PrincipalSpillwayDeckCode(int type) {
  static const char* const codes[] = {"SC", "SR", "TC", "TR", "HD"};
  if (type < 1 || type > 5) throw std::out_of_range("no principal spillway type " + std::to_string(type));
  return codes[type - 1];
}

const char* ConduitHelpTopic(int type) {
  switch (type) {
    case 1: return kHelpSingleStageInletCircularConduit;
    case 2: return kHelpSingleStageInletRectangularConduit;
    case 3: return kHelpTwoStageInletCircularConduit;
    case 4: return kHelpTwoStageInletRectangularConduit;
    // Types outside 1-4 get the hood topic, where PrincipalSpillwayDeckCode throws for anything
    // outside 1-5.
    default: return kHelpHoodInletCircularConduit;
  }
}

int NextScreen(const Project& p, int screen) {
  switch (screen) {
    case 1: return NoBreach(p) ? 3 : 2;
    case 2: return 3;
    case 3: return 4;
    case 4: return 5;
    case 5: return StructureTableHasData(p) ? 8 : 6;
    case 6: return NoPrincipalSpillway(p) ? 8 : 7;
    case 7: return 8;
    case 8: return kAuxSpillwaysScreen;
  }
  // Reached for 0 and 9 too, which a move can answer but not start from.
  throw std::out_of_range("no input screen " + std::to_string(screen));
}

int PreviousScreen(const Project& p, int screen) {
  switch (screen) {
    case 1: return kHomeScreen;
    case 2: return 1;
    case 3: return NoBreach(p) ? 1 : 2;
    case 4: return 3;
    case 5: return 4;
    case 6: return 5;
    case 7: return 6;
    case 8:
      // Tested before the spillway option, as screen 5 jumps straight to 8 when the table has
      // data: with optNone also set, the way back is 5, not 6.
      if (StructureTableHasData(p)) return 5;
      return NoPrincipalSpillway(p) ? 6 : 7;
  }
  throw std::out_of_range("no input screen " + std::to_string(screen));
}

}  // namespace quelda

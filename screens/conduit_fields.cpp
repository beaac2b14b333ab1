/*
 * Decides whether a conduit entry is acceptable and where the focus goes when it ends. The check
 * looks at the field's text alone, while the move depends on the field and on what the layout
 * shows. Neither stores anything: the caller gets a message, or a target with a tab, to act on.
 */
#include "screens/conduit_fields.h"

#include <algorithm>
#include <iterator>

#include "project/fields.h"
#include "screens/layouts.h"

namespace quelda {

bool IsConduitKeyField(const std::string& field) {
  return std::find(std::begin(kConduitKeyFields), std::end(kConduitKeyFields), field) !=
         std::end(kConduitKeyFields);
}

const char* ConduitFieldCheck(const std::string& field, const std::string& text) {
  // Read once for whichever rule applies; a field without a rule passes whatever its number. A
  // conduit count of 0.5 fails, being below 1, while 1.5 passes.
  const double v = LeadingNumber(text);
  if (field == "txtWeirLength" && v <= 0) return "Weir Length must be greater than 0.";
  if (field == "txtNumOfConduit" && v < 1) return "Minimum Number Of Conduits is 1.";
  if (field == "txtLengthOfConduit" && v <= 0) return "Length Of Conduit must be greater than 0.";
  if (field == "txtManning" && v <= 0) return "Manning's n value must be greater than 0.";
  return nullptr;
}

ConduitMove ConduitSuccessor(const std::string& f, const ScreenLayout& l) {
  const int conduitTab = static_cast<int>(ConduitTab::Conduit);
  auto to = [](const char* target, int tab = -1) { return ConduitMove{target, tab}; };
  // Takes the first listed name that is on view. The Next button counts as shown without asking
  // the layout, so a list ending in it always yields a target; a list without it may yield an
  // empty move.
  auto firstShown = [&l](std::initializer_list<const char*> names) -> ConduitMove {
    for (const char* n : names)
      if (n == std::string(kNextButton) || l.Shown(n)) return ConduitMove{n, -1};
    return ConduitMove{};
  };
  if (f == "txtLowStageCrest") return to("txtHighStageCrest");
  if (f == "txtHighStageCrest") {
    // A hood inlet has no weir length: on to the conduits.
    if (!l.Shown("txtWeirLength")) return to("txtNumOfConduit", conduitTab);
    return to("txtWeirLength");
  }
  if (f == "txtWeirLength") return to("txtNumOfConduit", conduitTab);
  if (f == "txtOrificeHeight") return to("txtOrificeWidth");
  // The invert lies on the Conduit tab: it comes forward, or the focus would
  // go to a field out of view.
  if (f == "txtOrificeWidth") return to("txtInvertElevAtRiser", conduitTab);
  // With the length hidden but txtHorizInToBen shown, the latter gets the focus; with both hidden
  // it stays.
  if (f == "txtNumOfConduit") return firstShown({"txtLengthOfConduit", "txtHorizInToBen"});
  if (f == "txtLengthOfConduit") return firstShown({"txtDiameterOfConduit", kNextButton});
  if (f == "txtDiameterOfConduit" || f == "txtHeight" || f == "txtElevationAtOutlet")
    return to("txtManning");
  if (f == "txtInvertElevAtRiser") return firstShown({"txtInvertElevAtOutlet"});
  if (f == "txtHorizInToBen")
    return firstShown({"txtElevationAtBend", "txtElevationAtOutlet", kNextButton});
  if (f == "txtElevationAtBend") return to("txtHorizBenToOut");
  if (f == "txtHorizBenToOut") return to("txtElevationAtOutlet");
  if (f == "txtEntranceLossCoefficient") return to("txtNumOfConduit", conduitTab);
  return ConduitMove{};  // txtManning and any other: the focus stays
}

}  // namespace quelda

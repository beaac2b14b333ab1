/*
 * Turns option and text values into ScreenLayout records that say which controls show, where they
 * stand and what their labels read, without touching a widget. Each builder starts from an empty
 * layout, so the result holds just the names that builder sets. The Dam Surface and Model
 * Properties builders read the store themselves, while ConduitLayout gets its two choices as
 * arguments and its caller looks them up first. Nothing is remembered between calls, which is why
 * DamSurfaceLayout has to be told whether the riprap extras are on view.
 */
#include "screens/layouts.h"

#include <stdexcept>
#include <string_view>

#include "project/fields.h"
#include "project/input_store.h"
#include "common/text.h"

namespace quelda {

// Looks the name up with find, since operator[] would add an entry and cannot be used on a const
// map.
bool ScreenLayout::Shown(const std::string& name) const {
  auto it = visible.find(name);
  return it != visible.end() && it->second;
}

// ---------------------------------------------------------------- dam surface

namespace {

const std::string kPI = "frmProjectInformation.";

// A smaller H/V ratio is a steeper face: 2 answers true, 2.5 and 3 answer false. Both callers rule
// out a blank text first, so a missing slope is not judged as a number.
bool SlopeIsSteep(const InputStore& in) {
  // Riprap on a slope below 2.5 (H/V) needs its stability data.
  return LeadingNumber(in.Text("frmDamSurface.txtDownSlope")) < 2.5;
}

}  // namespace

std::optional<bool> RiprapExtrasForSlope(const InputStore& in) {
  if (!in.IsSet(kPI + "optRipRap")) return std::nullopt;
  // Empty is not the same as false: false says the slope is 2.5 or more, empty says the slope
  // decides nothing.
  if (TrimBlanks(in.Text("frmDamSurface.txtDownSlope")).empty()) return std::nullopt;
  return SlopeIsSteep(in);
}

ScreenLayout DamSurfaceLayout(const InputStore& in, bool riprapExtrasShown) {
  ScreenLayout l;
  const bool internal = in.IsSet(kPI + "optInternalErosionBreachAnalysis");
  l.visible["frameConduit"] = internal;
  for (const char* f : {"textConduitWidth", "textConduitHeight", "textConduitBaseElevation",
                        "textConduitProfileStation"})
    l.visible[f] = internal;
  // Without the conduit frame the crest frame stands 100 twips lower and the downstream frame 260
  // twips lower.
  l.top["frameCrest"] = internal ? 960 : 1060;
  l.top["frameDownstream"] = internal ? 1800 : 2060;
  l.visible["frameDownstream"] = true;

  const bool user = in.IsSet(kPI + "optUser");
  l.visible["txtCoeff"] = user;
  l.visible["txtUpRCI"] = !user;
  l.visible["txtCrestRCI"] = !user;
  // No captions are needed for the optUser case, because both labels are hidden along with their
  // fields.
  if (!user) {
    l.text["lblUpRCI"] = "Retardance Curve Index         (or Manning's n)";
    l.text["lblCrestRCI"] = "Retardance Curve Index         (or Manning's n)";
  }

  const bool earth = in.IsSet(kPI + "optEarth");
  const bool riprap = in.IsSet(kPI + "optRipRap");
  for (const char* f : {"txtDownPI", "txtDownDiameter", "txtDownVCF", "txtDownCode"})
    l.visible[f] = earth;
  l.visible["txtDownRCI"] = !riprap;
  l.visible["txtRiprapT"] = riprap;
  l.visible["txtRiprapD50"] = riprap;
  bool extras = false;
  // Here the slope can switch the extras on but not off. With a slope of 2 they are shown whatever
  // was passed in; with 3, or a blank, the passed state stands. Without a riprap face they are
  // hidden regardless of that state.
  if (riprap) {
    extras = riprapExtrasShown;
    if (!TrimBlanks(in.Text("frmDamSurface.txtDownSlope")).empty() && SlopeIsSteep(in)) extras = true;
  }
  for (const char* f : kRiprapExtras) l.visible[f] = extras;
  if (earth) l.text["lblDownRCI"] = "Retardance Curve Index";
  // The third kind of face, neither earth nor riprap. Its field txtCSS also needs both named
  // breach analyses to be off.
  const bool bare = !earth && !riprap;
  if (bare) l.text["lblDownRCI"] = "     Manning's n";
  l.visible["txtCSS"] = bare && !in.IsSet(kPI + "optOvertoppingBreachAnalysis") &&
                        !in.IsSet(kPI + "optInternalErosionBreachAnalysis");

  l.visible["txtDownSlope"] = true;
  l.visible["frameUpstream"] = true;
  l.visible["frameCrest"] = true;
  l.visible["frameProfile"] = true;
  l.top["frameProfile"] = 4520;
  return l;
}

// ---------------------------------------------------------------- model properties

ScreenLayout ModelPropertiesLayout(const InputStore& in) {
  ScreenLayout l;
  // Everything but option 2 counts as the other model, so the headcut index also shows while no
  // model is chosen.
  const bool stress = in.IsSet("Properties.optHcModel(2)");
  l.text["labelKh"] = stress ? "Total Unit Weight (lb/ft^3)" : "Adv Coef. (ft/h)/(ft/s^1/3)";
  l.visible["txtBulkDensity"] = stress;
  // This name does not have the "lblX" form that follows a field, so it needs its own entry next
  // to txtUndrainedShear.
  l.visible["labelShear"] = stress;
  l.visible["txtUndrainedShear"] = stress;
  l.visible["txtHeadcutIndex"] = !stress;
  l.visible["txtKd"] = true;
  l.visible["txtCriticalShearStress"] = true;
  return l;
}

// ---------------------------------------------------------------- conduit

namespace {

// The types (codes 1-5) for which a field is shown.
struct Shown {
  const char* name;
  std::string_view types;
};

// Read the strings as groups: "24" is the rectangular conduits, "34" the two stage inlets, "5" the
// hood inlet and "1234" everything but the hood.
constexpr Shown kConduitFields[] = {
    {"txtHighStageCrest", "12345"},
    {"txtWeirLength", "1234"},
    {"txtLowStageCrest", "34"},
    {"txtOrificeHeight", "34"},
    {"txtOrificeWidth", "34"},
    {"txtNumOfConduit", "12345"},
    {"txtDiameterOfConduit", "12345"},
    {"txtHeight", "24"},
    {"txtLengthOfConduit", "1234"},
    {"txtInvertElevAtRiser", "1234"},
    {"txtInvertElevAtOutlet", "1234"},
    {"framePipe", "5"},
    {"txtHorizInToBen", "5"},
    {"txtHorizBenToOut", "5"},
    {"txtElevationAtBend", "5"},
    {"txtElevationAtOutlet", "5"},
    {"txtManning", "12345"},
    {"txtEntranceLossCoefficient", "12345"},
    {"txtHoodWeirInletCoefficient", "5"},
    {"frameCoeffInlet", "1234"},
    {"txtHighStageWeirCoefficient", "1234"},
    {"frameCoeffLowStage", "34"},
    {"txtOrificeLowStageWeirFlow", "34"},
    {"txtOrificeLowStageFullFlow", "34"},
    {"frameCoeffConduit", "1234"},
    {"txtConduitOrificeDischargeCoefficient", "1234"},
    {"txtConduitOrificeArea", "1234"},
    {"txtFilletSize", "24"},
    {"txtWeirInletCoefficient", ""},
};

}  // namespace

ScreenLayout ConduitLayout(int type, bool straightPipe) {
  // Checked first, because the digit made from the type and the index into the caption table both
  // rely on 1-5.
  if (type < 1 || type > 5) throw std::out_of_range("no principal spillway type " + std::to_string(type));
  ScreenLayout l;
  const char code = static_cast<char>('0' + type);
  // Type 4 gives '4', which is in "24", so txtHeight shows; type 3 gives '3', which is not, so it
  // is hidden.
  for (const auto& f : kConduitFields) l.visible[f.name] = f.types.find(code) != std::string_view::npos;
  if (type == 5 && straightPipe) {
    l.visible["txtHorizBenToOut"] = false;
    l.visible["txtElevationAtBend"] = false;
  }
  // Conduit tab.
  auto tops = [&l](std::initializer_list<std::pair<const char*, int>> list) {
    for (const auto& [name, top] : list) l.top[name] = top;
  };
  if (type == 1 || type == 3) {
    tops({{"txtNumOfConduit", 720}, {"txtDiameterOfConduit", 1200}, {"txtLengthOfConduit", 1680},
          {"txtInvertElevAtRiser", 2160}, {"txtInvertElevAtOutlet", 2640}, {"txtManning", 3120}});
  } else if (type == 2 || type == 4) {
    // The height row at 1680 pushes each later field down by 480 twips compared with the circular
    // types: the length goes from 1680 to 2160, Manning's n from 3120 to 3600.
    tops({{"txtNumOfConduit", 720}, {"txtDiameterOfConduit", 1200}, {"txtHeight", 1680},
          {"txtLengthOfConduit", 2160}, {"txtInvertElevAtRiser", 2640},
          {"txtInvertElevAtOutlet", 3120}, {"txtManning", 3600}});
  } else {
    // The hood inlet starts higher, at 240, to make room for the pipe options between the diameter
    // and the distances.
    tops({{"txtNumOfConduit", 240}, {"txtDiameterOfConduit", 720}, {"framePipe", 1040},
          {"txtHorizInToBen", 2160}, {"txtHorizBenToOut", 2640}, {"txtElevationAtBend", 3120},
          {"txtElevationAtOutlet", 3600}, {"txtManning", 4080}});
  }
  // Inlet and Coefficients tabs.
  tops({{"txtHighStageCrest", 720}, {"txtWeirLength", 1200}, {"txtLowStageCrest", 1680},
        {"txtOrificeHeight", 2160}, {"txtOrificeWidth", 2640}, {"txtEntranceLossCoefficient", 240},
        {"txtHoodWeirInletCoefficient", 840}, {"frameCoeffInlet", 600},
        {"frameCoeffLowStage", 1440}, {"frameCoeffConduit", 2760}});

  const bool rectangular = type == 2 || type == 4;
  // One field serves both shapes, so its unit changes with the type: feet for a rectangular width,
  // inches for a circular diameter. The number in it is not converted.
  l.text["lblDiameterOfConduit"] = rectangular ? "Conduit Width, Feet:" : "Conduit Diameter, Inches:";
  l.text["lblHighStageCrest"] = "Crest Elevation, Feet:";
  l.text["frameCoeffInlet"] = (type == 3 || type == 4) ? "High Stage Inlet" : "Inlet";
  l.text["lblHorizInToBen"] = straightPipe ? "Horiz. Distance, Inlet to Outlet, Feet:"
                                           : "Horiz. Distance, Inlet to Bend, Feet:";
  static const char* const names[] = {"Single Stage Inlet, Circular Conduit",
                                      "Single Stage Inlet, Rectangular Conduit",
                                      "Two Stage Inlet, Circular Conduit",
                                      "Two Stage Inlet, Rectangular Conduit", "Hood Inlet"};
  l.caption = std::string("Principal Spillway: ") + names[type - 1];
  return l;
}

}  // namespace quelda

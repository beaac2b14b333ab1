// The numeric fields of the Principal Spillway Conduit screen, without any
// widget: each field's check with its message, and where Enter moves the
// focus (the next field, the Next Screen button, or nowhere), with the tab
// that is brought forward on the way.
#pragma once

#include <string>

namespace quelda {

struct ScreenLayout;

// Tabs of the conduit screen.
enum class ConduitTab { Inlet = 0, Conduit = 1, Coefficients = 2 };

// The sixteen fields with key handling, in tab order.
inline constexpr const char* kConduitKeyFields[] = {
    "txtLowStageCrest",   "txtHighStageCrest",    "txtWeirLength",       "txtOrificeHeight",
    "txtOrificeWidth",    "txtNumOfConduit",      "txtLengthOfConduit",  "txtDiameterOfConduit",
    "txtHeight",          "txtInvertElevAtRiser", "txtHorizInToBen",     "txtElevationAtBend",
    "txtHorizBenToOut",   "txtElevationAtOutlet", "txtManning",          "txtEntranceLossCoefficient"};
bool IsConduitKeyField(const std::string& field);

// The message of a failed check, or null when the (non-empty) text passes.
// Texts are read by their leading number: "0", "." and "0.0" are 0.
const char* ConduitFieldCheck(const std::string& field, const std::string& text);

inline constexpr const char* kNextButton = "cmdNext";

struct ConduitMove {
  std::string target;  // field name, kNextButton, or empty: the focus stays
  int tab = -1;        // ConduitTab brought forward first, or -1
};
// Where Enter in `field` goes, given what the screen's layout shows.
ConduitMove ConduitSuccessor(const std::string& field, const ScreenLayout& layout);

}  // namespace quelda

// Layouts of the input screens derived from the project's choices, as data:
// which controls are shown, where frames and fields stand, what labels and
// captions read. The screens apply a layout to their widgets by object name;
// a label is shown and hidden with the field it belongs to. Nothing here
// changes a value: hidden fields keep their text.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace quelda {

class InputStore;

struct ScreenLayout {
  std::map<std::string, bool> visible;       // control name -> shown
  std::map<std::string, int> top;            // control name -> top, twips
  std::map<std::string, std::string> text;   // label or frame -> caption
  std::string caption;                       // window caption (empty: unchanged)

  bool Shown(const std::string& name) const;  // false for a name not listed
};

// ---- Dam Surface (screen 3), applied on every activation.
// `riprapExtrasShown`: whether the riprap uniformity, porosity and angle of
// repose are shown now; with a riprap face whose slope is empty or 2.5 or
// more they stay as they are.
ScreenLayout DamSurfaceLayout(const InputStore& inputs, bool riprapExtrasShown);
// A change of the downstream slope: with a riprap face and a slope that is
// not blank, whether the three riprap extras are shown (slope below 2.5);
// nothing otherwise.
std::optional<bool> RiprapExtrasForSlope(const InputStore& inputs);
// The riprap extras, for the two functions above.
inline constexpr const char* kRiprapExtras[] = {"txtRiprapU", "txtRiprapP", "txtRiprapAoR"};

// ---- Model Properties (screen 2): the chosen headcut model's fields.
ScreenLayout ModelPropertiesLayout(const InputStore& inputs);

// ---- Principal Spillway Conduit (screen 7): `Initialize` for a type code
// 1-5 (std::out_of_range otherwise); `straightPipe` with a hood inlet hides
// the bend fields.
ScreenLayout ConduitLayout(int type, bool straightPipe);

}  // namespace quelda

// What the distribution editor shows and stores, without its widgets: the
// editor's controls as values (`DistEditorState`), the description of a kind
// (captions, which parameter fields show, explanation), the load of a
// stored distribution, and what OK stores into the project.
//
// The editor works on one property (code 1-6) of material m of a spillway:
// the record that materialOrder gives for position m. Loading reads the
// record; only OK (StoreDistribution) writes, and it also updates the
// properties screen's field of the property in the input store ("PDF" in a
// disabled box for a distribution, the value in an enabled box for a
// constant) when that screen shows material m.
#pragma once

#include <array>
#include <string>

#include "sampling/distribution_check.h"

namespace quelda {

class Project;

// The editor's controls as values.
struct DistEditorState {
  std::string instances;  // txtInstance
  std::string seed;       // txtSeed
  bool latinHypercube = true;
  int propertyIndex = 0;  // Combo1: the list index, -1 none
  int kindIndex = 0;      // cmbDist: the list index, -1 when its text was typed over
  std::string kindText = "CONSTANT";
  std::array<std::string, 4> parameters;
  std::array<std::string, 4> captions;
  std::array<bool, 4> shown{};  // caption and field visible and enabled
  std::string explanation;
};

// Combo1's entries: "Plasticity Index", "Dry Density", "Head Cut Index",
// "Percent Clay", "Detachment Rate", "Representative Diameter".
const std::array<const char*, 6>& PropertyListTexts();
// The property code of a Combo1 entry (0 outside the list), and the entry of
// a code (-1 outside 1-6).
int PropertyCodeOfListIndex(int index);
int ListIndexOfProperty(int code);
// The properties screen's box of a property: "txtPlastic", "txtRepresent",
// "txtPercent", "txtDetach", "txtDry", "txtHead" for codes 1-6.
const char* PropertyBox(int code);

// Shows kind `kind` (0-25): captions, shown fields and explanation; every
// parameter emptied.
void DescribeDistribution(DistEditorState& state, int kind);

// Shows the stored distribution of `property` of material `material`
// (1-102) of spillway `spillway`, then the project's sampling values. A
// stored kind outside 0-25 shows as CONSTANT; the result is then true (the
// caller warns "Type of Distribution not recognized. Hence defaulting to
// CONSTANT distribution").
bool LoadDistributionIntoEditor(const Project& project, int spillway, int material, int property,
                                DistEditorState& state);
// Puts the project's instances, seed and sampling method into the state.
void ShowSamplingOptions(const Project& project, DistEditorState& state);

// The values the checks read from the editor.
DistributionEntry EntryOf(const DistEditorState& state);

// OK after the checks passed: marks the project changed, stores kind,
// kind name, the four parameters (and for a distribution the tag) into the
// record, the sampling values into the project, and for CONSTANT the first
// parameter as the material's own value of the property.
void StoreDistribution(Project& project, int spillway, int material, int property, const DistEditorState& state);

namespace sampling_messages {
inline constexpr const char* kUnknownKind =
    "Type of Distribution not recognized. Hence defaulting to CONSTANT distribution";
}  // namespace sampling_messages

}  // namespace quelda

/*
 * Carries one material property's distribution from the project into plain editor values and back,
 * with no widget involved. Loading first resets captions and parameters for the kind, then fills
 * in the stored texts; storing writes the record, the sampling values and the properties screen's
 * box. Both directions find the record through the material order. List index, property code and
 * material position are separate numberings, so a number has to be translated before it is used as
 * another.
 */
#include "sampling/distribution_editor.h"

#include "common/text.h"
#include "project/jobtext.h"
#include "project/project.h"

namespace quelda {

namespace {

// Indexed by list position, so it must keep the order of PropertyListTexts: index 1 is dry density
// in both.
constexpr std::array<int, 6> kCodeOfListIndex = {kPlasticityIndex, kDryDensity, kHeadcutIndex,
                                                 kPercentClay,     kDetachmentRate, kRepresentativeDiameter};
const std::string kScreen = "frmAuxSpillwayProfile.";

MaterialRecord& Material(Project& p, int spillway, int material) {
  return p.materialRecords(spillway, p.materialOrder(spillway, material));
}
const MaterialRecord& Material(const Project& p, int spillway, int material) {
  return p.materialRecords(spillway, p.materialOrder(spillway, material));
}

// The material's own value of a property.
std::string* OwnValue(MaterialRecord& m, int property) {
  switch (property) {
    case kPlasticityIndex: return &m.plasticityIndex;
    case kRepresentativeDiameter: return &m.representativeDiameter;
    case kPercentClay: return &m.percentClay;
    case kDetachmentRate: return &m.detachmentRate;
    case kDryDensity: return &m.dryDensity;
    case kHeadcutIndex: return &m.headcutIndex;
    default: return nullptr;
  }
}

}  // namespace

const std::array<const char*, 6>& PropertyListTexts() {
  static const std::array<const char*, 6> kTexts = {"Plasticity Index", "Dry Density",     "Head Cut Index",
                                                    "Percent Clay",     "Detachment Rate", "Representative Diameter"};
  return kTexts;
}

int PropertyCodeOfListIndex(int index) {
  return index >= 0 && index < 6 ? kCodeOfListIndex[static_cast<std::size_t>(index)] : 0;
}

int ListIndexOfProperty(int code) {
  for (int i = 0; i < 6; ++i)
    if (kCodeOfListIndex[static_cast<std::size_t>(i)] == code) return i;
  return -1;
}

const char* PropertyBox(int code) {
  // Ordered by property code, not by list position: code 5 picks entry 4, "txtDry".
  static const char* const kBoxes[] = {"txtPlastic", "txtRepresent", "txtPercent", "txtDetach", "txtDry", "txtHead"};
  return code >= 1 && code <= 6 ? kBoxes[code - 1] : "";
}

// Empties the parameters, so a caller that has values to show must fill them in afterwards. The
// kind's index and name are left to the caller.
void DescribeDistribution(DistEditorState& s, int kind) {
  const DistributionKindInfo& info = DistributionKind(kind);
  for (std::size_t i = 0; i < 4; ++i) {
    s.parameters[i].clear();
    s.captions[i] = info.parameters[i];
    s.shown[i] = *info.parameters[i] != '\0';
  }
  s.explanation = info.explanation;
}

void ShowSamplingOptions(const Project& p, DistEditorState& s) {
  // The project holds this flag as -1 for true; any other value shows as random sampling.
  s.latinHypercube = p.useLatinHypercube == -1;
  s.seed = p.sampleSeed;
  s.instances = p.sampleInstances;
}

bool LoadDistributionIntoEditor(const Project& p, int spillway, int material, int property, DistEditorState& s) {
  const MaterialRecord& m = Material(p, spillway, material);
  // The distributions are indexed by the property code itself, without subtracting 1.
  int kind = property >= 1 && property <= 6 ? m.distributions[property].kind : 0;
  const bool unknown = kind < 0 || kind >= kDistributionKindCount;
  if (unknown) kind = 0;
  DescribeDistribution(s, kind);
  s.kindIndex = kind;
  s.kindText = DistributionKind(kind).name;
  // An unknown kind also lands here, because it was set to 0 above, and shows the material's own
  // value instead of the stored parameters.
  if (kind == 0) {
    // OwnValue hands out a writable pointer, so it gets a copy of the const record.
    MaterialRecord copy = m;
    if (const std::string* own = OwnValue(copy, property)) s.parameters[0] = *own;
  } else {
    const DistributionRecord& d = m.distributions[property];
    const std::string* texts[4] = {&d.parameter1, &d.parameter2, &d.parameter3, &d.parameter4};
    for (int i = 0; i < DistributionKind(kind).ParameterCount(); ++i) s.parameters[static_cast<std::size_t>(i)] = *texts[i];
  }
  ShowSamplingOptions(p, s);
  return unknown;
}

DistributionEntry EntryOf(const DistEditorState& s) {
  DistributionEntry e;
  e.seed = s.seed;
  e.instances = s.instances;
  e.kind = s.kindIndex;
  e.parameters = s.parameters;
  return e;
}

// Does no checking itself; DistWindow::Ok validates first. The property must be one of the six
// codes, since it indexes the distributions and OwnValue's result is dereferenced.
void StoreDistribution(Project& p, int spillway, int material, int property, const DistEditorState& s) {
  p.dataChanged = -1;
  MaterialRecord& m = Material(p, spillway, material);
  const bool selected = s.kindIndex >= 0 && s.kindIndex < kDistributionKindCount;
  DistributionRecord& d = m.distributions[property];
  // A typed-over kind has index -1 and is stored as 0 with the name CONSTANT, whatever the text
  // said.
  d.kind = static_cast<std::int16_t>(selected ? s.kindIndex : 0);
  d.kindName = selected ? s.kindText : "CONSTANT";
  d.parameter1 = s.parameters[0];
  d.parameter2 = s.parameters[1];
  d.parameter3 = s.parameters[2];
  d.parameter4 = s.parameters[3];
  p.useLatinHypercube = s.latinHypercube ? -1 : 0;
  p.sampleInstances = s.instances;
  p.sampleSeed = s.seed;

  // The properties screen shows the material being edited: its box of the
  // property follows what was stored.
  const bool shown = TrimBlanks(p.inputs.Text(kScreen + "lblNo")) == std::to_string(material);
  const std::string box = kScreen + PropertyBox(property);
  if (d.kind != 0) {
    d.tag = LhsVariableName(3, property, material);
    if (shown) {
      p.inputs.SetText(box, "PDF");
      p.inputs.SetEnabled(box, false);
    }
  } else {
    *OwnValue(m, property) = s.parameters[0];
    if (shown) {
      p.inputs.SetEnabled(box, true);
      p.inputs.SetText(box, s.parameters[0]);
    }
  }
}

}  // namespace quelda

/*
 * Keeps the central state of a project consistent from start-up through resets and while materials
 * are edited. InitializeDataModel reads the summary catalogues and sets the starting counts, flags
 * and material order; the reset and unload functions later bring parts of that state back to a
 * blank project. Material editing is a round trip: ShowMaterial copies a record into the input
 * store under the profile screen's control names, and SaveMaterial copies the store back, both
 * finding the record through the active spillway and its material order. The window layer is
 * reached through optional callbacks, so the data side also works when none are set.
 */
#include "project/project.h"

#include <fstream>
#include <sstream>

namespace quelda {

// ---------------------------------------------------------------- kinds

namespace {

// The row position is the kind number held in a distribution record, so moving or inserting a row
// changes what stored kinds mean: kind 0 is the constant, which the rest of the code takes as
// having no distribution, and kind 12 is Triangular. Unused captions must be empty strings and not
// null, because ParameterCount reads the first character of each.
const DistributionKindInfo kKinds[kDistributionKindCount] = {
    {"CONSTANT", {"Constant Value", "", "", ""},
     "",
     "CONSTANT is not a distribution; it allows you to input a point estimate for an event probability."},
    {"Normal", {"Mean", "Standard Deviation", "", ""},
     "NORMAL",
     "A Normal Distribution is used when traditional bell-shaped curve is needed. It models the characteristics of large populations; it is based on the central limit theorem. You must supply a Mean and Standard Deviation."},
    {"Truncated Normal", {"Mean", "Standard Deviation", "Lower Quantile", "Upper Quantile"},
     "Truncated Normal",
     "A Truncated Normal Distribution is used when traditional bell-shaped curve is needed, but only between certain quantiles. You must supply a Mean, a Standard Deviation, a lower quantile and an upper quantile."},
    {"Bounded Normal", {"Mean", "Standard Deviation", "Lower Point Value", "Upper Point Value"},
     "Bounded Normal",
     "A Bounded Normal Distribution is used when traditional bell-shaped curve is needed, but only between certain bounds. You must supply a Mean, a Standard Deviation, a lower cut-off point and an upper cut-off point."},
    {"Lognormal", {"Mean", "Error Factor", "", ""},
     "Lognormal",
     "A Lognormal Distribution represents quantities that are the product of a large number of other quantities, for example, measurement errors. A lognormal distribution is the natural logarithm of a normal distribution. You must specify the mean and error factor. The square of the error factor represents the width of a 90% confidence band."},
    {"Lognormal-N", {"Mean", "Standard Deviation", "", ""},
     "Lognormal-N",
     "A Lognormal-N Distribution represents quantities that are the product of a large number of other quantities, for example, measurement errors. A Lognormal-N distribution is the natural logarithm of a normal distribution. You must supply a Mean and Standard Deviation of the underlying normal distribution."},
    {"Bounded Lognormal", {"Mean", "Error Factor", "Lower Bounds", "Upper Bounds"},
     "Bounded Lognormal",
     "A Bounded Lognormal Distribution is used when a lognormal distribution is needed, but only between certain bounds. You must specify the mean, error-factor, lower cut-off point and higher cut-off point."},
    {"Bounded Lognormal-N", {"Mean", "Standard Deviation", "Lower Bounds", "Upper Bounds"},
     "Bounded Lognormal-N",
     "A Bounded Lognormal-N Distribution is used when a lognormal distribution is needed, but only between certain bounds. You must specify the mean, standard deviation, lower cut-off point and higher cut-off point."},
    {"Truncated Lognormal", {"Mean", "Error Factor", "Lower Quantile", "Upper Quantile"},
     "Truncated Lognormal",
     "A Truncated Lognormal Distribution is used when a lognormal distribution is needed, but only between certain quantiles. You must specify the mean, error factor, lower quantile and higher quantile."},
    {"Truncated Lognormal-N", {"Mean", "Standard Deviation", "Lower Quantile", "Upper Quantile"},
     "Truncated Lognormal-N",
     "A Truncated Lognormal-N Distribution is used when a lognormal distribution is needed, but only between certain quantiles. You must specify the mean, standard deviation of the underlying normal distribution, lower quantile and higher quantile."},
    {"Uniform", {"Lower Endpoint", "Upper Endpoint", "", ""},
     "Uniform",
     "A Uniform Distribution is used when little data is known about the model, just a range. The samples are pulled randomly between the lower and upper bounds."},
    {"Loguniform", {"Lower Endpoint", "Upper Endpoint", "", ""},
     "Loguniform",
     "A Loguniform Distribution is used when little data is known about the model, just a range."},
    {"Triangular", {"Lower Bound (a)", "Apex (b)", "Upper Bound (c)", ""},
     "Triangular",
     "A Triangular Distribution is used for rough modeling when actual data is absent. You must provide lower bound, apex(most likely value), and upper bound."},
    {"Beta", {"Lower Bound (A)", "Upper Bound (B)", "Shape Factor p", "Shape Factor q"},
     "Beta",
     "A Beta Distribution is commonly used to study the percent variation across samples, such as the activity time in a PERT network."},
    {"Poisson", {"Mean Frequency", "", "", ""},
     "Poisson",
     "A Poisson Distribution is used in predicting the number of events occurring over a specified time period, such as number of failures during the lifetime of a component."},
    {"Geometric", {"Probability of Success", "", "", ""},
     "Geometric",
     "The Geometric distribution determines the number of trials necessary until success is achieved, e.g. the number of items sampled until a defective one is located."},
    {"Binomial", {"Failure Probability", "Number of Tests", "", ""},
     "Binomial",
     "A Binomial Distribution is used to determine the number of failures in a given number of tests with a given failure probability."},
    {"Negative Binomial", {"Failure Probability", "Number of Tests", "", ""},
     "Negative Binomial",
     "A Negative Binomial Distribution returns the necessary number of selections to obtain a certain number of successes. For example, this distribution will return the probability that you will find a certain number of defective parts before finding a specified number of working parts."},
    {"Hypergeometric", {"Total Population", "Defective Items", "Sample Size", ""},
     "Hypergeometric",
     "A Hypergeometric Distribution returns the probability of a given number of defective items sampled from a batch with a known number of defective items."},
    {"Exponential", {"Time Constant", "", "", ""},
     "Exponential",
     "An Exponential Distribution is used to model the times between evens, such as the lifetime of a device with a constant failure probability."},
    {"Weibull", {"Shape Parameter", "Scaling Factor Beta", "", ""},
     "Weibull",
     "A Weibull Distribution is used in reliability analyses for such applications as calculating a component's mean time to failure."},
    {"Pareto", {"Shape Parameter", "Scaling Factor Beta", "", ""},
     "Pareto",
     "The Pareto Distribution is used to estimate the size of insurance claims or the distribution of middle and high incomes."},
    {"Gamma", {"Alpha", "Beta (Scaling Factor)", "", ""},
     "Gamma",
     "A Gamma distribution (also known as the Erlang distribution when alpha is a positive integer) is used to determine the time to complete some task, such as repairing a component. It is commonly used in queueing analysis."},
    {"Maximum Entropy", {"Lower Bound", "Mean", "Upper Bound", ""},
     "Maximum Entropy",
     "The Maximum Entropy distribution is a truncated exponential distribution. You must specify the mean of the distribution as well as the upper and lower bounds."},
    {"Lognormal-B", {"Value at 0.001", "Value at 0.999", "", ""},
     "Lognormal-B",
     "A Lognormal-B distribution represents quantities that are the product of a large number of other quantities, for example, measurement errors. A lognormal distribution is the natural log of a normal distribution between the 0.001 and 0.999 quantiles."},
    {"Normal-B", {"Value at 0.001", "Value at 0.999", "", ""},
     "Normal-B",
     "The Normal-B distribution is a normal distribution sampled between the 0.001 and 0.999 quantiles."},
};

}  // namespace

// Counts the captions that are not empty, each comparison adding 0 or 1. Triangular has three
// captions and one empty string and so gives 3; CONSTANT gives 1.
int DistributionKindInfo::ParameterCount() const {
  int n = 0;
  for (const char* caption : parameters) n += *caption != '\0';
  return n;
}

// The reference points into the static table and stays valid for the life of the program. A kind
// outside the table is turned away before it can index the array.
const DistributionKindInfo& DistributionKind(int kind) {
  if (kind < 0 || kind >= kDistributionKindCount) ThrowIndexError(kind, 0, kDistributionKindCount - 1);
  return kKinds[kind];
}

// ---------------------------------------------------------------- project

Project::Project() { BindStore(); }

// The handler has to capture the new object: one bound to the source would change the source's
// spillway count when a choice is made in the copy.
Project::Project(const Project& other) : ProjectState(other) { BindStore(); }

// Takes over the state of the other project except for the open window registry. BindStore isn't
// needed here, since the handler of this store already captures this object.
Project& Project::operator=(const Project& other) {
  if (this == &other) return *this;
  // The registry of open child windows tells which windows are on screen
  // now, which no other project's values can know: a deck read into a copy
  // while a window closed would otherwise bring back its stale entry.
  const auto open = childWindowOpen;
  ProjectState::operator=(other);  // the store keeps its handler
  // Put back after the base assignment, which has just overwritten it with the other project's
  // registry.
  childWindowOpen = open;
  return *this;
}

// Capturing this is sound because the store is part of the project, and each constructor binds its
// own object anew.
void Project::BindStore() {
  // The combo of the number of auxiliary spillways sets the count.
  inputs.SetComboHandler([this](const std::string& name, int index) {
    // The combo index is itself the count, so index 2 means two spillways. An index of -1, no
    // choice, leaves the count alone, which is why UnloadWindow has to zero it separately.
    if (name == "frmAuxSpillways.cmbAuxSpillways" && index >= 0) auxSpillwayCount = index;
  });
}

// ---------------------------------------------------------------- catalogues

std::vector<std::string> ParseSummaryCatalogue(std::string_view text, int limit) {
  // Splits the text into items at commas and line ends, stopping at the limit. The line "A, b" x,c
  // with its quotes gives two items, A, b and c: the quoted comma is kept and the x is dropped.
  // Two commas in a row give an empty item between them, and a limit of 0 gives an empty list.
  std::vector<std::string> items;
  size_t i = 0, n = text.size();
  // The end of the text counts as a line end, so a last line without CR LF ends its item like the
  // others.
  auto atLineEnd = [&](size_t k) { return k >= n || text[k] == '\r' || text[k] == '\n'; };
  // Each pass either skips one line end character or reads one item with its comma. A CR LF
  // therefore takes two passes and adds nothing, while a line of blanks alone has a first
  // character that is no line end and gives one empty item.
  while (i < n && static_cast<int>(items.size()) < limit) {
    // A line with nothing on it holds no item.
    if (text[i] == '\r' || text[i] == '\n') {
      ++i;
      continue;
    }
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::string item;
    // A quoted item keeps its inner commas and trailing blanks; an unquoted one ends at the comma
    // and loses its trailing blanks. A quote that is never closed ends at the line end and can't
    // swallow the next line.
    if (i < n && text[i] == '"') {
      ++i;
      while (i < n && text[i] != '"' && text[i] != '\r' && text[i] != '\n') item += text[i++];
      if (i < n && text[i] == '"') ++i;
      // Anything between the closing quote and the delimiter is dropped.
      while (!atLineEnd(i) && text[i] != ',') ++i;
    } else {
      while (!atLineEnd(i) && text[i] != ',') item += text[i++];
      while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.pop_back();
    }
    items.push_back(item);
    // Without the extra item, a trailing comma would be lost: the next pass starts on the line end
    // and skips it. So "a," gives a and an empty item, unless a has already reached the limit.
    if (i < n && text[i] == ',') {
      ++i;
      // A comma at the end of a line leaves an empty last item on that line.
      if (atLineEnd(i) && static_cast<int>(items.size()) < limit) items.emplace_back();
    }
  }
  return items;
}

// Returns an empty list when the file can't be opened, and the caller can tell this from an empty
// catalogue only through ok, which may be null.
std::vector<std::string> ReadSummaryCatalogue(const std::filesystem::path& path, bool* ok) {
  // Binary mode hands CR and LF to the parser as they stand in the file, and the parser accepts
  // either or both.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (ok) *ok = false;
    return {};
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  if (ok) *ok = !in.bad();
  return ParseSummaryCatalogue(buf.str(), Project::kSummaryFieldLimit);
}

// ---------------------------------------------------------------- start-up

void InitScreenList(Project& p) {
  // This list and the names below run in parallel: the same position in both describes one screen,
  // so an entry added or moved in one must be in the other too.
  static const char* forms[12] = {"frmProjectInformation", "Properties", "frmDamSurface",
                                  "frmStructureTable", "frmHydrographData", "frmPSType",
                                  "frmPSConduit", "frmPSRatingTable", "frmAuxSpillways",
                                  "frmAuxSpillwayProfile", "frmAuxRatingTable", "frmQuelda"};
  static const char* names[12] = {"Project Information", "Project Properties",
                                  "Dam Surface Description", "Structure Table",
                                  "Hydrograph Data Table", "Principal Spillway Type",
                                  "Principal Spillway Conduit", "Principal Spillway Rating Table",
                                  "Auxiliary Spillways", "Auxiliary Spillway Properties",
                                  "Auxiliary Spillway Rating Table", "Home Screen"};
  // Screens are numbered from 1 while the arrays start at 0, hence n - 1. The order starts with
  // every screen in its own place.
  for (int n = 1; n <= 12; ++n) {
    p.screenForms[n] = forms[n - 1];
    p.screenNames[n] = names[n - 1];
    p.screenOrder[n] = static_cast<std::int16_t>(n);
  }
}

const std::string& ChildWindowForm(int n) {
  // Built once, on the first call, and kept until the program ends, so the returned reference
  // doesn't dangle.
  static const Bounded<std::string, 1, 6> forms = [] {
    Bounded<std::string, 1, 6> f;
    const char* names[6] = {"frmQuelda", "frmSummaryTable", "frmOutputGraph",
                            "frmEditor", "frmSummaryGraphics", "frmErrorTable"};
    for (int i = 1; i <= 6; ++i) f[i] = names[i - 1];
    return f;
  }();
  return forms[n];
}

namespace {

// The sampling settings a new project starts with.
void ResetSamplingSettings(Project& p) {
  p.sampleInstances = "1";
  p.sampleSeed = "1";
  p.useLatinHypercube = -1;
  p.restrictedPairing = -1;
  p.sampleRecords.clear();
}

}  // namespace

// Comes before the first ShowMaterial or SaveMaterial, which look up their record through the
// material order filled in here.
void InitializeDataModel(Project& p, const std::filesystem::path& installDir) {
  p.installDir = installDir;
  p.childWidth = 8450;
  p.childHeight = 7200;
  const char* catalogues[2] = {"Summary.idt", "Summary.ids"};
  for (int list = 0; list < 2; ++list) {
    // The outcome of the read isn't asked for: a catalogue that can't be opened leaves its list
    // with no names and a count of 0, and start-up goes on.
    auto names = ReadSummaryCatalogue(installDir / catalogues[list]);
    // Clears the whole row first, so that a second call with a shorter catalogue leaves no old
    // names behind: with 30 names, fields 30 to 49 end up empty. The reader's limit is what keeps
    // the next loop within the row.
    for (int f = 0; f <= 49; ++f) p.summaryFieldNames(list, f).clear();
    for (size_t f = 0; f < names.size(); ++f) p.summaryFieldNames(list, static_cast<long>(f)) = names[f];
    p.summaryFieldCount[list] = static_cast<std::int16_t>(names.size());
  }
  p.summaryFieldChosen.fill(0);
  static const char* headers[7] = {"Number",       "Error or Warning", "Error/Warning Code",
                                   "Error/Warning Message", "Screen Name", "Tab Number",
                                   "Current Value(s)"};
  for (int i = 0; i <= 6; ++i) p.errorTableHeaders[i] = headers[i];
  InitScreenList(p);
  p.inputWindowScreen = 7;
  for (int s = 0; s <= 2; ++s) p.materialCount[s] = 1;
  p.currentMaterialCount = 0;
  ResetSamplingSettings(p);
  for (int s = 0; s <= 2; ++s)
    for (int n = 1; n <= 102; ++n) {
      // Position n starts out pointing at record n. MaterialAt reads this map, so the list order
      // can differ from the order in which the records are stored.
      p.materialOrder(s, n) = static_cast<std::int16_t>(n);
      auto& m = p.materialRecords(s, n);
      for (auto& d : m.distributions) d.kind = 0;
      // Percent clay starts as the chosen input and the detachment rate as the one not chosen;
      // SaveMaterial stores the screen text of a chosen one only.
      m.percentClayChosen = -1;
      m.detachmentRateChosen = 0;
    }
}

// ---------------------------------------------------------------- reset

const std::vector<std::string>& UnloadedWindows() {
  // UnloadInputScreens goes through this list in its order. The home screen, frmQuelda, isn't in
  // it and so stays open when a project is unloaded.
  static const std::vector<std::string> w = {
      "frmAuxRatingTable", "frmAuxSpillwayProfile", "frmAuxSpillways", "frmDamSurface",
      "frmDist",           "frmEditor",             "frmErrorTable",   "frmHeadcut",
      "frmHeadcutGraph",   "frmHydroGraph",         "frmHydrographData", "frmMaterialGraph",
      "frmOutput",         "frmOutputGraph",        "frmProjectInformation", "frmPSConduit",
      "frmPSRatingTable",  "frmPSType",             "frmStructureTable", "frmSummaryGraphics",
      "frmSummaryTable",   "frmUpdateColors",       "Properties"};
  return w;
}

// These screens are hidden and not unloaded, so their values stay in the store.
// frmProjectInformation is not among them.
const std::vector<std::string>& HiddenInputScreens() {
  static const std::vector<std::string> w = {
      "frmAuxRatingTable", "frmAuxSpillwayProfile", "frmAuxSpillways", "frmDamSurface",
      "frmHydrographData", "frmPSConduit",          "frmPSRatingTable", "frmPSType",
      "frmStructureTable", "Properties"};
  return w;
}

namespace {

// Unloading a window: its values go back to the load-time defaults (the
// store holds them for the input screens) and the application closes it.
void UnloadWindow(Project& p, const std::string& form) {
  // Some windows may have no controls in the store; for those there is nothing to reset and just
  // the callback below applies.
  if (!p.inputs.ControlsOf(form).empty()) p.inputs.ResetScreen(form);
  // The number of spillways is the choice of that screen's combo, which
  // now has none: the next project must not write the old spillways.
  if (form == "frmAuxSpillways") p.auxSpillwayCount = 0;
  // Runs after the store is back at its defaults, so code reacting to the unload finds default
  // values and not those of the old project.
  if (p.windows.unload) p.windows.unload(form);
}

}  // namespace

// Resets the counts, texts, distributions and sampling settings but not the spillway and material
// records. Those are cleared by ClearSpillwayData, which UnloadInputScreens calls, so a completely
// blank project needs both.
void ResetProjectData(Project& p) {
  p.programClosing = -1;
  UnloadWindow(p, "frmProjectInformation");
  UnloadWindow(p, "frmHeadcut");
  p.programClosing = 0;
  // All three spillways (not only the active one), so that a new project
  // never inherits another's material count.
  for (int s = 0; s <= 2; ++s) p.materialCount[s] = 1;
  p.currentMaterialCount = 1;
  p.runOptionLetter = "L";
  // Set here directly because neither window unloaded above is frmAuxSpillways, the one whose
  // unloading zeroes the count.
  p.auxSpillwayCount = 0;
  for (int i = 0; i <= 100; ++i) {
    p.spillwayJobTexts[i].clear();
    p.elementNames[i].clear();
  }
  p.damJobText.clear();
  // Nor its hydrograph distributions or sampling settings.
  p.hydrographDistributions.fill(DistributionRecord{});
  ResetSamplingSettings(p);
}

// Gives every spillway and material record, record 0 included, the default values of its type.
// Material counts and the material order are left as they are.
void ClearSpillwayData(Project& p) {
  for (int s = 0; s <= 2; ++s) {
    p.auxSpillwayRecords[s] = AuxSpillwayRecord{};
    for (int m = 0; m <= 102; ++m) p.materialRecords(s, m) = MaterialRecord{};
  }
}

// The records are cleared after the windows are gone, so anything an unload callback stores into
// them is wiped as well. programClosing is -1 while this goes on, which lets such callbacks tell
// it from a single window being closed.
void UnloadInputScreens(Project& p) {
  p.programClosing = -1;
  for (const auto& form : UnloadedWindows()) UnloadWindow(p, form);
  ClearSpillwayData(p);
  p.programClosing = 0;
}

// Unlike unloading, this changes no project data. With no hide callback set it does nothing.
void HideInputScreens(Project& p) {
  if (!p.windows.hide) return;
  for (const auto& form : HiddenInputScreens()) p.windows.hide(form);
}

void HideFormRestore(Project& p, const std::string& form) {
  if (p.windows.hideRestore) p.windows.hideRestore(form);
}

// Hands the project to the window layer so that input still on screen can be stored; a caller that
// needs current values calls this before reading them.
void StoreShownInput(Project& p) {
  if (p.windows.storeShown) p.windows.storeShown(p);
}

// ---------------------------------------------------------------- materials

namespace {

const std::string kProfileForm = "frmAuxSpillwayProfile";

// Builds the full store key of a control on the profile screen: "txtDry" becomes
// "frmAuxSpillwayProfile.txtDry".
std::string C(const char* control) { return kProfileForm + "." + control; }

// Finds a record in two steps, from list position to record number and then to the record of the
// active spillway: if position 3 of the order holds 7, material 3 is record 7. The result is a
// reference, so SaveMaterial writes straight into the project.
MaterialRecord& MaterialAt(Project& p, int n) {
  int s = p.activeSpillwayIndex;
  int r = p.materialOrder(s, n);  // n outside 1-102 throws
  return p.materialRecords(s, r);  // r outside 0-102 throws
}

// Shows a property value, or "PDF" in a disabled box when it has a distribution.
void ShowProperty(Project& p, const MaterialRecord& m, int property, const char* box,
                  const std::string& value) {
  if (m.distributions[property].kind != 0) {
    p.inputs.SetText(C(box), "PDF");
    p.inputs.SetEnabled(C(box), false);
  } else {
    // Enabling has to be explicit, since the same box may have been disabled by a material shown
    // earlier whose property had a distribution.
    p.inputs.SetEnabled(C(box), true);
    p.inputs.SetText(C(box), value);
  }
}

}  // namespace

void ShowMaterial(Project& p, int n) {
  // Works on a copy, so the values shown are those the record had on entry, even if a reaction to
  // one of the controls being set changes the record meanwhile.
  const MaterialRecord m = MaterialAt(p, n);
  auto& in = p.inputs;
  // Shows the position in the list, not the number of the record behind it.
  in.SetText(C("lblNo"), std::to_string(n));
  in.SetText(C("txtDescript"), m.description);
  ShowProperty(p, m, kPlasticityIndex, "txtPlastic", m.plasticityIndex);
  ShowProperty(p, m, kRepresentativeDiameter, "txtRepresent", m.representativeDiameter);
  // Both boxes show this material's own values, the one not chosen too: a
  // box left as it was would show the material shown before, and choosing
  // its option would store that other material's value into this one.
  ShowProperty(p, m, kPercentClay, "txtPercent", m.percentClay);
  ShowProperty(p, m, kDetachmentRate, "txtDetach", m.detachmentRate);
  ShowProperty(p, m, kDryDensity, "txtDry", m.dryDensity);
  ShowProperty(p, m, kHeadcutIndex, "txtHead", m.headcutIndex);
  if (m.percentClayChosen == -1)
    in.SelectOption(C("optPercent"));
  else
    in.ClearOption(C("optPercent"));
  if (m.detachmentRateChosen == -1)
    in.SelectOption(C("optDetach"));
  else
    in.ClearOption(C("optDetach"));
  // Writes all 200 cells, blank ones too, so no points of the material shown before remain in the
  // grid.
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 100; ++j) in.SetCell(C("grdTable"), i, j, m.points(i, j));
}

// Stores whatever the screen holds into material n without comparing n with the number shown, so
// the caller must pass the material that is on screen.
void SaveMaterial(Project& p, int n) {
  MaterialRecord& m = MaterialAt(p, n);
  const auto& in = p.inputs;
  m.description = in.Text(C("txtDescript"));
  // Both flags are read before the values because they decide below whether the percent clay and
  // detachment rate boxes are stored.
  m.percentClayChosen = static_cast<std::int16_t>(in.Option(C("optPercent")));
  m.detachmentRateChosen = static_cast<std::int16_t>(in.Option(C("optDetach")));
  // A property with a distribution shows "PDF": never store that.
  auto take = [&](int property, const char* box, std::string& field) {
    if (m.distributions[property].kind == 0) field = in.Text(C(box));
  };
  take(kPlasticityIndex, "txtPlastic", m.plasticityIndex);
  take(kRepresentativeDiameter, "txtRepresent", m.representativeDiameter);
  // The input not chosen keeps the value already in the record. With percent clay chosen, text
  // typed into txtDetach is not stored and the old detachment rate stays.
  if (m.percentClayChosen == -1) take(kPercentClay, "txtPercent", m.percentClay);
  if (m.detachmentRateChosen == -1) take(kDetachmentRate, "txtDetach", m.detachmentRate);
  take(kDryDensity, "txtDry", m.dryDensity);
  take(kHeadcutIndex, "txtHead", m.headcutIndex);
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 100; ++j) m.points(i, j) = in.Cell(C("grdTable"), i, j);
}

// Blanks the screen only and leaves the records untouched. A SaveMaterial that follows would store
// these blanks into the material it is given.
void ClearMaterialFields(Project& p) {
  auto& in = p.inputs;
  in.SetText(C("lblNo"), "1");
  for (const char* box : {"txtDescript", "txtPlastic", "txtDry", "txtPercent", "txtDetach",
                          "txtHead", "txtRepresent"})
    in.SetText(C(box), "");
  // Matches the starting choice InitializeDataModel gives each material.
  in.SelectOption(C("optPercent"));
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 100; ++j) in.SetCell(C("grdTable"), i, j, "");
}

}  // namespace quelda

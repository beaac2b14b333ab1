// The catalogue of kinds and the editor's state without its window.
#include <gtest/gtest.h>

#include "project/project.h"
#include "sampling/distribution_editor.h"

namespace quelda {
namespace {

// The position in the table is the kind number that job rows store, so reordering the catalogue
// would change the meaning of saved jobs. The table is written out here, apart from the catalogue,
// to catch that.
TEST(DistributionKinds, KeywordsAndParameterCountsOfTheSamplerInput) {
  struct Row {
    const char* keyword;
    int parameters;
  };
  const Row table[kDistributionKindCount] = {
      {"", 1}, {"NORMAL", 2}, {"Truncated Normal", 4}, {"Bounded Normal", 4}, {"Lognormal", 2},
      {"Lognormal-N", 2}, {"Bounded Lognormal", 4}, {"Bounded Lognormal-N", 4}, {"Truncated Lognormal", 4},
      {"Truncated Lognormal-N", 4}, {"Uniform", 2}, {"Loguniform", 2}, {"Triangular", 3}, {"Beta", 4},
      {"Poisson", 1}, {"Geometric", 1}, {"Binomial", 2}, {"Negative Binomial", 2}, {"Hypergeometric", 3},
      {"Exponential", 1}, {"Weibull", 2}, {"Pareto", 2}, {"Gamma", 2}, {"Maximum Entropy", 3},
      {"Lognormal-B", 2}, {"Normal-B", 2}};
  for (int k = 0; k < kDistributionKindCount; ++k) {
    SCOPED_TRACE(k);
    EXPECT_STREQ(DistributionKind(k).keyword, table[k].keyword);
    EXPECT_EQ(DistributionKind(k).ParameterCount(), table[k].parameters);
    EXPECT_NE(*DistributionKind(k).explanation, '\0');
  }
  // Kind 0 has an empty keyword but still a name to show, and one parameter, its value.
  EXPECT_STREQ(DistributionKind(0).name, "CONSTANT");
  EXPECT_STREQ(DistributionKind(25).name, "Normal-B");
}

TEST(DistributionEditorState, LoadingShowsTheStoredRecordAndTheSamplingValues) {
  Project p;
  InitializeDataModel(p, {});
  p.useLatinHypercube = 0;
  p.sampleSeed = "77";
  MaterialRecord& m = p.materialRecords(2, 3);
  // Beta takes four parameters, so every caption and field must be shown even though the stored
  // texts are empty.
  m.distributions[kDryDensity].kind = 13;  // Beta, parameters left empty
  DistEditorState s;
  EXPECT_FALSE(LoadDistributionIntoEditor(p, 2, 3, kDryDensity, s));
  EXPECT_EQ(s.kindIndex, 13);
  EXPECT_EQ(s.captions, (std::array<std::string, 4>{"Lower Bound (A)", "Upper Bound (B)", "Shape Factor p",
                                                     "Shape Factor q"}));
  EXPECT_EQ(s.shown, (std::array<bool, 4>{true, true, true, true}));
  EXPECT_EQ(s.parameters, (std::array<std::string, 4>{}));
  EXPECT_FALSE(s.latinHypercube);
  EXPECT_EQ(s.seed, "77");

  // A constant of a property outside 1-6 shows an empty value.
  EXPECT_FALSE(LoadDistributionIntoEditor(p, 2, 3, 7, s));
  EXPECT_EQ(s.kindText, "CONSTANT");
  EXPECT_EQ(s.parameters[0], "");
  EXPECT_EQ(s.shown, (std::array<bool, 4>{true, false, false, false}));
}

TEST(DistributionEditorState, PropertyListOrder) {
  // The list shows the properties in another order than their codes: list index 1 is code 5, and
  // code 5 leads back to index 1. The two functions must stay inverse to each other.
  const int codes[] = {1, 5, 6, 3, 4, 2};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(PropertyCodeOfListIndex(i), codes[i]);
    EXPECT_EQ(ListIndexOfProperty(codes[i]), i);
  }
  // Values out of range give -1 for an index and 0 for a code, as 0 is no property.
  EXPECT_EQ(ListIndexOfProperty(0), -1);
  EXPECT_EQ(PropertyCodeOfListIndex(6), 0);
}

}  // namespace
}  // namespace quelda

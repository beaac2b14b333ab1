// The checks of the distribution editor: kind and texts -> the one message.
#include <gtest/gtest.h>

#include "sampling/distribution_check.h"

namespace quelda {
namespace {

// Seed and instances come last because they have defaults: a row that leaves them out passes those
// two checks and tests only its parameters. Rows are filled by position, so a new field belongs at
// the end.
struct Case {
  int kind;
  // A row may give fewer than four texts; the rest are empty strings, so {"0"} for kind 14 means
  // one value and three empty parameters.
  std::array<std::string, 4> params;
  std::string message;  // empty: passes
  std::string seed = "1", instances = "5";
};

// An entry yields at most one message, for the first rule it breaks. The first row lacks the seed,
// the instances and the constant, and only the seed is reported; the second has a seed and gets as
// far as the instances.
TEST(DistributionCheck, RulesOfTheKinds) {
  // Many rows sit on a limit. An upper quantile of 1 passes and 1.01 does not; equal quantiles of
  // 0.5 are refused; a shape factor q of exactly 0.001 is too small. For kind 16 a test count of
  // 0.5 is refused while 1.5 passes, so a whole number is not demanded. A constant of three blanks
  // passes although an empty one is refused.
  const std::vector<Case> cases = {
      {0, {"", "", "", ""}, "Please enter the Seed Value", "", ""},
      {0, {"", "", "", ""}, "Please enter the Number of Instances", "7", ""},
      {0, {"   "}, ""},
      {0, {""}, "Please Enter value for Constant Value"},
      {-1, {"12"}, ""},  // a kind typed over is tested as CONSTANT
      {1, {"5", "."}, "Please enter Positive value for Standard Deviation"},
      {1, {"5", ""}, "Please enter Value for Standard Deviation"},
      {2, {"5", "1", "0", "1"}, ""},
      {2, {"5", "1", "0", "1.01"}, "Please enter value less than 1 for Upper Quantile"},
      {2, {"5", "1", "0.5", "0.5"}, "The value of UpperQuantile must be greater than LowerQuantile"},
      {3, {"5", "1", "7", "6"}, "The Value of Upper Point Value must be greater than Lower Point Value"},
      {4, {"1", "2"}, "Please Enter Value for Mean greater than 1"},
      {4, {"2", "1"}, "Please enter Value for Error Factor greater than 1"},
      {6, {"2", "2", "0", "5"}, "Please Enter Value for Lower Bounds greater than 0"},
      {7, {"2", "1", "5", "5"}, "The Value of Upper Bounds must be greater than Lower Bounds"},
      {8, {"2", "2", "0.1", "1"}, "Please Enter Value for Upper Bounds between 0.0 and 1.0"},
      {8, {"1", "2", "0.1", "1"}, "Please Enter Value for Mean greater than 1"},
      {9, {"2", "1", "0", "0.5"}, "Please Enter Value for Lower Bounds between 0.0 and 1.0"},
      {9, {"2", "1", "", "0.5"}, "Please Enter Value for Lower Quantile"},
      {10, {"20", "10"}, "The Value of Upper EndPoint must be greater than Lower EndPoint"},
      {11, {"", "10"}, "Please Enter Value for Lower EndPoint"},
      {12, {"5", "5", "5"}, ""},
      {12, {"4", "3", "6"},
       "In a triangular distribution the lower bound must be less than or equal to the apex and less than the "
       "upper bound"},
      {12, {"1", "7", "6"}, "In a triangular distribution the apex must be less than the upper bound"},
      {13, {"0", "1", "0.5", "0.5"}, ""},
      {13, {"0", "1", "", ""}, "Please Enter Value for Shape Factor p greater than 0.001"},
      {13, {"-1", "1", "0.5", "0.5"}, "Lower Bound for Beta distribution cannot be negative"},
      {13, {"0", "1", "0.5", "0.001"}, "Please Enter Value for Shape Factor q greater than 0.001"},
      {14, {"0"}, "Please Enter Value for Mean Frequency greater than 0"},
      {15, {"1"}, ""},
      {15, {"0"}, "Please Enter Value for Probability between 0 and 1"},
      {16, {"0.5", "0.5"}, "In Binomial test you must specify at least 1 test"},
      {16, {"0.5", "1.5"}, ""},
      {17, {"1.5", "2"}, "Please Enter Value for Failure Probability between 0 and 1"},
      {17, {"0.5", ""}, "In Negative Binomial test you must specify at least 1 test"},
      {18, {"10", "0", "3"}, "Please enter Positive Value for Defective Items"},
      {18, {"1", "5", "9"}, ""},
      {19, {"-1"}, "Please Enter Value for Time Constant greater than 0"},
      {20, {"1", "0"}, "Please Enter Value for Scaling Factor greater than 0"},
      {21, {"2", "1"}, "Please Enter Value for Shape Parameter greater than 2"},
      {22, {"1", ""}, "Please Enter Value for Beta greater than 0"},
      {23, {"1", "5", "5"}, "In a Maximum Entropy distribution, the Mean must be less than Upper bound"},
      {23, {"1", "", "5"},
       "In a Maximum Entropy distribution, the Lower bound must be less than mean and less than Upper bound"},
      {24, {"2", "2"}, "Please Enter Value at 0.001 less than Value at 0.999"},
      {25, {"-2", "2"}, "Please Enter Value at 0.001 greater than 0"},
      {25, {"1.2.3", "1.3"}, ""},  // tested as 1.2
  };
  for (const Case& c : cases) {
    // The expected message alone would not tell which row failed, as several rows share a kind, so
    // the trace adds the kind and all four texts.
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << ": " << c.params[0] << " | " << c.params[1] << " | "
                                      << c.params[2] << " | " << c.params[3]);
    DistributionEntry entry;
    entry.seed = c.seed;
    entry.instances = c.instances;
    entry.kind = c.kind;
    entry.parameters = c.params;
    // The empty string is the pass result, so a passing row is compared with an empty message and
    // needs no separate flag.
    EXPECT_EQ(ValidateDistributionEntry(entry), c.message);
  }
}

}  // namespace
}  // namespace quelda

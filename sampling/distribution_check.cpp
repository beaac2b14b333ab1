/*
 * Checks one distribution entry and returns the message of the first rule it breaks, or an empty
 * string when it breaks none. The seed and the number of instances are looked at first, then a
 * list of rules built for the entry's kind is run from front to back. The order of a list decides
 * which message the user sees: where blanks have rules of their own, these stand before the
 * comparisons, so an empty field is reported as missing before its text is read as a number.
 * Nothing is kept between calls.
 */
#include "sampling/distribution_check.h"

#include <functional>
#include <vector>

#include "project/fields.h"

namespace quelda {

namespace {

// `fails` returns true when the entry is wrong, not when it is right. `message` is a bare pointer
// that the rule does not own, so it must point to text that outlives the rule, as the string
// literals here do.
struct Rule {
  std::function<bool(const DistributionEntry&)> fails;
  const char* message;
};

// Parameters are numbered from 1 here and in all rules below, so parameter 1 is parameters[0]. The
// index is not checked: the entry must hold every parameter its kind's rules name, up to 4.
bool Empty(const DistributionEntry& e, int i) { return e.parameters[i - 1].empty(); }
double X(const DistributionEntry& e, int i) { return LeadingNumber(e.parameters[i - 1]); }

// Rule helpers: parameter i empty; a condition on the values.
Rule Missing(int i, const char* message) {
  // `i` is captured by value because the rule is called after this function has returned.
  return {[i](const DistributionEntry& e) { return Empty(e, i); }, message};
}
Rule When(std::function<bool(const DistributionEntry&)> f, const char* message) { return {std::move(f), message}; }
// Empty, or the value fails `ok`.
Rule Needs(int i, std::function<bool(double)> bad, const char* message) {
  // `bad` is true for a value to refuse. The blank test comes first, so `bad` never sees the
  // number read from an empty field, and both faults share one message.
  return {[i, bad](const DistributionEntry& e) { return Empty(e, i) || bad(X(e, i)); }, message};
}

// The texts differ in small ways between kinds, in capitals and wording, so a shared constant is
// used only where the text is the same.
std::vector<Rule> RulesOf(int kind) {
  using E = const DistributionEntry&;
  const char* kMean = "Please Enter Value for Mean";
  const char* kSd = "Please enter Value for Standard Deviation";
  const char* kEf = "Please enter Value for Error Factor";
  const char* kLowerQ = "Please Enter Value for Lower Quantile";
  const char* kUpperQ = "Please Enter Value for Upper Quantile";
  const char* kLowerB = "Please Enter Value for Lower Bounds";
  const char* kUpperB = "Please Enter Value for Upper Bounds";
  const char* kSdPositive = "Please enter Positive Value for Standard Deviation";
  const char* kSdAbove0 = "Please enter Value for Standard Deviation greater than 0";
  const char* kMeanAbove1 = "Please Enter Value for Mean greater than 1";
  const char* kEfAbove1 = "Please enter Value for Error Factor greater than 1";
  const char* kLowerBAbove0 = "Please Enter Value for Lower Bounds greater than 0";
  const char* kUpperBAbove0 = "Please Enter Value for Upper Bounds greater than 0";
  const char* kBoundsOrder = "The Value of Upper Bounds must be greater than Lower Bounds";
  const char* kLowerQRange = "Please Enter Value for Lower Bounds between 0.0 and 1.0";
  const char* kUpperQRange = "Please Enter Value for Upper Bounds between 0.0 and 1.0";
  // Both ends are refused: 0 and 1 fail, 0.05 passes.
  const auto outside01 = [](int i) { return [i](E e) { return X(e, i) <= 0 || X(e, i) >= 1; }; };
  // The limit itself is refused: atMost(2, 1) fails for 1 and passes 1.5.
  const auto atMost = [](int i, double limit) { return [i, limit](E e) { return X(e, i) <= limit; }; };
  // Equal values fail too, so parameter 4 must be strictly above parameter 3.
  const auto order34 = [](E e) { return X(e, 3) >= X(e, 4); };

  switch (kind) {
    case 1:
      return {Missing(1, "Please Enter value for Mean"), Missing(2, kSd),
              When(atMost(2, 0), "Please enter Positive value for Standard Deviation")};
    case 2:
      return {Missing(1, "Please Enter value for Mean"), Missing(2, kSd), Missing(3, kLowerQ), Missing(4, kUpperQ),
              When(atMost(2, 0), kSdPositive),
              When([](E e) { return X(e, 4) > 1; }, "Please enter value less than 1 for Upper Quantile"),
              When(order34, "The value of UpperQuantile must be greater than LowerQuantile")};
    case 3:
      // Only the order of the two points is tested, not their sign: -2 and 3 pass, 3 and 3 do not.
      return {Missing(1, kMean), Missing(2, kSd), Missing(3, "Please Enter Value for Lower Point Value"),
              Missing(4, "Please Enter Value for Upper Point Value"), When(atMost(2, 0), kSdPositive),
              When(order34, "The Value of Upper Point Value must be greater than Lower Point Value")};
    case 4:
      return {Missing(1, kMean), Missing(2, kEf), When(atMost(1, 1), kMeanAbove1), When(atMost(2, 1), kEfAbove1)};
    case 5:
      return {Missing(1, kMean), Missing(2, kSd), When(atMost(2, 0), kSdAbove0)};
    case 6:
      // The sign tests stand before the order test to give the closer message: bounds 2 and -1
      // break both, and the user is told about the upper bound being greater than 0.
      return {Missing(1, kMean), Missing(2, kEf), Missing(3, kLowerB), Missing(4, kUpperB),
              When(atMost(1, 1), kMeanAbove1), When(atMost(2, 1), kEfAbove1), When(atMost(3, 0), kLowerBAbove0),
              When(atMost(4, 0), kUpperBAbove0), When(order34, kBoundsOrder)};
    case 7:
      return {Missing(1, kMean), Missing(2, kSd), Missing(3, kLowerB), Missing(4, kUpperB),
              When(atMost(2, 0), kSdAbove0), When(atMost(3, 0), kLowerBAbove0), When(atMost(4, 0), kUpperBAbove0),
              When(order34, kBoundsOrder)};
    case 8:
      // Quantiles 0.95 and 0.05 each pass the range tests and are stopped by the order rule at the
      // end.
      return {Missing(1, kMean), Missing(2, kEf), Missing(3, kLowerQ), Missing(4, kUpperQ),
              When(atMost(1, 1), kMeanAbove1), When(atMost(2, 1), kEfAbove1), When(outside01(3), kLowerQRange),
              When(outside01(4), kUpperQRange), When(order34, kBoundsOrder)};
    case 9:
      return {Missing(1, kMean), Missing(2, kSd), Missing(3, kLowerQ), Missing(4, kUpperQ),
              When(atMost(2, 0), kSdAbove0), When(outside01(3), kLowerQRange), When(outside01(4), kUpperQRange),
              When(order34, kBoundsOrder)};
    case 10:
    case 11:
      // Both kinds take the same two end points, which may be negative: -5 and -1 pass, 4 and 4
      // fail.
      return {Missing(1, "Please Enter Value for Lower EndPoint"), Missing(2, "Please enter Value for Upper EndPoint"),
              When([](E e) { return X(e, 2) <= X(e, 1); },
                   "The Value of Upper EndPoint must be greater than Lower EndPoint")};
    case 12:
      return {Missing(1, "Please Enter Value for Lower Bound"), Missing(2, "Please enter Value for Apex"),
              Missing(3, "Please Enter Value for Upper Bound"),
              When([](E e) { return X(e, 2) < X(e, 1); },
                   "In a triangular distribution the lower bound must be less than or equal to the apex and less "
                   "than the upper bound"),
              When([](E e) { return X(e, 3) < X(e, 2); },
                   "In a triangular distribution the apex must be less than the upper bound")};
    case 13: {
      const char* kP = "Please Enter Value for Shape Factor p greater than 0.001";
      const char* kQ = "Please Enter Value for Shape Factor q greater than 0.001";
      // A blank shape factor and one of 0.001 or less give the same text, yet need two rules,
      // since blanks in all four fields are reported before any value is judged. A lower bound of
      // 0 is accepted.
      return {Missing(1, "Please Enter Value for Lower Bound"), Missing(2, "Please enter Value for Upper Bound"),
              Missing(3, kP), Missing(4, kQ),
              When([](E e) { return X(e, 1) < 0; }, "Lower Bound for Beta distribution cannot be negative"),
              When([](E e) { return X(e, 1) >= X(e, 2); }, "The Value of Upper Bound must be greater than Lower Bound"),
              When(atMost(3, 0.001), kP), When(atMost(4, 0.001), kQ)};
    }
    case 14:
      return {Needs(1, [](double x) { return x <= 0; }, "Please Enter Value for Mean Frequency greater than 0")};
    case 15:
      // The upper end is included: 1 passes, 0 and 1.2 fail.
      return {Needs(1, [](double x) { return x <= 0 || x > 1; }, "Please Enter Value for Probability between 0 and 1")};
    case 16:
    case 17:
      // The two kinds share their limits and differ only in the text for the number of tests.
      return {Needs(1, [](double x) { return x <= 0 || x > 1; },
                    "Please Enter Value for Failure Probability between 0 and 1"),
              Needs(2, [](double x) { return x < 1; },
                    kind == 16 ? "In Binomial test you must specify at least 1 test"
                               : "In Negative Binomial test you must specify at least 1 test")};
    case 18:
      // A population of 0 with a blank sample size reports the sample size first, because the
      // blanks are tested before the values.
      return {Missing(1, "Please Enter Value for Total Population"), Missing(2, "Please enter Value for Defective Items"),
              Missing(3, "Please Enter Value for Sample Size"),
              When([](E e) { return X(e, 1) < 1; }, "Please enter Positive Value for Total Population"),
              When([](E e) { return X(e, 2) < 1; }, "Please enter Positive Value for Defective Items"),
              When([](E e) { return X(e, 3) < 1; }, "Please enter Positive Value for Sample Size")};
    case 19:
      return {Needs(1, [](double x) { return x <= 0; }, "Please Enter Value for Time Constant greater than 0")};
    case 20:
    case 21:
      // `kind` is captured by value, as the test runs after this function has returned. A shape of
      // 2 passes for kind 20 and fails for kind 21.
      return {Needs(1, [kind](double x) { return kind == 20 ? x <= 0 : x <= 2; },
                    kind == 20 ? "Please Enter Value for Shape Parameter greater than 0"
                               : "Please Enter Value for Shape Parameter greater than 2"),
              Needs(2, [](double x) { return x <= 0; }, "Please Enter Value for Scaling Factor greater than 0")};
    case 22:
      return {Needs(1, [](double x) { return x <= 0; }, "Please Enter Value for Alpha greater than 0"),
              Needs(2, [](double x) { return x <= 0; }, "Please Enter Value for Beta greater than 0")};
    case 23:
      // The parameters are lower bound, mean and upper bound. The first rule covers blanks and
      // anything not above the lower bound, so the second only has to compare mean and upper
      // bound: 0, 5, 4 passes the first and fails the second.
      return {When([](E e) {
                return Empty(e, 1) || Empty(e, 2) || Empty(e, 3) || X(e, 2) <= X(e, 1) || X(e, 3) <= X(e, 1);
              },
                   "In a Maximum Entropy distribution, the Lower bound must be less than mean and less than Upper "
                   "bound"),
              When([](E e) { return X(e, 3) <= X(e, 2); },
                   "In a Maximum Entropy distribution, the Mean must be less than Upper bound")};
    case 24:
    case 25: {
      const char* k1 = "Please Enter Value at 0.001 greater than 0";
      const char* k2 = "Please Enter Value at 0.999 greater than 0";
      // Each value must be above 0 and the second strictly above the first: 0.1 and 0.1 fail at
      // the last rule.
      return {Missing(1, k1), Missing(2, k2), When(atMost(1, 0), k1), When(atMost(2, 0), k2),
              When([](E e) { return X(e, 2) <= X(e, 1); }, "Please Enter Value at 0.001 less than Value at 0.999")};
    }
    default:  // 0, CONSTANT, and a kind typed over
      // Only presence is tested, so zero and negative constants pass.
      return {Missing(1, "Please Enter value for Constant Value")};
  }
}

}  // namespace

std::string ValidateDistributionEntry(const DistributionEntry& entry) {
  // Seed and instances are tested for being filled in, not for their value, and they come before
  // any parameter whatever the kind.
  if (entry.seed.empty()) return "Please enter the Seed Value";
  if (entry.instances.empty()) return "Please enter the Number of Instances";
  // A negative kind is checked as a constant. The list lives until the loop ends, and the message
  // is copied into the returned string.
  for (const Rule& rule : RulesOf(entry.kind < 0 ? 0 : entry.kind))
    if (rule.fails(entry)) return rule.message;
  return {};
}

}  // namespace quelda

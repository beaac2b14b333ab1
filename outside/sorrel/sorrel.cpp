/*
 * Turns a text request for random samples into a sample file, a summary and a message file.
 * runSorrel checks the arguments and paths, parseInput turns the text into a SamplerInput, and
 * drawSample builds one Distribution per variable through makeDistribution, draws values through
 * its quantile, sorts them and then permutes them to pair the variables. One Rng seeded from the
 * input supplies the randomness, so the order of draws is part of the result: values variable by
 * variable, then the shuffles, then those of the restarts. Unusable input travels up as
 * InputError, which runSorrel turns into a message, a failure marker and exit code 1.
 */
#include "outside/sorrel/sorrel.h"

#include "engines/common/console_args.h"
#include "engines/common/own_outputs.h"
#include "engines/common/whole_file.h"

#include <boost/math/distributions/beta.hpp>
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/exponential.hpp>
#include <boost/math/distributions/gamma.hpp>
#include <boost/math/distributions/geometric.hpp>
#include <boost/math/distributions/hypergeometric.hpp>
#include <boost/math/distributions/lognormal.hpp>
#include <boost/math/distributions/negative_binomial.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/pareto.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <boost/math/distributions/triangular.hpp>
#include <boost/math/distributions/uniform.hpp>
#include <boost/math/distributions/weibull.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <optional>
#include <ostream>
#include <sstream>

namespace quelda::sorrel {

namespace bm = boost::math;

namespace {

// Discrete quantiles are settled by the inversion below; Boost only gives
// the starting guess.
// Their cumulative probabilities are computed in double, not promoted to long
// double: several times faster for large counts (a full sample of a large
// Poisson count took minutes) and the same on every processor.
using RoundUp = bm::policies::policy<bm::policies::discrete_quantile<bm::policies::integer_round_up>,
                                     bm::policies::promote_double<false>>;

// Held for LHSOBS before the product with the number of variables is formed, so that product stays
// far inside a long long. At the full 100000 observations, kMaxValues leaves room for 100
// variables.
constexpr long long kMaxObservations = 100000;
constexpr long long kMaxValues = 10000000;   // observations x variables
// Counts of the discrete kinds (Poisson mean, tests of the binomial kinds,
// hypergeometric population): above it one value takes seconds to invert.
constexpr double kMaxCount = 1.0e9;

// Removes spaces and tabs only. A carriage return counts as text here, so callers strip it from
// the end of the line first.
std::string trim(std::string_view s) {
    std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string_view::npos) return {};
    std::size_t b = s.find_last_not_of(" \t");
    return std::string(s.substr(a, b - a + 1));
}

// Changes only a to z, byte for byte, so the length stays the same. parseInput relies on that when
// it cuts the original text at lengths measured on an upper-case copy.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Runs of white space count as one separator, so no token is empty and a blank text gives an empty
// list.
std::vector<std::string> tokens(std::string_view s) {
    std::vector<std::string> out;
    std::istringstream in{std::string(s)};
    std::string t;
    while (in >> t) out.push_back(t);
    return out;
}

// A whole token as a number in the C locale; empty when it is not one.
std::optional<double> number(const std::string& t) {
    std::string_view v = t;
    // from_chars takes no leading plus sign, so one is dropped first; "+2.5" reads as 2.5.
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    if (v.empty()) return std::nullopt;
    double d = 0;
    auto r = std::from_chars(v.data(), v.data() + v.size(), d);
    // The number must use up the whole token: "1.5x" stops before the x and is refused. A value
    // out of range such as 1e999 fails through the error code, and "inf" or "nan", which
    // from_chars does read, fail at isfinite.
    if (r.ec != std::errc() || r.ptr != v.data() + v.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

// A path read from the input: "\" separates folders as "/" does.
std::string pathFromInput(const std::string& p) {
    // A path that already holds a "/" is left as it stands, with any "\" in it; "out\a.txt"
    // becomes "out/a.txt".
    if (p.find('/') != std::string::npos) return p;
    std::string out = p;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

// Pulls p into the open interval (0, 1), because an unbounded distribution has no finite quantile
// at 0 or 1. The comparisons are negated so that a NaN also lands at the lower end.
double clampUnit(double p) {
    if (!(p > 0.0)) return std::nextafter(0.0, 1.0);
    if (!(p < 1.0)) return std::nextafter(1.0, 0.0);
    return p;
}

// A continuous distribution given by its quantile and distribution
// functions, truncated to the probabilities [lo, hi].
class Continuous : public Distribution {
public:
    // lo and hi are probabilities, not values of x, and hi must be above lo because cdf divides by
    // their difference. The defaults leave the distribution untruncated.
    Continuous(std::function<double(double)> q, std::function<double(double)> f, double lo = 0.0, double hi = 1.0)
        : q_(std::move(q)), f_(std::move(f)), lo_(lo), hi_(hi) {}
    // Stretches u over the kept probabilities: with lo 0.1 and hi 0.5, u = 0.5 asks q_ for the
    // quantile at 0.3.
    double quantile(double u) const override { return q_(clampUnit(lo_ + u * (hi_ - lo_))); }
    // The inverse of the mapping in quantile: with lo 0.1 and hi 0.5, an f_ of 0.3 gives 0.5. The
    // clamp gives 0 or 1 for an x outside the truncation.
    double cdf(double x) const override { return std::clamp((f_(x) - lo_) / (hi_ - lo_), 0.0, 1.0); }

private:
    std::function<double(double)> q_, f_;
    double lo_, hi_;
};

// A discrete distribution on kmin..kmax: min{k : F(k) >= u}.
class Discrete : public Distribution {
public:
    // guess maps a probability to a value that need only be near the answer; f decides the result.
    // kmax may be infinite, kmin must be finite because the search falls back on it.
    Discrete(std::function<double(double)> guess, std::function<double(double)> f, double kmin, double kmax)
        : guess_(std::move(guess)), f_(std::move(f)), kmin_(kmin), kmax_(kmax) {}
    bool discrete() const override { return true; }
    // Keeps f_ inside the range: it is called only with whole k from kmin_ up to, but not
    // including, kmax_. At a finite kmax_ the result is exactly 1, so the search in quantile has
    // an upper end that holds.
    double cdf(double k) const override {
        k = std::floor(k);
        if (k < kmin_) return 0.0;
        if (k >= kmax_) return 1.0;
        return f_(k);
    }
    double quantile(double u) const override {
        // A guess that throws is ignored and leaves the search starting at kmin_. That costs more
        // steps but gives the same answer.
        double k = kmin_;
        try {
            k = guess_(clampUnit(u));
        } catch (const std::exception&) {
        }
        if (!std::isfinite(k)) k = kmin_;
        // The normal approximation can fall below the range: mean 1, deviation 1 and u = 0.01 give
        // about -1.33, which becomes 0 for a Poisson count.
        k = std::clamp(std::floor(k), kmin_, kmax_);
        // Bracket the answer between lo (F(lo) < u) and hi (F(hi) >= u),
        // widening from the guess in doubling steps, then halve the bracket.
        // Every search is bounded by the range of a double, whatever the
        // parameters; unit steps would never end once values pass 2^53.
        double lo, hi;
        // Example with kmin 0, guess 10 and answer 4: the probes 9, 8 and 6 all reach u and lower
        // hi to 6, then 2 does not and becomes lo. Halving tries 4, which lowers hi, then 3, which
        // raises lo, and 4 is returned.
        if (cdf(k) >= u) {
            hi = k;
            lo = kmin_ - 1.0;   // F(kmin - 1) = 0 < u
            // Probes are measured from the guess, not from the last probe. When they run out of
            // range without falling below u, lo stays at kmin - 1, so kmin itself can still be the
            // answer.
            for (double step = 1.0; k - step > kmin_ - 1.0 && std::isfinite(step); step *= 2.0) {
                double t = k - step;
                if (cdf(t) < u) {
                    lo = t;
                    break;
                }
                hi = t;
            }
        } else {
            lo = k;
            // For an infinite range hi stays infinite until a probe reaches u. For a finite one
            // kmax_ will do, since cdf is 1 there.
            hi = kmax_;
            for (double step = 1.0; k + step < kmax_ && std::isfinite(k + step); step *= 2.0) {
                double t = k + step;
                if (cdf(t) >= u) {
                    hi = t;
                    break;
                }
                lo = t;
            }
            if (!std::isfinite(hi)) return lo;   // F never reaches u within the doubles
        }
        // Each halving keeps F(lo) < u <= F(hi), so when the two are neighbours hi is the smallest
        // value that reaches u.
        while (hi - lo > 1.0) {
            double mid = std::floor(lo + (hi - lo) / 2.0);
            // Past 2^53 neighbouring doubles lie more than 1 apart, so the midpoint can fall on an
            // end of the bracket; without this test the loop would then never finish.
            if (mid <= lo || mid >= hi) break;
            (cdf(mid) >= u ? hi : lo) = mid;
        }
        return hi;
    }

private:
    // guess_ goes from probability to value, f_ from value to probability.
    std::function<double(double)> guess_, f_;
    double kmin_, kmax_;
};

// The distribution function of a discrete distribution on kmin..kmax,
// tabulated outward from its mode through the ratio r(k) = P(k + 1) / P(k)
// until the probabilities no longer count (below 1e-300 of the mode's);
// what lies beyond cannot move a quantile of a double u.
class CumulativeTable {
public:
    // Probabilities are kept relative to the mode's, set to 1, and scaled at the end, so no
    // absolute probability is needed. Example: 4 items, 2 defective, sample of 2, mode 1. The
    // ratios 4 and 0.25 give the terms 0.25, 1, 0.25, the running sums 0.25, 1.25, 1.5 and the
    // table 1/6, 5/6, 1.
    CumulativeTable(const std::function<double(double)>& ratio, double kmin, double kmax, double mode) {
        // The walk needs a start inside the range, because the ratio is meant only for k from kmin
        // to kmax - 1.
        mode = std::clamp(mode, kmin, kmax);
        std::vector<double> below, above{1.0};   // mode - 1, mode - 2, ... and mode, mode + 1, ...
        for (double k = mode, p = 1.0; k < kmax;) {
            p *= ratio(k);
            k += 1.0;
            // Written as a negation so that a NaN ends the walk as well as a term that is too
            // small.
            if (!(p > 1e-300)) break;
            above.push_back(p);
        }
        for (double k = mode, p = 1.0; k > kmin;) {
            // Going down, ratio(k - 1) is P(k) / P(k - 1), so dividing by it gives the term one
            // place lower.
            p /= ratio(k - 1.0);
            k -= 1.0;
            if (!(p > 1e-300)) break;
            below.push_back(p);
        }
        // The value that cum_[0] stands for. It lies above kmin when the lower tail was cut off.
        first_ = mode - static_cast<double>(below.size());
        cum_.reserve(below.size() + above.size());
        double sum = 0.0;
        // below was filled from the mode outward, so it is read backwards to add the terms in
        // rising order of k. The running sums then never fall, which the binary search in quantile
        // needs.
        for (auto it = below.rbegin(); it != below.rend(); ++it) cum_.push_back(sum += *it);
        for (double p : above) cum_.push_back(sum += p);
        for (double& c : cum_) c /= sum;
        // With the last entry at exactly 1, the search in quantile finds an entry for any u up to
        // 1.
        cum_.back() = 1.0;
    }
    double cdf(double k) const {
        if (k < first_) return 0.0;
        // Position in the table, rounded down, so a k between two whole numbers takes the
        // probability of the lower one.
        double i = std::floor(k - first_);
        if (i >= static_cast<double>(cum_.size())) return 1.0;
        return cum_[static_cast<std::size_t>(i)];
    }
    // min{k : F(k) >= u}
    double quantile(double u) const {
        auto it = std::lower_bound(cum_.begin(), cum_.end(), u);
        // Only a u above 1 runs past the end; it gets the last tabulated value. The table holds at
        // least the mode, so stepping back is possible.
        if (it == cum_.end()) --it;
        return first_ + static_cast<double>(it - cum_.begin());
    }

private:
    double first_ = 0.0;
    std::vector<double> cum_;
};

// Gives every refused parameter the same route: an InputError whose text ends up in the message
// file and on the error stream.
void require(bool ok, const std::string& reason) {
    if (!ok) throw InputError(reason);
}

// Below this limit a double holds each whole number exactly, so a cast to an integer type loses
// nothing. NaN and infinity fail the comparisons.
bool whole(double v) { return std::floor(v) == v && std::fabs(v) < 9.0e15; }

std::unique_ptr<Distribution> truncatedByValues(const std::function<double(double)>& q,
                                                const std::function<double(double)>& f, double lo, double hi) {
    // Bounds given as values become bounds in probability, the form Continuous works with. Two
    // bounds far out in one tail can give the same probability, as 40 and 50 do for a standard
    // normal where both round to 1; they are refused because cdf would divide by zero.
    double plo = f(lo), phi = f(hi);
    require(phi > plo, "the bounds hold no probability of the distribution");
    return std::make_unique<Continuous>(q, f, plo, phi);
}

// The closure holds its own copy of d, so the Distribution built from it can outlive the local
// variable in makeDistribution.
template <class D>
std::function<double(double)> qOf(D d) {
    return [d](double p) { return bm::quantile(d, p); };
}
// Answers at and beyond the ends of the support itself, since Boost's cdf raises an error for
// arguments outside it. A Bounded Lognormal with lower bound 0, for example, gets its 0 here
// without a call to Boost.
template <class D>
std::function<double(double)> fOf(D d) {
    return [d](double x) {
        if (x <= bm::support(d).first) return 0.0;
        if (x >= bm::support(d).second) return 1.0;
        return bm::cdf(d, x);
    };
}

// Quantile of the standard normal, about 1.645 at 0.95. p must lie strictly between 0 and 1,
// otherwise Boost throws.
double z(double p) { return bm::quantile(bm::normal_distribution<double>(0.0, 1.0), p); }

// A starting point for the inversion of a discrete distribution: its mean and
// standard deviation through the normal quantile. Boost's own discrete
// quantile searches with many cdf calls and takes seconds on large
// parameters; the inversion below needs only a point near the answer.
template <class D>
std::function<double(double)> approxOf(D d) {
    // Both moments are computed once and kept in the closure, so each guess costs one normal
    // quantile. For a Poisson mean of 100 and u = 0.975 it gives 100 + 10 * 1.96 = 119.6, which
    // Discrete rounds down to 119 before searching.
    double m = bm::mean(d), sd = bm::standard_deviation(d);
    return [m, sd](double u) { return m + sd * z(u); };
}

// Lognormal from its arithmetic mean and error factor x0.95 / x0.50.
bm::lognormal_distribution<double> lognormalMeanEf(double mean, double ef) {
    require(mean > 0.0, "the mean must be above 0");
    require(ef > 1.0, "the error factor must be above 1");
    // The ratio of the 0.95 quantile to the median is exp(sigma * z(0.95)), and the mean is exp(mu
    // + sigma^2 / 2); both are solved here. Mean 1 and error factor 3 give sigma = 1.0986 / 1.6449
    // = 0.668 and mu = -0.223.
    double sigma = std::log(ef) / z(0.95);
    double mu = std::log(mean) - sigma * sigma / 2.0;
    return bm::lognormal_distribution<double>(mu, sigma);
}

// Here mu and sigma are those of ln x, unlike the arithmetic mean and error factor taken by
// lognormalMeanEf. mu may therefore be negative or zero.
bm::lognormal_distribution<double> lognormalN(double mu, double sigma) {
    require(sigma > 0.0, "the standard deviation must be above 0");
    return bm::lognormal_distribution<double>(mu, sigma);
}

// The ends 0 and 1 are allowed because Continuous moves them inside with clampUnit. Equal
// quantiles are refused because the truncated distribution divides by their difference.
void requireQuantiles(double lo, double hi) {
    require(lo >= 0.0 && lo <= 1.0 && hi >= 0.0 && hi <= 1.0, "quantiles must lie in [0, 1]");
    require(lo < hi, "the lower quantile must be below the upper one");
}

// positive is set for the lognormal families. A lower bound of exactly 0 passes and cuts nothing
// off.
void requireBounds(double lo, double hi, bool positive) {
    if (positive) require(lo >= 0.0, "the lower bound must not be negative");
    require(lo < hi, "the lower bound must be below the upper one");
}

// The maximum entropy distribution on [a, c] with mean m: density
// proportional to exp(s y) on y = (x - a) / (c - a) in [0, 1].
double meanOfExpOnUnit(double s) {
    // Near s = 0 the two terms of the closed form both grow like 1 / s and cancel, losing their
    // digits, so the start of the series is used instead.
    if (std::fabs(s) < 1e-9) return 0.5 + s / 12.0;
    // Mirroring y to 1 - y turns s into -s. Only positive s reaches the formula below, where
    // exp(-s) cannot overflow.
    if (s < 0.0) return 1.0 - meanOfExpOnUnit(-s);
    // At s = 1 this gives 1.582 - 1 = 0.582.
    return 1.0 / (-std::expm1(-s)) - 1.0 / s;
}

// Searches for the s whose mean matches m, then draws from an exponential cut to the interval and
// measured from the end where the density is highest. Bounds 0 and 10 with mean 5.82 give t =
// 0.582 and s near 1, so the distance is taken from the upper bound.
std::unique_ptr<Distribution> maximumEntropy(double a, double m, double c) {
    require(a < m && m < c, "the mean must lie strictly between the bounds");
    double L = c - a;
    double t = (m - a) / L;
    // A mean in the middle means s = 0, for which the exponential below would have rate 0; the
    // density is then flat.
    if (std::fabs(t - 0.5) < 1e-12) {
        bm::uniform_distribution<double> d(a, c);
        return std::make_unique<Continuous>(qOf(d), fOf(d));
    }
    // meanOfExpOnUnit rises from 0 to 1 as s goes from -inf to +inf.
    double lo = -1.0, hi = 1.0;
    while (meanOfExpOnUnit(lo) > t && lo > -700.0) lo *= 2.0;
    while (meanOfExpOnUnit(hi) < t && hi < 700.0) hi *= 2.0;
    // The doubling above stops at -1024 and 1024, where the mean is about 1/1024 from an end. For
    // bounds 0 and 10 the mean must thus lie between about 0.0098 and 9.9902.
    require(meanOfExpOnUnit(lo) <= t && meanOfExpOnUnit(hi) >= t, "the mean lies too close to a bound");
    // 200 halvings are more than a double can resolve, so the fixed count reaches full precision
    // and is sure to end.
    for (int k = 0; k < 200; ++k) {
        double mid = 0.5 * (lo + hi);
        (meanOfExpOnUnit(mid) < t ? lo : hi) = mid;
    }
    double s = 0.5 * (lo + hi);
    bm::exponential_distribution<double> e(std::fabs(s));
    // The part of the exponential that lies within [0, 1]. Quantiles multiply by it and cumulative
    // probabilities divide by it, so the cut distribution sums to 1.
    double mass = bm::cdf(e, 1.0);
    if (s < 0.0) {
        // For s < 0 the density falls from a, so y grows with p: p = 0 gives a and p = 1 gives y =
        // 1, which is c.
        auto q = [=](double p) { return a + L * bm::quantile(e, clampUnit(p * mass)); };
        auto f = [=](double x) {
            double y = std::clamp((x - a) / L, 0.0, 1.0);
            return bm::cdf(e, y) / mass;
        };
        return std::make_unique<Continuous>(q, f);
    }
    // For s > 0 the exponential runs down from c. Using 1 - p keeps the value rising with p, as a
    // quantile must, and f below takes 1 minus the mirrored probability for the same reason.
    auto q = [=](double p) { return c - L * bm::quantile(e, clampUnit((1.0 - p) * mass)); };
    auto f = [=](double x) {
        double y = std::clamp((c - x) / L, 0.0, 1.0);
        return 1.0 - bm::cdf(e, y) / mass;
    };
    return std::make_unique<Continuous>(q, f);
}

}  // namespace

// The numbers must agree with the case labels in makeDistribution, and the parameter counts with
// the positions read there. parseInput compares keywords in upper case, so the mixed spelling here
// matters only in its messages.
const std::vector<KindInfo>& kinds() {
    static const std::vector<KindInfo> table = {
        {1, "NORMAL", 2},
        {2, "Truncated Normal", 4},
        {3, "Bounded Normal", 4},
        {4, "Lognormal", 2},
        {5, "Lognormal-N", 2},
        {6, "Bounded Lognormal", 4},
        {7, "Bounded Lognormal-N", 4},
        {8, "Truncated Lognormal", 4},
        {9, "Truncated Lognormal-N", 4},
        {10, "Uniform", 2},
        {11, "Loguniform", 2},
        {12, "Triangular", 3},
        {13, "Beta", 4},
        {14, "Poisson", 1},
        {15, "Geometric", 1},
        {16, "Binomial", 2},
        {17, "Negative Binomial", 2},
        {18, "Hypergeometric", 3},
        {19, "Exponential", 1},
        {20, "Weibull", 2},
        {21, "Pareto", 2},
        {22, "Gamma", 2},
        {23, "Maximum Entropy", 3},
        {24, "Lognormal-B", 2},
        {25, "Normal-B", 2},
    };
    return table;
}

// Parameters come in the order of the input line. An unknown kind, an unusable parameter or an
// exception from Boost leaves as InputError, to which drawSample adds the variable's name.
std::unique_ptr<Distribution> makeDistribution(int kind, const std::vector<double>& p) {
    for (double v : p) require(std::isfinite(v), "a parameter is not a finite number");
    // A parameter that is not there reads as 0. From parseInput the count already matches the
    // table, so this matters only for other callers.
    auto at = [&](std::size_t i) { return i < p.size() ? p[i] : 0.0; };
    // The normal and lognormal families each come plain, truncated at two
    // quantiles (parameters 3 and 4) or bounded by two values.
    auto family = [&](const auto& d, int plainKind, int quantileKind, bool positive) -> std::unique_ptr<Distribution> {
        if (kind == plainKind) return std::make_unique<Continuous>(qOf(d), fOf(d));
        if (kind == quantileKind) {
            requireQuantiles(at(2), at(3));
            return std::make_unique<Continuous>(qOf(d), fOf(d), at(2), at(3));
        }
        // A kind that is neither the plain nor the quantile one is taken as bounded by values, so
        // the case labels must send only those three kinds to each family.
        requireBounds(at(2), at(3), positive);
        return truncatedByValues(qOf(d), fOf(d), at(2), at(3));
    };
    try {
        switch (kind) {
        case 1:
        case 2:
        case 3:
            require(at(1) > 0.0, "the standard deviation must be above 0");
            // The last argument lets a normal have a negative lower bound; the lognormal calls
            // below pass true.
            return family(bm::normal_distribution<double>(at(0), at(1)), 1, 2, false);
        case 4:
        case 6:
        case 8:
            return family(lognormalMeanEf(at(0), at(1)), 4, 8, true);
        case 5:
        case 7:
        case 9:
            return family(lognormalN(at(0), at(1)), 5, 9, true);
        case 10: {
            require(at(0) < at(1), "the lower endpoint must be below the upper one");
            bm::uniform_distribution<double> d(at(0), at(1));
            return std::make_unique<Continuous>(qOf(d), fOf(d));
        }
        case 11: {
            require(at(0) > 0.0, "the lower endpoint must be above 0");
            require(at(0) < at(1), "the lower endpoint must be below the upper one");
            // Uniform in ln x: endpoints 1 and 100 with u = 0.5 give 10.
            bm::uniform_distribution<double> d(std::log(at(0)), std::log(at(1)));
            auto q = [d](double u) { return std::exp(bm::quantile(d, u)); };
            double a = at(0), b = at(1);
            // The endpoints are tested before the logarithm, so it is taken only for x strictly
            // between a and b, which are positive.
            auto f = [d, a, b](double x) { return x <= a ? 0.0 : x >= b ? 1.0 : bm::cdf(d, std::log(x)); };
            return std::make_unique<Continuous>(q, f);
        }
        case 12: {
            require(at(0) <= at(1) && at(1) <= at(2), "the apex must lie between the bounds");
            if (at(0) == at(2)) {
                // All three equal: the distribution editor accepts it, and
                // every value is that one.
                double a = at(0);
                return std::make_unique<Continuous>([a](double) { return a; },
                                                    [a](double x) { return x < a ? 0.0 : 1.0; });
            }
            bm::triangular_distribution<double> d(at(0), at(1), at(2));
            return std::make_unique<Continuous>(qOf(d), fOf(d));
        }
        case 13: {
            require(at(0) < at(1), "the lower bound must be below the upper one");
            require(at(2) > 0.0 && at(3) > 0.0, "the shape factors must be above 0");
            // Boost's inverse never returns for a shape factor near 1e38.
            require(at(2) <= kMaxCount && at(3) <= kMaxCount, "the shape factors must not exceed 1e9");
            bm::beta_distribution<double> d(at(2), at(3));
            // Boost's beta lives on [0, 1] and is stretched over the two bounds: with 10 and 20, a
            // unit quantile of 0.25 becomes 12.5.
            double a = at(0), w = at(1) - at(0);
            auto q = [d, a, w](double u) { return a + w * bm::quantile(d, u); };
            auto f = [d, a, w](double x) {
                double y = (x - a) / w;
                return y <= 0.0 ? 0.0 : y >= 1.0 ? 1.0 : bm::cdf(d, y);
            };
            return std::make_unique<Continuous>(q, f);
        }
        case 14: {
            require(at(0) > 0.0, "the mean frequency must be above 0");
            require(at(0) <= kMaxCount, "the mean frequency must not exceed 1e9");
            bm::poisson_distribution<double, RoundUp> d(at(0));
            // There is no upper limit to the count, so the search in Discrete widens until F
            // reaches u.
            return std::make_unique<Discrete>(approxOf(d), [d](double k) { return bm::cdf(d, k); }, 0.0, INFINITY);
        }
        case 15: {
            // Trials up to and including the first success.
            require(at(0) > 0.0 && at(0) <= 1.0, "the probability of success must lie in (0, 1]");
            // Success is certain on the first trial, so the range is the single value 1 and the
            // functions passed in are constants.
            if (at(0) == 1.0)
                return std::make_unique<Discrete>([](double) { return 1.0; }, [](double) { return 1.0; }, 1.0, 1.0);
            bm::geometric_distribution<double, RoundUp> d(at(0));
            // Boost counts the failures before the first success, which is one less than the
            // trials. The guess is therefore raised by 1 and the argument of the cdf lowered by 1;
            // with p = 0.5, F(1) is Boost's cdf at 0, which is 0.5.
            return std::make_unique<Discrete>([g = approxOf(d)](double u) { return g(u) + 1.0; },
                                              [d](double k) { return bm::cdf(d, k - 1.0); }, 1.0, INFINITY);
        }
        case 16: {
            // Failures in n tests.
            require(at(0) > 0.0 && at(0) <= 1.0, "the failure probability must lie in (0, 1]");
            require(at(1) >= 1.0 && whole(at(1)), "the number of tests must be a whole number of at least 1");
            require(at(1) <= kMaxCount, "the number of tests must not exceed 1e9");
            // Boost takes the number of tests first, the input gives the probability first.
            bm::binomial_distribution<double, RoundUp> d(at(1), at(0));
            return std::make_unique<Discrete>(approxOf(d), [d](double k) { return bm::cdf(d, k); }, 0.0, at(1));
        }
        case 17: {
            // Failures before the r-th success, each test failing with the
            // given probability.
            require(at(0) > 0.0 && at(0) < 1.0, "the failure probability must lie in (0, 1)");
            require(at(1) >= 1.0 && whole(at(1)), "the number of tests must be a whole number of at least 1");
            require(at(1) <= kMaxCount, "the number of tests must not exceed 1e9");
            // Boost counts failures before a given number of successes and expects the success
            // probability, hence 1 minus the failure probability of the input.
            bm::negative_binomial_distribution<double, RoundUp> d(at(1), 1.0 - at(0));
            return std::make_unique<Discrete>(approxOf(d), [d](double k) { return bm::cdf(d, k); }, 0.0, INFINITY);
        }
        case 18: {
            // Defective items in the sample.
            double total = at(0), defective = at(1), size = at(2);
            require(whole(total) && whole(defective) && whole(size), "the population, defective items and sample size must be whole numbers");
            require(total >= 1.0 && total <= kMaxCount, "the total population must lie in 1 .. 1e9");
            require(defective >= 0.0 && defective <= total, "the defective items must lie in 0 .. the total population");
            require(size >= 1.0 && size <= total, "the sample size must lie in 1 .. the total population");
            auto r = static_cast<unsigned>(defective), n = static_cast<unsigned>(size), N = static_cast<unsigned>(total);
            bm::hypergeometric_distribution<double, RoundUp> d(r, n, N);
            // Some counts are impossible: of 10 items with 8 defective, a sample of 5 holds at
            // least 5 + 8 - 10 = 3 defective ones and at most 5.
            double kmin = std::max(0.0, size + defective - total), kmax = std::min(defective, size);
            // Boost sums the probabilities term by term for every cdf and
            // quantile, which takes minutes on a large population; the
            // cumulative table is built once, from the ratio of neighbouring
            // probabilities (exact terms, no factorials).
            auto table = std::make_shared<const CumulativeTable>(
                [=](double k) {
                    // P(k + 1) / P(k)
                    return (defective - k) * (size - k) / ((k + 1.0) * (total - defective - size + k + 1.0));
                },
                kmin, kmax, std::floor((size + 1.0) * (defective + 1.0) / (total + 2.0)));
            // Both closures share one table and keep it alive. The guess is already the tabulated
            // quantile, so the search in Discrete normally ends after checking the value and its
            // lower neighbour.
            return std::make_unique<Discrete>([table](double u) { return table->quantile(u); },
                                              [table](double k) { return table->cdf(k); }, kmin, kmax);
        }
        case 19: {
            require(at(0) > 0.0, "the time constant must be above 0");
            // The input gives the time constant, Boost expects the rate: 20 becomes 0.05.
            bm::exponential_distribution<double> d(1.0 / at(0));
            return std::make_unique<Continuous>(qOf(d), fOf(d));
        }
        case 20: {
            require(at(0) > 0.0 && at(1) > 0.0, "the shape and scale must be above 0");
            bm::weibull_distribution<double> d(at(0), at(1));
            return std::make_unique<Continuous>(qOf(d), fOf(d));
        }
        case 21: {
            // Pareto of the first kind: x >= beta, P(X > x) = (beta / x)^alpha.
            require(at(0) > 0.0 && at(1) > 0.0, "the shape and scale must be above 0");
            // Boost expects scale before shape, the reverse of the input's alpha and beta.
            bm::pareto_distribution<double> d(at(1), at(0));
            return std::make_unique<Continuous>(qOf(d), fOf(d));
        }
        case 22: {
            require(at(0) > 0.0 && at(1) > 0.0, "alpha and beta must be above 0");
            // Boost's second argument is a scale, not a rate, so the mean is alpha times beta: 2
            // and 3 give 6.
            bm::gamma_distribution<double> d(at(0), at(1));
            return std::make_unique<Continuous>(qOf(d), fOf(d));
        }
        case 23: return maximumEntropy(at(0), at(1), at(2));
        case 24:
        case 25: {
            double z999 = z(0.999);
            if (kind == 24) {
                require(at(0) > 0.0, "the value at 0.001 must be above 0");
                require(at(0) < at(1), "the value at 0.001 must be below the value at 0.999");
                // The two values are taken as the quantiles at 0.001 and 0.999, which lie
                // symmetrically about mu in ln x. For 1 and 100 mu is 2.303 and sigma is 4.605 /
                // 6.180 = 0.745.
                double mu = 0.5 * (std::log(at(0)) + std::log(at(1)));
                double sigma = (std::log(at(1)) - std::log(at(0))) / (2.0 * z999);
                bm::lognormal_distribution<double> d(mu, sigma);
                // Truncated at the same two quantiles, so the draws stay between the two given
                // values up to rounding.
                return std::make_unique<Continuous>(qOf(d), fOf(d), 0.001, 0.999);
            }
            require(at(0) < at(1), "the value at 0.001 must be below the value at 0.999");
            // The same construction without logarithms: values 0 and 10 give mean 5 and deviation
            // 10 / 6.180 = 1.618.
            bm::normal_distribution<double> d(0.5 * (at(0) + at(1)), (at(1) - at(0)) / (2.0 * z999));
            return std::make_unique<Continuous>(qOf(d), fOf(d), 0.001, 0.999);
        }
        default: throw InputError("unknown distribution kind");
        }
    } catch (const InputError&) {
        // Our own refusals go out with their wording unchanged; the prefix below is for what Boost
        // throws.
        throw;
    } catch (const std::exception& e) {
        throw InputError(std::string("the parameters cannot be used: ") + e.what());
    }
}

// Reads keyword lines up to DATASET: and after it one variable per line. Keywords may come in any
// order before DATASET: and a repeated one replaces the earlier value, which is why the required
// lines are checked only at the end.
SamplerInput parseInput(const std::string& text) {
    SamplerInput in;
    bool haveObs = false, haveSeed = false, inData = false;
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(lines, raw)) {
        ++lineNo;
        // getline leaves the carriage return of a Windows line ending in place, and trim would not
        // remove it.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string line = trim(raw);
        // Blank lines are skipped after being counted, so the number in a message is the line's
        // place in the file.
        if (line.empty()) continue;
        auto where = [&](const std::string& what) { return "line " + std::to_string(lineNo) + ": " + what; };
        // Nothing switches back out of the data part, so every later line that is not blank must
        // describe a variable.
        if (inData) {
            Variable v;
            std::size_t sp = line.find_first_of(" \t");
            if (sp == std::string::npos) throw InputError(where("a variable needs a distribution: " + line));
            v.tag = line.substr(0, sp);
            std::string rest = trim(line.substr(sp));
            std::string restUp = upper(rest);
            const KindInfo* best = nullptr;
            for (const KindInfo& k : kinds()) {
                std::string kw = upper(k.keyword);
                if (restUp.compare(0, kw.size(), kw) != 0) continue;
                // The keyword must end at a blank or at the end of the line, so "Lognormal-N 0 1"
                // does not pass for Lognormal. Names such as "Truncated Normal" hold a space, so
                // the line cannot simply be split into words first.
                if (restUp.size() > kw.size() && restUp[kw.size()] != ' ' && restUp[kw.size()] != '\t') continue;
                // If several keywords fit, the longest wins whatever their order in the table.
                if (!best || kw.size() > std::string(best->keyword).size()) best = &k;
            }
            if (!best) throw InputError(where("unknown distribution for " + v.tag + ": " + rest));
            v.kind = best->kind;
            // Kept as the user typed it, for messages and the summary.
            v.keyword = rest.substr(0, std::string(best->keyword).size());
            v.paramTexts = tokens(rest.substr(v.keyword.size()));
            // Extra parameters are refused as well as missing ones.
            if (static_cast<int>(v.paramTexts.size()) != best->params)
                throw InputError(where(v.tag + " (" + best->keyword + ") needs " + std::to_string(best->params) +
                                       " parameters, " + std::to_string(v.paramTexts.size()) + " given"));
            for (const auto& t : v.paramTexts) {
                auto d = number(t);
                if (!d) throw InputError(where(v.tag + ": parameter \"" + t + "\" is not a number"));
                v.params.push_back(*d);
            }
            in.variables.push_back(std::move(v));
            continue;
        }
        std::string key = upper(line.substr(0, line.find_first_of(" \t")));
        std::string value = trim(line.substr(key.size()));
        if (key == "DATASET:") {
            inData = true;
        } else if (key == "LHSTITL") {
            in.title = value;
        } else if (key == "LHSOBS") {
            auto d = number(value);
            // number reads any decimal form, so "1e3" is accepted as 1000 while "10.5" is refused.
            if (!d || !whole(*d)) throw InputError(where("the number of observations must be a whole number: " + value));
            if (*d < 1) throw InputError(where("the number of observations must be at least 1"));
            if (*d > kMaxObservations)
                throw InputError(where("the number of observations must not exceed " + std::to_string(kMaxObservations)));
            in.observations = static_cast<long long>(*d);
            haveObs = true;
        } else if (key == "LHSSEED") {
            // The text is kept for the summary, which shows the seed as it was written rather than
            // the number made from it.
            in.seedText = value;
            std::size_t p = 0;
            bool neg = false;
            if (p < value.size() && (value[p] == '+' || value[p] == '-')) neg = value[p++] == '-';
            std::size_t start = p;
            std::uint64_t s = 0;
            // Digits are read up to the first other character, so "12.7" gives 12. The arithmetic
            // is unsigned and wraps modulo 2^64 for a very long number.
            while (p < value.size() && std::isdigit(static_cast<unsigned char>(value[p])))
                s = s * 10u + static_cast<std::uint64_t>(value[p++] - '0');
            if (p == start) throw InputError(where("the seed must begin with a whole number: " + value));
            // The two's complement of the digits: -5 becomes 2^64 - 5, so 5 and -5 start different
            // sequences.
            in.seed = neg ? (~s + 1u) : s;
            haveSeed = true;
        } else if (key == "LHSPVAL") {
            // Printing options of the original program; nothing to do.
        } else if (key == "LHSOPTS") {
            auto t = tokens(upper(value));
            if (t.empty()) throw InputError(where("LHSOPTS without options"));
            // Options come as pairs of words, and one line may hold both "RANDOM SAMPLE" and
            // "RANDOM PAIRING". A single word left at the end is refused.
            for (std::size_t k = 0; k < t.size(); k += 2) {
                if (t[k] != "RANDOM" || k + 1 >= t.size())
                    throw InputError(where("unknown sampling option: " + value));
                if (t[k + 1] == "SAMPLE")
                    in.latinHypercube = false;
                else if (t[k + 1] == "PAIRING")
                    in.randomPairing = true;
                else
                    throw InputError(where("unknown sampling option: " + value));
            }
        } else if (key == "LHSOUT") {
            in.outPath = pathFromInput(value);
        } else if (key == "LHSPOST") {
            in.postPath = pathFromInput(value);
        } else if (key == "LHSMSG") {
            in.msgPath = pathFromInput(value);
        } else {
            throw InputError(where("unknown keyword " + key));
        }
    }
    if (!haveObs) throw InputError("no LHSOBS line");
    if (!haveSeed) throw InputError("no LHSSEED line");
    if (in.outPath.empty()) throw InputError("no LHSOUT line");
    if (!inData) throw InputError("no DATASET: line");
    if (in.variables.empty()) throw InputError("no variable after DATASET:");
    if (in.observations * static_cast<long long>(in.variables.size()) > kMaxValues)
        throw InputError("too many values to draw: observations x variables above " + std::to_string(kMaxValues));
    return in;
}

// ---------------------------------------------------------------- random

namespace {
// One step of SplitMix64. It moves x on through the reference, so successive calls give different
// words.
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must lie in 1 .. 63, since a shift by 64 is undefined.
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

// Spreads the seed over the whole state, so near seeds such as 1 and 2 start far apart. The
// successive words differ from each other, so the state cannot be all zeros, a state the generator
// would never leave.
Rng::Rng(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (auto& s : s_) s = splitmix(x);
}

// One step of xoshiro256**. The result is taken from the state before it changes, and each line
// below uses words already altered by the lines above, so reordering them would change every
// sample drawn from a given seed.
std::uint64_t Rng::next() {
    std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

// Keeps the upper 53 of the 64 bits, as many as a double's significand holds. The smallest result,
// for k = 0, is 2^-54.
double Rng::uniform() {
    // (k + 0.5) / 2^53: never 0, never 1, the same bits everywhere.
    return (static_cast<double>(next() >> 11) + 0.5) * 0x1.0p-53;
}

// A uniform whole number from 0 to n - 1. Draws from limit upward are thrown away so that each
// remainder is equally likely: with 8 bits and n = 10, limit would be 250 and 250 to 255 would be
// drawn again. An n of 0 or 1 gives 0 and uses no draw.
std::uint64_t Rng::below(std::uint64_t n) {
    if (n <= 1) return 0;
    std::uint64_t limit = (~std::uint64_t{0}) - ((~std::uint64_t{0}) % n);
    std::uint64_t x;
    do x = next();
    while (x >= limit);
    return x % n;
}

// ---------------------------------------------------------------- pairing

namespace {

// Ranks start at 1, and equal values share the mean of their places: 10, 20, 20, 30 give 1, 2.5,
// 2.5, 4. Discrete variables repeat values often, so ties matter here.
std::vector<double> ranks(const std::vector<double>& v) {
    std::size_t n = v.size();
    std::vector<std::size_t> idx(n);
    std::iota(idx.begin(), idx.end(), 0);
    std::stable_sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) { return v[a] < v[b]; });
    std::vector<double> r(n);
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i;
        while (j + 1 < n && v[idx[j + 1]] == v[idx[i]]) ++j;
        // i and j are the first and last places of a run of equal values, counted from 0; places 1
        // and 2 give 0.5 * 3 + 1 = 2.5.
        double mean = 0.5 * static_cast<double>(i + j) + 1.0;
        for (std::size_t k = i; k <= j; ++k) r[idx[k]] = mean;
        i = j + 1;
    }
    return r;
}

// Both columns must have the same length. Fewer than two values, or a column that is constant,
// count as uncorrelated, which avoids a division by zero.
double pearson(const std::vector<double>& a, const std::vector<double>& b) {
    std::size_t n = a.size();
    if (n < 2) return 0.0;
    double ma = std::accumulate(a.begin(), a.end(), 0.0) / static_cast<double>(n);
    double mb = std::accumulate(b.begin(), b.end(), 0.0) / static_cast<double>(n);
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    if (saa <= 0 || sbb <= 0) return 0.0;
    return sab / std::sqrt(saa * sbb);
}

// Column j of an assignment: the rank (0..N-1) that observation i takes.
using Ranks = std::vector<std::vector<std::size_t>>;   // [variable][observation]

// The columns are permutations of ranks, so this is the largest rank correlation in absolute value
// and does not depend on the distributions. A single variable gives 0.
double worstCorrelation(const Ranks& r) {
    double worst = 0.0;
    std::vector<std::vector<double>> cols;
    for (const auto& c : r) cols.emplace_back(c.begin(), c.end());
    for (std::size_t a = 0; a < cols.size(); ++a)
        for (std::size_t b = a + 1; b < cols.size(); ++b) worst = std::max(worst, std::fabs(pearson(cols[a], cols[b])));
    return worst;
}

// One step of the Iman-Conover method toward rank correlations of zero:
// van der Waerden scores in the current arrangement, decorrelated through
// the Cholesky factor of their correlation matrix, ranked again. Empty when
// the matrix is not positive definite.
std::optional<Ranks> imanConover(const Ranks& r) {
    std::size_t k = r.size(), n = r.empty() ? 0 : r[0].size();
    std::vector<double> score(n);
    // Dividing by n + 1 keeps the argument off 0 and 1, where z would throw: n = 3 gives the
    // scores -0.674, 0 and 0.674.
    for (std::size_t i = 0; i < n; ++i) score[i] = z(static_cast<double>(i + 1) / static_cast<double>(n + 1));
    std::vector<std::vector<double>> s(k, std::vector<double>(n));
    for (std::size_t j = 0; j < k; ++j)
        for (std::size_t i = 0; i < n; ++i) s[j][i] = score[r[j][i]];
    // Correlation matrix and its Cholesky factor (lower).
    std::vector<std::vector<double>> c(k, std::vector<double>(k)), l(k, std::vector<double>(k, 0.0));
    for (std::size_t a = 0; a < k; ++a)
        for (std::size_t b = 0; b < k; ++b) c[a][b] = a == b ? 1.0 : pearson(s[a], s[b]);
    // Each entry uses finished entries to its left and in earlier rows, so the rows must be filled
    // in this order.
    for (std::size_t a = 0; a < k; ++a) {
        for (std::size_t b = 0; b <= a; ++b) {
            double sum = c[a][b];
            for (std::size_t m = 0; m < b; ++m) sum -= l[a][m] * l[b][m];
            if (a == b) {
                // Columns that depend linearly on each other, as when there are at least as many
                // variables as observations, leave a pivot near 0. Stopping here avoids dividing
                // by it.
                if (!(sum > 1e-12)) return std::nullopt;
                l[a][a] = std::sqrt(sum);
            } else {
                l[a][b] = sum / l[b][b];
            }
        }
    }
    // Rows of S times the inverse of L transposed: forward substitution per
    // observation.
    std::vector<std::vector<double>> t(k, std::vector<double>(n));
    // Takes out of variable a what the variables before it explain, so t[m] must be ready for
    // every m below a. The first variable has nothing taken out and keeps its arrangement.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t a = 0; a < k; ++a) {
            double sum = s[a][i];
            for (std::size_t m = 0; m < a; ++m) sum -= l[a][m] * t[m][i];
            t[a][i] = sum / l[a][a];
        }
    Ranks out(k, std::vector<std::size_t>(n));
    for (std::size_t a = 0; a < k; ++a) {
        std::vector<std::size_t> idx(n);
        std::iota(idx.begin(), idx.end(), 0);
        std::stable_sort(idx.begin(), idx.end(), [&](std::size_t x, std::size_t y) { return t[a][x] < t[a][y]; });
        // idx[pos] is the observation with the score at place pos, so this writes ranks 0 to n - 1
        // once each. Every column stays a permutation, and the step changes only the pairing,
        // never the values drawn.
        for (std::size_t pos = 0; pos < n; ++pos) out[a][idx[pos]] = pos;
    }
    return out;
}

}  // namespace

// Spearman's coefficient, with tied values sharing their mean rank. Both lists must have the same
// length.
double rankCorrelation(const std::vector<double>& a, const std::vector<double>& b) {
    return pearson(ranks(a), ranks(b));
}

// Returns one row per observation and one column per variable. Values are drawn first and paired
// afterwards, so the pairing cannot alter the distribution of any single variable.
Sample drawSample(const SamplerInput& in) {
    auto n = static_cast<std::size_t>(in.observations);
    std::size_t k = in.variables.size();
    Rng rng(in.seed);
    std::vector<std::unique_ptr<Distribution>> dists;
    // Every distribution is built before the first draw, so a bad parameter in the last variable
    // is found before time is spent on sampling.
    for (const Variable& v : in.variables) {
        try {
            dists.push_back(makeDistribution(v.kind, v.params));
        } catch (const InputError& e) {
            throw InputError(v.tag + " (" + v.keyword + "): " + e.what());
        }
    }
    // Sorted values of each variable: one per stratum (Latin hypercube) or
    // independent draws.
    std::vector<std::vector<double>> sorted(k, std::vector<double>(n));
    for (std::size_t j = 0; j < k; ++j) {
        for (std::size_t i = 0; i < n; ++i) {
            // Observation i takes its probability from the i-th of n equal strata: n = 4, i = 2
            // and a draw of 0.5 give 2.5 / 4 = 0.625.
            double u = in.latinHypercube ? (static_cast<double>(i) + rng.uniform()) / static_cast<double>(n) : rng.uniform();
            double x;
            try {
                // Adding i and dividing can round the last stratum's u up to 1, so it is clamped
                // before the distribution sees it.
                x = dists[j]->quantile(clampUnit(u));
            } catch (const std::exception& e) {
                throw InputError(in.variables[j].tag + ": no value could be drawn: " + e.what());
            }
            if (!std::isfinite(x)) throw InputError(in.variables[j].tag + ": a drawn value is not finite");
            sorted[j][i] = x;
        }
        // The ranks below serve as indexes into this list, so it must be in rising order.
        // Independent draws arrive unordered.
        std::sort(sorted[j].begin(), sorted[j].end());
    }
    // Random pairing: each variable's ranks in random order.
    Ranks r(k, std::vector<std::size_t>(n));
    for (std::size_t j = 0; j < k; ++j) {
        std::iota(r[j].begin(), r[j].end(), 0);
        // Fisher-Yates shuffle. It also runs for restricted pairing, which uses the result as its
        // first arrangement.
        for (std::size_t i = n; i > 1; --i) std::swap(r[j][i - 1], r[j][rng.below(i)]);
    }
    // One variable has no pairs, and with two observations the rank correlation is 1 or -1 however
    // they are arranged.
    if (!in.randomPairing && k > 1 && n > 2) {
        // Restricted pairing: keep the arrangement with the smallest
        // largest rank correlation among the random one, a few
        // Iman-Conover refinements of it, and those of a few further
        // random arrangements.
        // The work grows as n k^2: large samples get fewer rounds, so a run
        // always ends in reasonable time.
        double cost = static_cast<double>(n) * static_cast<double>(k) * static_cast<double>(k);
        // 1000 observations of 10 variables cost 1e5 and get 8 starts of 6 steps; 100000 of 20
        // cost 4e7 and get 1 start of 6 steps. Above 1e9, as with 10000 of 1000, no step is made
        // and the random arrangement stays.
        int restarts = cost <= 1e6 ? 8 : cost <= 2e7 ? 2 : 1;
        int steps = cost <= 1e8 ? 6 : cost <= 1e9 ? 1 : 0;
        // The random arrangement sets the mark to beat, so restricted pairing never ends with a
        // larger worst correlation than it began with.
        double best = steps > 0 ? worstCorrelation(r) : 0.0;
        Ranks start = r;
        for (int restart = 0; restart < restarts && steps > 0; ++restart) {
            // The first round refines the arrangement already in r; later ones shuffle start
            // again, not the refined result.
            if (restart > 0)
                for (std::size_t j = 0; j < k; ++j)
                    for (std::size_t i = n; i > 1; --i) std::swap(start[j][i - 1], start[j][rng.below(i)]);
            Ranks current = start;
            for (int step = 0; step < steps; ++step) {
                auto next = imanConover(current);
                // A matrix that cannot be factored ends only this round; the next one begins from
                // a new shuffle.
                if (!next) break;
                double w = worstCorrelation(*next);
                // r keeps the best arrangement seen, while current goes on from the newest one
                // even if it is worse, since a later step may still improve on it.
                if (w < best) {
                    best = w;
                    r = *next;
                }
                current = std::move(*next);
            }
        }
    }
    Sample s(n, std::vector<double>(k));
    // r[j][i] says which of variable j's sorted values observation i receives, counted from 0.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < k; ++j) s[i][j] = sorted[j][r[j][i]];
    return s;
}

// Thirteen significant digits whatever the locale: 1.5 becomes "1.500000000000E+00". The longest
// result, with a sign and a three-digit exponent, has 20 characters, so it fits both the buffer
// and the 22-wide columns.
std::string formatValue(double v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 12);
    std::string s(buf, res.ptr);
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

// Each observation starts with its number, the count of variables and up to three values, and goes
// on with up to four values a line: 8 variables fill lines of 3, 4 and 1. Any program reading the
// file depends on this layout.
std::string formatSampleFile(const SamplerInput& in, const Sample& s) {
    const std::string eol = "\r\n";
    // Pads on the left and never cuts, so a text that is too wide shifts the line instead of
    // losing digits.
    auto right = [](const std::string& t, std::size_t w) {
        return t.size() >= w ? t : std::string(w - t.size(), ' ') + t;
    };
    std::string out;
    out += "SorrelLHS sample file" + eol;
    out += "Title: " + in.title + eol;
    out += "Observations: " + std::to_string(in.observations) + "  Variables: " + std::to_string(in.variables.size()) + eol;
    for (std::size_t j = 0; j < in.variables.size(); ++j)
        out += "Variable " + std::to_string(j + 1) + ": " + in.variables[j].tag + eol;
    out += "@SAMPLEDATA" + eol;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto& row = s[i];
        std::string line = right(std::to_string(i + 1), 12) + right(std::to_string(row.size()), 12) + "  ";
        std::size_t j = 0;
        // f counts the fields on the line, j the variables overall; j carries on into the
        // continuation lines below.
        for (int f = 0; f < 3 && j < row.size(); ++f, ++j) {
            if (f > 0) line += "  ";
            line += right(formatValue(row[j]), 22);
        }
        out += line + eol;
        while (j < row.size()) {
            line = "   ";
            for (int f = 0; f < 4 && j < row.size(); ++f, ++j) {
                if (f > 0) line += "  ";
                line += right(formatValue(row[j]), 22);
            }
            out += line + eol;
        }
    }
    return out;
}

namespace {

// Drops only the last extension and keeps the folder: "runs/a.b.lhi" gives "runs/a.b".
std::string stemOf(const std::string& path) {
    std::filesystem::path p(path);
    return (p.parent_path() / p.stem()).string();
}

// Writes `text` as the whole of `path`; the system's reason when that
// fails, empty when it is written.
std::string writeText(const std::string& path, const std::string& text) {
    // Whole or not at all: a failure keeps the earlier file.
    return quelda::engine::ReplaceFileWhole(path, text);
}

// Minimum, mean and maximum come from the drawn sample, not from the distributions. It needs at
// least one row, which parseInput assures by refusing fewer than one observation.
std::string summary(const SamplerInput& in, const Sample& s) {
    std::ostringstream o;
    o << "SorrelLHS summary of the sample\r\n";
    o << "Title: " << in.title << "\r\n";
    o << "Sampling: " << (in.latinHypercube ? "Latin hypercube" : "random") << ", pairing: "
      << (in.randomPairing ? "random" : "restricted") << ", seed " << in.seedText << "\r\n";
    o << "Observations: " << in.observations << "\r\n\r\n";
    o << "Variable        Distribution             Minimum               Mean                  Maximum\r\n";
    for (std::size_t j = 0; j < in.variables.size(); ++j) {
        double lo = INFINITY, hi = -INFINITY, sum = 0;
        for (const auto& row : s) {
            lo = std::min(lo, row[j]);
            hi = std::max(hi, row[j]);
            sum += row[j];
        }
        std::string name = in.variables[j].tag, kw = in.variables[j].keyword;
        // Pads to the column width but never shortens, so a long name moves the rest of its line
        // to the right.
        name.resize(std::max<std::size_t>(name.size(), 16), ' ');
        kw.resize(std::max<std::size_t>(kw.size(), 25), ' ');
        std::string a = formatValue(lo), m = formatValue(sum / static_cast<double>(s.size())), b = formatValue(hi);
        a.resize(22, ' ');
        m.resize(22, ' ');
        o << name << kw << a << m << b << "\r\n";
    }
    std::size_t k = in.variables.size();
    double cost = static_cast<double>(s.size()) * static_cast<double>(k) * static_cast<double>(k);
    // The same measure of work as in drawSample. Above 1e9 the correlation line is left out of the
    // summary.
    if (k > 1 && cost <= 1e9) {
        std::vector<std::vector<double>> r;
        for (std::size_t j = 0; j < k; ++j) {
            std::vector<double> x;
            for (const auto& row : s) x.push_back(row[j]);
            // Ranked once per variable, before the pairs are compared. These ranks come from the
            // values and average ties, so for discrete variables the figure can differ from the
            // one drawSample made small.
            r.push_back(ranks(x));
        }
        double worst = 0;
        for (std::size_t a = 0; a < k; ++a)
            for (std::size_t b = a + 1; b < k; ++b) worst = std::max(worst, std::fabs(pearson(r[a], r[b])));
        o << "\r\nLargest rank correlation between two variables: " << formatValue(worst) << "\r\n";
    }
    return o.str();
}

}  // namespace

// Returns 0 when the sample was written or usage was asked for, 2 for an unknown option or a
// surplus argument, and 1 for any other failure.
int runSorrel(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const char* const usage = "usage: SorrelLHS <file.lhi>\n";
    if (args.empty() || args[0].empty()) {
        err << usage;
        return 1;
    }
    if (quelda::engine::AsksForUsage(args)) {
        out << usage;
        return 0;
    }
    // A usage error writes nothing: the message and the failure marker are
    // named after an input, and these arguments name none.
    auto usageError = [&](const std::string& why) {
        err << "SorrelLHS: " << why << "\n" << usage;
        return 2;
    };
    for (const std::string& a : args)
        if (quelda::engine::IsOption(a)) return usageError("unknown option " + a);
    if (args.size() > 1) return usageError("unknown argument " + args[1]);
    const std::string lhi = pathFromInput(args[0]);
    // A folder is no sampler input: a failure of the call, said on the
    // error stream; no message file or marker is written for it.
    if (const auto folder = quelda::engine::FolderRefusal("SorrelLHS", lhi, "a sampler input")) {
        err << *folder << "\n";
        return 1;
    }
    std::filesystem::path folder = std::filesystem::path(lhi).parent_path();
    // The marker has a fixed name in the input's own folder, so inputs in one folder share it.
    std::string marker = (folder / "LHS.ERR").string();
    std::string msgPath = stemOf(lhi) + ".LMO";
    std::string outPath;
    // Captures by reference, so it uses msgPath and outPath as they stand when it is called; the
    // assignments further down redirect it. It returns the exit code for the caller to pass on.
    auto fail = [&](const std::string& reason) {
        std::string text = "SorrelLHS: random numbers could not be generated.\r\nInput: " + lhi + "\r\nReason: " +
                           reason + "\r\n";
        const std::string unwritten = writeText(msgPath, text);
        writeText(marker, "SorrelLHS failed: " + reason + "\r\n");
        // A sample file left by an earlier run must not pass for this one.
        if (!outPath.empty()) {
            std::error_code ec;
            // The form with an error code does not throw, so a sample file that does not exist is
            // no problem here.
            std::filesystem::remove(outPath, ec);
        }
        // Said on the console too, for whoever runs the program by hand.
        err << "SorrelLHS: " << reason << ": " << lhi;
        if (!unwritten.empty())
            err << " (the message file cannot be written: " << msgPath << ": " << unwritten << ")";
        err << "\n";
        return 1;
    };
    std::error_code ec;
    // Cleared first so that an old error is not reported. Opening a stream need not set errno,
    // hence EIO as the fallback.
    errno = 0;
    std::ifstream f(lhi, std::ios::binary);
    if (!f) return fail(std::string("the sampler input cannot be read (") + std::strerror(errno ? errno : EIO) + ")");
    std::ostringstream text;
    // Read whole into memory, so the scan for paths and parseInput work on the same text.
    text << f.rdbuf();
    // The output paths as far as the input names them, for a failure before
    // the whole input is understood.
    std::string postPath = stemOf(lhi) + ".MSP";
    {
        std::istringstream lines(text.str());
        std::string line;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::string t = trim(line);
            std::string key = upper(t.substr(0, t.find_first_of(" \t")));
            std::string value = key.size() < t.size() ? trim(t.substr(key.size())) : std::string();
            // A keyword without a value leaves the default path standing. This pass raises no
            // errors, so an input that parseInput later refuses can still say where its message
            // belongs.
            if (value.empty()) continue;
            if (key == "LHSOUT") outPath = pathFromInput(value);
            if (key == "LHSPOST") postPath = pathFromInput(value);
            if (key == "LHSMSG") msgPath = pathFromInput(value);
        }
    }
    // An input named like one of the files the run writes or removes would
    // be destroyed by it: refused before anything is written. Only the
    // failure marker, which the caller judges the run by, is left (unless it
    // is the input itself).
    const std::pair<const char*, std::string> outputs[] = {
        {"sample", outPath}, {"summary", postPath}, {"message", msgPath}, {"failure marker", marker}};
    for (const auto& [what, path] : outputs) {
        // The sample path is empty when the input names none; parseInput refuses that case later.
        if (path.empty() || !quelda::engine::SameFile(lhi, path)) continue;
        err << "SorrelLHS: the sampler input name must differ from the " << what << " file " << path
            << "; the input is not overwritten.\n";
        if (!quelda::engine::SameFile(lhi, marker))
            writeText(marker, "SorrelLHS failed: the sampler input is named like its " + std::string(what) +
                                  " file " + path + "\r\n");
        return 1;
    }
    SamplerInput in;
    try {
        in = parseInput(text.str());
        if (!in.msgPath.empty()) msgPath = in.msgPath;
        // From here on fail removes the sample file at the path parseInput accepted.
        outPath = in.outPath;
        if (in.postPath.empty()) in.postPath = stemOf(lhi) + ".MSP";
        Sample s = drawSample(in);
        // The sample is drawn and formatted in full before anything is written.
        if (const std::string why = writeText(in.outPath, formatSampleFile(in, s)); !why.empty()) {
            std::filesystem::remove(in.outPath, ec);
            // The file was removed just above, so the path is cleared and fail skips its own
            // removal.
            outPath.clear();
            return fail("the sample file " + in.outPath + " cannot be written: " + why);
        }
        writeText(in.postPath, summary(in, s));
        writeText(msgPath, "SorrelLHS: " + std::to_string(in.observations) + " observations of " +
                               std::to_string(in.variables.size()) + " variables written to " + in.outPath + "\r\n");
        return 0;
    } catch (const InputError& e) {
        // If parseInput threw, in is still empty and the path from the first scan stays in use; if
        // drawSample threw, in already holds the parsed path.
        if (!in.msgPath.empty()) msgPath = in.msgPath;
        return fail(e.what());
    } catch (const std::exception& e) {
        return fail(std::string("unexpected failure: ") + e.what());
    }
}

}  // namespace quelda::sorrel

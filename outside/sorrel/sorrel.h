// SorrelLHS <file.lhi>: our stand-in for the outside sampling program. It
// reads a sampler input, draws N observations of every variable (Latin
// hypercube or plain random sampling, restricted or random pairing) and
// writes them to the sample file named on the LHSOUT line. Bad input leaves
// the reason in the message file, the marker LHS.ERR beside the input, and no
// sample file.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace quelda::sorrel {

// Bad input: the reason goes to the message file.
struct InputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Variable {
    std::string tag;
    int kind = 0;                      // 1-25
    std::string keyword;               // as written in the input
    std::vector<std::string> paramTexts;
    std::vector<double> params;
};

struct SamplerInput {
    std::string title;
    long long observations = 0;        // LHSOBS
    std::string seedText;              // LHSSEED as written
    std::uint64_t seed = 0;            // its leading integer
    bool latinHypercube = true;        // false: "RANDOM SAMPLE"
    bool randomPairing = false;        // false: restricted pairing
    std::string outPath, postPath, msgPath;
    std::vector<Variable> variables;
};

// Parses the text of a sampler input; relative output paths are taken as
// they stand. Throws InputError.
SamplerInput parseInput(const std::string& text);

// The keyword and parameter count of a kind (1-25).
struct KindInfo {
    int kind;
    const char* keyword;
    int params;
};
const std::vector<KindInfo>& kinds();

// One variable's distribution: the inverse of its intended distribution
// function (after truncation) and that function itself.
class Distribution {
public:
    virtual ~Distribution() = default;
    virtual double quantile(double u) const = 0;
    virtual double cdf(double x) const = 0;
    virtual bool discrete() const { return false; }
};

// Throws InputError when a parameter lies outside the kind's domain.
std::unique_ptr<Distribution> makeDistribution(int kind, const std::vector<double>& params);

// Deterministic generator: xoshiro256** seeded through splitmix64, doubles
// from the top 53 bits, strictly inside (0, 1).
class Rng {
public:
    explicit Rng(std::uint64_t seed);
    std::uint64_t next();
    double uniform();                          // (0, 1)
    std::uint64_t below(std::uint64_t n);      // 0 .. n-1, unbiased

private:
    std::uint64_t s_[4];
};

// values[i][j]: observation i of variable j.
using Sample = std::vector<std::vector<double>>;

// The unit-interval points of every variable before pairing is applied
// are drawn first (variable by variable), then the pairing.
Sample drawSample(const SamplerInput& in);

// Spearman rank correlation of two columns (ties get their mean rank).
double rankCorrelation(const std::vector<double>& a, const std::vector<double>& b);

// A value as written to the sample file: 13 significant digits.
std::string formatValue(double v);

// The sample file text (after "@SAMPLEDATA": per observation its number in
// columns 1-12, the value count in 13-24, three values in 22-column fields
// from column 27 every 24 columns, then continuation lines of four values
// from column 4).
std::string formatSampleFile(const SamplerInput& in, const Sample& s);

// The whole program. Returns the exit status: 0 after samples were written
// (or the usage line for --help), 1 after a failure (its reason in the
// message file and as one console line) or without an argument (the usage
// line), 2 on a usage error (an option other than a lone --help, a second
// argument, a folder as the input): what was wrong and the usage line on
// `err`, and no file written.
int runSorrel(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quelda::sorrel

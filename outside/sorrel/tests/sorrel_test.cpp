/*
 * Tests the sampler at two levels: in process, through parseInput, makeDistribution and
 * drawSample, and as a built program started through the shell on files in temporary folders. The
 * helpers build the input text, start the program, and read its sample file back by column
 * position, so a test can hold the written numbers against what drawSample returns for the same
 * input. Distributions are addressed by a kind number counted from 1, and a sample is indexed by
 * observation first and variable second. Seeds are fixed, so a statistical check gives the same
 * result on each run of the same code.
 */
#include "outside/sorrel/sorrel.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace quelda::sorrel;

namespace {

// Both paths come from macros that the build must define as strings: the first is where the
// reference table is read from, the second is where the sampler program was built.
const std::string kDataDir = std::string(QUELDA_TEST_DATA) + "/sorrel";
const std::string kProgram = std::string(QUELDA_BIN_DIR) + "/SorrelLHS";

using quelda::testsupport::readFile;
using quelda::testsupport::writeFile;

// Fixes the name given to the shared helper. Several tests hold two or three of these at once and
// put files of the same name in them, so they depend on each object having a folder of its own.
struct TempDir : quelda::testsupport::TempDir {
    TempDir() : quelda::testsupport::TempDir("sorrel") {}
};

// A sampler input as the interactive program writes it.
std::string lhi(const fs::path& dir, long long n, const std::string& seed, const std::string& options,
                const std::vector<std::string>& variables) {
    // The output names are fixed to DAM1 with three different endings, and the tests look for
    // exactly these names afterwards. Lines end in CR LF, and the distribution lines come last,
    // after DATASET:.
    std::string t = "LHSTITL  Sample Generation \r\n";
    t += "LHSOBS  " + std::to_string(n) + "\r\n";
    // The seed is passed as text, not as a number, so that a test can write "-1", "abc" or
    // "1234.9xyz" here.
    t += "LHSSEED  " + seed + "\r\n";
    t += "LHSPVAL  1\r\n";
    // An empty string leaves the whole line out. The parser then falls back to Latin hypercube
    // sampling with restricted pairing.
    if (!options.empty()) t += options + "\r\n";
    t += "LHSOUT   " + (dir / "DAM1.LSP").string() + "\r\n";
    t += "LHSPOST  " + (dir / "DAM1.MSP").string() + "\r\n";
    t += "LHSMSG   " + (dir / "DAM1.LMO").string() + "\r\n";
    t += "DATASET:\r\n";
    for (const auto& v : variables) t += v + "\r\n";
    return t;
}

// A distribution line: tag, keyword and parameters, five blanks apart.
std::string var(const std::string& tag, const std::string& keyword, const std::string& params) {
    // var("A", "Uniform", "0 1") gives "A     Uniform     0     1". Only the parameters are split
    // at blanks, so the keyword may hold blanks itself, as "Truncated Normal" does.
    std::string line = tag + "     " + keyword;
    std::istringstream in(params);
    std::string p;
    while (in >> p) line += "     " + p;
    return line;
}

int runProgram(const fs::path& lhiPath) {
    // Both paths are quoted because a folder name may hold blanks. The standard output is
    // discarded, while the standard error still reaches the test log.
    std::string cmd = "\"" + kProgram + "\"  \"" + lhiPath.string() + "\" > /dev/null";
    int rc = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code, and the code can be taken from it only
    // after a normal exit. A program ended by a signal gives -1, which matches neither the 0 nor
    // the 1 the tests expect.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// The sample file as the interactive program reads it: after the marker,
// per observation the count in columns 13-24, values in 22-column fields
// from column 27 every 24 columns, continuation lines from column 4.
std::vector<std::vector<double>> readSamples(const std::string& text, std::size_t wanted) {
    // Reading stops at the wanted number of observations or at the end of the text, whichever
    // comes first, so a short file gives a short result and the caller has to check the size.
    std::istringstream in(text);
    std::string line;
    auto strip = [](std::string s) {
        if (!s.empty() && s.back() == '\r') s.pop_back();
        return s;
    };
    // Takes a column counted from 1, so column 27 reads the characters at index 26 to 47. A field
    // that is blank or starts past the end of the line comes back empty, and that is what ends the
    // loops below.
    auto field = [](const std::string& l, std::size_t col) {
        if (l.size() < col) return std::string();
        std::string f = l.substr(col - 1, 22);
        std::size_t a = f.find_first_not_of(' ');
        if (a == std::string::npos) return std::string();
        return f.substr(a, f.find_last_not_of(' ') - a + 1);
    };
    bool marker = false;
    while (std::getline(in, line)) {
        line = strip(line);
        std::string up = line;
        // The marker is compared without regard to case. The cast to unsigned char is needed
        // because toupper is undefined for negative values, which a plain char can hold.
        for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (up == "@SAMPLEDATA") {
            marker = true;
            break;
        }
    }
    EXPECT_TRUE(marker);
    std::vector<std::vector<double>> obs;
    while (obs.size() < wanted && std::getline(in, line)) {
        line = strip(line);
        // Index 12 with length 12 is columns 13 to 24, and stol skips the leading blanks. A line
        // too short for this, or one without a number there, throws and so fails the test.
        std::size_t n = static_cast<std::size_t>(std::stol(line.substr(12, 12)));
        std::vector<double> values;
        for (std::size_t col = 27;; col += 24) {
            std::string f = field(line, col);
            if (f.empty()) break;
            values.push_back(std::stod(f));
        }
        // The count read from the first line decides how many continuation lines belong to this
        // observation. With 9 values the first line holds 3, the next 4 and the last 2, and the
        // loop ends once 9 are collected.
        while (values.size() < n && std::getline(in, line)) {
            line = strip(line);
            for (std::size_t col = 4;; col += 24) {
                std::string f = field(line, col);
                if (f.empty()) break;
                values.push_back(std::stod(f));
            }
        }
        EXPECT_EQ(values.size(), n);
        obs.push_back(values);
    }
    return obs;
}

// Builds the parsed form directly, without going through input text. Variables are tagged V1, V2
// and so on in the order given, and that order is also their column order in the sample.
SamplerInput input(long long n, std::uint64_t seed, const std::vector<std::pair<int, std::vector<double>>>& vars,
                   bool lhs = true, bool randomPairing = false) {
    SamplerInput in;
    in.observations = n;
    in.seed = seed;
    in.latinHypercube = lhs;
    in.randomPairing = randomPairing;
    in.outPath = "unused";
    int k = 0;
    for (const auto& [kind, params] : vars) {
        Variable v;
        v.tag = "V" + std::to_string(++k);
        v.kind = kind;
        // Kinds count from 1 but the table counts from 0, so kind 1 is entry 0. A kind of 0 would
        // wrap to a huge index.
        v.keyword = kinds()[static_cast<std::size_t>(kind - 1)].keyword;
        v.params = params;
        in.variables.push_back(v);
    }
    return in;
}

// Gathers one variable over all observations. The result is a copy, so callers can sort it without
// disturbing the pairing in the sample.
std::vector<double> column(const Sample& s, std::size_t j) {
    std::vector<double> c;
    for (const auto& row : s) c.push_back(row[j]);
    return c;
}

// Parameters of each kind that the statistical tests draw from.
const std::vector<std::pair<int, std::vector<double>>> kAllKinds = {
    {1, {100, 10}},          {2, {5, 2, 0.1, 0.7}},   {3, {5, 2, 4, 9}},       {4, {10, 3}},
    {5, {1, 0.5}},           {6, {10, 3, 5, 20}},     {7, {1, 0.5, 2, 5}},     {8, {10, 3, 0.1, 0.9}},
    {9, {1, 0.5, 0.05, 0.5}}, {10, {10, 20}},         {11, {1, 1000}},         {12, {1, 2, 5}},
    {13, {2, 6, 2, 3}},      {14, {4.5}},             {15, {0.3}},             {16, {0.2, 12}},
    {17, {0.4, 3}},          {18, {50, 10, 12}},      {19, {2.5}},             {20, {1.5, 3}},
    {21, {3, 2}},            {22, {2, 1.5}},          {23, {0, 2, 10}},        {24, {1, 100}},
    {25, {2, 8}},
};

}  // namespace

// The text mixes forms on purpose: tags with and without an index in brackets, keywords in
// different case, keywords with blanks and hyphens in them, six blanks instead of five before a
// parameter, and one line that ends in LF alone. The title carries a trailing blank that must be
// trimmed.
TEST(SorrelInput, EveryLineForm) {
    std::string text =
        "LHSTITL  Sample Generation \r\n"
        "LHSOBS  25\r\n"
        "LHSSEED  1234\r\n"
        "LHSPVAL  1\r\n"
        "LHSOUT   C:\\proj\\DAM2.LSP\r\n"
        "LHSPOST  /proj/DAM2.MSP\r\n"
        "LHSMSG   /proj/DAM2.LMO\r\n"
        "DATASET:\r\n"
        "PK(1)     NORMAL     100     10\r\n"
        "PC(3)     Uniform     10     20\r\n"
        "KH(1)     Truncated Lognormal-N     1     0.5     0.1     0.9\r\n"
        "X     Normal-B     2      8\r\n"
        "Y     Lognormal     10     3\n"
        "Z     Negative Binomial     0.4     3\r\n";
    SamplerInput in = parseInput(text);
    EXPECT_EQ(in.title, "Sample Generation");
    EXPECT_EQ(in.observations, 25);
    EXPECT_EQ(in.seed, 1234u);
    EXPECT_TRUE(in.latinHypercube);
    EXPECT_FALSE(in.randomPairing);
    // Backslashes are turned into forward slashes, while the drive letter stays.
    EXPECT_EQ(in.outPath, "C:/proj/DAM2.LSP");
    EXPECT_EQ(in.postPath, "/proj/DAM2.MSP");
    EXPECT_EQ(in.msgPath, "/proj/DAM2.LMO");
    ASSERT_EQ(in.variables.size(), 6u);
    struct Want {
        const char* tag;
        int kind;
        std::vector<double> params;
    };
    const Want want[] = {{"PK(1)", 1, {100, 10}}, {"PC(3)", 10, {10, 20}}, {"KH(1)", 9, {1, 0.5, 0.1, 0.9}},
                         {"X", 25, {2, 8}},       {"Y", 4, {10, 3}},       {"Z", 17, {0.4, 3}}};
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(in.variables[k].tag, want[k].tag);
        EXPECT_EQ(in.variables[k].kind, want[k].kind) << want[k].tag;
        EXPECT_EQ(in.variables[k].params, want[k].params) << want[k].tag;
    }
}

TEST(SorrelInput, OptionsVariantsAndSeed) {
    struct Case {
        const char* line;
        bool lhs, randomPairing;
    };
    const Case cases[] = {
        {"", true, false},
        {"LHSOPTS   RANDOM SAMPLE RANDOM PAIRING", false, true},
        {"LHSOPTS    RANDOM PAIRING", true, true},
        {"LHSOPTS   RANDOM SAMPLE", false, false},
    };
    for (const Case& c : cases) {
        // "/p" need not exist, because parseInput works on the text alone and opens none of the
        // files it names.
        SamplerInput in = parseInput(lhi("/p", 5, "7", c.line, {var("A", "Uniform", "0 1")}));
        EXPECT_EQ(in.latinHypercube, c.lhs) << c.line;
        EXPECT_EQ(in.randomPairing, c.randomPairing) << c.line;
    }
    // Reading the seed stops at the first character that cannot belong to a whole number, so
    // "1234.9xyz" gives 1234.
    EXPECT_EQ(parseInput(lhi("/p", 5, "1234.9xyz", "", {var("A", "Uniform", "0 1")})).seed, 1234u);
    // A negative seed wraps around in 64 bits: -1 becomes 2^64 - 1, the value with all bits set.
    EXPECT_EQ(parseInput(lhi("/p", 5, "-1", "", {var("A", "Uniform", "0 1")})).seed, ~std::uint64_t{0});
    EXPECT_EQ(parseInput(lhi("/p", 5, "1234", "", {var("A", "Uniform", "0 1")})).seedText, "1234");
}

// Runs the whole program for each case, because a failure has to show in four places: the exit
// status, the marker file, the message file, and the removal of a sample file left by an earlier
// run.
TEST(SorrelInput, EachClassOfBadInputFails) {
    struct Case {
        const char* name;
        std::string text;
        const char* reason;   // part of the message file
    };
    // The table is built before any temporary folder exists, so the paths hold a placeholder that
    // is replaced once the folder of the case is known.
    auto with = [](long long n, const std::string& seed, const std::vector<std::string>& vars) {
        return lhi("@DIR@", n, seed, "", vars);
    };
    const std::vector<Case> cases = {
        {"unknown keyword", with(5, "1", {var("A", "Lognormal-X", "1 2")}), "unknown distribution"},
        {"too few parameters", with(5, "1", {var("A", "Beta", "0 1 2")}), "needs 4 parameters"},
        {"too many parameters", with(5, "1", {var("A", "Poisson", "3 4")}), "needs 1 parameters"},
        {"non-numeric parameter", with(5, "1", {var("A", "Uniform", "1.2.3 5")}), "is not a number"},
        {"loguniform lower bound 0", with(5, "1", {var("A", "Loguniform", "0 10")}), "lower endpoint must be above 0"},
        {"quantile above 1", with(5, "1", {var("A", "Truncated Normal", "0 1 0.1 1.5")}), "quantiles must lie in [0, 1]"},
        {"standard deviation 0", with(5, "1", {var("A", "NORMAL", "0 0")}), "standard deviation"},
        {"error factor 1", with(5, "1", {var("A", "Lognormal", "5 1")}), "error factor"},
        {"bounds without probability", with(5, "1", {var("A", "Bounded Normal", "0 1 50 60")}), "no probability"},
        {"binomial with half a test", with(5, "1", {var("A", "Binomial", "0.5 1.5")}), "whole number"},
        {"hypergeometric sample above population", with(5, "1", {var("A", "Hypergeometric", "10 3 11")}), "sample size"},
        {"beta shape factor near the float limit (hung)", with(5, "1", {var("A", "Beta", "0 1 1e39 3")}),
         "shape factors must not exceed"},
        {"maximum entropy mean at a bound", with(5, "1", {var("A", "Maximum Entropy", "1 5 5")}), "strictly between"},
        {"no observations", with(0, "1", {var("A", "Uniform", "0 1")}), "at least 1"},
        {"too many observations", with(1000000, "1", {var("A", "Uniform", "0 1")}), "must not exceed"},
        {"no variables", with(5, "1", {}), "no variable"},
        {"seed without a number", with(5, "abc", {var("A", "Uniform", "0 1")}), "seed"},
        {"unknown line", "LHSOBS  5\r\nLHSSEED  1\r\nLHSFOO  3\r\n", "unknown keyword LHSFOO"},
        {"no output path", "LHSOBS  5\r\nLHSSEED  1\r\nDATASET:\r\nA     Uniform     0     1\r\n", "no LHSOUT"},
    };
    for (const Case& c : cases) {
        TempDir tmp;
        std::string text = c.text;
        // Replaces the placeholder until none is left, 5 being its length. Text from lhi holds it
        // three times, once for each output path; the last two cases do not hold it at all.
        for (std::size_t p; (p = text.find("@DIR@")) != std::string::npos;) text.replace(p, 5, tmp.path.string());
        fs::path in = tmp.path / "DAM1.lhi";
        writeFile(in, text);
        // Plants a result from a supposed earlier run. If it survived a failure, a reader could
        // take the old samples for those of the failed input.
        writeFile(tmp.path / "DAM1.LSP", "stale samples\r\n");
        EXPECT_EQ(runProgram(in), 1) << c.name;
        EXPECT_TRUE(fs::exists(tmp.path / "LHS.ERR")) << c.name;
        // The last two cases name no message file, yet the reason is expected here too: the
        // program then derives the name from the input, DAM1.lhi giving DAM1.LMO.
        std::string msg = readFile(tmp.path / "DAM1.LMO");
        EXPECT_NE(msg.find(c.reason), std::string::npos) << c.name << ": " << msg;
        // Without an LHSOUT line the program has not been told which sample file is meant, so the
        // test makes no claim about the planted one.
        bool outputNamed = text.find("LHSOUT") != std::string::npos;
        if (outputNamed) {
            EXPECT_FALSE(fs::exists(tmp.path / "DAM1.LSP")) << c.name;
        }
    }
    // A missing input: the marker and the message beside where it should be.
    TempDir tmp;
    EXPECT_EQ(runProgram(tmp.path / "GONE.lhi"), 1);
    EXPECT_TRUE(fs::exists(tmp.path / "LHS.ERR"));
    EXPECT_NE(readFile(tmp.path / "GONE.LMO").find("cannot be read"), std::string::npos);
}

// Nine variables make each observation run over three lines, so the reader's path for continuation
// lines is used as well. The run itself is asserted, since the remaining checks need its output
// file.
TEST(SorrelRun, EndToEndWritesTheSampleFileTheReaderReads) {
    TempDir tmp;
    std::vector<std::string> vars = {var("PEAK", "NORMAL", "1000 100"), var("DUR", "Triangular", "2 4 9"),
                                     var("PI(1)", "Uniform", "5 25"),   var("RD(1)", "Loguniform", "0.01 10"),
                                     var("PC(1)", "Beta", "0 60 2 3"),  var("GD(1)", "Normal-B", "90 120"),
                                     var("KH(1)", "Lognormal", "0.5 4"), var("KH(2)", "Poisson", "3"),
                                     var("KH(3)", "Gamma", "2 1.5")};
    writeFile(tmp.path / "DAM1.lhi", lhi(tmp.path, 30, "4321", "", vars));
    ASSERT_EQ(runProgram(tmp.path / "DAM1.lhi"), 0);
    EXPECT_FALSE(fs::exists(tmp.path / "LHS.ERR"));
    EXPECT_TRUE(fs::exists(tmp.path / "DAM1.MSP"));
    EXPECT_TRUE(fs::exists(tmp.path / "DAM1.LMO"));
    std::string text = readFile(tmp.path / "DAM1.LSP");
    auto obs = readSamples(text, 30);
    ASSERT_EQ(obs.size(), 30u);
    // The reader recovers exactly what the sampler drew, to the digits
    // written.
    Sample s = drawSample(parseInput(readFile(tmp.path / "DAM1.lhi")));
    for (std::size_t i = 0; i < 30; ++i)
        for (std::size_t j = 0; j < vars.size(); ++j) {
            // The file holds rounded decimal text, so the drawn value is put through formatValue
            // and read back before the exact comparison.
            EXPECT_EQ(obs[i][j], std::stod(formatValue(s[i][j])));
            // Shows that the written digits keep a relative accuracy of 1e-12. For a drawn 0 the
            // tolerance is 0 as well, so it must match exactly; the Poisson variable has such
            // values, as P(0) = e^-3, about 0.050, exceeds the first stratum's width of 1/30.
            EXPECT_NEAR(obs[i][j], s[i][j], std::fabs(s[i][j]) * 1e-12);
        }
    // Layout: 22-column fields right-aligned behind two blanks.
    std::istringstream lines(text.substr(text.find("@SAMPLEDATA")));
    std::string marker, first, cont;
    std::getline(lines, marker);
    std::getline(lines, first);
    std::getline(lines, cont);
    // The observation number and the value count take 12 columns each. Three fields of 2 + 22
    // columns then end at column 96, while a continuation line ends at 3 + 22 + 3 * 24 = 97. The
    // sizes below are one larger because getline removes the LF but leaves the CR.
    EXPECT_EQ(first.substr(0, 24), "           1           9");
    EXPECT_EQ(first.substr(24, 2), "  ");
    EXPECT_EQ(first.size(), 96u + 1u);   // three fields, then CR
    EXPECT_EQ(cont.substr(0, 3), "   ");
    EXPECT_NE(cont.substr(3, 22).find_first_not_of(' '), std::string::npos);   // a value in columns 4-25
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(cont[24])));                 // right-aligned to column 25
    EXPECT_EQ(cont.size(), 97u + 1u);    // four fields, then CR
}

// An input named like one of the files the run writes is refused before
// anything is written: the input stays byte for byte and only the failure
// marker appears (none when the input is the marker's own name).
TEST(SorrelRun, InputNamedLikeAnOutputIsRefused) {
    struct Case {
        const char* input;
        const char* drop;     // the input line left out (its file then takes the default name), or ""
        const char* outLine;  // the LHSOUT line's file, or "" for DAM1.LSP
        const char* refused;  // "<kind> file <name>" of the refusal, or "" when the input runs
    };
    const Case cases[] = {
        {"DAM1.LMO", "LHSMSG", "", "message file DAM1.LMO"},
        {"DAM1.MSP", "LHSPOST", "", "summary file DAM1.MSP"},
        {"DAM1.lhi", "", "DAM1.lhi", "sample file DAM1.lhi"},
        {"LHS.ERR", "", "", "failure marker file LHS.ERR"},
        {"DAM1.lhi", "LHSMSG", "", ""},
    };
    // The last case is the counterpart to the first: the message file takes its default name
    // again, but for DAM1.lhi that is DAM1.LMO, which differs from the input, so the run must
    // succeed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        TempDir tmp;
        std::string text;
        std::istringstream lines(lhi(tmp.path, 5, "7", "", {var("A", "NORMAL", "0 1")}));
        for (std::string l; std::getline(lines, l);) {
            // rfind with position 0 tests for a prefix. The check for an empty string has to come
            // first, since an empty prefix matches any line and would drop the whole input.
            if (*c.drop && l.rfind(c.drop, 0) == 0) continue;
            // The lines still carry their CR, because getline splits at the LF. The replacement
            // adds its own CR so that its line ending stays like the others.
            if (*c.outLine && l.rfind("LHSOUT", 0) == 0) l = "LHSOUT   " + (tmp.path / c.outLine).string() + "\r";
            text += l + "\n";
        }
        writeFile(tmp.path / c.input, text);
        const std::string arg = (tmp.path / c.input).string();
        // The standard output in the folder (as the listing below expects),
        // the standard error beside it.
        TempDir logs;
        // The shell creates stdout.txt before the program starts, so the file is in the listing
        // even when the run is refused.
        const std::string cmd = "\"" + kProgram + "\" \"" + arg + "\" > \"" + (tmp.path / "stdout.txt").string() +
                                "\" 2> \"" + (logs.path / "err").string() + "\"";
        const int rc = std::system(cmd.c_str());
        struct {
            int status;
            std::string stdoutText, stderrText;
        } r{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, readFile(tmp.path / "stdout.txt"), readFile(logs.path / "err")};
        // Comes before the split into refused and accepted cases, because the input must be
        // unchanged in both.
        EXPECT_EQ(readFile(tmp.path / c.input), text);
        std::vector<std::string> files;
        for (const auto& e : fs::directory_iterator(tmp.path)) files.push_back(e.path().filename().string());
        std::sort(files.begin(), files.end());
        if (*c.refused) {
            EXPECT_EQ(r.status, 1);
            const std::string refused = c.refused;
            // Splits at the last blank: "message file DAM1.LMO" becomes "message file " and
            // "DAM1.LMO". The message shows the full path, so the folder has to be put in between.
            const std::size_t cut = refused.rfind(' ') + 1;
            // A failure: on the standard error.
            EXPECT_EQ(r.stdoutText, "");
            EXPECT_EQ(r.stderrText, "SorrelLHS: the sampler input name must differ from the " +
                                        refused.substr(0, cut) + (tmp.path / refused.substr(cut)).string() +
                                        "; the input is not overwritten.\n");
            // When the input is itself called LHS.ERR it is already in the list, and adding the
            // marker would expect the same name twice. Both lists are sorted because a directory
            // is walked in no particular order.
            std::vector<std::string> want = {c.input, "stdout.txt"};
            if (std::string(c.input) != "LHS.ERR") want.push_back("LHS.ERR");
            std::sort(want.begin(), want.end());
            EXPECT_EQ(files, want);
        } else {
            EXPECT_EQ(r.status, 0);
            // Sorting is by byte value, which puts capitals first, so DAM1.lhi follows DAM1.MSP.
            // The list also shows that a successful run leaves no LHS.ERR.
            EXPECT_EQ(files, (std::vector<std::string>{"DAM1.LMO", "DAM1.LSP", "DAM1.MSP", "DAM1.lhi", "stdout.txt"}));
        }
    }
}

// An unknown option or a second argument is a usage error: status 2, what
// was wrong and the usage line on the standard error; a folder as the input
// is a failure: status 1 and the reason alone. Either way nothing is written
// (no message file, no failure marker) beside the input, the folder or in
// the current directory.
TEST(SorrelRun, UsageErrorsWriteNothing) {
    struct Case {
        std::vector<std::string> args;  // "<dir>" stands for the project folder
        std::string why;                // the first line on the standard error
        // Cases that give no status expect the usage error; only the two folder cases override it
        // with 1.
        int status = 2;
    };
    const Case cases[] = {
        {{"--bogus", "S.lhi"}, "unknown option --bogus"},
        {{"S.lhi", "--bogus"}, "unknown option --bogus"},
        {{"-x"}, "unknown option -x"},
        {{"S.lhi", "T.lhi"}, "unknown argument T.lhi"},
        {{"<dir>"}, "<dir> is a folder, not a sampler input", 1},
        {{"sub"}, "sub is a folder, not a sampler input", 1},
    };
    for (const Case& c : cases) {
        TempDir tmp, logs;
        const fs::path dir = tmp.path / "Project";
        fs::create_directories(dir / "sub");
        writeFile(dir / "S.lhi", lhi(dir, 5, "7", "", {var("A", "NORMAL", "0 1")}));
        // Changing into the project folder first lets "S.lhi" and "sub" resolve there. It also
        // means that anything the program wrote to its current directory would turn up in the
        // listing below.
        std::string cmd = "cd \"" + dir.string() + "\" && \"" + kProgram + "\"", why = c.why;
        std::string shown;
        for (const std::string& a : c.args) {
            const std::string arg = a == "<dir>" ? dir.string() : a;
            cmd += " \"" + arg + "\"";
            shown += " " + arg;
        }
        SCOPED_TRACE(shown);
        // Only a leading "<dir>" is replaced, 5 being its length, as the folder's real name is not
        // known when the table is written.
        if (why.rfind("<dir>", 0) == 0) why = dir.string() + why.substr(5);
        // Both streams go to the second temporary folder, by absolute path, so the listing of the
        // first holds nothing but what the test set up and what the program added.
        cmd += " > \"" + (logs.path / "out").string() + "\" 2> \"" + (logs.path / "err").string() + "\"";
        const int rc = std::system(cmd.c_str());
        EXPECT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, c.status);
        EXPECT_EQ(readFile(logs.path / "out"), "");
        // The usage line follows only for status 2. A folder given as the input is reported by its
        // reason alone.
        EXPECT_EQ(readFile(logs.path / "err"),
                  "SorrelLHS: " + why + "\n" + (c.status == 2 ? "usage: SorrelLHS <file.lhi>\n" : ""));
        std::vector<std::string> files;
        // Walks into subfolders and keeps paths relative to the temporary folder, so that a file
        // written beside, in or below the project folder would break the exact match.
        for (const auto& e : fs::recursive_directory_iterator(tmp.path))
            files.push_back(fs::relative(e.path(), tmp.path).string());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"Project", "Project/S.lhi", "Project/sub"}));
    }
}

// The first two inputs differ only in the folder they name. Equal bytes therefore show that
// neither the path nor the time of the run gets into the sample file.
TEST(SorrelRun, SameInputSameBytesOtherSeedOtherSample) {
    TempDir a, b, c;
    std::vector<std::string> vars = {var("A", "NORMAL", "0 1"), var("B", "Weibull", "1.5 3"), var("C", "Geometric", "0.3")};
    writeFile(a.path / "DAM1.lhi", lhi(a.path, 40, "99", "", vars));
    writeFile(b.path / "DAM1.lhi", lhi(b.path, 40, "99", "", vars));
    writeFile(c.path / "DAM1.lhi", lhi(c.path, 40, "100", "", vars));
    ASSERT_EQ(runProgram(a.path / "DAM1.lhi"), 0);
    ASSERT_EQ(runProgram(b.path / "DAM1.lhi"), 0);
    ASSERT_EQ(runProgram(c.path / "DAM1.lhi"), 0);
    std::string ta = readFile(a.path / "DAM1.LSP"), tb = readFile(b.path / "DAM1.LSP"), tc = readFile(c.path / "DAM1.LSP");
    EXPECT_EQ(ta, tb);
    EXPECT_NE(ta, tc);
    // Fixed generator: the first draws of seed 1 never change.
    Rng r(1);
    EXPECT_EQ(r.next(), Rng(1).next());
    Rng r2(1);
    double u = r2.uniform();
    // The ends are excluded because quantiles are taken at these numbers, and for an unbounded
    // kind such as the normal the quantile at 0 or 1 is infinite.
    EXPECT_GT(u, 0.0);
    EXPECT_LT(u, 1.0);
}

// Each data line has four parts separated by bars: keyword, parameters, probability and expected
// quantile. Blank lines and lines starting with # are skipped.
TEST(SorrelDistributions, ReferenceQuantilesComputedIndependently) {
    std::ifstream in(kDataDir + "/reference_quantiles.txt");
    ASSERT_TRUE(in);
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> parts;
        std::istringstream ls(line);
        std::string p;
        while (std::getline(ls, p, '|')) parts.push_back(p);
        ASSERT_EQ(parts.size(), 4u) << line;
        // Goes through the parser instead of using a kind number, so the mapping from keyword to
        // kind is tested along with the quantile.
        SamplerInput si = parseInput(lhi("/p", 1, "1", "", {var("X", parts[0], parts[1])}));
        auto d = makeDistribution(si.variables[0].kind, si.variables[0].params);
        double want = std::stod(parts[3]);
        // The tolerance is absolute up to a size of 1 and relative above it: an expected 250
        // allows 2.5e-7, an expected 0.001 allows 1e-9.
        EXPECT_NEAR(d->quantile(std::stod(parts[2])), want, 1e-9 * std::max(1.0, std::fabs(want))) << line;
        ++checked;
    }
    // Without a minimum, a table that was empty or held only remarks would pass with nothing
    // compared.
    EXPECT_GT(checked, 20);
}

// Expected values come from formulas written out here, which fixes what each parameter means as
// well as the arithmetic. The helper q builds a new distribution for each call.
TEST(SorrelDistributions, ClosedFormsAndDecidedMeanings) {
    auto q = [](int kind, std::vector<double> p, double u) { return makeDistribution(kind, p)->quantile(u); };
    // Lognormal error factor: x0.95 / x0.50 exactly, not through 1.645.
    EXPECT_NEAR(q(4, {10, 3}, 0.95) / q(4, {10, 3}, 0.5), 3.0, 1e-12);
    // Exponential: the time constant is the mean.
    EXPECT_NEAR(q(19, {2.5}, 0.3), -2.5 * std::log(0.7), 1e-12);
    // Weibull: beta (-ln(1-u))^(1/k).
    EXPECT_NEAR(q(20, {1.5, 3}, 0.4), 3 * std::pow(-std::log(0.6), 1 / 1.5), 1e-12);
    // Pareto of the first kind: beta (1-u)^(-1/alpha), support from beta.
    EXPECT_NEAR(q(21, {3, 2}, 0.5), 2 * std::pow(0.5, -1.0 / 3), 1e-12);
    EXPECT_GE(q(21, {3, 2}, 1e-9), 2.0);
    // Loguniform: a (b/a)^u.
    EXPECT_NEAR(q(11, {1, 1000}, 0.5), std::sqrt(1000.0), 1e-9);
    // Triangular a=1, b=2, c=5: below the apex sqrt(u (c-a)(b-a)) + a.
    EXPECT_NEAR(q(12, {1, 2, 5}, 0.1), 1 + std::sqrt(0.1 * 4 * 1), 1e-12);
    // A triangle whose bounds and apex coincide (the editor accepts it) is
    // that value.
    EXPECT_EQ(q(12, {5, 5, 5}, 0.01), 5.0);
    EXPECT_EQ(q(12, {5, 5, 5}, 0.99), 5.0);
    // Uniform.
    EXPECT_NEAR(q(10, {10, 20}, 0.25), 12.5, 1e-12);
    // Geometric counts trials from 1: P(X = 1) = p.
    EXPECT_EQ(q(15, {0.3}, 0.3), 1.0);
    // F(1) is 0.3, so a probability just above it has to move on to the second trial.
    EXPECT_EQ(q(15, {0.3}, 0.3000001), 2.0);
    // With p = 1 the first trial succeeds for certain and the answer is 1, although ln(1 - p) in
    // the usual closed form is infinite.
    EXPECT_EQ(q(15, {1.0}, 0.9), 1.0);
    // Discrete kinds invert as min{k : F(k) >= u}: Poisson(2), F(0) = e^-2.
    double f0 = std::exp(-2.0), f1 = f0 * 3.0;
    // F(0) is about 0.135 and F(1) about 0.406. A probability equal to F(k) still belongs to k,
    // and the smallest step above it gives k + 1; the factors close to 1 keep rounding from
    // deciding the result.
    EXPECT_EQ(q(14, {2}, f0), 0.0);
    EXPECT_EQ(q(14, {2}, f0 * 1.0000001), 1.0);
    EXPECT_EQ(q(14, {2}, f1 * (1 - 1e-9)), 1.0);
    EXPECT_EQ(q(14, {2}, f1 * (1 + 1e-9)), 2.0);
    // Negative binomial: failures (probability p each) before the r-th
    // success. r = 1, p = 0.4: P(X = 0) = 0.6, P(X <= 1) = 0.84.
    EXPECT_EQ(q(17, {0.4, 1}, 0.6), 0.0);
    // Any u above 0.6 and up to 0.84 gives 1. At 0.85 the answer is 2, since F(2) = 0.936.
    EXPECT_EQ(q(17, {0.4, 1}, 0.7), 1.0);
    EXPECT_EQ(q(17, {0.4, 1}, 0.84), 1.0);
    EXPECT_EQ(q(17, {0.4, 1}, 0.85), 2.0);
    // Binomial: failures in n tests; n = 2, p = 0.5: F(0) = 0.25, F(1) = 0.75.
    EXPECT_EQ(q(16, {0.5, 2}, 0.25), 0.0);
    // 0.5 lies between F(0) = 0.25 and F(1) = 0.75 and gives 1, while 0.9 lies above F(1) and
    // gives 2.
    EXPECT_EQ(q(16, {0.5, 2}, 0.5), 1.0);
    EXPECT_EQ(q(16, {0.5, 2}, 0.9), 2.0);
    // Hypergeometric: 10 items, 3 defective, sample 2: P(0) = C(7,2)/C(10,2).
    double p0 = 21.0 / 45.0;
    // P(0) is about 0.467, and the two probabilities lie a tenth of a percent on either side of
    // it.
    EXPECT_EQ(q(18, {10, 3, 2}, p0 * 0.999), 0.0);
    EXPECT_EQ(q(18, {10, 3, 2}, p0 * 1.001), 1.0);
    // Bounded kinds are truncated at the bounds, not clipped: never outside,
    // never piled up on them.
    auto bounded = makeDistribution(3, {5, 2, 4, 9});
    // At 1e-12 the result must already be above the bound, yet within 1e-6 of it, so the
    // distribution starts right at the bound.
    EXPECT_GT(bounded->quantile(1e-12), 4.0);
    EXPECT_NEAR(bounded->quantile(1e-12), 4.0, 1e-6);
    // This tells truncation from clipping. A normal of mean 5 and deviation 2 has about 31 percent
    // of its mass below 4; clipping would put all of that on 4, so u = 0.01 would give exactly 4.
    // Truncated, it gives about 4.04.
    EXPECT_GT(bounded->quantile(0.01), 4.0 + 1e-3);
}

// Latin hypercube sampling cuts the probability range into 40 equal strata and draws once in each.
// A quantile function does not decrease, so after sorting, value i must come from stratum i,
// whatever order the pairing left.
TEST(SorrelDistributions, LatinHypercubeOnePerStratumForEveryKind) {
    const std::size_t n = 40;
    for (const auto& [kind, params] : kAllKinds) {
        SamplerInput in = input(static_cast<long long>(n), 2024, {{kind, params}});
        Sample s = drawSample(in);
        auto values = column(s, 0);
        std::sort(values.begin(), values.end());
        auto d = makeDistribution(kind, params);
        for (std::size_t i = 0; i < n; ++i) {
            double lo = static_cast<double>(i) / n, hi = static_cast<double>(i + 1) / n;
            // A discrete value cannot be traced back to one stratum. For the Poisson of mean 4.5,
            // P(4) is about 0.19, so several strata of width 0.025 all give 4, and cdf(4) lies
            // above most of them. The check therefore asks only whether the value's step overlaps
            // the stratum.
            if (d->discrete()) {
                // Some u of stratum i maps to this value: F(x-1) < hi and
                // F(x) >= lo.
                EXPECT_LT(d->cdf(values[i] - 1), hi) << kind << " stratum " << i;
                EXPECT_GE(d->cdf(values[i]) + 1e-12, lo) << kind << " stratum " << i;
            } else {
                // For a continuous kind the cdf undoes the quantile and gives back the drawn
                // probability, up to rounding, which the 1e-9 allows for.
                double p = d->cdf(values[i]);
                EXPECT_GE(p, lo - 1e-9) << kind << " stratum " << i;
                EXPECT_LE(p, hi + 1e-9) << kind << " stratum " << i;
            }
        }
    }
}

// Stratified draws scatter far less around the mean than independent ones, which is why 2000
// observations can meet these narrow tolerances.
TEST(SorrelDistributions, SampleMeansAgreeWithTheDistributions) {
    struct Case {
        int kind;
        std::vector<double> params;
        double mean;   // the distribution's mean, from its textbook formula
        double tol;
    };
    // Kind 5 takes the mean and deviation of the logarithm, so its mean is exp(1 + 0.125), about
    // 3.08, and not exp(1).
    const double lnMean = std::exp(1 + 0.5 * 0.5 / 2);
    // The last number is a fraction of the mean, not an absolute error: the Pareto case has mean 3
    // * 2 / (3 - 1) = 3 and may be off by 0.15. Beta on 2 to 6 with shapes 2 and 3 gives 2 + 4 *
    // 2/5 = 3.6.
    const Case cases[] = {
        {1, {100, 10}, 100, 0.05},
        {4, {10, 3}, 10, 0.05},                 // the arithmetic mean
        {5, {1, 0.5}, lnMean, 0.01},
        {10, {10, 20}, 15, 0.01},
        {12, {1, 2, 5}, 8.0 / 3, 0.005},
        {13, {2, 6, 2, 3}, 2 + 4 * 0.4, 0.005},
        {14, {4.5}, 4.5, 0.02},
        {15, {0.3}, 1 / 0.3, 0.03},
        {16, {0.2, 12}, 2.4, 0.02},
        {17, {0.4, 3}, 3 * 0.4 / 0.6, 0.03},
        {18, {50, 10, 12}, 12 * 10 / 50.0, 0.02},
        {19, {2.5}, 2.5, 0.02},
        {20, {1.5, 3}, 3 * std::tgamma(1 + 1 / 1.5), 0.01},
        {21, {3, 2}, 3 * 2 / 2.0, 0.05},
        {22, {2, 1.5}, 3, 0.01},
        {23, {0, 2, 10}, 2, 0.01},
        {25, {2, 8}, 5, 0.005},
    };
    for (const Case& c : cases) {
        Sample s = drawSample(input(2000, 77, {{c.kind, c.params}}));
        auto v = column(s, 0);
        double mean = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
        EXPECT_NEAR(mean, c.mean, c.tol * std::fabs(c.mean)) << "kind " << c.kind;
    }
    // Median of the Lognormal-B between 1 and 100 is 10.
    Sample s = drawSample(input(1001, 5, {{24, {1, 100}}}));
    auto v = column(s, 0);
    std::sort(v.begin(), v.end());
    // Of 1001 sorted values, index 500 is the middle one. Its stratum runs from 500/1001 to
    // 501/1001 and so contains 0.5.
    EXPECT_NEAR(v[500], 10.0, 0.1);
    EXPECT_GT(v.front(), 1.0);
    EXPECT_LT(v.back(), 100.0);
}

TEST(SorrelPairing, RestrictedPairingGivesSmallRankCorrelations) {
    std::vector<std::pair<int, std::vector<double>>> vars = {
        {1, {100, 10}}, {10, {0, 1}}, {22, {2, 1.5}}, {4, {10, 3}}, {12, {1, 2, 5}}};
    Sample restricted = drawSample(input(100, 11, vars));
    // The first flag keeps Latin hypercube sampling; only the second changes the pairing. With the
    // same seed, the two samples then differ in nothing but the order within each column.
    Sample random = drawSample(input(100, 11, vars, true, true));
    // Returns the largest absolute rank correlation over the 10 pairs of variables. The absolute
    // value matters because a strong negative correlation is just as unwanted.
    auto worst = [&](const Sample& s) {
        double w = 0;
        for (std::size_t a = 0; a < vars.size(); ++a)
            for (std::size_t b = a + 1; b < vars.size(); ++b)
                w = std::max(w, std::fabs(rankCorrelation(column(s, a), column(s, b))));
        return w;
    };
    EXPECT_LT(worst(restricted), 0.05);
    EXPECT_LT(worst(restricted), worst(random));
    // Pairing reorders the values but never changes them.
    for (std::size_t j = 0; j < vars.size(); ++j) {
        // The comparison is exact, so it also requires that the choice of pairing leaves the
        // random numbers used for the values themselves unchanged.
        auto a = column(restricted, j), b = column(random, j);
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b);
    }
}

// The variable is uniform on 0 to 1, so its value is also its probability, and multiplying by 20
// gives the stratum, 0 to 19.
TEST(SorrelPairing, RandomSamplingIsNotStratified) {
    Sample s = drawSample(input(20, 3, {{10, {0, 1}}}, false, true));
    std::vector<int> strata(20, 0);
    for (const auto& row : s) strata[static_cast<std::size_t>(row[0] * 20)]++;
    // Stratified sampling would leave exactly one value in each stratum and make this count 20.
    // Independent draws do so by chance with a probability of about 2e-8.
    EXPECT_NE(std::count(strata.begin(), strata.end(), 1), 20);
    for (const auto& row : s) {
        EXPECT_GT(row[0], 0.0);
        EXPECT_LT(row[0], 1.0);
    }
}

TEST(SorrelDistributions, DiscreteInversionEndsOnLargeParameters) {
    // Values beyond 2^53 (a negative binomial of mean near 1e15) and a large
    // hypergeometric population: the inversion used to step one unit at a
    // time, or let the library sum every term, and did not end.
    struct Case {
        int kind;
        std::vector<double> params;
        double mean, sd;
    };
    // The negative binomial has mean r p / (1 - p), about 1e15, and deviation sqrt(r p) / (1 - p),
    // about 3.2e10, with p the failure probability.
    const double nbMean = 1e9 * 0.999999 / 1e-6, nbSd = std::sqrt(1e9 * 0.999999) / 1e-6;
    // The last factor corrects for sampling without replacement: half the population is drawn,
    // which halves the variance and leaves a deviation of about 7906.
    const double hgSd = std::sqrt(5e8 * 0.5 * 0.5 * (1e9 - 5e8) / (1e9 - 1));
    const Case cases[] = {
        {17, {0.999999, 1e9}, nbMean, nbSd},
        {18, {1e9, 5e8, 5e8}, 2.5e8, hgSd},
        {16, {0.5, 1e9}, 5e8, std::sqrt(2.5e8)},
        {14, {1e9}, 1e9, std::sqrt(1e9)},
    };
    for (const Case& c : cases) {
        auto d = makeDistribution(c.kind, c.params);
        for (double u : {1e-6, 0.1, 0.5, 0.9, 1 - 1e-6}) {
            double x = d->quantile(u);
            // The extreme probabilities 1e-6 and 1 - 1e-6 lie about 4.75 deviations from the mean
            // of a near-normal distribution, so 6 leaves room without letting a wrong scale pass.
            EXPECT_NEAR(x, c.mean, 6 * c.sd) << c.kind << " u=" << u;
            EXPECT_EQ(x, std::floor(x)) << c.kind;
            // min{k : F(k) >= u}, up to the spacing of the doubles there.
            double below = std::nextafter(x, 0.0) < x - 1 ? std::nextafter(x, 0.0) : x - 1;
            // Together the two checks pin x down as the smallest value that reaches u. The lower
            // neighbour must really be smaller than x: where doubles lie more than 1 apart, x - 1
            // can round back to x, and the two checks would then contradict each other.
            EXPECT_GE(d->cdf(x), u) << c.kind << " u=" << u;
            EXPECT_LT(d->cdf(below), u) << c.kind << " u=" << u;
        }
    }
    // A whole run with many observations of the large hypergeometric ends.
    Sample s = drawSample(input(2000, 9, {{18, {1e9, 5e8, 5e8}}}));
    auto v = column(s, 0);
    double mean = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
    // The tolerance is a twentieth of the deviation, about 395. A fraction of the mean would say
    // little here: even 2 percent of 2.5e8 is more than 600 deviations.
    EXPECT_NEAR(mean, 2.5e8, 0.05 * hgSd);
}

// The parser accepts these lines and the failure comes from drawSample: parseInput stands outside
// the expected throw, so an exception there would fail the test. The limit lies between 1e9, which
// the large-parameter test draws from, and 2e9.
TEST(SorrelInput, CountsAboveTheirLimitFail) {
    for (const char* line : {"X     Poisson     2e9", "X     Binomial     0.5     2e9",
                             "X     Negative Binomial     0.5     2e9", "X     Hypergeometric     2e9     10     10"}) {
        SamplerInput in = parseInput(lhi("/p", 5, "1", "", {line}));
        EXPECT_THROW(drawSample(in), InputError) << line;
    }
}

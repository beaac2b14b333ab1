/*
 * Exercises the deck checker from the reading of a single number up to the whole command, for the
 * larger part by editing one clean fixture deck and comparing the complete findings text. That
 * text is reached by two paths: the installed program run on a file in a scratch folder, and
 * readRecordImage, checkRecords and formatFindings called in process. Since whole texts are
 * compared, the fixture itself must give no finding, and a check that fires additionally on an
 * edited deck fails that case. The last tests restate how the dam engine reads tables, option
 * words and repeated sections, and hold the checker to the same reading.
 */
#include "engines/deckcheck/deckcheck.h"
#include "tests/support/test_files.h"
#include "tests/support/unwritable_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace quelda::deckcheck;

namespace {

// QUELDA_TEST_DATA and QUELDA_BIN_DIR are macros the build must define as string literals. Neither
// path is checked here, so a wrong one shows up as failing tests and not as a compile error.
const std::string kDataDir = std::string(QUELDA_TEST_DATA) + "/deckcheck";
const std::string kChecker = std::string(QUELDA_BIN_DIR) + "/QueldaIntCheck";

using quelda::testsupport::applyEdits;
using quelda::testsupport::Edit;
using quelda::testsupport::joinCrLf;
using quelda::testsupport::Op;
using quelda::testsupport::ProgramRun;
using quelda::testsupport::readFile;
using quelda::testsupport::splitLines;
using quelda::testsupport::writeFile;

// A record: keyword and values, each left-justified in 10 columns.
std::string rec(std::initializer_list<std::string> fields) { return quelda::testsupport::fields10(fields); }
// A table row with blank columns 1-10.
std::string row(std::initializer_list<std::string> fields) { return std::string(10, ' ') + rec(fields); }
// A STRUCTURE row: values from column 21.
std::string srow(std::initializer_list<std::string> fields) { return std::string(20, ' ') + rec(fields); }

// Sets the exact width in both directions: resize fills a short string with blanks and cuts a long
// one. pad("ENDTABLE", 80) gains 72 blanks, while a value of six characters given a width of 5
// loses its last character without any message.
std::string pad(std::string s, std::size_t w) {
    s.resize(w, ' ');
    return s;
}
// Builds a PSpDATA record, whose columns differ from the plain layout of ten columns per field.
// The count stands in columns 11-15 and the length in 16-20, then five fields of ten columns fill
// 21-70, and the type code starts at column 71. An empty argument still takes its full width, so
// leaving out the length does not move the diameter behind it.
std::string psData(const std::string& count, const std::string& length, const std::string& d,
                   const std::string& h, const std::string& n, const std::string& riser,
                   const std::string& outlet, const std::string& type) {
    return pad("PSpDATA", 10) + pad(count, 5) + pad(length, 5) + rec({d, h, n, riser, outlet}) + type;
}
// Builds an ASSURFACE head: the spillway number in column 11, a name in 12-20, the width in 21-30,
// the slope in 31-39, the type in column 40, and the last two values from columns 41 and 51. The
// number and the type must be exactly one character each, since they are not padded and a longer
// one would shift everything behind it. The slope gets 9 columns, not 10, to leave room for the
// type.
std::string asSurface(const std::string& num, const std::string& width, const std::string& slope,
                      const std::string& type, const std::string& v41, const std::string& v51) {
    return "ASSURFACE " + num + "SPW1     " + pad(width, 10) + pad(slope, 9) + type + pad(v41, 10) + v51;
}

// Deck edits (applyEdits) act on the clean fixture.
std::vector<std::string> cleanDeck() { return splitLines(readFile(kDataDir + "/clean.QLC")); }

// A scratch folder removed at the end of a test.
struct TempDir : quelda::testsupport::TempDir {
    TempDir() : quelda::testsupport::TempDir("deckcheck") {}
};

// Runs the installed checker with one quoted argument (or none).
ProgramRun runProgram(const fs::path& dir, const std::string* deckArg) {
    // A null pointer stands for a call without arguments, which a string could not express,
    // because an empty string would still be an argument. The run also leaves a stdout.txt in the
    // folder, and a test that lists the folder has to expect it.
    return quelda::testsupport::runProgram(kChecker, dir, deckArg);
}

// Takes a deck through the real program and returns the findings file's bytes. Each call has a
// folder of its own, so no findings file of an earlier deck can be read by mistake. The status
// must be 0 and the standard output empty even when the deck has errors, because findings are the
// program's normal result and go to the file alone. The two EXPECTs do not end the test, so the
// file is compared as well.
std::string checkWithProgram(const std::vector<std::string>& deck) {
    TempDir tmp;
    fs::path deckPath = tmp.path / "DAM.QLC";
    writeFile(deckPath, joinCrLf(deck));
    std::string arg = deckPath.string();
    ProgramRun r = runProgram(tmp.path, &arg);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.stdoutText, "");
    return readFile(tmp.path / "DAM.ERR");
}

// Gives the same bytes as checkWithProgram without a process or a file, so one expected string
// serves for both. Argument handling, the naming of the findings file and its writing are not
// covered by this route.
std::string checkWithLibrary(const std::vector<std::string>& deck) {
    std::istringstream in(joinCrLf(deck));
    return formatFindings(checkRecords(readRecordImage(in)));
}

// Switches the principal spillway off with NOPS and deletes its three records, an empty
// replacement list meaning removal. It serves decks whose structure table is cut to one row or
// none: the high-stage crest is compared with the two ends of that table, so with the conduit left
// in, such a deck could report more than the table's own findings.
const std::vector<Edit> kNoPrincipalSpillway = {
    {"OPTION", Op::Record, {rec({"OPTION", "SIMPLE", "EARTH", "NOPS", "BREACH"})}},
    {"PSpINLET", Op::Record, {}},
    {"PSpDATA", Op::Record, {}},
    {"PSpCOEFFS", Op::Record, {}},
};

// The first list is taken by value, so appending changes a copy and kNoPrincipalSpillway stays
// intact for the next case. Its edits stay ahead of the added ones.
std::vector<Edit> plus(std::vector<Edit> a, const std::vector<Edit>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A hood inlet with a bend, clean as it stands.
std::vector<Edit> hoodDeck(const std::string& bend, const std::string& outlet, const std::string& c1 = "1.0") {
    // Swaps the two-stage inlet's coefficients for a PSpHOOD record followed by a shortened
    // meaning of nothing else in the deck: the type becomes HD, and bend, outlet and c1 land in
    // fields 3, 4 and 5, the field numbers seen in findings 47, 49, 48 and 21. Seven fields of ten
    // columns put the closing B in column 71. With the high-stage crest at 1000, a bend at 975 and
    // an outlet at 968 pass.
    return {
        {"PSpDATA", Op::Record, {psData("1", "100", "36", "0", "0.013", "970", "968", "HD")}},
        {"PSpCOEFFS", Op::Record,
         {rec({"PSpHOOD", "50", "30", bend, outlet, c1, "0.8"}) + "B",
          rec({"PSpCOEFFS", "0.6", "0", "3.0", "0.6", "1.0", "0"})}},
    };
}

}  // namespace

TEST(DeckCheckNumbers, XgetFollowsTheDigitRule) {
    struct Case {
        const char* field;
        float want;
    };
    // Worked through the rule: in "1.2.3" the first point gives 1 + 0.2, and the second sets the
    // weight back to tenths, so 0.3 is added and the result is 1.5. In "-1,2.5" the comma is
    // skipped and the digits 1 and 2 join to 12. With several signs the last one holds, so "+-+7"
    // is positive. Several of the strings are shorter than the ten columns asked for, so reading
    // past the end of a record has to be harmless.
    const Case cases[] = {
        {"-1,2.5", -12.5f},
        {"1.2.3", 1.5f},        // a second point restarts the fraction
        {"          ", 0.0f},
        {"1.5E3", 1.53f},       // the exponent letter is skipped
        {"12-", -12.0f},        // a sign counts wherever it stands
        {"+-+7", 7.0f},
        {"0.9", 0.9f},
        {" 1 000 ", 1000.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(xget(c.field, 1, 10), c.want) << c.field;
    // EXPECT_FLOAT_EQ lets results differ by up to four units in the last place, which is too
    // loose here. The range checks compare with float constants, so "0.9" has to give exactly
    // 0.9f, or a field standing on a boundary would fall outside its band.
    for (const Case& c : cases) EXPECT_EQ(xget(c.field, 1, 10), c.want) << c.field;   // same float bits
    // A column range that runs backwards is empty and reads as 0, the same as a blank field.
    EXPECT_EQ(xget("12345", 3, 2), 0.0f);
    // Both column numbers are 1-based and inclusive: columns 3 to 4 of "ab123" hold "12", and the
    // 3 in column 5 must not be read.
    EXPECT_EQ(xget("ab123", 3, 4), 12.0f);
}

TEST(DeckCheckFindingsFile, ExampleLineAndLayout) {
    CheckOutcome o;
    // formatFindings needs the record image because a finding stores a record number of the deck,
    // while the file shows the row within its table. Here STRUCTURE is record 1, so the finding on
    // record 3 is written as row 2.
    o.records = {pad("STRUCTURE", 80), pad(srow({"14"}), 80), pad(srow({"12.5"}), 80), pad("ENDTABLE", 80)};
    Finding f;
    f.kind = Kind::Error;
    f.code = 23;
    f.screen = 4;
    f.field = 1;
    f.record = 3;
    f.values = {12.5f, 14.0f, 0.0f};
    o.findings.push_back(f);
    o.errors = 1;
    Finding w;
    w.kind = Kind::Warning;
    w.code = 39;
    w.screen = 4;
    w.field = 1;
    w.record = 4;   // an ENDTABLE record counts as the last data record
    // A float cannot hold 123456789. Its neighbours lie 8 apart at this size, and the nearest is
    // 123456792, which is the number expected in the file. With a bare point it fills the ten
    // columns exactly, with no blank left between the code and the value.
    w.values = {123456789.0f, 0.0f, 0.0f};
    o.findings.push_back(w);
    o.warnings = 1;
    std::vector<std::string> lines = splitLines(formatFindings(o));
    ASSERT_EQ(lines.size(), 3u);
    // Two findings give three lines, because the file opens with the counts of errors and
    // warnings. Those counts come from the outcome's own fields, which is why the test sets errors
    // and warnings itself besides adding the findings.
    EXPECT_EQ(lines[0], "    1    1");
    EXPECT_EQ(lines[1], "F    4    0    2    1   23     12.50     14.00");
    // One letter for the kind, five numbers of 5 columns (screen, tab, row, field, code) and two
    // values of 10 columns make 1 + 25 + 20 = 46. Code 23 carries two values, so the third slot of
    // the finding is not written.
    EXPECT_EQ(lines[1].size(), 46u);
    // A value too wide for two decimals keeps its digits.
    EXPECT_EQ(lines[2], "W    4    0    2    1   39123456792.");
    // The lines compared above no longer hold their line ends, so the CR LF has to be looked for
    // in the unsplit text.
    EXPECT_NE(formatFindings(o).find("\r\n"), std::string::npos);
}

TEST(DeckCheckFindingsFile, ValuesWrittenByCode) {
    // The count depends on the code alone. A Finding has three value slots whatever its code, so
    // this function decides how many of them reach the file. A new check that stores more values
    // than its code is listed for would lose the rest when written.
    EXPECT_EQ(valuesWritten(4), 1);
    EXPECT_EQ(valuesWritten(44), 1);
    EXPECT_EQ(valuesWritten(23), 2);
    EXPECT_EQ(valuesWritten(61), 2);
    EXPECT_EQ(valuesWritten(21), 3);
    EXPECT_EQ(valuesWritten(69), 3);
    EXPECT_EQ(valuesWritten(1), 0);
    EXPECT_EQ(valuesWritten(70), 0);
    EXPECT_EQ(valuesWritten(72), 0);
}

TEST(DeckCheckFindingsFile, NameComesFromTheFileNameOnly) {
    // Only the last "." of the file name is replaced from, so dam.v2.QLC keeps its v2. Both "/"
    // and "\" end the folder part on any platform. Without that split "/a.b/deck" would turn into
    // "/a.ERR", a file that has nothing to do with the deck.
    EXPECT_EQ(findingsFileName("/proj/dam.QLC"), "/proj/dam.ERR");
    EXPECT_EQ(findingsFileName("/proj/dam.v2.QLC"), "/proj/dam.v2.ERR");
    EXPECT_EQ(findingsFileName("C:\\proj\\dam.QLC"), "C:\\proj\\dam.ERR");
    EXPECT_EQ(findingsFileName("dam.QLC"), "dam.ERR");
    EXPECT_FALSE(findingsFileName("/a.b/deck").has_value());
    EXPECT_FALSE(findingsFileName("C:\\a.b\\deck").has_value());
    EXPECT_FALSE(findingsFileName("deck").has_value());
}

TEST(DeckCheckRun, CleanDeckHasNoFindings) {
    // The ground for the edited decks further down: a finding on the untouched fixture would
    // appear in their results as well. When this test fails, look here before reading any other
    // failure. A file without findings still has its line of counts.
    EXPECT_EQ(checkWithProgram(cleanDeck()), "    0    0\r\n");
    EXPECT_EQ(checkWithLibrary(cleanDeck()), "    0    0\r\n");
}

TEST(DeckCheckRun, ExampleProjectDeckIsClean) {
    // Two parent steps lead from the test data folder to the folder that also holds examples, so
    // from X/tests/data the deck is looked for under X/examples. The macro must not end in a
    // slash, since the first parent_path would then remove only the slash. When the deck is absent
    // the test is skipped and does not fail.
    fs::path example = fs::path(QUELDA_TEST_DATA).parent_path().parent_path() / "examples/Example/EXAMPLE.QLC";
    if (!fs::exists(example)) GTEST_SKIP() << "no example deck at " << example;
    EXPECT_EQ(checkWithLibrary(splitLines(readFile(example))), "    0    0\r\n");
}

TEST(DeckCheckRun, CommandLineFailuresLeaveTheFindingsFileAlone) {
    TempDir tmp;
    const std::string msg = " Error opening file.  Check spelling.\n";
    // The name a.ERR is picked so that several mistakes would hit it. It is the findings file of
    // the absent a.QLC, and it is also what comes out when the path a.b/deck is cut at its last
    // "." without regard to the folder.
    fs::path old = tmp.path / "a.ERR";
    writeFile(old, "old findings\r\n");

    ProgramRun none = runProgram(tmp.path, nullptr);
    // A call without a deck is an orderly end: status 0 with the message on standard output. A
    // caller cannot tell it from a finished check by the status and has to look at the output.
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.stdoutText, msg);

    std::string missing = (tmp.path / "a.QLC").string();
    ProgramRun m = runProgram(tmp.path, &missing);
    EXPECT_EQ(m.status, 0);
    // The line its callers know, then the deck and the reason.
    EXPECT_EQ(m.stdoutText, msg + " " + missing + ": No such file or directory\n");

    // An existing deck whose file name has no ".": a "." in a folder name
    // never names the findings file.
    fs::create_directories(tmp.path / "a.b");
    // The deck is present and clean, so the missing "." in its name is the only thing that can
    // stop the check. The message is then the bare line, without the path and reason that follow
    // it for a deck that cannot be opened.
    writeFile(tmp.path / "a.b" / "deck", joinCrLf(cleanDeck()));
    std::string noDot = (tmp.path / "a.b" / "deck").string();
    ProgramRun d = runProgram(tmp.path, &noDot);
    EXPECT_EQ(d.status, 0);
    EXPECT_EQ(d.stdoutText, msg);
    EXPECT_EQ(readFile(old), "old findings\r\n");
    EXPECT_FALSE(fs::exists(tmp.path / "a.b" / "deck.ERR"));

    // A folder is a failure of the call: status 1, said on the error stream
    // (ExtraArgumentIsAUsageError).
    std::string dir = (tmp.path / "a.b").string();
    // The folder's own name has a ".", so its findings file would again be a.ERR. The old text has
    // to survive this call too.
    ProgramRun folder = runProgram(tmp.path, &dir);
    EXPECT_EQ(folder.status, 1);
    EXPECT_EQ(folder.stdoutText, "");
    EXPECT_EQ(readFile(old), "old findings\r\n");
}

// A deck named like its findings file is refused before anything is
// written: the deck stays byte for byte and no other file appears.
TEST(DeckCheckRun, DeckNamedLikeItsFindingsFileIsRefused) {
    struct Case {
        const char* what;
        const char* deck;     // the file holding the deck
        const char* arg;      // the path given on the command line
        const char* link;     // a second name of the deck, or ""
        bool symbolic;        // the second name is a symbolic link
        const char* refused;  // the findings file named in the refusal, or "" when checked
    };
    // Comparing names would not be enough: with the two links the deck and its findings file have
    // different names but are one file, and writing the findings would destroy the deck. The
    // refusal repeats the path as it was given, so "sub/../DAM2.ERR" is not shortened. The last
    // case needs a file system that tells upper from lower case, where dam.err and dam.ERR are two
    // files and the check goes ahead.
    const Case cases[] = {
        {"deck named .ERR", "DAM2.ERR", "DAM2.ERR", "", false, "DAM2.ERR"},
        {"reached through another folder", "DAM2.ERR", "sub/../DAM2.ERR", "", false, "sub/../DAM2.ERR"},
        {"findings name is a hard link to the deck", "DAM.QLC", "DAM.QLC", "DAM.ERR", false, "DAM.ERR"},
        {"findings name is a symbolic link to the deck", "DAM.QLC", "DAM.QLC", "DAM.ERR", true, "DAM.ERR"},
        {"lower-case extension: another file", "dam.err", "dam.err", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        // The folder must be there for "sub/.." to resolve. It is made for each case alike, so the
        // list of files expected below always includes it.
        fs::create_directories(tmp.path / "sub");
        const std::string text = joinCrLf(cleanDeck());
        writeFile(tmp.path / c.deck, text);
        // A symbolic link's target is read relative to the folder holding the link, so the bare
        // deck name is right here, whereas the hard link below takes the full path. The hard link
        // also needs its target to be there already, which is why the deck is written first.
        if (*c.link && c.symbolic) fs::create_symlink(c.deck, tmp.path / c.link);
        if (*c.link && !c.symbolic) fs::create_hard_link(tmp.path / c.deck, tmp.path / c.link);
        std::string arg = (tmp.path / c.arg).string();
        ProgramRun r = runProgram(tmp.path, &arg);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(readFile(tmp.path / c.deck), text);
        // Comparing the whole listing proves that nothing extra was left behind, which a look for
        // one particular file could not. A directory iterator promises no order, so both lists are
        // sorted before they are compared.
        std::vector<std::string> files;
        for (const auto& e : fs::directory_iterator(tmp.path)) files.push_back(e.path().filename().string());
        std::sort(files.begin(), files.end());
        if (*c.refused) {
            EXPECT_EQ(r.stdoutText, " Fatal Error--input file name must differ from the findings file " +
                                        (tmp.path / c.refused).string() + ".\n Input file not overwritten.\n");
            std::vector<std::string> want = {c.deck, "stdout.txt", "sub"};
            if (*c.link) want.push_back(c.link);
            std::sort(want.begin(), want.end());
            EXPECT_EQ(files, want);
        } else {
            EXPECT_EQ(r.stdoutText, "");
            // The name can be fixed because the lower-case deck is the only case that is not
            // refused. The extension written is the upper-case ERR, whatever the case of the
            // deck's own.
            EXPECT_EQ(readFile(tmp.path / "dam.ERR"), "    0    0\r\n");
        }
    }
}

TEST(DeckCheckRun, LongPathIsUsedWhole) {
    TempDir tmp;
    fs::path dir = tmp.path;
    // Six folders of 50 letters, each with its separator, add 306 characters, which takes the path
    // beyond 256 whatever the scratch folder is called. Each single name stays short enough for
    // the usual limit of 255 on one path component.
    for (int k = 0; k < 6; ++k) dir /= std::string(50, 'd');
    fs::create_directories(dir);
    fs::path deck = dir / "DAM.QLC";
    ASSERT_GT(deck.string().size(), 256u);
    writeFile(deck, joinCrLf(cleanDeck()));
    std::string arg = deck.string();
    ProgramRun r = runProgram(tmp.path, &arg);
    EXPECT_EQ(r.stdoutText, "");
    EXPECT_EQ(readFile(dir / "DAM.ERR"), "    0    0\r\n");
}

TEST(DeckCheckRun, ExistingFindingsFileIsReplaced) {
    TempDir tmp;
    // The old file is longer than the new one on purpose. If the program wrote over it without
    // emptying it first, the tail of the old finding line would remain behind the new counts and
    // the comparison would fail.
    writeFile(tmp.path / "DAM.ERR", "    9    9\r\nF    1    0    0    0    1\r\n");
    writeFile(tmp.path / "DAM.QLC", joinCrLf(cleanDeck()));
    std::string arg = (tmp.path / "DAM.QLC").string();
    runProgram(tmp.path, &arg);
    EXPECT_EQ(readFile(tmp.path / "DAM.ERR"), "    0    0\r\n");
}

// A findings file that cannot be written ends the check with status 1 and
// the file and the reason on the error stream; no earlier findings file is
// left to be read as this check's.
TEST(DeckCheckRun, FindingsFileThatCannotBeWrittenIsNotLeftFromAnEarlierCheck) {
    quelda::testsupport::ExpectUnwritableFindingsFail("QueldaIntCheck", runChecker, "DAM.QLC", joinCrLf(cleanDeck()), "DAM.ERR");
}

// An option or more than one argument is a usage error (status 2), a
// folder as the deck a failure (status 1, the reason alone); --help or -h
// asks for the usage line (status 0). Nothing is written.
TEST(DeckCheckRun, ExtraArgumentIsAUsageError) {
    TempDir tmp;
    writeFile(tmp.path / "DAM.QLC", joinCrLf(cleanDeck()));
    fs::create_directory(tmp.path / "DIR.QLC");
    const std::string deck = (tmp.path / "DAM.QLC").string();
    const std::string folder = (tmp.path / "DIR.QLC").string();
    const std::string usage = "usage: QueldaIntCheck <deck.QLC>\n";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, err;
    };
    // The order of the tests inside runChecker shows here. A help option wins even behind a deck,
    // and an unknown option is reported before the number of arguments, so "--verbose" as second
    // argument is not called a second deck. An empty second argument still counts as one. The
    // folder gets a reason without the usage line, because the call itself was well formed.
    const Case cases[] = {
        {{deck, "OTHER.QLC"}, 2, "", "QueldaIntCheck: one deck only: OTHER.QLC\n" + usage},
        {{deck, ""}, 2, "", "QueldaIntCheck: one deck only: \n" + usage},
        {{deck, "--verbose"}, 2, "", "QueldaIntCheck: unknown option --verbose\n" + usage},
        {{"-x"}, 2, "", "QueldaIntCheck: unknown option -x\n" + usage},
        {{folder}, 1, "", "QueldaIntCheck: " + folder + " is a folder, not a deck\n"},
        {{"--help"}, 0, usage, ""},
        {{deck, "-h"}, 0, usage, ""},
    };
    // The cases can share one folder because none of them may write. DAM.QLC is a real clean deck,
    // so a call that wrongly went on to check it would leave a DAM.ERR, and the two checks at the
    // end of the loop would see it.
    for (const Case& c : cases) {
        // The last argument labels a failure. Each case therefore needs at least one argument,
        // since back() on an empty vector is undefined.
        SCOPED_TRACE(c.args.back());
        std::ostringstream out, err;
        EXPECT_EQ(runChecker(c.args, out, err), c.status);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), c.err);
        EXPECT_FALSE(fs::exists(tmp.path / "DAM.ERR"));
        EXPECT_FALSE(fs::exists(tmp.path / "DIR.ERR"));
    }
}

TEST(DeckCheckRun, DeckWithoutEndrunIsCheckedToItsEnd) {
    auto deck = cleanDeck();
    // Relies on the fixture ending with its ENDRUN record. If a line were added behind that
    // record, this would remove the wrong one and the deck would still be complete.
    deck.pop_back();   // ENDRUN
    // The engine stops on a deck that ends before ENDRUN.
    EXPECT_EQ(checkWithProgram(deck), "    1    0\r\nF   12    0    0    1   73\r\n");
    // A finding in the last section is still reported.
    auto bad = applyEdits(deck, {{"OUTPUT", Op::Record, {"BOGUS"}}});
    // Only code 1 is expected although ENDRUN is missing here too: once an unknown word has ended
    // the pass, the missing end is not reported on top of it.
    EXPECT_EQ(checkWithProgram(bad), "    1    0\r\nF   12    0    0    1    1\r\n");
}

TEST(DeckCheckRun, LineEndsAndLongLines) {
    auto deck = cleanDeck();
    std::string lf;
    // The other decks are joined with CR LF, so this is the one place where bare line feeds are
    // fed in. A carriage return treated as part of a record, or required at its end, would make
    // the two forms read differently.
    for (const auto& l : deck) lf += l + "\n";
    std::istringstream in(lf);
    EXPECT_EQ(formatFindings(checkRecords(readRecordImage(in))), "    0    0\r\n");
    // Text past column 80 is cut off: a long comment changes nothing.
    auto longer = applyEdits(deck, {{"*", Op::Record, {"*         " + std::string(300, 'x') + "-5"}}});
    EXPECT_EQ(checkWithLibrary(longer), "    0    0\r\n");
}

TEST(DeckCheckRecordPass, ControlWordRecognition) {
    struct Case {
        const char* name;
        std::vector<Edit> edits;
        const char* want;
    };
    // Position matters as much as spelling. Three leading blanks leave STRUCTURE starting in
    // column 4 and it is recognised, while ten push it to columns 11-19 and the record counts as
    // blank. After an unknown word no later record is checked, so the -5 row behind BOGUS gives
    // nothing, yet the search for required sections still covers the whole deck. When that search
    // finds gaps, the file takes its other form and the unknown word itself is not written.
    const std::vector<Case> cases = {
        {"indented STRUCTURE is recognised",
         {{"STRUCTURE", Op::Record, {"   STRUCTUREDAM1"}}}, "    0    0\r\n"},
        {"lower-case words are recognised",
         {{"UPSTREAM", Op::Record, {"upstream  3         5"}}}, "    0    0\r\n"},
        {"a word in columns 11-19 behind blanks is a blank record",
         {{"DAMCREST", Op::InsertBefore, {"          STRUCTURE"}}}, "    0    0\r\n"},
        {"comment text within columns 2-5 is an unknown word",
         {{"OUTPUT", Op::InsertBefore, {"*note about the dam"}}},
         "    1    0\r\nF   12    0    0    1    1\r\n"},
        {"a stray ENDTABLE is passed over",
         {{"OUTPUT", Op::InsertBefore, {"ENDTABLE"}}}, "    0    0\r\n"},
        {"lower-case ENDRUN ends the pass, later records are not looked at",
         {{"OUTPUT", Op::InsertBefore, {"  endrun", "BOGUS"}}}, "    0    0\r\n"},
        {"an unknown word ends the pass; the cross-checks still run",
         {{"OUTPUT", Op::InsertBefore, {"BOGUS", "STRUCTURE", srow({"-5", "", "0", "0"}), "ENDTABLE"}}},
         "    1    0\r\nF   12    0    0    1    1\r\n"},
        {"sections behind an unknown word are not missing: the engine reads them",
         {{"HYD", Op::InsertBefore, {"BOGUS"}}}, "    1    0\r\nF   12    0    0    1    1\r\n"},
        {"sections behind an unknown word are still looked for",
         {{"HYD", Op::InsertBefore, {"BOGUS"}}, {"UPSTREAM", Op::Record, {}}, {"STROUTE", Op::Record, {}}},
         "    2\r\nF    3    0    0    0   32      0.00\r\nF    4    0    0    0   32      0.00\r\n"},
    };
    for (const Case& c : cases) {
        // Each case edits a fresh copy of the fixture, so the cases do not depend on their order
        // and one can be added or removed freely.
        auto deck = applyEdits(cleanDeck(), c.edits);
        EXPECT_EQ(checkWithLibrary(deck), c.want) << c.name;
    }
}

TEST(DeckCheckRequiredSections, MissingSectionForms) {
    struct Case {
        const char* name;
        std::vector<Edit> edits;
        const char* want;
    };
    // In this form the first line holds one number, the count of missing sections, followed by a
    // line with code 32 for each. Other findings are dropped, which the first case proves with a
    // program date that would otherwise give code 2. The order is fixed: four sections of screen
    // 3, then the erosion model on screen 2, then STROUTE on screen 4, so with everything gone the
    // screens read 3, 3, 3, 3, 2, 4. The model is required only for a BREACH run.
    const std::vector<Case> cases = {
        {"no DWNSTREAM and no STROUTE; other findings are not written",
         {{"DWNSTREAM", Op::Record, {}},
          {"STROUTE", Op::Record, {}},
          {"QUELDA", Op::Record, {"QUELDA    01-01-2000"}}},
         "    2\r\nF    3    0    0    0   32      0.00\r\nF    4    0    0    0   32      0.00\r\n"},
        // (The engine itself stops without them: reason 5.)
        {"template records stand for UPSTREAM and DAMCREST",
         {{"OPTION", Op::Record, {rec({"OPTION", "DETAILED", "EARTH", "", "BREACH"})}},
          {"UPSTREAM", Op::Record, {}},
          {"DAMCREST", Op::Record,
           {"TEMPLATE", row({"0", "1010.2", "5"}), row({"50", "1010.3", "5"}), row({"100", "1010.1", "5"}),
            "ENDTABLE"}}},
         "    1    0\r\nF   12    0    0    1   80      5.00\r\n"},
        {"a NOBREACH deck needs no HCMODEL",
         {{"OPTION", Op::Record, {rec({"OPTION", "SIMPLE", "EARTH", "", "NOBREACH"})}},
          {"HCMODEL", Op::Record, {}}},
         "    0    0\r\n"},
        {"a drawdown deck needs no HCMODEL",
         {{"OPTION", Op::Record, {rec({"OPTION", "SIMPLE", "EARTH", "", "DRAWDOWN", "1000", "FEET"}) + "240"}},
          {"HCMODEL", Op::Record, {}}},
         "    0    0\r\n"},
        {"a BREACH deck without a model misses HCMODEL",
         {{"HCMODEL", Op::Record, {}}}, "    1\r\nF    2    0    0    0   32      0.00\r\n"},
        {"an IEMODEL record stands for HCMODEL",
         {{"HCMODEL", Op::Record, {rec({"IEMODEL", "2", "120", "1.0", "500"}) + "0.5"}}}, "    0    0\r\n"},
        {"everything missing, in the fixed order",
         {{"UPSTREAM", Op::Record, {}},
          {"DAMCREST", Op::Record, {}},
          {"DWNSTREAM", Op::Record, {}},
          {"CRESTPRFL", Op::Table, {}},
          {"HCMODEL", Op::Record, {}},
          {"STROUTE", Op::Record, {}}},
         "    6\r\nF    3    0    0    0   32      0.00\r\nF    3    0    0    0   32      0.00\r\n"
         "F    3    0    0    0   32      0.00\r\nF    3    0    0    0   32      0.00\r\n"
         "F    2    0    0    0   32      0.00\r\nF    4    0    0    0   32      0.00\r\n"},
    };
    for (const Case& c : cases) {
        auto deck = applyEdits(cleanDeck(), c.edits);
        EXPECT_EQ(checkWithProgram(deck), c.want) << c.name;
    }
}

// One small deck per finding code: each is the clean fixture with the edits
// shown, and its whole findings file is compared.
TEST(DeckCheckCodes, EachCodeFromItsOwnDeck) {
    // The lines in want are the whole file: first the counts of errors and warnings, then the
    // findings in the order they were recorded. The case name gives the code aimed at, but an edit
    // may touch neighbouring checks, and their findings belong in want as well. A rating table
    // starting at 975, for example, gives code 22 and also 89 and 82.
    struct Case {
        const char* name;
        std::vector<Edit> edits;
        std::vector<std::string> want;   // lines of the findings file
    };
    // Four fields of ten columns put the "0" in column 41 and the "V" in column 42, the column
    // that selects the kind of time step. With V the times must rise from row to row. With C in
    // the same place the rows are not checked, which a later case shows with a negative value.
    const std::string hydV = rec({"HYD", "INFLOW", "0.1", ""}) + "0V        ";
    // Conduit areas: a circular diameter of 36 is read in inches, giving 7.07, and a rectangle of
    // 3 by 2 gives 6.00. Orifice areas pass up to 5 percent more, so 7.4 is accepted under the
    // limit of 7.42, and 8 and 6.4 are not. Drawdown percentages refer to the structure table's
    // top of 1012: 99.8024 gives 1010, the low crest, 99.3083 gives 1005, 98.81423 gives 1000 and
    // 50 gives 506. The first comes out as 1010.0003, so equality has to allow a small difference.
    const std::vector<Case> cases = {
        {"1 unknown control word", {{"OUTPUT", Op::InsertBefore, {"BOGUS     1"}}},
         {"    1    0", "F   12    0    0    1    1"}},
        {"2 program date", {{"QUELDA", Op::Record, {"QUELDA    10-06-2022Dam"}}},
         {"    1    0", "F   12    0    0    1    2"}},
        {"2 program date with blanks", {{"QUELDA", Op::Record, {"QUELDA     10/6/2022Dam"}}},
         {"    1    0", "F   12    0    0    1    2"}},
        // No finding for the date; the engine's own date list stops it.
        {"2 older accepted date", {{"QUELDA", Op::Record, {"QUELDA    01/01/2004Dam"}}},
         {"    1    0", "F   12    0    0    1   80      2.00"}},
        {"65 QUELDA not first (and date-checked)",
         {{"*", Op::InsertBefore, {"QUELDA    01/02/2004"}}},
         {"    1    1", "W   12    0    0    1   65", "F   12    0    0    1    2"}},
        {"4 spillway crest below the valley floor",
         {{"ASSURFACE", Op::Table,
           {asSurface("1", "50", "3", "1", "1", "200"), row({"0", "970"}), row({"100", "975"}), "ENDTABLE"}}},
         {"    1    0", "F   10    0    2    1    4    975.00"}},
        {"6 one crest-profile row",
         {{"CRESTPRFL", Op::Table, {"CRESTPRFL", row({"0", "1010"}), "ENDTABLE"}}},
         {"    1    0", "F    3    0    1    1    6"}},
        {"7 valley floor above the lowest top of dam",
         {{"CRESTPRFL", Op::Table, {"CRESTPRFL", row({"0", "975"}), row({"100", "976"}), "ENDTABLE"}},
          {"ASSURFACE", Op::Table, {}}},
         {"    1    0", "F    4    0    0    2    7    975.00"}},
        {"8 spillway crest above the top of dam",
         {{"ASSURFACE", Op::Table,
           {asSurface("1", "50", "3", "1", "1", "200"), row({"0", "1010.5"}), row({"100", "1011"}), "ENDTABLE"}}},
         {"    1    0", "F   10    0    0    1    8   1010.00   1011.00"}},
        {"9 upstream option", {{"OPTION", Op::Record, {rec({"OPTION", "NORMAL", "EARTH", "", "BREACH"})}}},
         {"    1    0", "F    1    0    0    1    9"}},
        {"10 downstream option INTER",
         {{"OPTION", Op::Record, {rec({"OPTION", "SIMPLE", "INTERNAL", "", "BREACH"})}}},
         {"    1    0", "F    1    0    0    2   10"}},
        {"16 model number", {{"HCMODEL", Op::Record, {rec({"HCMODEL", "3", "120", "1.0", "500"}) + "0.5"}}},
         {"    1    0", "F    2    0    0    1   16"}},
        {"16 erodibility out of range",
         {{"HCMODEL", Op::Record, {rec({"HCMODEL", "2", "120", "150", "500"}) + "0.5"}}},
         {"    1    0", "F    2    0    0    3   16"}},
        {"17 bottom width missing",
         {{"ASSURFACE", Op::Record, {asSurface("1", "", "3", "1", "1", "200")}}},
         {"    1    0", "F    9    0    0    1   17"}},
        {"18 template under a changed option",
         {{"OPTION", Op::Record, {rec({"OPTION", "DETAILED", "EARTH", "", "BREACH"})}},
          {"STROUTE", Op::InsertBefore,
           {"TEMPLATE", row({"0", "1010.2", "5"}), row({"50", "1010.3", "5"}), row({"100", "1010.1", "5"}),
            "ENDTABLE", rec({"OPTION", "SIMPLE", "EARTH", "", "BREACH"})}}},
         {"    2    2", "F    1    0    0    1   76", "F    1    0    0    1   79", "W    3    0    0    1   18",
          "W    3    0    0    1   18"}},
        {"19 downstream slope below 0",
         {{"DWNSTREAM", Op::Record, {rec({"DWNSTREAM", "-1", "5", "0.5", "2", "10"}) + "0.1"}}},
         {"    1    0", "F    3    0    0    1   19     -1.00      0.00"}},
        {"19 plasticity index below 0 is a warning",
         {{"DWNSTREAM", Op::Record, {rec({"DWNSTREAM", "3", "5", "0.5", "2", "-5"}) + "0.1"}}},
         {"    0    1", "W    3    0    0    5   19     -5.00      0.00"}},
        {"20 downstream slope above 20",
         {{"DWNSTREAM", Op::Record, {rec({"DWNSTREAM", "25", "5", "0.5", "2", "10"}) + "2.5"}}},
         {"    0    2", "W    3    0    0    1   20     25.00     20.00", "W    3    0    0    6   20      2.50      2.00"}},
        {"20 vegetal cover factor 0.95",
         {{"DWNSTREAM", Op::Record, {rec({"DWNSTREAM", "3", "5", "0.95", "2", "10"}) + "0.1"}}},
         {"    0    1", "W    3    0    0    3   20      0.95      0.90"}},
        {"21 vegetal cover factor 1.2 and maintenance code 4",
         {{"DWNSTREAM", Op::Record, {rec({"DWNSTREAM", "3", "5", "1.2", "4", "10"}) + "0.1"}}},
         {"    2    0", "F    3    0    0    3   21      1.20      0.00      1.00",
          "F    3    0    0    4   21      4.00      0.00      3.00"}},
        {"21 retardance index 1.0 under SIMPLE",
         {{"DWNSTREAM", Op::Record, {rec({"DWNSTREAM", "3", "1.0", "0.5", "2", "10"}) + "0.1"}}},
         {"    0    1", "W    3    0    0    2   21      1.00      0.10      2.00"}},
        {"a riprap face has no retardance index to check",
         {{"OPTION", Op::Record, {rec({"OPTION", "SIMPLE", "RIPRAP", "", "BREACH"})}},
          {"DWNSTREAM", Op::Record, {rec({"DWNSTREAM", "2.5", "", "0.5", "1.5"})}}},
         {"    0    0"}},
        {"20 riprap face slope above 20",
         {{"OPTION", Op::Record, {rec({"OPTION", "SIMPLE", "RIPRAP", "", "BREACH"})}},
          {"DWNSTREAM", Op::Record, {rec({"DWNSTREAM", "25", "1.3", "0.5", "1.5", "0.3"}) + "40"}}},
         {"    0    1", "W    3    0    0    1   20     25.00     20.00"}},
        {"boundary values fall inside their bands",
         {{"DWNSTREAM", Op::Record, {rec({"DWNSTREAM", "20", "0.1", "0.9", "3", "60"}) + "2"}},
          {"UPSTREAM", Op::Record, {rec({"UPSTREAM", "2"}) + "0.015"}},
          {"DAMCREST", Op::Record, {rec({"DAMCREST", "100", "10", "6"})}}},
         {"    0    0"}},
        {"21 crest index, crest width and upstream index",
         {{"UPSTREAM", Op::Record, {rec({"UPSTREAM", "3"}) + "20"}},
          {"DAMCREST", Op::Record, {rec({"DAMCREST", "120", "12", "3.0"})}}},
         {"    1    2", "W    3    0    0    1   20    120.00    100.00",
          "W    3    0    0    2   21     12.00      0.01     10.00",
          "F    3    0    0    2   21     20.00      0.01     15.00"}},
        {"19 upstream slope and 21 coefficient under COEFF",
         {{"OPTION", Op::Record, {rec({"OPTION", "COEFF", "EARTH", "", "BREACH"})}},
          {"UPSTREAM", Op::Record, {rec({"UPSTREAM", "1.5"}) + "50"}},
          {"DAMCREST", Op::Record, {rec({"DAMCREST", "10", "50", "7"})}}},
         {"    2    0", "F    3    0    0    3   21      7.00      0.00      6.00",
          "F    3    0    0    1   19      1.50      2.00"}},
        {"21 erosion model values",
         {{"HCMODEL", Op::Record, {rec({"HCMODEL", "2", "60", "1.0", "50"}) + "1.5"}}},
         {"    3    0", "F    2    0    0    5   21      1.50      0.00      1.00",
          "F    2    0    0    2   21     60.00     70.00    140.00",
          "F    2    0    0    4   21     50.00    100.00   5000.00"}},
        {"21 energy model coefficient",
         {{"HCMODEL", Op::Record, {rec({"HCMODEL", "1", "", "1.0", "", "0.5"}) + "60"}}},
         {"    1    0", "F    2    0    0    6   21     60.00      0.00     50.00"}},
        {"22 rating table starting below the structure table; its crest below the dam base stops the engine",
         {{"ASSURFACE", Op::Table, {"ASRATING  1SPW1     1", row({"975", "0"}), row({"1000", "50"}), "ENDTABLE"}}},
         {"    1    2", "W   11    0    0    1   22", "W    4    0    0    1   89    975.00    980.00",
          "F    4    0    0    1   82    975.00    980.00    980.00"}},
        {"63 rating table ending above the structure table",
         {{"ASSURFACE", Op::Table, {"ASRATING  1SPW1     1", row({"990", "0"}), row({"1015", "50"}), "ENDTABLE"}}},
         {"    0    1", "W   11    0    0    1   63   1015.00   1012.00      0.00"}},
        {"64 first rating discharge not zero",
         {{"ASSURFACE", Op::Table, {"ASRATING  1SPW1     1", row({"990", "5"}), row({"1000", "50"}), "ENDTABLE"}}},
         {"    1    0", "F   10    0    1    2   64"}},
        {"23 rating elevations and discharges",
         {{"ASSURFACE", Op::Table,
           {"ASRATING  1SPW1     1", row({"1000", "0"}), row({"1005", "50"}), row({"1003", "40"}), "ENDTABLE"}}},
         {"    2    0", "F   10    0    3    1   23   1003.00   1005.00", "F   10    0    3    2   23     40.00     50.00"}},
        {"23 structure elevations (falling storage passes)",
         {{"STRUCTURE", Op::Table,
           {"STRUCTURE DAM1", srow({"980", "", "0", "0"}), srow({"1000", "", "400", "20"}),
            srow({"990", "", "100", "40"}), srow({"1012", "", "900", "60"}), "ENDTABLE"}}},
         {"    1    0", "F    4    0    3    1   23    990.00   1000.00"}},
        {"23 variable hydrograph times",
         {{"HYD", Op::Table,
           {hydV, row({"0", "100"}), row({"1", "200"}), row({"0.5", "150"}), row({"2", "50"}), "ENDTABLE"}}},
         {"    1    0", "F    5    0    3    1   23      0.50      1.00"}},
        {"constant hydrograph rows are not checked",
         {{"HYD", Op::Table, {rec({"HYD", "INFLOW", "0.1", "0"}) + "0C", srow({"5", "-3", "1"}), "ENDTABLE"}}},
         {"    0    0"}},
        {"23 crest-profile stations",
         {{"CRESTPRFL", Op::Table,
           {"CRESTPRFL", row({"0", "1010"}), row({"200", "1010.5"}), row({"100", "1010"}), "ENDTABLE"}}},
         {"    1    0", "F    3    0    3    1   23    100.00    200.00"}},
        {"23 spillway profile stations",
         {{"ASSURFACE", Op::Table,
           {asSurface("1", "50", "3", "1", "1", "200"), row({"100", "1005"}), row({"0", "1004"}), "ENDTABLE"}}},
         {"    1    0", "F   10    0    2    1   23      0.00    100.00"}},
        {"23 tailwater elevations and outflows",
         {{"TAILWATER", Op::Table,
           {"TAILWATER", row({"980", "0"}), row({"985", "100"}), row({"984", "90"}), "ENDTABLE"}}},
         {"    2    0", "F    8    0    3    1   23    984.00    985.00", "F    8    0    3    2   23     90.00    100.00"}},
        {"23, 20, 19, 21 template rows",
         {{"OPTION", Op::Record, {rec({"OPTION", "DETAILED", "EARTH", "", "BREACH"})}},
          {"STROUTE", Op::InsertBefore,
           {"TEMPLATE", row({"0", "1011", "5"}), row({"50", "1010.2", "0.008"}), row({"40", "1010.2", "1.0"}),
            "ENDTABLE"}}},
         {"    2    2", "W    3    0    1    2   20   1011.00   1010.50", "F    3    0    2    3   19      0.01      0.01",
          "F    3    0    3    1   23     40.00     50.00", "W    3    0    3    3   21      1.00      0.10      2.00"}},
        {"25 template without DETAILED",
         {{"STROUTE", Op::InsertBefore, {"TEMPLATE", row({"0", "1010.2", "50"}), "ENDTABLE"}}},
         {"    0    1", "W    1    0    0    1   25"}},
        {"27 two template rows",
         {{"OPTION", Op::Record, {rec({"OPTION", "DETAILED", "EARTH", "", "BREACH"})}},
          {"STROUTE", Op::InsertBefore, {"TEMPLATE", row({"0", "1010.2", "5"}), row({"50", "1010.3", "5"}), "ENDTABLE"}}},
         {"    1    0", "F    3    0    2    1   27"}},
        {"30 first tailwater below the valley floor (outflow not looked at)",
         {{"TAILWATER", Op::Table, {"TAILWATER", row({"975", "10"}), row({"985", "100"}), "ENDTABLE"}}},
         {"    0    1", "W    8    0    1    1   30    975.00    980.00"}},
        {"30 valley floor above the structure table",
         {{"STROUTE", Op::Record, {rec({"STROUTE", "990", "985"}) + "ELEV"}}},
         {"    1    1", "W    8    0    1    1   30    980.00    985.00", "F    4    0    0    1   30    980.00    985.00"}},
        {"31 routing start below the valley floor",
         {{"STROUTE", Op::Record, {rec({"STROUTE", "975", "980"}) + "ELEV"}}},
         {"    1    0", "F    4    0    0    1   31    975.00    980.00"}},
        {"31 not for a discharge start",
         {{"STROUTE", Op::Record, {rec({"STROUTE", "50", "980"}) + "DISCH"}}}, {"    0    0"}},
        {"33 spillway number 4", {{"ASSURFACE", Op::Record, {asSurface("4", "50", "3", "1", "1", "200")}}},
         {"    1    0", "F    9    0    0    1   33"}},
        {"33 rating spillway number 0",
         {{"ASSURFACE", Op::Table, {"ASRATING  0SPW1     1", row({"990", "0"}), row({"1000", "50"}), "ENDTABLE"}}},
         {"    1    0", "F   11    0    0    1   33"}},
        {"34 first and last structure discharges",
         {{"STRUCTURE", Op::Table,
           {"STRUCTURE DAM1", srow({"980", "5", "0", "0"}), srow({"1012", "150", "900", "60"}), "ENDTABLE"}}},
         {"    1    0", "F    4    0    2    2   34"}},
        {"35 drawdown routed with a time step of 0: no time passes",
         {{"OPTION", Op::Record, {rec({"OPTION", "SIMPLE", "EARTH", "", "DRAWDOWN", "1000", "FEET"}) + "240"}},
          {"HYD", Op::Record, {rec({"HYD", "INFLOW", "", "0"}) + "0C"}}},
         {"    1    0", "F    5    0    0    1   35"}},
        {"37 top of dam above the structure table",
         {{"CRESTPRFL", Op::Table, {"CRESTPRFL", row({"0", "1010"}), row({"100", "1013"}), "ENDTABLE"}}},
         {"    0    1", "W    4    0    0    1   37   1012.00   1013.00"}},
        {"38 one structure row",
         plus(kNoPrincipalSpillway, {{"STRUCTURE", Op::Table, {"STRUCTURE DAM1", srow({"1012", "", "100", "60"}), "ENDTABLE"}}}),
         {"    1    0", "F    4    0    1    1   38"}},
        {"40 no storage or area",
         {{"STRUCTURE", Op::Table,
           {"STRUCTURE DAM1", srow({"980", "", "0", "0"}), srow({"1012", "", "0", "0"}), "ENDTABLE"}}},
         {"    1    0", "F    4    0    2    1   40"}},
        {"38 and 40 on an empty table",
         plus(kNoPrincipalSpillway, {{"STRUCTURE", Op::Table, {"STRUCTURE DAM1", "ENDTABLE"}}}),
         {"    2    0", "F    4    0    0    1   38", "F    4    0    0    1   40"}},
        {"39 negative storage, too wide to print",
         {{"STRUCTURE", Op::Table,
           {"STRUCTURE DAM1", srow({"980", "", "0", "0"}), srow({"990", "", "-123456789", "20"}),
            srow({"1012", "", "900", "60"}), "ENDTABLE"}}},
         {"    1    0", "F    4    0    2    1   39-1.235E+08"}},
        {"41 routing start above the structure table",
         {{"STROUTE", Op::Record, {rec({"STROUTE", "1015", "980"}) + "ELEV"}}},
         {"    1    0", "F    4    0    0    1   41   1015.00   1012.00"}},
        {"42 type code missing",
         {{"STRUCTURE", Op::Table,
           {"STRUCTURE DAM1", srow({"980", "0", "0", "0"}), srow({"1012", "150", "900", "60"}), "ENDTABLE"}},
          {"PSpDATA", Op::Record, {psData("1", "100", "36", "0", "0.013", "970", "968", "")}}},
         {"    1    0", "F    4    0    0    1   42"}},
        {"43 type code invalid",
         {{"STRUCTURE", Op::Table,
           {"STRUCTURE DAM1", srow({"980", "0", "0", "0"}), srow({"1012", "150", "900", "60"}), "ENDTABLE"}},
          {"PSpDATA", Op::Record, {psData("1", "100", "36", "0", "0.013", "970", "968", "XX")}}},
         {"    1    0", "F    6    0    0    8   43"}},
        {"44 first tailwater outflow",
         {{"TAILWATER", Op::Table, {"TAILWATER", row({"980", "10"}), row({"985", "100"}), "ENDTABLE"}}},
         {"    0    1", "W    8    0    1    1   44     10.00"}},
        {"45 no coefficients, no further conduit finding",
         {{"PSpCOEFFS", Op::Record, {}}, {"PSpDATA", Op::Record, {psData("1", "100", "36", "0", "0.5", "970", "975", "TC")}}},
         {"    1    0", "F    7    3    0    0   45"}},
        {"46 orifice area above the conduit area",
         {{"PSpCOEFFS", Op::Record, {rec({"PSpCOEFFS", "0.6", "8", "3.0", "0.6", "3.1", "0"})}}},
         {"    1    0", "F    7    3    0    2   46      8.00      7.07"}},
        {"46 rectangular conduit area",
         {{"PSpDATA", Op::Record, {psData("1", "100", "3", "2", "0.013", "970", "968", "SR")}},
          {"PSpCOEFFS", Op::Record, {rec({"PSpCOEFFS", "0.6", "6.4", "3.0", "0.6", "3.1", "0"})}}},
         {"    1    0", "F    7    3    0    2   46      6.40      6.00"}},
        {"orifice areas up to the conduit area and 5 % above pass",
         {{"PSpCOEFFS", Op::Record, {rec({"PSpCOEFFS", "0.6", "7.4", "3.0", "0.6", "3.1", "0"})}}},
         {"    0    0"}},
        {"a small orifice area passes",
         {{"PSpCOEFFS", Op::Record, {rec({"PSpCOEFFS", "0.6", "2", "3.0", "0.6", "3.1", "0"})}}},
         {"    0    0"}},
        {"hood inlet, clean", hoodDeck("975", "968"), {"    0    0"}},
        // An error: with a length from the bend to the outlet the engine
        // stops (without one it is a warning).
        {"47 hood outlet above the bend", hoodDeck("975", "978"),
         {"    1    0", "F    7    4    0    3   47    975.00    978.00"}},
        {"49 and 48 hood at or above the crest", hoodDeck("1005", "1000"),
         {"    2    0", "F    7    4    0    3   49   1005.00   1000.00", "F    7    4    0    4   48   1000.00   1000.00"}},
        {"21 hood coefficient", hoodDeck("975", "968", "0.3"),
         {"    0    1", "W    7    4    0    5   21      0.30      0.50      1.40"}},
        {"50 low-stage crest above the high-stage crest",
         {{"PSpINLET", Op::Record, {rec({"PSpINLET", "0.5", "10", "1000", "1001", "2", "3"})}}},
         {"    0    1", "W    7    3    0    4   50   1001.00   1000.00"}},
        {"19 high-stage crest below the structure table",
         {{"PSpINLET", Op::Record, {rec({"PSpINLET", "0.5", "10", "975", "970", "2", "3"})}}},
         {"    1    0", "F    7    1    0    3   19    975.00    980.00"}},
        {"20 high-stage crest above the structure table",
         {{"PSpINLET", Op::Record, {rec({"PSpINLET", "0.5", "10", "1020", "995", "-2", "3"})}}},
         {"    2    0", "F    7    1    0    3   20   1020.00   1012.00", "F    7    3    0    5   19     -2.00      0.00"}},
        {"21 two-stage coefficients",
         {{"PSpCOEFFS", Op::Record, {rec({"PSpCOEFFS", "0.6", "0", "1.5", "1.2", "5", "-1"})}}},
         {"    1    3", "W    7    3    0    3   21      1.50      2.00      4.50",
          "W    7    3    0    4   21      1.20      0.20      1.00",
          "W    7    3    0    5   21      5.00      2.00      4.50", "F    7    3    0    6   19     -1.00      0.00"}},
        {"51 and 52 conduit count and length",
         {{"PSpDATA", Op::Record, {psData("4", "", "36", "0", "0.013", "970", "968", "TC")}}},
         {"    2    0", "F    7    2    0    1   51", "F    7    2    0    2   52"}},
        {"53 and 54 outlet above the riser, Manning's n",
         {{"PSpDATA", Op::Record, {psData("1", "100", "36", "0", "0.2", "970", "972", "TC")}}},
         {"    1    2", "W    7    2    0    4   21      0.20      0.01      0.10",
          "W    7    2    0    5   53    972.00    970.00", "F    7    2    0    6   54    972.00    970.00"}},
        {"53 outlet at the high-stage crest",
         {{"PSpDATA", Op::Record, {psData("1", "100", "36", "0", "0.013", "1000", "1000", "TC")}}},
         {"    1    0", "F    7    2    0    6   53   1000.00   1000.00"}},
        {"rectangular conduit, clean",
         {{"PSpDATA", Op::Record, {psData("1", "100", "3", "2", "0.013", "970", "968", "SR")}}}, {"    0    0"}},
        {"55 and 56 riser above the crests",
         {{"PSpDATA", Op::Record, {psData("1", "100", "3", "2", "0.013", "1001", "968", "SR")}}},
         {"    2    0", "F    7    2    0    5   55   1001.00   1000.00", "F    7    2    0    5   56   1001.00    995.00"}},
        {"57 and 58 rectangular conduit without height and width",
         {{"PSpDATA", Op::Record, {psData("1", "100", "", "", "0.013", "970", "968", "TR")}}},
         {"    2    0", "F    7    2    0    4   57", "F    7    2    0    3   58"}},
        {"59 circular conduit without diameter",
         {{"PSpDATA", Op::Record, {psData("1", "100", "", "0", "0.013", "970", "968", "SC")}}},
         {"    1    0", "F    7    2    0    3   59"}},
        {"no principal spillway checks with NOPS",
         {{"OPTION", Op::Record, {rec({"OPTION", "SIMPLE", "EARTH", "NOPS", "BREACH"})}},
          {"PSpDATA", Op::Record, {psData("9", "", "", "", "5", "970", "999", "QQ")}}},
         {"    0    0"}},
        {"66 drawdown in feet without an elevation",
         {{"OPTION", Op::Record, {rec({"OPTION", "SIMPLE", "EARTH", "", "DRAWDOWN", "", "FEET"}) + "240"}}},
         {"    1    0", "F    1    0    0    5   66"}},
        {"67 drawdown percentage 150",
         {{"OPTION", Op::Record, {rec({"OPTION", "SIMPLE", "EARTH", "", "DRAWDOWN", "150", "PERCENT"}) + "240"}}},
         {"    1    0", "F    1    0    0    5   67"}},
        {"percentage 0.5 reads as 50",
         {{"OPTION", Op::Record, {rec({"OPTION", "SIMPLE", "EARTH", "", "DRAWDOWN", "0.5", "PERCENT"}) + "240"}}},
         {"    0    0"}},
        {"70 drawdown elevation at the low crest",
         {{"OPTION", Op::Record, {rec({"OPTION", "SIMPLE", "EARTH", "", "DRAWDOWN", "99.8024", "PERCENT"}) + "240"}}},
         {"    0    1", "W    1    0    0    1   70"}},
        {"70 drawdown elevation at the spillway crest",
         {{"OPTION", Op::Record, {rec({"OPTION", "SIMPLE", "EARTH", "", "DRAWDOWN", "99.3083", "PERCENT"}) + "240"}}},
         {"    0    1", "W    1    0    0    1   70"}},
        {"70 drawdown elevation at the routing start",
         {{"OPTION", Op::Record, {rec({"OPTION", "SIMPLE", "EARTH", "", "DRAWDOWN", "50", "PERCENT"}) + "240"}},
          {"STROUTE", Op::Record, {rec({"STROUTE", "506", "500"}) + "ELEV"}}},
         {"    0    1", "W    1    0    0    1   70"}},
        {"70 drawdown elevation at the principal-spillway crest",
         {{"OPTION", Op::Record, {rec({"OPTION", "SIMPLE", "EARTH", "", "DRAWDOWN", "98.81423", "PERCENT"}) + "240"}}},
         {"    0    1", "W    1    0    0    1   70"}},
        {"69 zero storage above the valley floor",
         {{"STRUCTURE", Op::Table,
           {"STRUCTURE DAM1", srow({"985", "", "0", "0"}), srow({"1012", "", "900", "60"}), "ENDTABLE"}}},
         {"    1    0", "F    4    0    2    3   69    985.00    980.00    980.00"}},
        {"69 zero storage on the line through the first two rows",
         {{"STRUCTURE", Op::Table,
           {"STRUCTURE DAM1", srow({"990", "", "100", "10"}), srow({"1000", "", "300", "30"}),
            srow({"1012", "", "900", "60"}), "ENDTABLE"}}},
         {"    1    0", "F    4    0    2    3   69    985.00    980.00    980.00"}},
        {"69 made once when TAILWATER comes first",
         {{"TAILWATER", Op::Table, {}},
          {"STROUTE", Op::InsertBefore, {"TAILWATER", row({"980", "0"}), row({"985", "100"}), "ENDTABLE"}},
          {"STRUCTURE", Op::Table,
           {"STRUCTURE DAM1", srow({"985", "", "0", "0"}), srow({"1012", "", "900", "60"}), "ENDTABLE"}}},
         {"    1    0", "F    4    0    2    3   69    985.00    980.00    980.00"}},
        {"no zero-storage check off a breach run",
         {{"OPTION", Op::Record, {rec({"OPTION", "SIMPLE", "EARTH", "", "NOBREACH"})}},
          {"STRUCTURE", Op::Table,
           {"STRUCTURE DAM1", srow({"985", "", "0", "0"}), srow({"1012", "", "900", "60"}), "ENDTABLE"}}},
         {"    0    0"}},
        {"71 and 72 stability spillway without its values",
         {{"ASSURFACE", Op::Record, {asSurface("1", "50", "3", "2", "", "")}}},
         {"    2    0", "F    9    0    0    1   71", "F    9    0    0    1   72"}},
    };
    for (const Case& c : cases) {
        auto deck = applyEdits(cleanDeck(), c.edits);
        // Joined with CR LF so that the comparison covers the line ends along with the text.
        std::string want = joinCrLf(c.want);
        // Both routes are compared with the same text. When only the program's comparison fails,
        // the fault lies in the command, the file handling or an outdated binary, and not in the
        // checks.
        EXPECT_EQ(checkWithProgram(deck), want) << c.name;
        EXPECT_EQ(checkWithLibrary(deck), want) << c.name;
    }
}

// Cases the deck format leaves undefined end in an orderly findings file.
TEST(DeckCheckRobustness, UndefinedCasesNeverCrash) {
    struct Case {
        const char* name;
        std::vector<Edit> edits;
        const char* want;
    };
    // The zero-storage elevation comes from the straight line through the first two rows. Rows at
    // 990 with 100 and 1000 with 300 reach zero at 985, but with 100 in both rows the line is
    // flat, the division would be by zero, and no finding may be made. The same holds for a single
    // row, which has no line. In the last case only ten of the nines fit the slope's field, so the
    // value reads as about 1.0E+10 and is written with an exponent.
    const std::vector<Case> cases = {
        {"the last table has no ENDTABLE",
         {{"ASSURFACE", Op::Table,
           {asSurface("1", "50", "3", "1", "1", "200"), row({"0", "1005"}), row({"100", "1004"})}},
          {"OUTPUT", Op::Record, {}}},
         "    0    0\r\n"},
        {"equal first storages: no straight line, no zero-storage finding",
         {{"STRUCTURE", Op::Table,
           {"STRUCTURE DAM1", srow({"990", "", "100", "10"}), srow({"1000", "", "100", "30"}),
            srow({"1012", "", "900", "60"}), "ENDTABLE"}}},
         "    0    0\r\n"},
        {"one structure row with storage: no zero-storage finding",
         plus(kNoPrincipalSpillway,
              {{"STRUCTURE", Op::Table, {"STRUCTURE DAM1", srow({"1012", "", "100", "60"}), "ENDTABLE"}}}),
         "    1    0\r\nF    4    0    1    1   38\r\n"},
        {"DWNSTREAM ahead of OPTION: option-dependent checks are skipped, the order is an error",
         {{"DWNSTREAM", Op::Record, {}},
          {"OPTION", Op::InsertBefore, {rec({"DWNSTREAM", "-3", "50", "5", "9", "-1"}) + "9"}}},
         "    1    0\r\nF    1    0    0    1   79\r\n"},
        {"an empty tailwater table in a breach run",
         {{"TAILWATER", Op::Table, {"TAILWATER", "ENDTABLE"}}}, "    0    0\r\n"},
        {"spillway number 7 with a profile",
         {{"ASSURFACE", Op::Record, {asSurface("7", "50", "3", "1", "1", "200")}}},
         "    1    0\r\nF    9    0    0    1   33\r\n"},
        {"a drawdown deck without a hydrograph or structure table: the engine computes nothing",
         {{"OPTION", Op::Record, {rec({"OPTION", "SIMPLE", "EARTH", "", "DRAWDOWN", "50", "PERCENT"}) + "240"}},
          {"HYD", Op::Table, {}},
          {"STRUCTURE", Op::Table, {}}},
         "    1    1\r\nW    5    0    0    1   35\r\nF    4    0    0    1   38\r\n"},
        {"huge numbers",
         {{"DWNSTREAM", Op::Record, {rec({"DWNSTREAM", "99999999999999999999", "5", "0.5", "2", "10"}) + "0.1"}}},
         "    0    1\r\nW    3    0    0    1   20 1.000E+10     20.00\r\n"},
    };
    // Running the program, and not the library, keeps a crash inside the child process. It then
    // shows up as a failed status or a missing findings file, and the remaining cases still run.
    for (const Case& c : cases) {
        auto deck = applyEdits(cleanDeck(), c.edits);
        EXPECT_EQ(checkWithProgram(deck), c.want) << c.name;
    }
    // A file that is not a deck at all, and an empty one.
    EXPECT_EQ(checkWithProgram({}), "    6\r\nF    3    0    0    0   32      0.00\r\nF    3    0    0    0   32      0.00\r\n"
                                    "F    3    0    0    0   32      0.00\r\nF    3    0    0    0   32      0.00\r\n"
                                    "F    2    0    0    0   32      0.00\r\nF    4    0    0    0   32      0.00\r\n");
    // The length is given explicitly because the text consists of zero bytes, which would end a C
    // string at once. The bytes added after them lie outside ASCII and are negative where char is
    // signed.
    std::string binary(200, '\0');
    binary += "\xff\xfe garbage";
    std::vector<std::string> junk = {binary, std::string(5000, '7')};
    std::string out = checkWithProgram(junk);
    // The sixth character matters: a carriage return straight after the first number shows the
    // missing-section form, since the ordinary first line would go on with the count of warnings.
    // The 6 is the same count an empty deck gets.
    EXPECT_EQ(out.substr(0, 6), "    6\r");
}

// Decks the dam engine stops on, reads otherwise than they show, or reads
// exactly as the clean deck: the checker errs on the first two and is silent
// on the last. Each expectation was checked against the engine (QueldaSim on
// the same deck).
TEST(DeckCheckAgainstTheEngine, StopsDropsAndLayoutReadTheSame) {
    struct Case {
        const char* name;
        std::vector<Edit> edits;
        std::vector<std::string> want;
    };
    // The elevation starts in column 21, as the width does in an ASSURFACE head. It agrees with
    // the first rating row, and that row has a discharge of 0, so the table brings no finding of
    // its own into the cases that use it.
    const std::string asRatingHead = "ASRATING  1         1005";
    // Used behind a TAILWATER table that has lost its ENDTABLE, with two different results. If
    // TAILWATER has rows, the deck still reads as intended and is clean. If it is empty, the
    // ASRATING head is swallowed, which gives code 78, and the two rating rows then belong to no
    // table, which gives code 77.
    const std::vector<std::string> ratingTable = {asRatingHead, row({"1005", "0"}), row({"1006", "50"}), "ENDTABLE"};
    // The number at the end of some edits picks which match is changed: 3 is STRUCTURE's ENDTABLE
    // and 4 is TAILWATER's. Adding a table to the fixture ahead of these would shift the numbers.
    // The cases fall into three groups, stops, different readings and equal readings, and the last
    // is as important as the others, because a checker that complains about a deck the engine
    // reads correctly is wrong too.
    const std::vector<Case> cases = {
        // The engine stops.
        {"no ENDRUN", {{"ENDRUN", Op::Record, {}}}, {"    1    0", "F   12    0    0    1   73"}},
        {"the only spillway numbered 2",
         {{"ASSURFACE", Op::Record, {asSurface("2", "50", "3", "1", "1", "200")}}},
         {"    1    0", "F    9    0    0    1   74"}},
        {"an HYD table without rows", {{"HYD", Op::Table, {rec({"HYD", "INFLOW", "0.1", "0"}) + "0C", "ENDTABLE"}}},
         {"    1    0", "F    5    0    0    1   75"}},
        {"the ASSURFACE table given twice",
         {{"OUTPUT", Op::InsertBefore,
           {asSurface("1", "50", "3", "1", "1", "200"), row({"0", "1005", "5", "0.5", "2", "1"}),
            row({"100", "1004", "5", "0.5", "2", "1"}), "ENDTABLE"}}},
         {"    1    0", "F    9    0    0    1   74"}},
        {"an empty TAILWATER table without ENDTABLE takes the ASRATING head as its row",
         {{"TAILWATER", Op::Table, {"TAILWATER"}}, {"ASSURFACE", Op::Table, ratingTable}},
         {"    2    0", "F    8    0    0    1   78", "F   12    0    1    1   77"}},
        {"a non-blank in columns 1-10 of a table row",
         {{"                    990", Op::Record, {"x" + srow({"990", "", "100", "20"}).substr(1)}}},
         {"    4    1", "F    4    0    1    1   38", "F    4    0    1    1   40", "F   12    0    0    1    1",
          "F    4    0    0    1   41    985.00    980.00", "W    4    0    0    1   37    980.00   1010.50"}},
        // The engine reads otherwise than the deck shows.
        {"a comment line inside a table ends it for the engine",
         {{"          100       1010.5", Op::InsertBefore, {"*         surveyed again"}}},
         {"    2    0", "F    3    0    1    1    6", "F   12    0    1    1   77"}},
        {"a table given twice with other values: the engine keeps the second",
         {{"STRUCTURE", Op::InsertBefore,
           {"STRUCTURE DAM1", srow({"980", "", "0", "0"}), srow({"995", "", "150", "30"}), srow({"1012", "", "900", "60"}),
            "ENDTABLE"}}},
         {"    1    0", "F    4    0    0    1   76"}},
        {"a record given twice with other values",
         {{"DAMCREST", Op::InsertBefore, {rec({"DAMCREST", "12", "5", "3.0"})}}}, {"    1    0", "F    3    0    0    1   76"}},
        {"OPTION after DAMCREST and DWNSTREAM",
         {{"OPTION", Op::Record, {}},
          {"PSpINLET", Op::InsertBefore, {rec({"OPTION", "SIMPLE", "EARTH", "", "BREACH"})}}},
         {"    1    0", "F    1    0    0    1   79"}},
        {"OPTION COEFF after DAMCREST: the engine reads no discharge coefficient",
         {{"OPTION", Op::Record, {}},
          {"DWNSTREAM", Op::InsertBefore, {rec({"OPTION", "COEFF", "EARTH", "", "BREACH"})}}},
         {"    1    0", "F    1    0    0    1   79"}},
        {"a row the ENDTABLE leaves behind",
         {{"STRUCTURE", Op::Table,
           {"STRUCTURE DAM1", srow({"980", "", "0", "0"}), srow({"990", "", "100", "20"}), srow({"1000", "", "400", "40"}),
            "ENDTABLE", srow({"1012", "", "900", "60"})}}},
         {"    1    1", "F   12    0    1    1   77", "W    4    0    0    1   37   1000.00   1010.50"}},
        {"the ASSURFACE table without ENDTABLE takes the OUTPUT record",
         {{"ASSURFACE", Op::Table,
           {asSurface("1", "50", "3", "1", "1", "200"), row({"0", "1005", "5", "0.5", "2", "1"}),
            row({"100", "1004", "5", "0.5", "2", "1"})}}},
         {"    1    0", "F    9    0    0    1   78"}},
        // The engine computes what the clean deck gives.
        {"STRUCTURE's ENDTABLE indented", {{"ENDTABLE", Op::Record, {" ENDTABLE"}, 3}}, {"    0    0"}},
        {"STRUCTURE's ENDTABLE in lower case", {{"ENDTABLE", Op::Record, {"endtable"}, 3}}, {"    0    0"}},
        {"STRUCTURE's ENDTABLE missing", {{"ENDTABLE", Op::Record, {}, 3}}, {"    0    0"}},
        {"a non-empty TAILWATER table without ENDTABLE before ASRATING",
         {{"ENDTABLE", Op::Record, {}, 4}, {"ASSURFACE", Op::Table, ratingTable}}, {"    0    0"}},
        {"the upstream option word one column into its field",
         {{"OPTION", Op::Record, {"OPTION     SIMPLE   EARTH               BREACH"}}}, {"    0    0"}},
        {"the downstream option word one column into its field",
         {{"OPTION", Op::Record, {"OPTION    SIMPLE     EARTH              BREACH"}}}, {"    0    0"}},
        {"a comment as a table's last line", {{"ENDTABLE", Op::InsertBefore, {"*         end of the profile"}, 2}},
         {"    0    0"}},
        {"a section given twice alike", {{"DAMCREST", Op::InsertBefore, {rec({"DAMCREST", "10", "5", "3.0"})}}},
         {"    0    0"}},
    };
    for (const Case& c : cases) {
        auto deck = applyEdits(cleanDeck(), c.edits);
        std::string want = joinCrLf(c.want);
        EXPECT_EQ(checkWithLibrary(deck), want) << c.name;
    }
}

namespace {

// The clean deck's sections as [first, last] line indexes: each record, and
// each table from its head to its ENDTABLE (ENDRUN excluded).
std::vector<std::pair<std::size_t, std::size_t>> sectionsOf(const std::vector<std::string>& deck) {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    // rfind with position 0 tests only the start of the line, so it serves as a prefix test and
    // does not search the whole string. The loop stops at ENDRUN because that record ends the deck
    // and must not be repeated or moved by the tests.
    for (std::size_t i = 0; i < deck.size() && deck[i].rfind("ENDRUN", 0) != 0; ++i) {
        std::size_t last = i;
        // A table is told from a single record by the blank first column of the lines behind its
        // head. For a head at index 5 with rows at 6, 7 and 8, last ends at 9, the ENDTABLE. With
        // no such line it stays at the head. This works only for tables that have rows and are
        // closed, as the fixture's are; rows running to the end of the deck would leave last one
        // past the final line.
        if (deck[i][0] != ' ' && deck[i].rfind("ENDTABLE", 0) != 0)
            for (std::size_t j = i + 1; j < deck.size() && deck[j][0] == ' '; ++j) last = j + 1;
        out.emplace_back(i, last);
        // Continues behind the section just stored, with the loop's own increment taking the last
        // step. Without this the rows of a table would be listed again as sections of their own.
        i = last;
    }
    return out;
}

}  // namespace

// Where every table of the clean deck ends: however its ENDTABLE is written,
// the engine ends the table at the first record with something in columns
// 1-10; a comment among the rows ends it early and leaves the rows after it
// unread, a comment as the last line loses nothing.
TEST(DeckCheckAgainstTheEngine, EveryTableEndsWhereTheEngineEndsIt) {
    const auto clean = cleanDeck();
    int tables = 0;
    for (auto [head, last] : sectionsOf(clean)) {
        // A single record begins and ends on the same line and has no table end to test.
        if (last == head) continue;
        ++tables;
        const std::string name = clean[head].substr(0, 10);
        // Ends the whole test if the section was not cut at its ENDTABLE, because the edits below
        // replace, remove and insert lines relative to that index.
        ASSERT_EQ(clean[last], "ENDTABLE") << name;
        // The ASSURFACE table, followed by OUTPUT, takes that record as its
        // end when its ENDTABLE is gone.
        const bool takesNext = name.rfind("ASSURFACE", 0) == 0;
        // The spellings share one property: they have text somewhere in columns 1-10. Five leading
        // blanks still leave the first letters in columns 6-10, and "ENDTA" shows that the full
        // word is not needed. The empty string stands for removing the line, so that the next
        // section's head has to end the table.
        for (const std::string ending : {" ENDTABLE", "     ENDTABLE", "endtable", "EndTable", "ENDTA",
                                         "ENDTABLE  end of the table", ""}) {
            auto deck = clean;
            if (ending.empty())
                deck.erase(deck.begin() + static_cast<long>(last));
            else
                deck[last] = ending;
            const std::string want =
                ending.empty() && takesNext ? "    1    0\r\nF    9    0    0    1   78\r\n" : "    0    0\r\n";
            EXPECT_EQ(checkWithLibrary(deck), want) << name << " ending \"" << ending << "\"";
        }
        // Starts at head + 2 so that at least one row stays above the comment, and stops before
        // last so that at least one row is cut off below it. With the head at 5 and ENDTABLE at 9
        // the comment goes in at 7 and 8. A comment directly behind the head would empty the
        // table, and one just before ENDTABLE loses no row and is tested separately below.
        for (std::size_t at = head + 2; at < last; ++at) {
            auto deck = clean;
            deck.insert(deck.begin() + static_cast<long>(at), "*         a note among the rows");
            const std::string out = checkWithLibrary(deck);
            // Only the presence of the finding is tested. A table cut short can bring others with
            // it, such as code 6 for a crest profile left with one row, and these differ from
            // table to table.
            EXPECT_NE(out.find("\r\nF   12    0    1    1   77\r\n"), std::string::npos) << name << " comment at " << at;
        }
        auto deck = clean;
        // The comment ends the table, and the real ENDTABLE behind it becomes a stray one, which
        // is passed over. All rows have been read by then, so nothing may be reported.
        deck.insert(deck.begin() + static_cast<long>(last), "COMMENT   the last line");
        EXPECT_EQ(checkWithLibrary(deck), "    0    0\r\n") << name << " comment as the last line";
    }
    // Guards the loop itself. If sectionsOf failed to recognise a table, its checks would be
    // skipped without a failure. The number has to be changed when a table is added to the
    // fixture.
    EXPECT_EQ(tables, 5);
}

// An option word is found anywhere in its field, as the engine finds it; a
// word cut by the field's end is not recognised (and the engine stops).
TEST(DeckCheckAgainstTheEngine, OptionWordsAnywhereInTheirField) {
    // Five letters are enough for recognition. At shift 5 the ten columns hold "SIMPL" and the
    // option is still accepted, and EARTH just fits whole. At shift 6 only "SIMP" and "EART" are
    // left, and both are refused. That is why the two words share the same limit although their
    // lengths differ.
    for (std::size_t shift = 0; shift <= 6; ++shift) {
        const std::string up = std::string(shift, ' ') + "SIMPLE";
        const std::string down = std::string(shift, ' ') + "EARTH";
        // substr cuts the shifted word at the field's tenth column, so its tail cannot run into
        // the next option field and cause a different finding.
        auto deck = applyEdits(cleanDeck(), {{"OPTION", Op::Record, {rec({"OPTION", up.substr(0, 10), "EARTH", "", "BREACH"})}}});
        EXPECT_EQ(checkWithLibrary(deck), shift <= 5 ? "    0    0\r\n" : "    1    0\r\nF    1    0    0    1    9\r\n")
            << "upstream shift " << shift;
        deck = applyEdits(cleanDeck(), {{"OPTION", Op::Record, {rec({"OPTION", "SIMPLE", down.substr(0, 10), "", "BREACH"})}}});
        // The same limit for the downstream word, reported as code 10 on field 2, where the
        // upstream word gives code 9 on field 1. The other field stays unshifted in each deck, so
        // one finding at most can come up.
        EXPECT_EQ(checkWithLibrary(deck), shift <= 5 ? "    0    0\r\n" : "    1    0\r\nF    1    0    0    2   10\r\n")
            << "downstream shift " << shift;
    }
}

// Every section of the clean deck given twice alike reads as once, except a
// spillway head: the engine counts the heads, so spillway 1 given twice
// leaves spillway 2 empty. (A second QUELDA record has its own warning.)
TEST(DeckCheckAgainstTheEngine, EverySectionGivenTwiceAlike) {
    const auto clean = cleanDeck();
    for (auto [first, last] : sectionsOf(clean)) {
        auto deck = clean;
        // The copy goes directly behind the original, so the order of the sections does not change
        // and no order finding can arise. The lines are taken from clean and not from deck,
        // because inserting a range of a vector into that same vector is undefined. The + 1 on the
        // end makes the inclusive last index into the iterator past the end that insert expects.
        deck.insert(deck.begin() + static_cast<long>(last) + 1, clean.begin() + static_cast<long>(first),
                    clean.begin() + static_cast<long>(last) + 1);
        std::string want = "    0    0\r\n";
        // The repeated head has the same number 1, but two heads are counted, so the numbers no
        // longer run from 1 to the count. Being identical therefore does not help here, as it does
        // for the other tables.
        if (clean[first].rfind("ASSURFACE", 0) == 0) want = "    1    0\r\nF    9    0    0    1   74\r\n";
        if (clean[first].rfind("QUELDA", 0) == 0) want = "    0    1\r\nW   12    0    0    1   65\r\n";
        EXPECT_EQ(checkWithLibrary(deck), want) << clean[first];
    }
}

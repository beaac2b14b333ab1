// The hydrograph imports and exports on file texts: every fixture read with
// CR LF, LF and CR line ends, the time rules of each import, their failure
// messages (nothing applied), and the exports' exact lines.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "project/input_store.h"
#include "screens/hydro_convert.h"
#include "screens/hydro_files.h"

namespace quelda {
namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(QUELDA_TEST_DATA) + "/hydrograph/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  EXPECT_FALSE(s.str().empty()) << name;
  return s.str();
}

// The text with its CR LF line ends made `end`.
std::string WithEnds(const std::string& crlf, const std::string& end) {
  std::string out;
  for (size_t i = 0; i < crlf.size(); ++i) {
    if (crlf[i] == '\r' && i + 1 < crlf.size() && crlf[i + 1] == '\n') {
      out += end;
      ++i;
    } else {
      out += crlf[i];
    }
  }
  return out;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

using Rows = std::vector<std::pair<std::string, std::string>>;
Rows VarRows(const HydroImport& d) {
  Rows r;
  for (const auto& row : d.varRows) r.push_back({row.time, row.discharge});
  return r;
}

HydroChooser Pick(std::optional<int> answer, std::vector<std::string>* shown = nullptr, int* selected = nullptr) {
  return [=](const std::vector<std::string>& lines, int sel) {
    if (shown) *shown = lines;
    if (selected) *selected = sel;
    return answer;
  };
}

HydroChooser Never() {
  return [](const std::vector<std::string>&, int) -> std::optional<int> {
    ADD_FAILURE() << "no dialog expected";
    return 0;
  };
}

// One fixture of every import of the screen's File menu.
struct ImportCase {
  const char* file;
  std::function<HydroImportResult(std::string_view)> parse;
};
std::vector<ImportCase> EveryImport() {
  return {
      {"zephyra_rollover.txt", ParseZephyra},
      {"zephyra_ten_minutes.txt", ParseZephyra},
      {"ulmoran.txt", ParseUlmoran},
      {"flows.txt", ParseTabText},
      {"marlo_hyd.XHY", [](std::string_view b) { return ParseMarlo(b, Never()); }},
      {"marlo_cards.txt", [](std::string_view b) { return ParseMarlo(b, Pick(0)); }},
      {"hx75.out", [](std::string_view b) { return ParseHx75(b, Pick(1)); }},
  };
}

TEST(HydroFiles, EveryLineEndGivesTheSameRows) {
  for (const ImportCase& c : EveryImport()) {
    const std::string crlf = Fixture(c.file);
    const HydroImportResult base = c.parse(crlf);
    ASSERT_TRUE(base.data) << c.file << ": " << base.message;
    EXPECT_FALSE(base.data->varRows.empty() && base.data->constFlows.empty()) << c.file;
    for (const char* end : {"\n", "\r"}) {
      const HydroImportResult r = c.parse(WithEnds(crlf, end));
      ASSERT_TRUE(r.data) << c.file << ": " << r.message;
      EXPECT_EQ(VarRows(*r.data), VarRows(*base.data)) << c.file;
      EXPECT_EQ(r.data->constFlows, base.data->constFlows) << c.file;
      EXPECT_EQ(r.data->title, base.data->title) << c.file;
    }
  }
}

// The title is the hydrograph's own: an import names it, or keeps it.
TEST(HydroFiles, NoImportEmptiesTheTitle) {
  for (const ImportCase& c : EveryImport()) {
    const HydroImportResult r = c.parse(Fixture(c.file));
    ASSERT_TRUE(r.data) << c.file << ": " << r.message;
    EXPECT_TRUE(!r.data->title || !r.data->title->empty()) << c.file;
  }
  // An HX75 heading without a title, after one with a title.
  const std::string marker = "INPUT HYDROGRAPH:", values = std::string(20, ' ') + "7";
  const HydroImportResult hx = ParseHx75(Lines({marker, "HYD 1     T", values, marker, "HYD 1", values}), Pick(0));
  ASSERT_TRUE(hx.data);
  EXPECT_FALSE(hx.data->title);
}

// An empty line inside the data of each import: the file is refused naming
// that line (nothing applied), or read whole as if the line were not there.
TEST(HydroFiles, AnEmptyLineInsideTheDataIsRefusedByItsNumberOrPassedOver) {
  struct Case {
    const char* file;
    size_t before;        // the empty line goes before this line (0-based)
    const char* refusal;  // the import's failure text; none: read whole
    const char* title;
  };
  const Case cases[] = {
      {"zephyra_rollover.txt", 4, "Import Zephyra File Error", "Open File"},
      {"zephyra_ten_minutes.txt", 3, "Import Zephyra File Error", "Open File"},
      {"ulmoran.txt", 4, "Import Ulmoran File Error", "Open File"},
      {"flows.txt", 2, "Import Tab-delimited Text File Error", "Open File"},
      {"marlo_hyd.XHY", 3, "Open Marlo Hydrograph File Error", "Error Message"},
      {"marlo_cards.txt", 5, "Open Marlo Hydrograph File Error", "Error Message"},
      {"hx75.out", 7, nullptr, nullptr},
  };
  const std::vector<ImportCase> imports = EveryImport();
  ASSERT_EQ(std::size(cases), imports.size());
  for (size_t k = 0; k < imports.size(); ++k) {
    const Case& c = cases[k];
    ASSERT_STREQ(imports[k].file, c.file);
    const std::string whole = Fixture(c.file);
    size_t at = 0;
    for (size_t line = 0; line < c.before; ++line) at = whole.find("\r\n", at) + 2;
    const std::string withBlank = whole.substr(0, at) + "\r\n" + whole.substr(at);
    const HydroImportResult r = imports[k].parse(withBlank);
    if (c.refusal) {
      EXPECT_FALSE(r.data) << c.file;
      EXPECT_EQ(r.title, c.title) << c.file;
      EXPECT_EQ(r.message, std::string(c.refusal) + "\n\nLine " + std::to_string(c.before + 1) +
                               " is empty and lines after it hold data: the hydrograph would end there. Nothing "
                               "was imported.")
          << c.file;
    } else {
      const HydroImportResult plain = imports[k].parse(whole);
      ASSERT_TRUE(r.data && plain.data) << c.file << ": " << r.message;
      EXPECT_EQ(VarRows(*r.data), VarRows(*plain.data)) << c.file;
      EXPECT_EQ(r.data->constFlows, plain.data->constFlows) << c.file;
    }
  }
}

TEST(HydroFiles, ZephyraClockReadingsBecomeElapsedHours) {
  const HydroImportResult r = ParseZephyra(Fixture("zephyra_rollover.txt"));
  ASSERT_TRUE(r.data);
  EXPECT_EQ(VarRows(*r.data), (Rows{{"0", "150"}, {"1", "175.5"}, {"2", "160"}}));
  EXPECT_EQ(r.data->mode, HydroMode::Variable);
  EXPECT_TRUE(r.data->clearVar);
  EXPECT_FALSE(r.data->clearConst);
  EXPECT_EQ(r.data->title, "Zephyra");
  EXPECT_EQ(r.data->startTime, "0.0");
  EXPECT_FALSE(r.data->desired);  // the hydrograph's own step stays
  EXPECT_EQ(r.data->focus, HydroFocus::Desired);

  // Ten-minute steps, and the empty line at the end ends the data.
  const HydroImportResult t = ParseZephyra(Fixture("zephyra_ten_minutes.txt"));
  ASSERT_TRUE(t.data) << t.message;
  // A time goes into its cell as the screen's conversions write theirs: cut
  // to the cell's ten characters, which the save writes whole.
  EXPECT_EQ(VarRows(*t.data), (Rows{{"0", "10"}, {"0.16666666", "20"}, {"0.33333333", "30"}}));

  struct Case {
    std::vector<std::string> clocks;
    std::vector<std::string> times;
  };
  for (const Case& c : std::vector<Case>{{{"23:00", "00:00"}, {"0", "1"}},
                                         {{"12:00", "12:00"}, {"0", "24"}},
                                         {{"06:30", "06:45", "05:00", "05:00"}, {"0", "0.25", "22.5", "46.5"}}}) {
    std::vector<std::string> lines = {"Date\tFlow"};
    for (const auto& k : c.clocks) lines.push_back("01Jan2020, " + k + "\t7");
    const HydroImportResult e = ParseZephyra(Lines(lines));
    ASSERT_TRUE(e.data) << e.message;
    std::vector<std::string> times;
    for (const auto& row : e.data->varRows) times.push_back(row.time);
    EXPECT_EQ(times, c.times);
  }
}

TEST(HydroFiles, TimeSeriesFailuresChangeNothing) {
  struct Case {
    std::string text;
    bool ulmoran;
    const char* title;
    const char* message;
  };
  const std::vector<Case> cases = {
      {Lines({"Date\tFlow", "Units\tcfs"}), false, "File Import Error", "Invalid tab-delimited Zephyra File"},
      {"", false, "File Import Error", "Invalid tab-delimited Zephyra File"},
      {Lines({"Date\tFlow", "01Jan2020, 23:00\t150"}), false, "Open File", "Import Zephyra File Error"},
      {Lines({"Date\tFlow", "01Jan2020, 23:00\t150", "", "01Jan2020, 24:00\t150"}), false, "Open File",
       "Import Zephyra File Error\n\nLine 3 is empty and lines after it hold data: the hydrograph would end "
       "there. Nothing was imported."},
      {Lines({"Date\tFlow", "01Jan2020, 23:00\t150", "01Jan2020, xx:00\t150"}), false, "Open File",
       "Import Zephyra File Error\n\nLine 3 holds no clock reading the import can read. Nothing was imported."},
      // A first line that is itself a data line leaves the discharge where
      // the clock is expected.
      {Lines({"01Jan2020, 22:00\t140", "01Jan2020, 23:00\t150", "01Jan2020, 24:00\t150"}), false, "Open File",
       "Import Zephyra File Error"},
      {Lines({"1\tRiver", "Ordinal\tDate"}), true, "File Import Error", "Invalid tab-delimited Ulmoran File"},
      {Lines({"head", "1\t01JAN2020 0015\t\t100"}), true, "Open File", "Import Ulmoran File Error"},
  };
  for (const Case& c : cases) {
    const HydroImportResult r = c.ulmoran ? ParseUlmoran(c.text) : ParseZephyra(c.text);
    EXPECT_FALSE(r.data) << c.text;
    EXPECT_EQ(r.title, c.title) << c.text;
    EXPECT_EQ(r.message, c.message) << c.text;
  }
}

TEST(HydroFiles, UlmoranClockAndFilesPastTheTableAreRefused) {
  const HydroImportResult r = ParseUlmoran(Fixture("ulmoran.txt"));
  ASSERT_TRUE(r.data) << r.message;
  // Line 1 begins with "1" and a TAB and is still no data.
  EXPECT_EQ(VarRows(*r.data), (Rows{{"0", "100"}, {"0.25", "110"}, {"0.75", "90"}}));
  EXPECT_EQ(r.data->title, "Ulmoran");
  EXPECT_EQ(r.data->focus, HydroFocus::Keep);
  const HydroImportResult day =
      ParseUlmoran(Lines({"x", "1\tD 2300\t\t1", "2\tD 2400\t\t2", "3\tD 0100\t\t3"}));
  ASSERT_TRUE(day.data);
  EXPECT_EQ(VarRows(*day.data), (Rows{{"0", "1"}, {"1", "2"}, {"2", "3"}}));

  // 5000 points fill the table; one more and the file is refused, naming
  // the line of the first point past it and the limit.
  std::string zephyra = "Date\tFlow\r\n", ulmoran = "head\r\n", tab;
  for (int k = 0; k < 5000; ++k) {
    const int h = k % 24;
    zephyra += "01Jan2020, " + std::string(h < 10 ? "0" : "") + std::to_string(h) + ":00\t" + std::to_string(k) + "\r\n";
    ulmoran += std::to_string(k + 1) + "\tD " + std::to_string(h * 100 + 1000).substr(0, 4) + "\t\t1\r\n";
    tab += std::to_string(k) + "\t1\r\n";
  }
  for (const HydroImportResult& full : {ParseZephyra(zephyra), ParseUlmoran(ulmoran), ParseTabText(tab)}) {
    ASSERT_TRUE(full.data) << full.message;
    EXPECT_EQ(full.data->varRows.size(), 5000u);
  }
  EXPECT_EQ(ParseZephyra(zephyra).data->varRows.back().time, "4999");
  const std::string past =
      " is past the 5000 rows the hydrograph table holds: the file has more points than a save can write. Nothing "
      "was imported.";
  // The XHY block of 1001 value lines (5005 values), the card file of 5001
  // points, an HX75 block of 5001 values.
  std::string xhy = "HYD                           BIG\r\n                    1\r\n";
  for (int k = 0; k < 1001; ++k) xhy += "                    1         2         3         4         5\r\n";
  xhy += "ENDTABLE\r\n";
  std::string cards = "3   1       PSH\r\n                 10.00\r\n";
  for (int k = 0; k < 5001; ++k) {
    std::string time = std::to_string(10 + k);
    cards += "5" + std::string(11 - time.size(), ' ') + time + "          5\r\n";
  }
  std::string hx75 = "   INPUT HYDROGRAPH:\r\nHYD 1     FIRST                         0         0.5\r\n";
  for (int k = 0; k < 1000; ++k) hx75 += "                    1         2         3         4         5\r\n";
  hx75 += "                    6\r\n";
  const struct {
    const char* what;
    HydroImportResult result;
    std::string title, message;
  } refused[] = {
      {"Zephyra", ParseZephyra(zephyra + "01Jan2020, 08:00\t1\r\n"), "Open File",
       "Import Zephyra File Error\n\nLine 5002" + std::string(past)},
      {"Ulmoran", ParseUlmoran(ulmoran + "5001\tD 1000\t\t1\r\n"), "Open File",
       "Import Ulmoran File Error\n\nLine 5002" + std::string(past)},
      {"tab text", ParseTabText(tab + "5000\t1\r\n"), "Open File",
       "Import Tab-delimited Text File Error\n\nLine 5001" + std::string(past)},
      {"XHY", ParseMarlo(xhy, Never()), "Error Message", "Open Marlo Hydrograph File Error\n\nLine 1003" + std::string(past)},
      {"cards", ParseMarlo(cards, Pick(0)), "Error Message",
       "Open Marlo Hydrograph File Error\n\nLine 5003" + std::string(past)},
      {"HX75", ParseHx75(hx75, Pick(0)), "Error Message", "Open HX75 Hydrograph File Error\n\nLine 1003" + std::string(past)},
  };
  for (const auto& r : refused) {
    EXPECT_FALSE(r.result.data) << r.what;
    EXPECT_EQ(r.result.title, r.title) << r.what;
    EXPECT_EQ(r.result.message, r.message) << r.what;
  }
}

// Every import takes a value only as typing or a paste would put it into
// its cell (a number without a sign of at most ten characters), or refuses
// the file naming the line: the save would cut or misread it.
TEST(HydroFiles, AnImportedValueIsOneTypingCouldGiveOrTheFileIsRefused) {
  const std::string tooLong = "has more than the 10 characters a cell holds.";
  const std::string notNumber = "is not a number.";
  const std::string none = " Nothing was imported.";
  const struct {
    const char* what;
    HydroImportResult result;
    std::string message;
  } cases[] = {
      {"Zephyra too long", ParseZephyra(Lines({"Date\tFlow", "01Jan2020, 00:00\t5", "01Jan2020, 01:00\t123456789012"})),
       "Import Zephyra File Error\n\nLine 3 holds the discharge \"123456789012\", which " + tooLong + none},
      {"Zephyra comma", ParseZephyra(Lines({"Date\tFlow", "01Jan2020, 00:00\t1,234.5678901", "01Jan2020, 01:00\t5"})),
       "Import Zephyra File Error\n\nLine 2 holds the discharge \"1,234.5678901\", which " + notNumber + none},
      {"Zephyra no discharge", ParseZephyra(Lines({"Date\tFlow", "01Jan2020, 00:00\t5", "01Jan2020, 01:00\t "})),
       "Import Zephyra File Error\n\nLine 3 holds no discharge." + none},
      {"Ulmoran negative", ParseUlmoran(Lines({"head", "1\tD 0000\t\t5", "2\tD 0100\t\t-5"})),
       "Import Ulmoran File Error\n\nLine 3 holds the discharge \"-5\", which is negative, and the cell takes no "
       "minus sign." + none},
      {"XHY letter", ParseMarlo(Lines({"HYD", "                    1", "                    1         x2", "ENDTABLE"}), Never()),
       "Open Marlo Hydrograph File Error\n\nLine 3 holds the discharge \"x2\", which " + notNumber + none},
      {"cards eleven columns",
       ParseMarlo(Lines({"3   1       PSH", "                 10.00", "5      10.00          5", "5      10.50" "12345678901"}),
                  Pick(0)),
       "Open Marlo Hydrograph File Error\n\nLine 4 holds the discharge \"12345678901\", which " + tooLong + none},
      {"HX75 base flow too wide",
       ParseHx75(Lines({"   INPUT HYDROGRAPH:",
                        "HYD 1     FIRST                         0         0.5                 9999999999",
                        "                    10        2"}),
                 Pick(0)),
       "Open HX75 Hydrograph File Error\n\nLine 3 gives the discharge 10000000009, which no cell can hold (a number "
       "without a sign of at most 10 characters)." + none},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(c.result.data) << c.what;
    EXPECT_EQ(c.result.message, c.message) << c.what;
  }
}

// Each line of a tab-delimited file is a row of the table, a time and a
// discharge as a paste would take them, or the file is refused naming the
// line; blank lines may only end it.
TEST(HydroFiles, TabTextRowsAreNumbersOrTheFileIsRefused) {
  const HydroImportResult r = ParseTabText(Lines({"0\t100\t", " 3 \t 4 ", "5.5\t0", "", " \t "}));
  ASSERT_TRUE(r.data) << r.message;
  EXPECT_EQ(VarRows(*r.data), (Rows{{"0", "100"}, {"3", "4"}, {"5.5", "0"}}));
  EXPECT_FALSE(r.data->title);
  EXPECT_EQ(r.data->focus, HydroFocus::VarFirstTime);
  EXPECT_TRUE(r.data->clearVar);
  // The last line without a line end counts.
  EXPECT_EQ(ParseTabText("1\t2\r\n3\t4").data->varRows.size(), 2u);

  const std::string head = "Import Tab-delimited Text File Error\n\n";
  const std::string tail = " Nothing was imported.";
  const std::pair<std::string, std::string> refused[] = {
      {Lines({"Time\tFlow", "0\t1"}), "Line 1 holds the time \"Time\", which is not a number."},
      {Lines({"0\t1", "12"}), "Line 2 holds no discharge."},
      {Lines({"0\t1", "\t5"}), "Line 2 holds no time."},
      {Lines({"0\t1", "1\t-5"}), "Line 2 holds the discharge \"-5\", which is negative, and the cell takes no minus sign."},
      {Lines({"0\t1", "1\t12345678901"}),
       "Line 2 holds the discharge \"12345678901\", which has more than the 10 characters a cell holds."},
      {Lines({"0\t1", "", "2\t3"}), "Line 2 is empty and lines after it hold data: the hydrograph would end there."},
      {Lines({"0\t1", " \t ", "", "2\t3"}),
       "Line 2 is empty and lines after it hold data: the hydrograph would end there."},
      {Lines({"0\t100\tthird"}),
       "Line 1 holds a third field, \"third\", after its discharge: a line holds a time and a discharge only."},
      {Lines({"0\t5", "2\t6", "1\t7", "3\t8"}),
       "Line 3 holds the time 1, not later than the time 2 of the line before: the times of a hydrograph increase."},
      {Lines({"0\t5", "0\t6"}),
       "Line 2 holds the time 0, not later than the time 0 of the line before: the times of a hydrograph increase."},
  };
  for (const auto& [text, why] : refused) {
    const HydroImportResult bad = ParseTabText(text);
    EXPECT_FALSE(bad.data) << text;
    EXPECT_EQ(bad.title, "Open File");
    EXPECT_EQ(bad.message, head + why + tail) << text;
  }
  for (const std::string text : {"", "\r\n\r\n"}) {
    const HydroImportResult none = ParseTabText(text);
    EXPECT_FALSE(none.data);
    EXPECT_EQ(none.message, head + "The file holds no data." + tail);
  }
}

// What a file carries besides its data: a UTF-8 byte-order mark before its
// first line, Ctrl-Z characters after its last. Neither is a value.
TEST(HydroFiles, AByteOrderMarkAndAnEndingCtrlZAreNoData) {
  const std::string bom = "\xEF\xBB\xBF", ctrlZ = "\x1A";
  for (const ImportCase& c : EveryImport()) {
    const std::string plain = Fixture(c.file);
    const HydroImportResult expected = c.parse(plain);
    ASSERT_TRUE(expected.data) << c.file;
    for (const std::string& text : {bom + plain, plain + ctrlZ, bom + plain + ctrlZ + ctrlZ}) {
      const HydroImportResult r = c.parse(text);
      ASSERT_TRUE(r.data) << c.file << ": " << r.message;
      EXPECT_EQ(VarRows(*r.data), VarRows(*expected.data)) << c.file;
      EXPECT_EQ(r.data->constFlows, expected.data->constFlows) << c.file;
      EXPECT_EQ(r.data->title, expected.data->title) << c.file;
    }
  }
  const HydroImportResult tab = ParseTabText(bom + "0\t1\r\n1\t2\r\n" + ctrlZ);
  ASSERT_TRUE(tab.data) << tab.message;
  EXPECT_EQ(VarRows(*tab.data), (Rows{{"0", "1"}, {"1", "2"}}));
}

// A HYD block the import would take otherwise than it stands: a sixth value
// on a line (dropped), an increment that is no number (landing in its box)
// or none (emptying it: a step of 0 saved). Refused, naming the line.
TEST(HydroFiles, AHydBlockWithASixthValueOrAnIncrementNoNumberIsRefused) {
  const std::string pad(20, ' ');
  const std::string head = "Open Marlo Hydrograph File Error\n\n", tail = " Nothing was imported.";
  const std::pair<std::vector<std::string>, std::string> refused[] = {
      {{"HYD", pad + "1", pad + "1         2         3         4         5         6", pad + "7", "ENDTABLE"},
       "Line 3 holds \"6\" past column 70: a line of the block holds five discharges, in columns 21-70."},
      {{"HYD", pad + "0.25abc", pad + "1         2", "ENDTABLE"},
       "Line 2 holds the time increment \"0.25abc\", which is not a number."},
      {{"HYD", "", pad + "1         2", "ENDTABLE"}, "Line 2 holds no time increment."},
      {{"HYD", "ENDTABLE"}, "Line 2 holds no time increment."},
  };
  for (const auto& [lines, why] : refused) {
    const HydroImportResult r = ParseMarlo(Lines(lines), Never());
    EXPECT_FALSE(r.data) << why;
    EXPECT_EQ(r.message, head + why + tail);
  }
  const HydroImportResult hx = ParseHx75(
      Lines({"   INPUT HYDROGRAPH:", "HYD 1     FIRST                         0.25abc   0.5", "                    10        2"}),
      Pick(0));
  EXPECT_FALSE(hx.data);
  EXPECT_EQ(hx.message, "Open HX75 Hydrograph File Error\n\nLine 2 holds the start time \"0.25abc\", which is not a "
                        "number." + tail);
  // Five values a line, blanks after them, and the increment typed as a
  // box takes it: imported.
  const HydroImportResult good =
      ParseMarlo(Lines({"HYD", pad + "0.25", pad + "1         2         3         4         5     ", "ENDTABLE"}), Never());
  ASSERT_TRUE(good.data) << good.message;
  EXPECT_EQ(good.data->constIncrement, "0.25");
}

// ---------------------------------------------------------------- exports

class HydroExports : public ::testing::Test {
 protected:
  void Flows(const std::vector<std::string>& q) {
    for (size_t k = 0; k < q.size(); ++k) in.SetCell(hydro::kConstGrid, static_cast<int>(k + 1), 1, q[k]);
  }
  InputStore in;
};

TEST_F(HydroExports, XhyLinesAreExact) {
  const std::string blank20(20, ' ');
  EXPECT_EQ(ExportXhy(in).text, "HYD" + std::string(27, ' ') + "\r\n" + blank20 + "\r\nENDTABLE\r\n");
  in.SetText("frmHydrographData.txtTitle", "Mill Creek");
  in.SetText("frmHydrographData.txtConst", "0.5");
  Flows({"1", "2", "", "4", "5", "6", "7"});
  const HydroExport e = ExportXhy(in);
  ASSERT_EQ(e.message, "");
  EXPECT_EQ(e.text, "HYD" + std::string(27, ' ') + "Mill Creek\r\n" + blank20 + "0.5\r\n" + blank20 +
                        "1         2                   4         5\r\n" + blank20 +
                        "6         7         " + std::string(20, ' ') + "\r\n" + "ENDTABLE\r\n");
  // An empty cell in row 6 ends the table.
  in.SetCell(hydro::kConstGrid, 6, 1, "");
  in.SetCell(hydro::kConstGrid, 11, 1, "99");
  EXPECT_EQ(ExportXhy(in).text.find("6         7"), std::string::npos);
  // Long texts would run into the next field.
  in.SetCell(hydro::kConstGrid, 4, 1, "12345.67891");
  EXPECT_EQ(ExportXhy(in).message, "12345.67891 in row 4 does not fit the 10-column field.");
  EXPECT_EQ(ExportXhy(in).text, "");
  in.SetCell(hydro::kConstGrid, 4, 1, "4");
  in.SetText("frmHydrographData.txtConst", "0.16666666667");
  EXPECT_EQ(ExportXhy(in).message, "0.16666666667 does not fit the 10-column field.");
}

TEST_F(HydroExports, XhyReadsBackThroughTheMarloImport) {
  in.SetText("frmHydrographData.txtTitle", "Spring");
  in.SetText("frmHydrographData.txtConst", "0.25");
  std::vector<std::string> q;
  for (int k = 0; k < 12; ++k) q.push_back(std::to_string(k * 125) + ".5");
  Flows(q);
  in.SelectOption("frmHydrographData.optVariable");
  const HydroImportResult r = ParseMarlo(ExportXhy(in).text, Never());
  ASSERT_TRUE(r.data) << r.message;
  EXPECT_EQ(r.data->title, "Spring");
  EXPECT_EQ(r.data->constIncrement, "0.25");
  EXPECT_EQ(r.data->renumber, 0.25);
  EXPECT_EQ(r.data->mode, HydroMode::Constant);
  q.resize(14);  // the last value line's blank fields up to column 60
  EXPECT_EQ(r.data->constFlows, q);
  InputStore back;
  ApplyHydroImport(back, *r.data);
  EXPECT_EQ(back.Cell(hydro::kConstGrid, 3, 0), "0.5");
  EXPECT_EQ(back.Cell(hydro::kConstGrid, 12, 1), "1375.5");
  EXPECT_EQ(back.Cell(hydro::kConstGrid, 13, 1), "");
  EXPECT_TRUE(back.IsSet("frmHydrographData.optConst"));
}

TEST_F(HydroExports, TabTextOfTheShownTableRoundTrips) {
  in.SetText("frmHydrographData.txtConst", "0.5");
  in.SetText("frmHydrographData.txtStartTime", "2");
  SetRowNum(in, 0.5);
  Flows({" 10 ", "20", "30", "40"});
  const std::string text = ExportTabText(in);
  // The start time is not added.
  EXPECT_EQ(text, "0\t10\r\n0.5\t20\r\n1\t30\r\n1.5\t40\r\n");
  const HydroImportResult r = ParseTabText(text);
  ASSERT_TRUE(r.data);
  ApplyHydroImport(in, *r.data);
  EXPECT_TRUE(in.IsSet("frmHydrographData.optVariable"));
  EXPECT_EQ(in.Cell(hydro::kVarGrid, 4, 0), "1.5");
  EXPECT_EQ(in.Cell(hydro::kVarGrid, 4, 1), "40");
  EXPECT_EQ(in.Cell(hydro::kVarGrid, 5, 0), "");
  EXPECT_EQ(in.Text("frmHydrographData.txtTitle"), "");
  // Variable mode now: a third row without a discharge ends the export.
  in.SetCell(hydro::kVarGrid, 3, 1, "");
  EXPECT_EQ(ExportTabText(in), "0\t10\r\n0.5\t20\r\n");
}

// ---------------------------------------------------------------- Marlo and HX75

TEST(HydroFiles, MarloCardFileListsItsKindsAndTrims) {
  std::vector<std::string> shown;
  int selected = -2;
  const HydroImportResult r = ParseMarlo(Fixture("marlo_cards.txt"), Pick(0, &shown, &selected));
  EXPECT_EQ(shown, (std::vector<std::string>{"PSH Inflow Hydrograph", "Single Event Hydrograph"}));
  EXPECT_EQ(selected, 0);
  ASSERT_TRUE(r.data) << r.message;
  // Start 10.00; times 10.00, 10.50, 11.00, ...; discharges 5, 10, 0, 0, 0.
  EXPECT_EQ(VarRows(*r.data), (Rows{{"0", "5"}, {"0.5", "10"}, {"1", "0"}, {"", ""}, {"", ""}}));
  // The time column gets the card times; every row past them is blanked.
  std::vector<std::string> times(hydro::kDataRows);
  times[0] = "0";
  times[1] = "0.5";
  times[2] = "1";
  EXPECT_EQ(r.data->constTimes, times);
  EXPECT_EQ(r.data->constFlows, (std::vector<std::string>{"5", "10", "0", "", ""}));
  EXPECT_EQ(r.data->startTime, "10.00");
  EXPECT_EQ(r.data->constIncrement, "0.5");
  EXPECT_EQ(r.data->desired, "0.5");
  EXPECT_FALSE(r.data->title);
  EXPECT_EQ(r.data->mode, HydroMode::Constant);
  EXPECT_FALSE(r.data->renumber);

  // The single event: times 0, 1, 2, 2 - the fourth card ends the table.
  const HydroImportResult single = ParseMarlo(Fixture("marlo_cards.txt"), Pick(1));
  ASSERT_TRUE(single.data);
  EXPECT_EQ(VarRows(*single.data), (Rows{{"0", "1"}, {"1", "2"}, {"2", "3"}}));
  // Closing the dialog keeps the last kind listed.
  EXPECT_EQ(VarRows(*ParseMarlo(Fixture("marlo_cards.txt"), Pick(std::nullopt)).data),
            VarRows(*single.data));

  // One kind: no dialog.
  auto card = [](const std::string& code) { return "3" + std::string(4 - code.size(), ' ') + code + "       X"; };
  auto point = [](const std::string& t, const std::string& q) {
    return "5" + std::string(11 - t.size(), ' ') + t + std::string(11 - q.size(), ' ') + q;
  };
  const std::string start = std::string(17, ' ') + "0.0";
  const HydroImportResult fbh = ParseMarlo(Lines({card("5"), start, point("0", "3"), point("0.25", "4")}), Never());
  ASSERT_TRUE(fbh.data) << fbh.message;
  EXPECT_EQ(VarRows(*fbh.data), (Rows{{"0", "3"}, {"0.25", "4"}}));

  // '3' cards before a HYD record: the block is taken.
  const HydroImportResult hyd = ParseMarlo(card("1") + "\r\n" + Fixture("marlo_hyd.XHY"), Never());
  ASSERT_TRUE(hyd.data);
  EXPECT_EQ(hyd.data->title, "Mill Creek");
  EXPECT_EQ(hyd.data->constFlows,
            (std::vector<std::string>{"0", "10", "20.5", "30", "25", "12", "5"}));

  // Silent ends: nothing to import, or the chosen kind is not in the file.
  for (const std::string& text : {Lines({"nothing here"}), Lines({card("13"), start, point("0", "1")})}) {
    const HydroImportResult none = ParseMarlo(text, Pick(0));
    EXPECT_FALSE(none.data);
    EXPECT_EQ(none.message, "");
  }
}

TEST(HydroFiles, MarloFailuresChangeNothing) {
  auto point = [](const std::string& t, const std::string& q) {
    return "5" + std::string(11 - t.size(), ' ') + t + std::string(11 - q.size(), ' ') + q;
  };
  const std::string card = "3   1       X", start = std::string(17, ' ') + "0.0";
  std::vector<std::string> tooMany = {"HYD", std::string(20, ' ') + "1"};
  for (int k = 0; k < 1001; ++k) tooMany.push_back(std::string(20, ' ') + "1         1         1         1         1");
  tooMany.push_back("ENDTABLE");
  const std::vector<std::string> cases = {
      Lines({"HYD       x", "                    1", std::string(20, ' ') + "5"}),  // no ENDTABLE
      Lines(tooMany),
      Lines({card, std::string(17, ' ') + "ab", point("0", "1"), point("1", "2")}),
      Lines({card, start, point("zz", "1"), point("1", "2")}),
      Lines({card, start, point("0", "1"), point("x1", "2")}),
      Lines({card, start, point("0", "1")}),  // one point: no step
      Lines({card, start}),
      Lines({"3   2       X", start, point("0", "1"), point("1", "2")}),  // no kind listed
  };
  for (const std::string& text : cases) {
    const HydroImportResult r = ParseMarlo(text, Pick(0));
    EXPECT_FALSE(r.data) << text.substr(0, 60);
    EXPECT_EQ(r.title, "Error Message");
    // The block of 5005 values names the limit and the line past it.
    const std::string want = text == Lines(tooMany)
                                 ? "Open Marlo Hydrograph File Error\n\nLine 1003 is past the 5000 rows the hydrograph "
                                   "table holds: the file has more points than a save can write. Nothing was imported."
                                 : "Open Marlo Hydrograph File Error";
    EXPECT_EQ(r.message, want) << text.substr(0, 60);
  }
}

TEST(HydroFiles, Hx75TakesTheChosenBlockWithItsBaseFlow) {
  std::vector<std::string> shown;
  int selected = 0;
  const HydroImportResult first = ParseHx75(Fixture("hx75.out"), Pick(0, &shown, &selected));
  EXPECT_EQ(shown, (std::vector<std::string>{"HYD 1     FIRST", "HYD 1     SECOND", "END OF RUN"}));
  EXPECT_EQ(selected, -1);
  ASSERT_TRUE(first.data) << first.message;
  EXPECT_EQ(first.data->constFlows, (std::vector<std::string>{"15", "25"}));
  EXPECT_EQ(first.data->title, "FIRST");
  EXPECT_EQ(first.data->startTime, "0");
  EXPECT_EQ(first.data->constIncrement, "0.5");
  EXPECT_EQ(first.data->renumber, 0.5);
  EXPECT_EQ(first.data->mode, HydroMode::Constant);
  EXPECT_TRUE(first.data->clearConst);
  EXPECT_TRUE(first.data->varRows.empty());
  // OK without a selection, or the dialog closed: the first block.
  for (std::optional<int> answer : {std::optional<int>(-1), std::optional<int>()})
    EXPECT_EQ(ParseHx75(Fixture("hx75.out"), Pick(answer)).data->constFlows, first.data->constFlows);

  const HydroImportResult second = ParseHx75(Fixture("hx75.out"), Pick(1));
  ASSERT_TRUE(second.data);
  // A heading without a base flow adds 0.
  EXPECT_EQ(second.data->constFlows, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(second.data->title, "SECOND");

  // Beyond the last heading: reading past the end.
  const HydroImportResult beyond = ParseHx75(Fixture("hx75.out"), Pick(7));
  EXPECT_FALSE(beyond.data);
  EXPECT_EQ(beyond.message, "Open HX75 Hydrograph File Error");
  EXPECT_EQ(beyond.title, "Error Message");

  // No marker: the dialog with an empty list, nothing loaded.
  shown = {"x"};
  const HydroImportResult none = ParseHx75(Lines({"no marker", "HYD 1     FIRST"}), Pick(0, &shown));
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(none.data);
  EXPECT_EQ(none.message, "");

  // A heading without an increment does not renumber; a value that is no
  // number fails.
  const std::string marker = "INPUT HYDROGRAPH:";
  const HydroImportResult noInc =
      ParseHx75(Lines({marker, "HYD 1     T", std::string(20, ' ') + "7"}), Pick(0));
  ASSERT_TRUE(noInc.data);
  EXPECT_FALSE(noInc.data->renumber);
  EXPECT_EQ(noInc.data->constIncrement, "");
  EXPECT_EQ(ParseHx75(Lines({marker, "HYD 1     T", std::string(20, ' ') + "7x"}), Pick(0)).message,
            "Open HX75 Hydrograph File Error");
}

TEST(HydroFiles, ApplyWritesEachGridInOneBatch) {
  InputStore in;
  in.SetCell(hydro::kVarGrid, 7, 0, "old");
  in.SetCell(hydro::kConstGrid, 7, 1, "old");
  in.SetCell(hydro::kConstGrid, 7, 0, "3");
  std::map<std::string, int> notes;
  in.AddListener([&](const std::string& name) { ++notes[name]; });
  HydroImport d;
  d.mode = HydroMode::Constant;
  d.clearVar = d.clearConst = true;
  d.varRows = {{"0", "1"}, {"1", "2"}};
  d.constFlows = {"1", "2"};
  d.constTimes = {"0", "1"};
  d.title = "A title longer than ten";
  ApplyHydroImport(in, d);
  EXPECT_EQ(notes[hydro::kVarGrid], 1);
  EXPECT_EQ(notes[hydro::kConstGrid], 1);
  EXPECT_EQ(in.Cell(hydro::kVarGrid, 7, 0), "");
  EXPECT_EQ(in.Cell(hydro::kVarGrid, 2, 1), "2");
  EXPECT_EQ(in.Cell(hydro::kConstGrid, 7, 1), "");
  // The time column is no discharge: it keeps its numbers below the rows given.
  EXPECT_EQ(in.Cell(hydro::kConstGrid, 7, 0), "3");
  EXPECT_EQ(in.Cell(hydro::kConstGrid, 2, 0), "1");
  EXPECT_EQ(in.Text("frmHydrographData.txtTitle"), "A title lo");
}

}  // namespace
}  // namespace quelda

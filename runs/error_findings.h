// The error table's data: the findings files of the last integrity check
// turned into table rows (the finding, the seven cell texts, the row
// height), the table's column widths, and where a double-click on a row
// leads. No widgets: the window (runs/gui/error_table_window.h) only shows
// what these give.
//
// Findings files beside the deck B.QLC (B the deck path less its last three
// characters): B.ERR0 (deck findings, a copy of the deck checker's B.ERR)
// and B.ERR1 to B.ERR3 (spillway jobs 1-3, copies of the job checker's
// B.ER1). Line 1 is a header (error count in columns 1-5, warning count in
// 6-10); each further line is one finding in fixed 5-column fields:
//
//   field            deck findings      spillway findings
//   flag             column 1 ("F" error, anything else warning)
//   screen           2-6                2-6 (8 is read as 10)
//   tab              7-11               7-11
//   field position   12-16              12-16
//   record field     17-21              not read
//   spare number     not read           22-26
//   message number   22-26              27-31
//   values 1, 2, 3   27-36, 37-46,      32-41, 42-51, 52-61
//                    47-56
//
// Fields are trimmed; numbers are whole texts (a field that is not a
// number, or a message or screen number without an entry, makes the whole
// file fail: it adds no rows and counts no errors, and the table says
// "Unable to load Error File" / "Unable to load Marlo Error File"; the
// later files still load and row numbers run on after the rows loaded).
// A spillway file whose header counts add up to 0 or less adds no rows.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quelda {

class Project;

// One loaded finding.
struct ErrorTableRow {
  std::int16_t messageNumber = 0;  // 0 when the line is too short to hold it
  std::int16_t screenNumber = 0;   // input screen 1-12
  std::int16_t tabNumber = 0;      // counted from 1; 0 or less for none
  std::int16_t fieldIndex = 0;     // as the checker gives it; not used further
  std::int16_t spareNumber = 0;    // spillway findings: columns 22-26
  std::int16_t isFatal = 0;        // -1 when flagged "F"
  std::string value1, value2, value3;
  std::int16_t spillwayNumber = 0;  // 0 deck, 1-3 spillway job
};

// One row of the grid: the finding and what its cells show.
struct ErrorTableLine {
  ErrorTableRow finding;
  // 0 row number, 1 "Error"/"Warning", 2 code as read, 3 message text,
  // 4 screen name, 5 tab number, 6 values.
  std::array<std::string, 7> cells;
  int heightTwips = 225;  // the message at 26 characters a line
};

// One findings file read.
struct ErrorFileLoad {
  bool loaded = true;                // false: the file failed (no rows)
  int errorCount = 0;                // of the header line; 0 when it failed
  std::vector<ErrorTableLine> rows;  // numbered after the rows given
};

// The lines of a findings file (CR LF, LF or CR); none when it is not a
// file that can be read.
std::optional<std::vector<std::string>> ReadFindingsLines(const std::string& path);

// `rowsBefore` is the number of rows the earlier files of the load gave.
ErrorFileLoad LoadDamErrorFile(const std::string& path, int rowsBefore, const Project& project);
ErrorFileLoad LoadSpillwayErrorFile(const std::string& path, int rowsBefore, const Project& project);

inline constexpr const char* kUnableToLoadDeckFindings = "Unable to load Error File";
inline constexpr const char* kUnableToLoadSpillwayFindings = "Unable to load Marlo Error File";

// A whole load of the table for the deck `deckPath`: B.ERR0, then those of
// B.ERR1 to B.ERR3 that exist.
struct ErrorTableLoad {
  std::vector<ErrorTableLine> rows;
  int totalErrors = 0;                // sum of the header error counts
  std::vector<std::string> failures;  // the "Unable to load ..." texts, in order
};
ErrorTableLoad LoadErrorTable(const std::string& deckPath, const Project& project);

// ---- the grid's geometry (twips)
inline constexpr int kErrorTableMinWidth = 2745;
inline constexpr int kErrorTableMinHeight = 2160;
inline constexpr int kErrorTableHeaderHeight = 650;
// Column widths for a window `windowWidth` wide: column 3 takes what a
// window wider than 10840 has beyond 7940.
std::array<int, 7> ErrorColumnWidths(int windowWidth);
// The height of a row whose message has `textLength` characters: at load,
// 26 characters a line; after a resize, by the message column's width.
int LoadedRowHeight(std::size_t textLength);
int FittedRowHeight(std::size_t textLength, int messageColumnWidth);

// ---- a double-click on a row
// Tabs of the screens with a tab control (7: 3, 10: 6; others none).
int ScreenTabCount(int screen);

struct FindingTarget {
  enum class Action {
    NotLoaded,  // "Screen Not Loaded -- Check Input File.", then hide the table
    BadScreen,  // the same message; the table stays visible
    Show,       // show `screen`; then the tab, then hide the table
  };
  Action action = Action::BadScreen;
  int screen = 0;
  int tabIndex = -1;        // the tab to bring forward (0-based); -1 none
  bool tabMissing = false;  // the screen has no such tab: the message, table stays
};
inline constexpr const char* kScreenNotLoaded = "Screen Not Loaded -- Check Input File.";

// Where the finding leads: sets `activeSpillwayIndex` (0 for a deck
// finding, the job's spillway for a spillway finding) and, as the table
// does, stores the screen it turns to in the finding (a deck finding on
// screen 10 or 11 opens 9; a spillway finding on 9 opens 10 when that
// screen is loaded). `isLoaded(n)` tells whether screen n can be shown.
FindingTarget PlanGoToFinding(ErrorTableRow& finding, Project& project,
                              const std::function<bool(int screen)>& isLoaded);

}  // namespace quelda

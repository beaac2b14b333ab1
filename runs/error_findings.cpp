/*
 * Turns the fixed-column findings files of an integrity check into finished table rows, and works
 * out which screen and tab a row leads to. LoadErrorTable sends the deck file and then the
 * spillway files through one shared loader, which parses each line into a finding and its cell
 * texts. A required number, screen or message that cannot be resolved throws LoadFailure, caught
 * in Load, so a failing file gives no rows at all. Later, PlanGoToFinding takes one stored
 * finding, changes its screen number where needed and sets the project's active spillway.
 */
#include "runs/error_findings.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

#include "project/fields.h"
#include "project/project.h"
#include "runs/check_messages.h"
#include "common/text.h"

namespace quelda {

namespace {

// Columns first..last (1-based) of a line, as far as the line reaches.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t last) {
  // substr throws when its start lies past the end, so a line that stops before the field gives an
  // empty view. A field cut short by the line's end just comes back shorter.
  if (line.size() < first) return {};
  return line.substr(first - 1, last - first + 1);
}

// A whole field as a 16-bit integer: surrounding blanks allowed, a fraction
// rounded to the nearest integer (halves to the even one). Empty, not a
// number or out of range: none.
std::optional<std::int16_t> Int16Of(std::string_view field) {
  const std::optional<double> value = ParseDouble(TrimBlanks(field));
  if (!value || !std::isfinite(*value)) return std::nullopt;
  const double rounded = std::nearbyint(*value);  // default rounding: halves to even
  // The range is tested after rounding: 32767.4 passes as 32767, while 32767.5 rounds to 32768 and
  // is refused. Without the test the cast below could overflow.
  if (rounded < -32768 || rounded > 32767) return std::nullopt;
  return static_cast<std::int16_t>(rounded);
}

// Thrown inside a file's load: the file fails.
struct LoadFailure {};

std::int16_t Need(std::optional<std::int16_t> n) {
  if (!n) throw LoadFailure{};
  return *n;
}

enum class FileKind { Deck, Spillway };

struct Layout {
  std::size_t messageFirst;  // message number columns
  std::size_t valuesFirst;   // first value's first column
};

constexpr Layout kDeckLayout{22, 27};
constexpr Layout kSpillwayLayout{27, 32};

// Everything the two kinds share: flag, screen, tab, field position,
// values; the message text and its re-marking are the caller's.
void ReadCommonFields(std::string_view line, FileKind kind, const Project& project, ErrorTableLine& row) {
  ErrorTableRow& f = row.finding;
  // A field is read only once the line reaches its first column. A shorter line keeps the
  // defaults, but a number passed to Need that is reached and blank fails the file.
  if (line.size() > 1) {
    std::int16_t screen = Need(Int16Of(Columns(line, 2, 6)));
    if (kind == FileKind::Spillway && screen == 8) screen = 10;
    if (!project.screenNames.InRange(screen)) throw LoadFailure{};
    f.screenNumber = screen;
    row.cells[4] = project.screenNames[screen];
  }
  if (line.size() > 6) {
    f.tabNumber = Need(Int16Of(Columns(line, 7, 11)));
    // The checker names the hood's values with tab 4; the conduit screen
    // shows them on its Conduit tab (fields 1-4) and Coefficients tab.
    if (kind == FileKind::Deck && f.screenNumber == 7 && f.tabNumber == 4) {
      const double recordField = LeadingNumber(Columns(line, 17, 21));
      f.tabNumber = recordField >= 5 ? 3 : 2;
    }
    row.cells[5] = std::to_string(f.tabNumber);
  }
  if (line.size() > 11) f.fieldIndex = Need(Int16Of(Columns(line, 12, 16)));
  if (kind == FileKind::Spillway && line.size() > 21) f.spareNumber = Need(Int16Of(Columns(line, 22, 26)));

  const std::size_t v = kind == FileKind::Deck ? kDeckLayout.valuesFirst : kSpillwayLayout.valuesFirst;
  // The values stay texts and the cell grows with the line: "a", then "a, b", then "a, b to c".
  if (line.size() >= v) {
    f.value1 = TrimBlanks((Columns(line, v, v + 9)));
    row.cells[6] = f.value1;
    if (line.size() >= v + 10) {
      f.value2 = TrimBlanks((Columns(line, v + 10, v + 19)));
      row.cells[6] += ", " + f.value2;
      if (line.size() >= v + 20) {
        f.value3 = TrimBlanks((Columns(line, v + 20, v + 29)));
        row.cells[6] += " to " + f.value3;
      }
    }
  }
}

ErrorTableLine ReadFinding(std::string_view line, FileKind kind, int number, const Project& project) {
  ErrorTableLine row;
  ErrorTableRow& f = row.finding;
  row.cells[0] = std::to_string(number);
  if (!line.empty()) {
    f.isFatal = line.front() == 'F' ? -1 : 0;
    row.cells[1] = f.isFatal ? "Error" : "Warning";
  }
  const std::size_t m = kind == FileKind::Deck ? kDeckLayout.messageFirst : kSpillwayLayout.messageFirst;
  // The message number is there once the line reaches its first column.
  if (line.size() >= m) {
    const std::string_view field = Columns(line, m, m + 4);
    row.cells[2] = TrimBlanks((field));
    f.messageNumber = Need(Int16Of(field));
  }
  std::optional<std::string> text;
  // A deck line without a message number, or with one below 1, skips the lookup and gets an empty
  // message, so an empty deck line still gives a row showing just its row number.
  if (kind == FileKind::Deck)
    text = f.messageNumber < 1 ? std::optional<std::string>(std::string()) : DamCheckMessage(f.messageNumber);
  else
    text = SpillwayCheckMessage(f.messageNumber);
  if (!text) throw LoadFailure{};
  row.cells[3] = *text;
  row.heightTwips = LoadedRowHeight(text->size());
  if (kind == FileKind::Deck && text->starts_with("WARNING")) row.cells[1] = "Warning";
  ReadCommonFields(line, kind, project, row);
  return row;
}

ErrorFileLoad Load(const std::string& path, FileKind kind, int rowsBefore, const Project& project) {
  ErrorFileLoad load;
  try {
    const auto lines = ReadFindingsLines(path);
    if (!lines) throw LoadFailure{};
    if (lines->empty()) return load;
    const std::string& header = lines->front();
    int warnings = 0;
    if (kind == FileKind::Deck) {
      if (!header.empty()) load.errorCount = Need(Int16Of(Columns(header, 1, 5)));
    } else if (TrimBlanks(header).size() > 5) {
      // A header of five characters or fewer after trimming leaves both counts at 0, so the test
      // below returns the file as loaded but without rows.
      load.errorCount = Need(Int16Of(Columns(header, 1, 5)));
      warnings = Need(Int16Of(Columns(header, 6, 10)));
    }
    // Depends on LoadSpillwayErrorFile having checked that the path is not empty and ends in 1, 2
    // or 3.
    const int spillway = kind == FileKind::Spillway ? path.back() - '0' : 0;
    if (kind == FileKind::Spillway && load.errorCount + warnings <= 0) return load;
    for (std::size_t i = 1; i < lines->size(); ++i) {
      ErrorTableLine row =
          ReadFinding((*lines)[i], kind, rowsBefore + static_cast<int>(load.rows.size()) + 1, project);
      row.finding.spillwayNumber = static_cast<std::int16_t>(spillway);
      load.rows.push_back(std::move(row));
    }
  } catch (const LoadFailure&) {
    // A fresh result drops the rows and the error count gathered before the failing line, so the
    // next file's row numbers continue without a gap.
    return ErrorFileLoad{false, 0, {}};
  }
  return load;
}

}  // namespace

std::optional<std::vector<std::string>> ReadFindingsLines(const std::string& path) {
  std::error_code ec;
  const std::string file = OpenablePath(path);
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return SplitLines(text.str());
}

ErrorFileLoad LoadDamErrorFile(const std::string& path, int rowsBefore, const Project& project) {
  return Load(path, FileKind::Deck, rowsBefore, project);
}

ErrorFileLoad LoadSpillwayErrorFile(const std::string& path, int rowsBefore, const Project& project) {
  // The job's number is the last character of the path.
  if (path.empty() || path.back() < '1' || path.back() > '3') return ErrorFileLoad{false, 0, {}};
  return Load(path, FileKind::Spillway, rowsBefore, project);
}

ErrorTableLoad LoadErrorTable(const std::string& deckPath, const Project& project) {
  ErrorTableLoad table;
  if (deckPath.size() <= 3) return table;
  const std::string stem = deckPath.substr(0, deckPath.size() - 3);
  auto add = [&](const ErrorFileLoad& file, const char* failure) {
    if (!file.loaded) table.failures.push_back(failure);
    table.totalErrors += file.errorCount;
    table.rows.insert(table.rows.end(), file.rows.begin(), file.rows.end());
  };
  // The deck file is tried without looking for it first, so a missing one is reported as a
  // failure, whereas a missing spillway file is skipped silently.
  add(LoadDamErrorFile(stem + "ERR0", 0, project), kUnableToLoadDeckFindings);
  for (int n = 1; n <= 3; ++n) {
    const std::string path = stem + "ERR" + std::to_string(n);
    if (!FindFileNoCase(path)) continue;
    add(LoadSpillwayErrorFile(path, static_cast<int>(table.rows.size()), project),
        kUnableToLoadSpillwayFindings);
  }
  return table;
}

std::array<int, 7> ErrorColumnWidths(int windowWidth) {
  std::array<int, 7> widths{800, 800, 1100, 2800, 1600, 1200, 1600};
  // The other six columns add up to 7100, so all seven together stay 840 short of the window: at
  // 12000 the message column gets 4060 and the total is 11160.
  if (windowWidth > 10840) widths[3] = windowWidth - 7940;
  return widths;
}

int LoadedRowHeight(std::size_t textLength) { return static_cast<int>(textLength / 26) * 225 + 225; }

int FittedRowHeight(std::size_t textLength, int messageColumnWidth) {
  // The product is formed in 64 bits before dividing, and the added 1 avoids a division by zero at
  // width 0. For 60 characters and a width of 2800, 6000 / 2801 = 2 gives 675.
  return static_cast<int>(100 * static_cast<long long>(textLength) / (messageColumnWidth + 1)) * 225 + 225;
}

int ScreenTabCount(int screen) {
  if (screen == 7) return 3;
  if (screen == 10) return 6;
  return 0;
}

FindingTarget PlanGoToFinding(ErrorTableRow& f, Project& project, const std::function<bool(int)>& isLoaded) {
  FindingTarget target;
  if (f.screenNumber < 1 || f.screenNumber > 12) return target;  // BadScreen
  // Tested before anything is changed, so a screen that is not loaded leaves the active spillway
  // and the finding as they were.
  if (!isLoaded(project.screenOrder[f.screenNumber])) {
    target.action = FindingTarget::Action::NotLoaded;
    return target;
  }
  if (f.spillwayNumber < 1) {
    project.activeSpillwayIndex = 0;
    if (f.screenNumber == 10 || f.screenNumber == 11) f.screenNumber = 9;
  } else {
    project.activeSpillwayIndex = static_cast<std::int16_t>(f.spillwayNumber - 1);
    if (f.screenNumber == 9 && isLoaded(10)) f.screenNumber = 10;
  }
  target.action = FindingTarget::Action::Show;
  target.screen = project.screenOrder[f.screenNumber];
  if (f.tabNumber > 0) {
    target.tabIndex = f.tabNumber - 1;
    // Tab 3 on screen 7 becomes index 2, below the count of 3; tab 4 becomes index 3 and is
    // missing. On a screen without tabs a positive tab number is missing too.
    target.tabMissing = target.tabIndex >= ScreenTabCount(target.screen);
  }
  return target;
}

}  // namespace quelda

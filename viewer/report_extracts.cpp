#include "viewer/report_extracts.h"

#include "common/text.h"

namespace quelda {

namespace {

// The first n characters of a line (the whole line when shorter).
std::string Front(const std::string& line, std::size_t n) { return line.substr(0, n); }

bool StartsWith(const std::string& line, const std::string& prefix) {
  return line.compare(0, prefix.size(), prefix) == 0;
}

const std::string kCrLf = "\r\n";

// Takes lines off the front of a text as `PopLfLine` does (each with its
// line feed; the last one without), by position: a long report is read in
// one pass.
class Lines {
 public:
  explicit Lines(const std::string& text) : text_(text) {}
  bool Remain() const { return pos_ < text_.size(); }
  std::string Pop() {
    const std::size_t lf = text_.find('\n', pos_);
    const std::size_t end = lf == std::string::npos ? text_.size() : lf + 1;
    std::string line = text_.substr(pos_, end - pos_);
    pos_ = end;
    return line;
  }

 private:
  const std::string& text_;
  std::size_t pos_ = 0;
};

bool StartsSection(const std::string& trimmed) {
  if (StartsWith(trimmed, "Erosionally Effective Stress for Stability Analysis")) return true;
  // A rule of asterisks closes a table; it never opens one.
  return StartsWith(trimmed, "*****") && Front(trimmed, 40) != std::string(40, '*');
}

}  // namespace

std::string ExtractReportSummary(const std::string& report, const std::string& reportPath) {
  Lines text(report);
  std::string result;
  bool banner = false;
  while (text.Remain()) {
    std::string line = text.Pop();
    if (Front(line, 20) == "Tarvelon Basin Study") {
      result = line;
      banner = true;
      break;
    }
  }
  if (!banner) return {};

  // The program-date line counts as one step, so it and six sections end
  // the cut (seven sections when one comes before the date).
  int counter = -1;
  while (text.Remain() && counter < 6) {
    std::string line = text.Pop();
    if (counter < 0 && Front(TrimBlanks(line), 12) == "Program Date") {
      result += line;
      result += kCrLf;
      result += "Input Filename: " + StripExtension(reportPath) + ".QLC" + kCrLf + kCrLf;
      ++counter;
    }
    if (!StartsSection(TrimBlanks(line))) continue;
    result += line;
    if (!text.Remain()) break;  // a title as the last line is not counted
    std::string last = text.Pop();
    result += last;
    while (text.Remain() && !StartsWith(TrimBlanks(last), "*****")) {
      last = text.Pop();
      result += last;
    }
    ++counter;
  }
  return result;
}

std::string ExtractSpillwaySection(const std::string& report, int spillway) {
  Lines text(report);
  const std::string label = "Aux Spwy #" + std::to_string(spillway);
  const std::string idKey = "ID =" + std::string(9, ' ') + std::to_string(spillway);
  const std::string hyphens28(28, '-');
  const std::string rule(93, '-');
  std::string stress, labels;
  int state = 0;
  while (text.Remain() && state < 2) {
    std::string line = text.Pop();

    if (Front(TrimBlanks(line), 28) == "Erosionally Effective Stress") {
      const std::size_t tableStart = stress.size();
      stress += line;
      stress += text.Pop();
      stress += text.Pop();
      line = text.Pop();  // the identifier line
      if (Front(TrimBlanks(line), 14) == idKey) {
        stress += line;
        stress += text.Pop();
        line = text.Pop();
        // Blank lines keep their line ends, so only a rule of hyphens (or
        // the end of the text) ends the table.
        while (text.Remain() && !StartsWith(TrimBlanks(line), hyphens28) && !TrimBlanks(line).empty()) {
          stress += line;
          line = text.Pop();
        }
      } else {
        stress.resize(tableStart);  // another spillway's table
      }
    }

    if (Front(TrimBlanks(line), 28) == hyphens28) {
      labels = rule + kCrLf;
      while (text.Remain()) {
        const std::string next = text.Pop();
        const std::string t = TrimBlanks(next);
        if (Front(t, 11) == label) {
          labels += next;
          if (state == 0) state = 1;
          continue;
        }
        if (state == 1 && Front(t, 11) == std::string(11, '-')) {
          labels += rule;
          state = 2;
        }
        break;
      }
    }
  }
  return labels + kCrLf + kCrLf + stress;
}

}  // namespace quelda

/*
 * Cuts one spillway's report out of the dam listing in a single forward pass. One index moves
 * through the stress table and then on to the summary table, so the summary is found only after
 * the stress table. Both parts gather in one vector, and the result is empty when either is
 * missing.
 */
#include "runs/stability_listing.h"

#include <cctype>

#include "common/text.h"

namespace quelda {

namespace {

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// A row of the stress table: a reach number after eleven blanks.
bool IsStressRow(const std::string& line) {
  // A line of 15 or more blanks passes this test, since the search gives npos; the empty number
  // below rejects it.
  if (line.size() < 15 || line.find_first_not_of(' ') < 11) return false;
  const std::string number = TrimBlanks(line.substr(11, 4));
  if (number.empty()) return false;
  for (char c : number)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

std::vector<std::string> CutStabilityListing(const std::vector<std::string>& lines, int spillway,
                                             const std::array<bool, 3>& inDamRun) {
  int k = 0;
  // With flags true, false, true, spillway 3 gives k = 2: the second stress table.
  for (int m = 1; m <= spillway && m <= 3; ++m)
    if (inDamRun[static_cast<std::size_t>(m - 1)]) ++k;
  if (k == 0) return {};
  std::vector<std::string> out;
  std::size_t i = 0;
  for (int found = 0; i < lines.size(); ++i) {
    if (StartsWith(TrimBlanks(lines[i]), "Erosionally Effective Stress for Stability Analysis") && ++found == k)
      break;
  }
  // Title, reference, caption, identification line, the empty line, and
  // the three heading lines.
  if (i + 8 > lines.size()) return {};
  for (std::size_t h = 0; h < 8; ++h) out.push_back(lines[i++]);
  bool marked = false;
  while (i < lines.size()) {
    const std::string& l = lines[i];
    // Compared untrimmed, so a wholly empty line ends the table while five blanks do not.
    if (IsStressRow(l) || l == " max." || l == "     ") {
      out.push_back(l);
    } else if (l == "*") {
      out.push_back(l);
      marked = true;
    } else {
      break;
    }
    ++i;
  }
  if (marked)
    for (int f = 0; f < 3 && i < lines.size(); ++f) out.push_back(lines[i++]);

  // The spillway's lines of the spillways summary table.
  const std::string dashes(93, '-');
  const std::string own = "Aux Spwy #" + std::to_string(spillway);
  bool inTable = false, copied = false;
  for (; i < lines.size(); ++i) {
    const std::string t = TrimBlanks(lines[i]);
    if (!inTable) {
      if (StartsWith(t, "********** Spillways Summary")) {
        out.push_back(dashes);
        inTable = true;
      }
      continue;
    }
    if (StartsWith(t, own)) {
      out.push_back(t);
      // Rules above the spillway's first line are passed over; only one after it closes the cut.
      copied = true;
    } else if (copied && (StartsWith(t, std::string(11, '*')) || StartsWith(t, std::string(11, '-')))) {
      out.push_back(dashes);
      return out;
    }
  }
  if (!copied) return {};
  out.push_back(dashes);
  return out;
}

}  // namespace quelda

// Shared helpers of the sampling tests: job texts from lines, a reporter
// that keeps the messages, record rows in fixed columns.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "sampling/sampling_block.h"
#include "tests/support/test_files.h"

namespace quelda::testing_sampling {

using testsupport::fields10;
using testsupport::joinCrLf;

// Messages reported, in order.
struct Messages {
  std::vector<SamplingMessage> list;
  SamplingReporter Reporter() {
    return [this](const SamplingMessage& m) { list.push_back(m); };
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& m : list) texts.push_back(m.text);
    return texts;
  }
};

// A distribution row: kind in 1-5, material in 6-10, then 10-column fields
// from column 11 (slot or property, kind, not read, parameters).
inline std::string Row(const std::string& kind, const std::string& material,
                       std::initializer_list<std::string> fields) {
  std::string row = kind;
  row.resize(5, ' ');
  row += material;
  row.resize(10, ' ');
  return row + fields10(fields);
}

// A small job: header, placeholder hydrograph (or the given block), a
// material table and layer records for `materials` materials, then the
// given tail lines (a sampling block), ENDJOB and ENDRUN.
inline std::vector<std::string> JobLines(std::vector<std::string> hydBlock, std::vector<std::string> materialRows,
                                         int layers, std::vector<std::string> tail) {
  std::vector<std::string> lines = {"VOSK      10/06/20221         WEST"};
  if (hydBlock.empty()) hydBlock = {"HYD       9         1         C", "          1         1", "ENDTABLE"};
  lines.insert(lines.end(), hydBlock.begin(), hydBlock.end());
  lines.push_back(fields10({"POOLDATA", "ELEV", "", "", "", "900"}));
  lines.push_back("ASMATERIAL");
  lines.insert(lines.end(), materialRows.begin(), materialRows.end());
  lines.push_back("ENDTABLE");
  for (int k = 1; k <= layers; ++k) {
    lines.push_back(fields10({"ASCOORD", std::to_string(k), "LAYER"}));
    lines.push_back(fields10({"", "0", "929", "90", "914"}));
    lines.push_back("ENDTABLE");
  }
  lines.push_back("GRAPHICS  I");
  lines.insert(lines.end(), tail.begin(), tail.end());
  lines.push_back("ENDJOB");
  lines.push_back("ENDRUN");
  return lines;
}

}  // namespace quelda::testing_sampling

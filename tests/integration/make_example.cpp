// Writes the example project's deck and spillway job file with the
// program's own deck writer: make_example <project directory> [variant...]
// (--help or -h: the usage line).
// The directory must exist (it holds the project's owner marker and run
// index); EXAMPLE.QLC and EXAMPLE.AS1 are written into it, their job links
// naming the dam report "EXAMPLE.OUT" without a folder.
// Variants of the cross-program tests, applied in the order given:
// "sampling" (a sampling block on two material properties), "two-widths"
// (two bottom widths analysed in one job: alternatives).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engines/common/console_args.h"
#include "runs/job_split.h"
#include "tests/integration/example_project.h"

namespace fs = std::filesystem;

int MakeExample(int argc, char** argv) {
  const std::map<std::string, void (*)(quelda::Project&)> variants = {
      {"sampling", quelda::integration::UseSampling},
      {"two-widths", quelda::integration::UseTwoBottomWidths},
  };
  const char* const usage = "usage: make_example <existing project directory> [sampling] [two-widths]\n";
  if (quelda::engine::AsksForUsage(std::vector<std::string>(argv + std::min(argc, 1), argv + argc))) {
    std::cout << usage;
    return 0;
  }
  // A usage error says what was wrong, then the usage line.
  const auto usageError = [&](const std::string& why) {
    std::cerr << "make_example: " << why << "\n" << usage;
    return 2;
  };
  if (argc < 2) return usageError("no project directory given");
  for (int i = 1; i < argc; ++i)
    if (quelda::engine::IsOption(argv[i])) return usageError(std::string("unknown option ") + argv[i]);
  for (int i = 2; i < argc; ++i)
    if (!variants.count(argv[i]))
      return usageError(std::string("unknown variant ") + argv[i] + " (sampling or two-widths)");
  // The project directory must exist: one that is not there, or a file in
  // its place, is named with the reason.
  {
    std::error_code ec;
    const fs::file_status st = fs::status(argv[1], ec);
    if (!fs::is_directory(st)) {
      const std::string why = fs::exists(st) ? "not a folder"
                              : ec        ? ec.message()
                                          : std::string("No such file or directory");
      return usageError(std::string("the project directory ") + argv[1] + ": " + why);
    }
  }
  const fs::path dir = fs::absolute(argv[1]);
  const fs::path deck = dir / "EXAMPLE.QLC";
  const fs::path report = dir / "EXAMPLE.OUT";
  const bool hadReport = fs::exists(report);

  quelda::Project project = quelda::integration::NewProject();
  quelda::integration::FillExampleProject(project);
  for (int i = 2; i < argc; ++i) variants.at(argv[i])(project);
  const std::string failure = quelda::integration::SaveProject(project, deck.string());
  if (!failure.empty()) {
    std::cerr << "make_example: " << failure << "\n";
    return 1;
  }
  // Saving marks the dam report out of date by writing "Error" into it; an
  // example ships without outputs, so a report made only by that is removed.
  if (!hadReport) {
    std::ifstream in(report, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    in.close();
    if (s.str() == "Error\r\n") fs::remove(report);
  }
  // The links of the spillway jobs name the dam report by its file name
  // alone: the example names no machine's folder (a run of a copy points
  // them at the copy, as `quelda_run --relink` does).
  if (!quelda::SetJobLinks(deck, report.filename().string())) {
    std::cerr << "make_example: cannot write the job links of " << deck.string() << "\n";
    return 1;
  }
  std::cout << deck.string() << "\n";
  return 0;
}

int main(int argc, char** argv) { return quelda::engine::EndWithStandardOutput("make_example", MakeExample(argc, argv)); }

// Times the dam simulation engine on decks with 5000 inflow values: the
// fixture decks of a level-pool run over a rated spillway, a run over a
// profiled auxiliary spillway, an overtopping breach (whose fast breach flows
// subdivide steps) and an internal-erosion run, each with its hydrograph
// resampled to 5000 values, and the profiled spillway's deck with its surface
// profile given three times over (stations out of order). Prints the time per
// run.
//
//   dam_bench [runs per deck, default 3]
//   dam_bench --decks DIR    only writes the 5000-value decks into DIR
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engines/dam/run.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> readLines(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<std::string> out;
    std::string l;
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        out.push_back(l);
    }
    return out;
}

std::string field(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%-10.2f", v);
    return std::string(b).substr(0, 10);
}

// The deck with its constant-step hydrograph resampled to `count` values
// over the same duration.
std::string resample(const std::vector<std::string>& deck, int count) {
    std::vector<double> q;
    double dt = 0, start = 0;
    std::size_t hyd = 0, end = 0;
    for (std::size_t i = 0; i < deck.size(); ++i) {
        if (deck[i].rfind("HYD", 0) == 0) {
            hyd = i;
            dt = std::atof(deck[i].substr(20, 10).c_str());
            start = std::atof(deck[i].substr(30, 10).c_str());
            for (end = i + 1; deck[end] != "ENDTABLE"; ++end)
                // The five flow fields of a row, columns 21-70.
                for (int c = 20; c < 70 && c < static_cast<int>(deck[end].size()); c += 10) {
                    std::string f = deck[end].substr(static_cast<std::size_t>(c), 10);
                    if (f.find_first_not_of(' ') != std::string::npos) q.push_back(std::atof(f.c_str()));
                }
            break;
        }
    }
    const double span = dt * static_cast<double>(q.size() - 1);
    const double ndt = span / (count - 1);
    std::ostringstream out;
    for (std::size_t i = 0; i < hyd; ++i) out << deck[i] << "\r\n";
    char head[96];
    std::snprintf(head, sizeof head, "HYD       BENCH     %-10.6f%-10.1f0C        ", ndt, start);
    out << head << "\r\n";
    std::string row = std::string(20, ' ');
    for (int k = 0; k < count; ++k) {
        double t = k * ndt / dt;
        std::size_t j = static_cast<std::size_t>(t);
        double v = j + 1 < q.size() ? q[j] + (q[j + 1] - q[j]) * (t - static_cast<double>(j)) : q.back();
        row += field(v);
        if (row.size() == 70 || k == count - 1) {
            out << row << "\r\n";
            row = std::string(20, ' ');
        }
    }
    for (std::size_t i = end; i < deck.size(); ++i) out << deck[i] << "\r\n";
    return out.str();
}

// The deck with the rows of its auxiliary spillway's surface profile given
// three times: stations that fall back, which the profile search moves
// 0.001 ft apart and marches through as near-vertical reaches.
std::string surfaceGivenThrice(const std::vector<std::string>& deck) {
    std::ostringstream out;
    for (std::size_t i = 0; i < deck.size(); ++i) {
        out << deck[i] << "\r\n";
        if (deck[i].rfind("ASSURFACE", 0) != 0) continue;
        std::size_t end = i + 1;
        while (end < deck.size() && deck[end].rfind("ENDTABLE", 0) != 0) ++end;
        for (int copy = 0; copy < 3; ++copy)
            for (std::size_t r = i + 1; r < end; ++r) out << deck[r] << "\r\n";
        i = end - 1;
    }
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    const bool decksOnly = argc > 2 && std::string(argv[1]) == "--decks";
    const int runs = argc > 1 && !decksOnly ? std::max(1, std::atoi(argv[1])) : 3;
    const fs::path dir = decksOnly ? fs::path(argv[2]) : fs::temp_directory_path() / "quelda_dam_bench";
    fs::create_directories(dir);
    const char* decks[][2] = {{"PRISM", "level pool"},
                              {"PROFILE", "profiled spillway"},
                              {"BREACH_STRESS", "overtopping breach"},
                              {"INTERNAL", "internal erosion"}};
    std::ostringstream sink;
    for (const auto& d : decks) {
        const fs::path deck = dir / (std::string(d[0]) + "5000.QLC");
        std::ofstream(deck, std::ios::binary) << resample(readLines(fs::path(QUELDA_TEST_DATA) / "dam" / (std::string(d[0]) + ".QLC")), 5000);
        if (decksOnly) continue;
        const std::string arg = deck.string();
        const char* args[] = {arg.c_str()};
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < runs; ++i) quelda::dam::runProgram(1, args, sink, sink);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / runs;
        std::printf("%-20s %-20s 5000 inflow values: %8.3f s per run\n", d[0], d[1], s);
    }
    // The profile out of order, with the fixture's own 100 inflow values.
    const fs::path thrice = dir / "PROFILE_THRICE.QLC";
    std::ofstream(thrice, std::ios::binary) << surfaceGivenThrice(readLines(fs::path(QUELDA_TEST_DATA) / "dam" / "PROFILE.QLC"));
    if (!decksOnly) {
        const std::string arg = thrice.string();
        const char* args[] = {arg.c_str()};
        // Its diagnostic lines go to the standard output: not among the figures.
        std::fflush(stdout);
        const int saved = dup(1), nul = open("/dev/null", O_WRONLY);
        dup2(nul, 1);
        const auto t0 = std::chrono::steady_clock::now();
        quelda::dam::runProgram(1, args, sink, sink);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::fflush(stdout);
        dup2(saved, 1);
        close(nul);
        close(saved);
        std::printf("%-20s %-20s  100 inflow values: %8.3f s per run\n", "PROFILE_THRICE", "profile out of order", s);
    }
    if (!decksOnly) std::printf("Decks and reports in %s\n", dir.string().c_str());
    return 0;
}

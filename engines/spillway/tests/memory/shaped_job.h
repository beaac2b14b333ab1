// Spillway jobs of a chosen shape: how many materials and rows in each of
// their layer tables, profile points, reaches and hydrograph lines. Each job
// is the sound example stretched: the materials lie one below the other
// under the spillway surface, so that every table the shape grows is used
// by the whole run (set-up, layers under the surface, erosion, eroded
// surface).
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace spilltest {

struct JobShape {
    const char* what;
    int materials = 2;
    int coordRows = 3;      // rows of each ASCOORD table (three points a row)
    int profileRows = 3;    // rows of the ASSPRFL table
    int reaches = 7;        // rows of the ASSURFACE table
    int hydrographRows = 2;  // rows of the HYD table (five values a row)
    float step = 0.5f;       // hours between hydrograph values
    // Every other point of every material at the lowest material's level:
    // the materials pinch out there, each one a row of separate layers.
    bool pinched = false;
    // Feet the spillway surface lies below the natural ground: materials
    // above it are cut to the fill line.
    double cut = 0.5;
};

namespace shaped {

inline std::string field(double v) {
    char b[32];
    if (v == static_cast<double>(static_cast<long long>(v)))
        std::snprintf(b, sizeof b, "%-10lld", static_cast<long long>(v));
    else
        std::snprintf(b, sizeof b, "%-10.3f", v);
    std::string s(b);
    if (s.size() > 10) s.resize(10);
    return s;
}

inline std::string line(const std::string& word, const std::vector<double>& values) {
    std::string s = word;
    s.resize(10, ' ');
    for (double v : values) s += field(v);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The surface of the example: a crest at station 0, falling to the valley.
inline double surfaceAt(double x) {
    static const double xs[] = {-350, -100, 0, 150, 300, 500, 700, 850};
    static const double ys[] = {1046.0, 1047.5, 1048.5, 1047.5, 1042.0, 1034.0, 1026.0, 1018.0};
    if (x <= xs[0]) return ys[0];
    for (int i = 1; i < 8; ++i)
        if (x <= xs[i]) return ys[i - 1] + (x - xs[i - 1]) / (xs[i] - xs[i - 1]) * (ys[i] - ys[i - 1]);
    return ys[7];
}

// n stations evenly from a to b.
inline double stationOf(int i, int n, double a, double b) { return n <= 1 ? a : a + (b - a) * i / (n - 1); }

}  // namespace shaped

inline std::vector<std::string> ShapedJob(const JobShape& s) {
    using namespace shaped;
    std::vector<std::string> job;
    job.push_back("VOSK      10/06/20221         SHAPED");
    job.push_back("HYD                           Shaped flood");
    job.push_back(line("", {0.0, s.step, 1.0}));
    // A flood that rises, peaks and falls over the table.
    const int values = 5 * s.hydrographRows;
    for (int r = 0; r < s.hydrographRows; ++r) {
        std::vector<double> v;
        for (int k = 0; k < 5; ++k) {
            const int i = 5 * r + k;
            const double u = values <= 1 ? 0.0 : static_cast<double>(i) / (values - 1);
            v.push_back(i + 1 == values ? 0.0 : 300.0 * u * (1.0 - u) * 4.0);
        }
        job.push_back(line("", v));
    }
    job.push_back("ENDTABLE");
    job.push_back("POOLDATA  ELEV                                              1020.0");
    job.push_back("ASSPRFL   41        0.5                 SHAPED");
    const int profilePoints = 3 * s.profileRows;
    for (int r = 0; r < s.profileRows; ++r) {
        std::vector<double> v;
        for (int k = 0; k < 3; ++k) {
            const double x = stationOf(3 * r + k, profilePoints, -300.0, 800.0);
            v.push_back(x);
            v.push_back(surfaceAt(x) - s.cut);
        }
        job.push_back(line("", v));
    }
    job.push_back("ENDTABLE");
    job.push_back(line("ASSURFACE", {41, 700}));
    for (int r = 0; r < s.reaches; ++r)
        job.push_back(line("", {stationOf(r, s.reaches + 1, -300.0, 800.0), stationOf(r + 1, s.reaches + 1, -300.0, 800.0),
                                5.0, 0.9, 1, 1.5}));
    job.push_back("ENDTABLE");
    job.push_back("ASDATA    41                            3.0");
    job.push_back("BTMWIDTH  FEET      100");
    // Topsoil and general fill are numbers 98 and 99: listed after the
    // materials unless materials take those numbers.
    job.push_back("ASMATERIAL98        99");
    const int listed = s.materials < 98 ? 99 : s.materials;
    for (int m = 1; m <= listed; ++m) {
        if (m > s.materials && m < 98) continue;
        job.push_back(line("", {static_cast<double>(m), 10.0 + m % 7, 0.003 + 0.01 * (m % 5), 20.0 + m % 11,
                                100.0 + m % 13, 0.1 + 0.05 * (m % 9)}));
    }
    job.push_back("ENDTABLE");
    // Material m lies (m - 1) * dz below the first, all of them above the
    // valley floor at the crest.
    const double dz = 20.0 / std::max(s.materials, 1);
    const int points = 3 * s.coordRows;
    for (int m = 1; m <= s.materials; ++m) {
        std::string head = line("ASCOORD", {static_cast<double>(m)});
        head.resize(20, ' ');
        head += "Mat" + std::to_string(m);
        if (m == 1) {
            head.resize(30, ' ');
            head += "N";
            head.resize(70, ' ');
            head += "N";
        }
        job.push_back(head);
        for (int r = 0; r < s.coordRows; ++r) {
            std::vector<double> v;
            for (int k = 0; k < 3; ++k) {
                const double x = stationOf(3 * r + k, points, -350.0, 850.0);
                v.push_back(x);
                const int depth = s.pinched && (3 * r + k) % 2 == 1 ? s.materials - 1 : m - 1;
                v.push_back(surfaceAt(x) - depth * dz);
            }
            job.push_back(line("", v));
        }
        job.push_back("ENDTABLE");
    }
    job.push_back("GRAPHICS  I");
    job.push_back("GO,HYD    L                             1");
    job.push_back("ENDJOB");
    job.push_back("ENDRUN");
    return job;
}

}  // namespace spilltest

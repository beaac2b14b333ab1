// Helpers of the hydraulic and erosion tests: a report held in a temporary
// file and read back as lines.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engines/dam/state.h"

namespace damtest {

// Gives the state a temporary report; lines() reads back what was written.
class ReportCapture {
public:
    explicit ReportCapture(quelda::dam::DamState& s) : s_(s) { s_.rpt = std::tmpfile(); }
    ~ReportCapture() {
        if (s_.rpt) std::fclose(s_.rpt);
        s_.rpt = nullptr;
    }
    std::vector<std::string> lines() {
        std::fflush(s_.rpt);
        std::rewind(s_.rpt);
        std::string all;
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, s_.rpt)) > 0) all.append(buf, n);
        std::fseek(s_.rpt, 0, SEEK_END);
        std::vector<std::string> out;
        std::size_t pos = 0;
        while (pos < all.size()) {
            const std::size_t e = all.find("\r\n", pos);
            if (e == std::string::npos) {
                out.push_back(all.substr(pos));
                break;
            }
            out.push_back(all.substr(pos, e - pos));
            pos = e + 2;
        }
        return out;
    }

private:
    quelda::dam::DamState& s_;
};

}  // namespace damtest

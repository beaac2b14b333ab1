// The yardstick of the level-pool bench: a bare level-pool routing of a deck
// with a structure table (elevation, area) and a rated auxiliary spillway,
// written as the routing table's four columns (time, inflow, outflow,
// elevation). Each step bisects the storage equation to 0.0001 ft as the
// engine does, with the storage and the rating interpolated by bisection of
// their tables; the rows are printed with snprintf. QueldaSim's instruction
// count on the same deck is compared with this program's.
//
//   bare_route DECK.QLC OUT.TXT
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

double num(const std::string& l, std::size_t col, std::size_t w) {
    if (l.size() <= col) return 0;
    return std::atof(l.substr(col, w).c_str());
}

// Linear interpolation in increasing X, extrapolated beyond the last point.
double interp(double x, const std::vector<double>& X, const std::vector<double>& Y) {
    if (x <= X.front()) return Y.front();
    std::size_t i = static_cast<std::size_t>(std::lower_bound(X.begin() + 1, X.end(), x) - X.begin());
    if (i == X.size()) i = X.size() - 1;
    return Y[i - 1] + (Y[i] - Y[i - 1]) * (x - X[i - 1]) / (X[i] - X[i - 1]);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bare_route DECK.QLC OUT.TXT\n");
        return 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    std::vector<double> inflow, elev, area, relev, rq;
    double dt = 0, e1 = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        auto rows = [&](auto take) {
            for (++i; i < lines.size() && lines[i].rfind("ENDTABLE", 0) != 0; ++i) take(lines[i]);
        };
        if (l.rfind("HYD", 0) == 0) {
            dt = num(l, 20, 10);
            rows([&](const std::string& r) {
                for (std::size_t c = 20; c < 70 && c < r.size(); c += 10)
                    if (r.substr(c, 10).find_first_not_of(' ') != std::string::npos) inflow.push_back(num(r, c, 10));
            });
        } else if (l.rfind("STROUTE", 0) == 0) {
            e1 = num(l, 10, 10);
        } else if (l.rfind("STRUCTURE", 0) == 0) {
            rows([&](const std::string& r) {
                elev.push_back(num(r, 20, 10));
                area.push_back(num(r, 50, 10));
            });
        } else if (l.rfind("ASRATING", 0) == 0) {
            rows([&](const std::string& r) {
                relev.push_back(num(r, 10, 10));
                rq.push_back(num(r, 20, 10));
            });
        }
    }
    if (inflow.size() < 2 || elev.size() < 2 || relev.size() < 2 || dt <= 0) {
        std::fprintf(stderr, "bare_route: deck without inflow, structure or rating\n");
        return 1;
    }
    std::vector<double> vol(elev.size(), 0.0);
    for (std::size_t k = 1; k < elev.size(); ++k)
        vol[k] = vol[k - 1] + (area[k] + area[k - 1]) * 0.5 * (elev[k] - elev[k - 1]);
    auto storage = [&](double e) { return interp(e, elev, vol); };
    auto outflow = [&](double e) { return e <= relev.front() ? 0.0 : interp(e, relev, rq); };
    const double f = static_cast<double>(0.08264f);

    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out) return 1;
    double o1 = outflow(e1), s1 = storage(e1), t = 0;
    char row[64];
    std::snprintf(row, sizeof row, "%10.5f%10.2f%10.2f%10.2f\r\n", t, inflow[0], o1, e1);
    std::fputs(row, out);
    for (std::size_t k = 1; k < inflow.size(); ++k) {
        const double i1 = inflow[k - 1], i2 = inflow[k];
        double lo = elev.front(), hi = elev.back() + 10, e2 = e1, o2 = o1;
        do {
            e2 = (lo + hi) / 2;
            o2 = outflow(e2);
            const double F = dt * ((i1 + i2) / 2 - (o1 + o2) / 2) * f - (storage(e2) - s1);
            if (F <= 0) hi = e2;
            else lo = e2;
        } while (hi - lo > 0.0001);
        t += dt;
        e1 = e2;
        o1 = o2;
        s1 = storage(e2);
        std::snprintf(row, sizeof row, "%10.5f%10.2f%10.2f%10.2f\r\n", t, i2, o2, e2);
        std::fputs(row, out);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}

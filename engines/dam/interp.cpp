#include "interp.h"

namespace quelda::dam {

double Interp(double x, const double* X, const double* Y, int n) {
    if (n <= 0) return 0.0;
    if (x < X[0] || X[n - 1] <= X[0]) return Y[0];
    for (int i = 2; i <= n; ++i) {
        if (x <= X[i - 1]) {
            const double dx = X[i - 1] - X[i - 2];
            if (dx > 0.0) return Y[i - 2] + (Y[i - 1] - Y[i - 2]) * (x - X[i - 2]) / dx;
            return Y[i - 2];
        }
    }
    const double dx = X[n - 1] - X[n - 2];
    if (dx > 0.0) return Y[n - 1] + (Y[n - 1] - Y[n - 2]) * (x - X[n - 1]) / dx;
    return Y[0];
}

double Interp(double x, const RTable& X, const RTable& Y, int n) {
    if (n > X.size()) n = X.size();
    if (n > Y.size()) n = Y.size();
    return Interp(x, X.raw().data(), Y.raw().data(), n);
}

}  // namespace quelda::dam

/*
 * Turns a record's number field into a value in one pass, keeping the sign apart until the end, so
 * that it counts wherever it stands.
 */
#include "engines/common/dam_number.h"

namespace quelda::engine {

double DamNumber(std::string_view field) {
    double value = 0, sign = 1, scale = 1;
    bool after = false;
    for (const char ch : field) {
        if (ch >= '0' && ch <= '9') {
            const double d = ch - '0';
            if (!after) {
                value = value * 10.0 + d;
            } else {
                value = value + d / scale;
                scale = scale * 10.0;
            }
        } else if (ch == '.') {
            // A second point restarts at tenths: "1.2.5" gives 1.2 + 0.5 = 1.7.
            scale = 10.0;
            after = true;
        } else if (ch == '+') {
            sign = 1;
        } else if (ch == '-') {
            sign = -1;
        }
    }
    return value * sign;
}

}  // namespace quelda::engine

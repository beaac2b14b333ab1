// The number fields of the spillway engine's records, read as its reader
// reads them; the program's job reader uses the same functions, so that it
// takes every value as the engine computes with it.
#pragma once

#include <string_view>

namespace quelda::engine {

// A real field: blanks anywhere removed, an all-blank field is 0; a sign,
// digits with at most one point, then an exponent (E, e, D, d or a bare
// sign) with digits. False for anything else.
bool ParseNumberField(std::string_view field, float& out);
// A whole-number field: blanks removed, all-blank is 0, a sign and digits
// within the range of int. False for anything else.
bool ParseNumberField(std::string_view field, int& out);

}  // namespace quelda::engine

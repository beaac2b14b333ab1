// The number fields of the dam engine's records, read as its reader reads
// them; the program's readers of decks and of the engine's echo use the same
// function, so that each takes a value as the engine computed with it.
#pragma once

#include <string_view>

namespace quelda::engine {

// A field as the dam engine reads it: its digits in order, a point starting
// the fraction (again at every point), a sign character setting the sign
// (the last one decides); every other character (a blank, a thousands
// comma, an exponent's letter) is passed over. A field without digits is 0
// ("2000.0   1" is 2000.01, "1.5E3" is 1.53, "2,606.0" is 2606).
double DamNumber(std::string_view field);

}  // namespace quelda::engine

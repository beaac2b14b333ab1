// The dam engine's reading of a deck without a run: the pre-scan and the
// reading pass into a fresh state, nothing written or printed, and the
// state's members as (name, value) pairs to compare two readings.
#pragma once

#include <string_view>
#include <vector>

#include "engines/common/input_state.h"
#include "engines/dam/state.h"

namespace quelda::dam {

// Reads a deck's text (line ends CR LF, LF or CR) as a run reads it, with
// no report: Set_Max, then Load_Data when the pre-scan stands. Returns the
// reader's result code (0 when the run would go on).
int ReadDeckInput(DamState& s, std::string_view deckText);

// The same, also giving the records the reading pass handled by their
// record word (80 columns each, in deck order): the records whose values the
// state holds, where a later one of a word overrides an earlier one.
int ReadDeckInput(DamState& s, std::string_view deckText, std::vector<std::string>* handled);

// Every member of the state's ten modules (the run's own working values,
// A_Run_Extra, are not input), with the record that gives it. Clock, date
// and path members are walked but not compared. `code` is the reading's
// result code, walked as a value of the deck.
std::vector<engine::InputField> WalkDamInput(const DamState& s, const int& code);

}  // namespace quelda::dam

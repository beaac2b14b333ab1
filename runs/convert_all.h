// "Convert &All": every deck "*.QLC" (any case) of the project folder, in
// name order, is read into the project model and written in the current
// deck format as New/<name up to its first ".">P.p2c, with the job files of
// its analysed spillways beside it (the deck writer rebuilds every analysed
// spillway's job). As a save does, a deck with an analysed spillway gets the
// placeholder report New/<name>P.OUT holding the one line "Error", which its
// jobs' link records name and whose time their MODIFIED records carry. The
// decks themselves are not changed; nothing is run.
//
// - Unsaved changes are offered for saving first: "Do you want to save
//   changes to the current file before converting all files?" ("Warning",
//   Yes/No/Cancel); Cancel, or a Save As that does not save, ends the
//   command.
// - An existing New/ ends it with "The folder New already exists in the
//   project directory." (a second Convert All writes nothing).
// - A deck that cannot be read or written ends it with its reason; targets
//   written before stay.
// - Each deck is read into a copy of the project: afterwards the project,
//   its screens and its current deck are as they were. While a deck is
//   converted the home screen's caption names it ("Quelda C ( Converting
//   <deck> )"); the caption it had comes back at the end.
#pragma once

#include <string>

namespace quelda {

class RunContext;

namespace convert_messages {
inline constexpr const char* kSaveFirst =
    "Do you want to save changes to the current file before converting all files?";
inline constexpr const char* kNewExists = "The folder New already exists in the project directory.";
}  // namespace convert_messages

// Returns the number of decks converted.
int ConvertAll(RunContext& context);

}  // namespace quelda

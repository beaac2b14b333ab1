// What a save does to what the dam engine computes from a deck: the deck is
// opened as the Open File command opens it and saved in a folder of its own,
// and the dam engine runs the original and the saved deck. A save keeps the
// deck when the engine's results are the same; where they are not, the open
// must have told the engineer (a note of the Data Check message).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "project/deck.h"

namespace quelda::integration {

// The files a run wrote in `folder` (every file but the decks and jobs: the
// engines' outputs and the dam run's summary <name>.DIS), by
// name, with the folder's path, dates and times masked. A dam report starts
// with the engine's listing of its input, up to the ENDRUN record: the
// results follow it, and only they are kept.
std::map<std::string, std::vector<std::string>> RunResults(const std::filesystem::path& folder);

// The first line where two runs' results differ (named by file and line),
// or "" when they are the same.
std::string FirstDifference(const std::map<std::string, std::vector<std::string>>& before,
                            const std::map<std::string, std::vector<std::string>>& after);

struct SaveCheck {
  bool refused = false;  // the reader did not take the deck
  std::string reason;    // why it was refused, or why the save failed
  bool saveFailed = false;
  DeckNotes notes;  // the open's notes
  // The dam engine ran the original deck to "End of Run".
  bool originalRuns = false;
  // How many of the deck's spillway jobs the spillway engine ran on the
  // routed outflow of the dam run (their results are compared too).
  int spillwayJobsRun = 0;
  // The first difference of the engine's results (original against saved);
  // empty when they are the same.
  std::string difference;
  std::string savedDeck;  // the saved deck's text
  // The lines of the original deck's run summary (<name>.DIS); the saved
  // deck's is compared with it as one of the results.
  std::vector<std::string> summary;
};

// Copies `deck` (with nothing beside it) into a scratch folder, opens and
// saves the copy, runs the dam engine on both (and writes each run's
// summary) and then the spillway engine
// on each of their spillway jobs as a run prepares it (the routed outflow of
// the dam run in place of the placeholder hydrograph), and compares all
// their results.
SaveCheck CheckDamSave(const std::filesystem::path& deck);

// The same for a deck given as its lines (written with CR LF as `name`).
SaveCheck CheckDamSave(const std::vector<std::string>& deckLines, const std::string& name = "DECK.QLC");

}  // namespace quelda::integration

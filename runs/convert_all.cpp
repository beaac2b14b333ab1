/*
 * Reads each deck that DecksInFolder finds in the project folder and saves it again in the
 * subfolder New. Unsaved changes are settled and New is created before the first deck is read.
 * Each deck is read into its own copy of the Project, so the reads don't replace the open one's
 * data.
 */
#include "runs/convert_all.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "common/text.h"
#include "project/deck.h"
#include "project/project.h"
#include "runs/run_context.h"
#include "runs/run_driver.h"

namespace quelda {

namespace fs = std::filesystem;
using namespace convert_messages;

// Returns the number of decks saved, so 0 also covers a cancelled prompt or a refused target
// folder.
int ConvertAll(RunContext& c) {
  Project& p = c.project();
  if (TrimBlanks(p.projectFolder).empty()) return 0;
  if (c.HasUnsavedChanges()) {
    switch (c.Ask(RunIcon::Exclamation, "Warning", kSaveFirst, RunButtons::YesNoCancel)) {
      case RunAnswer::Cancel:
        return 0;
      case RunAnswer::Yes:
        if (c.SaveFirst() != SaveOutcome::Saved) return 0;
        break;
      case RunAnswer::No:
        break;
    }
  }
  const fs::path target = fs::path(p.projectFolder) / "New";
  std::error_code ec;
  // Even an empty New stops the command, so a second run needs it moved away first.
  if (fs::exists(target, ec)) {
    c.Message(RunIcon::Exclamation, "Warning", kNewExists);
    return 0;
  }
  if (!fs::create_directory(target, ec)) {
    c.Message(RunIcon::Critical, "Error Message",
              "Unable to create the folder " + target.string() + (ec ? ": " + ec.message() : std::string()));
    return 0;
  }
  const std::vector<fs::path> decks = DecksInFolder(p.projectFolder);
  c.ShowProgress(static_cast<int>(decks.size()));
  int done = 0;
  for (const fs::path& deck : decks) {
    Project read(p);
    // Must precede the unload and reset, which would otherwise run with the open project's hooks.
    read.windows = WindowHooks{};
    UnloadInputScreens(read);
    ResetProjectData(read);
    read.sampleInstances = "1";
    read.currentInputFile = deck.string();
    DeckNotes notes;
    try {
      notes = ReadInputFile(read, deck.string());
    } catch (const std::exception& e) {
      c.Message(RunIcon::Exclamation, "Error Message", FileOpenErrorText(deck.string(), e.what()));
      // Ends the whole batch: if the third deck fails, the result is 2 and both files already
      // written stay in New.
      break;
    }
    // The converted deck is a save: what it rewrites is said as on opening.
    if (!notes.empty()) c.Message(RunIcon::Exclamation, kDeckNotesTitle, DataCheckText(deck.string(), notes));
    c.ShowConverting(deck.string());
    const std::string name = deck.filename().string();
    // The name is cut at its first dot: Run1.QLC gives Run1P.p2c, and A.B.QLC gives AP.p2c.
    const std::string output = (target / (name.substr(0, name.find('.')) + "P.p2c")).string();
    std::string message;
    if (!SaveDeck(read, output, &message)) {
      c.Message(RunIcon::Critical, "Error Message", message);
      break;
    }
    c.SetProgress(++done);
  }
  c.HideProgress();
  // Each deck was read into a copy: the project, its screens and its
  // current deck are as they were before the command.
  return done;
}

}  // namespace quelda

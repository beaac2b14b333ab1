// The home screen's File menu: New File, Open File, Import File, Save As,
// and the offer to save before Exit; the input walk with its window.
//
// Contract:
// - No edit and no file is lost: a command that is cancelled, refused or
//   fails changes nothing (Open File reads the deck whole before anything of
//   the current input is reset; a failed save ends the command it belongs
//   to with nothing reset; an import of a refused file writes nothing).
// - Every file dialog goes through `ChooseFile`/`ChooseFiles` and every
//   message through `ShowMessage` (common/gui/messages.h).
// - Save As decides its way from the frame's two file-state flags alone
//   (`SaveAsWayOf`); a completed Save As leaves newFileActive 0,
//   inputFileNamed -1 and dataChanged 0.
// - The dialogs of a deck to write propose the current deck by its bare
//   name in its own folder, or "Quelda.QLC" in the project folder; a name
//   chosen without a folder lands in the folder shown.
// - Deck names: no "_" in the file's own name (its folders may hold one),
//   no name ending ".AS1" to ".AS3", any case (DeckSaveClash: the deck's
//   own job file would replace it; the dialog comes again); a
//   file that exists is replaced only after the user agreed, except that
//   the save-first dialog replaces the current deck without asking.
// - After New File and Open File the Project Information screen is shown
//   through the command "screens.show" with the argument "1", or, while
//   that is not registered, "home.cmdNext" (the home screen's Next Screen);
//   without either the home screen stays. It comes up once the closed
//   screens of the old input are deleted; New File hides the home screen.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "common/gui/shell.h"

class QWidget;

namespace quelda {

class Frame;
class Project;

inline constexpr const char* kDefaultDeckName = "Quelda.QLC";
// The filters of every deck dialog, the first one selected.
QStringList DeckFilters();

enum class SaveAsWay { AskNewName, CurrentName };
// AskNewName while newFileActive is -1 or inputFileNamed is 0.
SaveAsWay SaveAsWayOf(std::int16_t newFileActive, std::int16_t inputFileNamed);

// The file's own name (not its folders) holds no "_".
bool DeckNameAllowed(const QString& path);
// The file lies directly in the project directory: the canonical path of
// its folder equals the project directory's, letter case counting.
bool InProjectDirectory(const QString& path, const QString& projectFolder);

// The principal-spillway values a new input starts with: single-stage inlet
// with circular conduit; coefficients 0.7, 3.1, 3.1, 0.6, 0.61, fillet 6.
void SetNewFileDefaults(Project& project);

// The commands. `parent` is the window for dialogs and messages.
void NewFile(Frame& frame, QWidget* parent);
void OpenFile(Frame& frame, QWidget* parent);
void ImportFiles(Frame& frame, QWidget* parent);
SaveAsResult SaveAs(Frame& frame, QWidget* parent);
// The save-first dialog of New File, Open File and Exit (after Yes): Save
// As's name rules, written to the chosen path. `makeCurrent`: the path
// becomes currentInputFile (New File, Exit).
SaveAsResult SaveFirst(Frame& frame, QWidget* parent, bool makeCurrent);

// Walks damJobText (the text itself is left as it is) with the control-text
// window loaded; at the end the home screen is shown and the control-text
// window and the Project Information screen are hidden.
void RunInputWalk(Frame& frame);

}  // namespace quelda

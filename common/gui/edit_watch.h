// Calls `onEdit` whenever the user changes a value in any editing control
// below `root` (text fields, text areas, grids, option buttons, check boxes,
// combo boxes), so every edit can mark the project as changed.
// Changes made by the program itself (loading a deck, defaults) are not
// reported for text fields and combo boxes; for grids, a cell counts when
// the user edits or pastes into it while the grid has the focus.
#pragma once

#include <functional>

class QWidget;

namespace quelda {

void WatchEdits(QWidget* root, std::function<void()> onEdit);

}  // namespace quelda

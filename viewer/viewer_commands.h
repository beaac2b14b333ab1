// How the rest of the program opens the result viewer. `RegisterViewerCommands`
// (called once at start-up by the application) registers:
// - "window.4": loads the viewer when needed and shows it (the frame's
//   RaiseScreen(4) runs it when the viewer is not loaded);
// - "viewer.open" (args: file path, tab index 0-6): loads and shows the
//   viewer when it is not loaded, then `OpenFile(path, index)`;
// - "viewer.show" (args: optional spillway 0-3): shows the viewer with
//   `currentSpillway` set (0 when not given);
// - "viewer.tab" (args: tab index): makes that tab current and shows its
//   text;
// - "viewer.reset": empties an open viewer (Delete All of the summary
//   tables).
#pragma once

namespace quelda {

class Shell;
class ViewerWindow;

void RegisterViewerCommands();

// The loaded viewer, or null.
ViewerWindow* LoadedViewer(Shell& shell);
// Loads the viewer (registered child window 4) when it is not loaded.
ViewerWindow* LoadViewer(Shell& shell);
// Loads when needed, then shows and activates it maximised.
ViewerWindow* ShowViewer(Shell& shell);

}  // namespace quelda

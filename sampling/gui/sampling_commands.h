// How the rest of the program reaches the distribution editor.
// `RegisterSamplingCommands` (called once at start-up by the application)
// registers "sampling.range": what a Range button of the auxiliary spillway
// properties screen runs, with the arguments [material number 1-102,
// property code 1-6] and optionally [spillway 0-2] (the project's
// activeSpillwayIndex when not given); `parent` is the properties screen,
// disabled while the editor shows. The editor is loaded once as a child
// window of the frame and afterwards hidden and shown again.
#pragma once

namespace quelda {

class DistWindow;
class Shell;

void RegisterSamplingCommands();

// The loaded editor, or null; loads it when needed.
DistWindow* LoadedDistWindow(Shell& shell);
DistWindow* LoadDistWindow(Shell& shell);

}  // namespace quelda

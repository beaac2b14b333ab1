// The input wizard's screens 1-8 and the chain between them, without any
// widget: which screen a Next or Previous move goes to, the principal
// spillway's type code, and each screen's window name, caption and help
// topic.
//
// Screen numbers are those of `screenForms` and of the checker's findings:
// 1 Project Information, 2 Model Properties, 3 Dam Surface, 4 Structure
// Table, 5 Hydrograph Data, 6 Principal Spillway Type, 7 Principal Spillway
// Conduit, 8 Tailwater Rating Table. A move answers a screen number, or
// kHomeScreen (0) for the home screen, or kAuxSpillwaysScreen (9) for the
// first auxiliary-spillway screen.
#pragma once

#include <string>

namespace quelda {

class InputStore;
class Project;

inline constexpr int kHomeScreen = 0;
inline constexpr int kFirstInputScreen = 1;
inline constexpr int kLastInputScreen = 8;
inline constexpr int kAuxSpillwaysScreen = 9;

struct InputScreenInfo {
  int number;
  const char* form;       // window (object) name, also the store's form name
  const char* caption;    // window caption at load
  const char* helpTopic;  // topic of the help file; screen 7 chooses by type
};

// Screens 1-8; std::out_of_range for any other number.
const InputScreenInfo& ScreenInfo(int screen);
// The screen of a window name; 0 when it is none of screens 1-8.
int ScreenNumberOf(const std::string& form);

// Principal-spillway type code 1-5 from the type options of screen 6, tested
// in the fixed order optSingleCir 1, optSingleRec 2, optTwoCir 3, optTwoRec
// 4, else 5 (hood; also with "No Principal Spillway" or nothing chosen).
int PrincipalSpillwayType(const InputStore& inputs);
// Deck code of a type code: "SC", "SR", "TC", "TR", "HD".
const char* PrincipalSpillwayDeckCode(int type);
// The conduit screen's help topic for a type code.
const char* ConduitHelpTopic(int type);

// Where Next Screen and Previous Screen go from `screen` (1-8).
int NextScreen(const Project& project, int screen);
int PreviousScreen(const Project& project, int screen);

}  // namespace quelda

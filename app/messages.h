// The message boxes live in the GUI support library; the shell keeps its
// include path.
#pragma once
#include "common/gui/messages.h"

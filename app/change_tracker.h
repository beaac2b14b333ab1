// The changed-data flag lives in the project library; the shell keeps its
// include path.
#pragma once
#include "project/change_tracker.h"

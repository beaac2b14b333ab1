// Graph-data files <job>.DG1 .. .DG6 in the current directory: one block
// appended per call. A file that cannot be opened stops the run (SpillIoError).
#pragma once

#include <string>

#include "state.h"

namespace spill {

// Name of the graph file n: the part of `graphic` after its last "/", "\"
// or ":" plus ".DGn". An empty part gives "G" (and appends "G" to graphic).
std::string GraphFileName(SpillState& st, int n);
// The same name for a job path without extension, changing nothing.
std::string GraphFileNameOf(const std::string& graphic, int n);

// The graph files a run of the job `graphic` (its path without extension)
// writes in the current directory, noted once the earlier ones are removed:
// a signal that ends the program removes them (RemoveGraphFilesOnSignal),
// since the run that wrote them did not end.
void NoteGraphFiles(const std::string& graphic);
// The report, the hydrograph and the result file of the running job (an
// empty path for a file the run does not write), for the same handler: an
// interrupted run's hydrograph and result file are removed, and its report
// ends with a line saying it was interrupted. Forgotten once the run has
// closed them whole.
void NoteRunOutputs(const std::string& report, const std::string& hydrograph, const std::string& results);
void ForgetRunOutputs();
// Installs the handler of SIGINT, SIGTERM and SIGHUP that removes the noted
// graph files, hydrograph and result file, marks the noted report as cut
// short, and ends the program with the signal's status. A signal the
// program was started with ignored (SIGHUP under nohup) stays ignored. For
// the program only: a test process keeps its own handlers.
void RemoveGraphFilesOnSignal();

// Appends the block of graph n (1, 2, 4, 5 or 6) to its file. What a2, a3,
// a4 and a5 carry depends on the graph: 1/2: tiesta, evvf, -, -;
// 4: line-2 value, bottom width, npass, -; 5: xs(ibg), evvf, -, ys(ibg);
// 6: tiesta, evvf, -, bottom width.
void GFileOpen(SpillState& st, int n, float a2, float a3, int a4, float a5);

}  // namespace spill

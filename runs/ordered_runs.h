// Runs a list of tasks side by side and takes their results in list order,
// all from the run's one thread: each task starts programs without waiting
// (RunContext::Start) and keeps to files of its own; what the run shares
// (messages, the run summaries, progress) waits for the task's turn, which
// comes once the task and every task before it have ended. So a run with
// several programs at once leaves what a run with one at a time leaves, only
// sooner.
//
// - Tasks begin in list order while fewer than `jobs` programs run (at
//   least one at a time).
// - A task that fails (a program that could not start, or one ended by a
//   signal) stops the run at its turn: no later task begins; later tasks
//   already running are stopped at once; earlier ones still finish. The
//   context is polled at once when a program of a task fails, whether it
//   ended while the task began or later: a failure during a cancel (a Ctrl-C
//   reaches every program of the terminal's process group) is the cancel.
// - A task whose program was interrupted (OrderedTask::Cancelled: SIGINT,
//   SIGTERM or SIGHUP) cancels the run at once, as a poll answering false
//   does, whenever the run hears of it.
// - The context's Poll is called about every 50 ms while programs run; a
//   cancel stops every running program (SIGTERM, SIGKILL 2 s later) and
//   waits for all of them; no task after the cancel gets its turn.
// - Every program has ended when the call returns (also when it throws: the
//   tasks' programs are killed as they go).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "runs/run_context.h"
#include "runs/run_driver.h"

namespace quelda {

class OrderedTask {
 public:
  virtual ~OrderedTask() = default;
  // Starts the task: its own preparation and its first program, if any.
  virtual void Begin() = 0;
  // The program the task waits for, or null when it has nothing running.
  virtual StartedProgram* Running() = 0;
  // Looks at the running program: when it has ended, the task does what
  // follows on its own files and may start its next program. Never blocks.
  virtual void Advance() = 0;
  // A program of the task could not start or was ended by a signal.
  virtual bool Failed() const = 0;
  // A program of the task was interrupted (IsInterrupt): the run is cancelled.
  virtual bool Cancelled() const { return false; }
  // Stops the running program (SIGKILL with `force`); the task starts no
  // more and its turn will not come.
  virtual void Stop(bool force) = 0;
  // The task's turn: the steps that keep the list's order. Failed when the
  // task failed (its message shown), else Done.
  virtual RunEnd Turn() = 0;
};

// Runs the tasks; `afterTurn(k)` follows the turn of task k when it went
// through. Returns Done after the last turn, Failed or Cancelled as above.
RunEnd RunTasksInOrder(RunContext& context, const std::vector<std::unique_ptr<OrderedTask>>& tasks, int jobs,
                       const std::function<void(std::size_t)>& afterTurn = {});

}  // namespace quelda

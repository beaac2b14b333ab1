#include "runs/ordered_runs.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace quelda {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kPollInterval{50};
constexpr milliseconds kKillDelay{2000};
// How often a program without an end descriptor is looked at.
constexpr milliseconds kSlice{5};

}  // namespace

RunEnd RunTasksInOrder(RunContext& c, const std::vector<std::unique_ptr<OrderedTask>>& tasks, int jobs,
                       const std::function<void(std::size_t)>& afterTurn) {
  const std::size_t count = tasks.size();
  const std::size_t slots = static_cast<std::size_t>(std::max(1, jobs));
  std::size_t begun = 0;  // tasks 0 .. begun-1 have begun
  std::size_t turn = 0;   // the next task whose turn comes
  bool failure = false;   // a task failed: no more begin
  std::optional<RunEnd> result;
  std::vector<bool> stopped(count, false);
  bool stopping = false, killed = false;
  Clock::time_point killAt{};
  auto nextPoll = Clock::now() + kPollInterval;

  const auto stopFrom = [&](std::size_t from) {
    bool any = false;
    for (std::size_t k = from; k < begun; ++k)
      if (!stopped[k]) {
        tasks[k]->Stop(false);
        stopped[k] = any = true;
      }
    if (any) {
      // Whatever still runs of them a while later is killed.
      stopping = true;
      killed = false;
      killAt = Clock::now() + kKillDelay;
    }
  };
  // What the run makes of task k's programs once one has ended: an
  // interrupt, or a failure while the run is being cancelled (a Ctrl-C in a
  // terminal reaches every program of the process group), is the cancel; a
  // failure stops the tasks after it (they would not have run one at a
  // time).
  const auto heardOf = [&](std::size_t k) {
    if (result) return;
    const bool failed = !failure && tasks[k]->Failed();
    if (tasks[k]->Cancelled() || (failed && !c.Poll())) {
      result = RunEnd::Cancelled;
      stopFrom(turn);
    } else if (failed) {
      failure = true;
      stopFrom(k + 1);
    }
  };
  const auto running = [&] {
    std::vector<StartedProgram*> programs;
    for (std::size_t k = turn; k < begun; ++k)
      if (StartedProgram* p = tasks[k]->Running()) programs.push_back(p);
    return programs;
  };

  while (true) {
    while (!result && !failure && begun < count && running().size() < slots) {
      tasks[begun]->Begin();
      ++begun;
      // Its program may have ended already (one that cannot start, or a
      // quick one on a loaded machine).
      heardOf(begun - 1);
    }
    while (!result && turn < begun && !tasks[turn]->Running()) {
      const RunEnd end = tasks[turn]->Turn();
      if (end != RunEnd::Done) {
        result = end;
        stopFrom(turn + 1);
        break;
      }
      if (afterTurn) afterTurn(turn);
      ++turn;
    }
    if (!result && turn == count) return RunEnd::Done;

    const auto programs = running();
    if (programs.empty()) {
      if (result) return *result;
      continue;  // a failed task's turn, or the next tasks to begin
    }
    const auto now = Clock::now();
    auto until = now + kPollInterval;
    if (!result) until = std::min(until, nextPoll);
    if (stopping && !killed) until = std::min(until, killAt);
    std::vector<int> descriptors;
    for (StartedProgram* p : programs) {
      descriptors.push_back(p->EndDescriptor());
      if (descriptors.back() < 0) until = std::min(until, now + kSlice);
    }
    WaitForChildren(descriptors, std::chrono::duration_cast<milliseconds>(until - now) + milliseconds(1));

    for (std::size_t k = turn; k < begun; ++k) {
      if (!tasks[k]->Running()) continue;
      tasks[k]->Advance();
      heardOf(k);
    }
    if (!result && Clock::now() >= nextPoll) {
      nextPoll = Clock::now() + kPollInterval;
      if (!c.Poll()) {
        result = RunEnd::Cancelled;
        stopFrom(turn);
      }
    }
    if (stopping && !killed && Clock::now() >= killAt) {
      for (std::size_t k = turn; k < begun; ++k)
        if (stopped[k] && tasks[k]->Running()) tasks[k]->Stop(true);
      killed = true;
    }
  }
}

}  // namespace quelda

/*
 * Listens to the input store from construction to destruction, so the project must outlive the
 * tracker; store changes and direct marks both set dataChanged to -1 unless suspended.
 */
#include "project/change_tracker.h"

#include "project/project.h"

namespace quelda {

ChangeTracker::ChangeTracker(Project& project) : project_(project) {
  listener_ = project_.inputs.AddListener([this](const std::string& name) {
    if (suspended_ > 0) return;
    if (name.empty() || name.back() == '*') return;  // bulk: resets, whole-store loads
    project_.dataChanged = -1;
  });
}

ChangeTracker::~ChangeTracker() {
  if (listener_ >= 0) project_.inputs.RemoveListener(listener_);
}

void ChangeTracker::MarkChanged() {
  if (suspended_ == 0) project_.dataChanged = -1;
}

}  // namespace quelda

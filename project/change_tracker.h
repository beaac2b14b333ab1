// Keeps the project's changed-data flag: every change of a value in the
// input store marks the project as changed, except bulk changes (screens
// reset, whole store replaced) and changes made while the program itself
// loads data (a Suspend is alive).
#pragma once

namespace quelda {

class Project;

class ChangeTracker {
 public:
  explicit ChangeTracker(Project& project);
  ~ChangeTracker();
  ChangeTracker(const ChangeTracker&) = delete;
  ChangeTracker& operator=(const ChangeTracker&) = delete;

  // While one is alive, store changes do not mark the project.
  class Suspend {
   public:
    explicit Suspend(ChangeTracker& t) : t_(t) { ++t_.suspended_; }
    ~Suspend() { --t_.suspended_; }
    Suspend(const Suspend&) = delete;
    Suspend& operator=(const Suspend&) = delete;

   private:
    ChangeTracker& t_;
  };

  // Marks the project as changed (edits outside the store: grids being
  // typed into, commands that change tables).
  void MarkChanged();

 private:
  Project& project_;
  int listener_ = -1;
  int suspended_ = 0;
};

}  // namespace quelda

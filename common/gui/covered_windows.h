// Windows that another child window covers come back as they were.
//
// Showing a child over a maximised one takes the maximised state away from
// it (the area maximises the window it activates instead), and closing a
// child activates whichever window the area picks. The rule, for every
// child window and every command that brings windows up: what the children
// were when a window came up (each one's state, its normal place and size,
// and which was active) is put back when that window goes.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <unordered_map>
#include <unordered_set>

class QMdiArea;

namespace quelda {

// A child window with this property set to true (the progress window of a
// run) covers nothing: it takes no snapshot and is in none.
inline constexpr char kCoversNothing[] = "coversNothing";

// The shown children of an MDI area as they stand now.
class WindowSnapshot {
 public:
  WindowSnapshot() = default;
  // Every shown child but `except` (the window coming up); the active one
  // is `lastActive` when that is one of them (the area has none active
  // while a menu or a message box has the focus), else the area's.
  explicit WindowSnapshot(QMdiArea& area, const QObject* except = nullptr, const void* lastActive = nullptr);

  // Puts each recorded child that is still shown back in its recorded state
  // (a child that was normal also at its place and size) where the state
  // has changed since; `activate`: the child that was active is active again.
  void Restore(QMdiArea& area, bool activate) const;
  bool Empty() const { return children_.isEmpty(); }
  // `now` stands where `old` stood.
  void Replace(const QWidget* old, QWidget* now);

 private:
  struct Child {
    QPointer<QWidget> sub;
    Qt::WindowStates state;
    QRect geometry;
  };
  QList<Child> children_;
  QPointer<QWidget> active_;
};

// Keeps the rule for one MDI area: each child (but those that cover
// nothing) records the snapshot of the others when it is shown, and when
// it is closed, or deleted, the snapshot is restored, the recorded active
// child becoming active again when the going window was the active one. A
// window only hidden for a while keeps its snapshot until it goes. The keeper must
// go before the area does (it never touches a window being destroyed).
class CoveredWindowKeeper : public QObject {
 public:
  explicit CoveredWindowKeeper(QMdiArea& area);
  ~CoveredWindowKeeper() override;

  // `now` takes the place of `old`, a window loaded again in its stead:
  // the snapshots that hold `old` hold `now`, and what `old` covered is
  // what `now` covers. Nothing happens when the area has no keeper.
  static void Replace(QMdiArea& area, QWidget* old, QWidget* now);

  // Called after each restore (the frame checks its menu bar).
  void SetAfterRestore(std::function<void()> afterRestore) { afterRestore_ = std::move(afterRestore); }

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Record {
    WindowSnapshot covered;
    bool closing = false;
    bool wasActive = false;
  };
  void Watch(QObject* sub);
  // The window of `it` is gone (closed, or deleted): its snapshot is
  // restored soon.
  void Went(std::unordered_map<const void*, Record>::iterator it);
  // Restores the snapshots of the windows that went, in the order they went.
  void RestorePending();

  QMdiArea& area_;
  // Keys are only compared, never used to reach the windows.
  std::unordered_map<const void*, Record> records_;
  std::unordered_set<const void*> watched_;
  QList<Record> pending_;
  // Snapshots taken when a hidden window changed its state, for its
  // showing in the same turn of the event loop.
  std::unordered_map<const void*, WindowSnapshot> early_;
  const void* active_ = nullptr;
  std::function<void()> afterRestore_;
};

}  // namespace quelda

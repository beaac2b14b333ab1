#include "common/gui/covered_windows.h"

#include <QChildEvent>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <utility>

#include "common/gui/window_helpers.h"

namespace quelda {

namespace {

// Identity of a window for comparisons only: a conversion to void* never
// looks at the object, which may be half destroyed.
const void* Key(const void* object) { return object; }

bool CoversNothing(const QWidget& sub) { return sub.property(kCoversNothing).toBool(); }

// The keeper of each area that has one.
std::unordered_map<const void*, CoveredWindowKeeper*>& Keepers() {
  static std::unordered_map<const void*, CoveredWindowKeeper*> keepers;
  return keepers;
}

}  // namespace

WindowSnapshot::WindowSnapshot(QMdiArea& area, const QObject* except, const void* lastActive) {
  for (QMdiSubWindow* sub : area.subWindowList()) {
    if (Key(sub) == Key(except) || sub->isHidden() || CoversNothing(*sub)) continue;
    children_.push_back({sub, sub->windowState(), sub->geometry()});
  }
  QMdiSubWindow* active = area.activeSubWindow();
  if (!active) active = area.currentSubWindow();
  for (QMdiSubWindow* sub : area.subWindowList())
    if (lastActive && Key(sub) == lastActive) active = sub;
  if (active && Key(active) != Key(except) && !active->isHidden()) active_ = active;
}

void WindowSnapshot::Restore(QMdiArea& area, bool activate) const {
  for (const Child& c : children_) {
    QWidget* sub = c.sub;
    if (!sub || sub->isHidden() || sub->parentWidget() != area.viewport()) continue;
    const Qt::WindowStates now = sub->windowState();
    if ((c.state | now) & Qt::WindowMinimized) continue;
    if (c.state & Qt::WindowMaximized) {
      if (!(now & Qt::WindowMaximized)) sub->showMaximized();
    } else if (now & Qt::WindowMaximized) {
      sub->showNormal();
      sub->setGeometry(c.geometry);
    }
  }
  QWidget* active = active_;
  if (!activate || !active || active->isHidden() || active->parentWidget() != area.viewport()) return;
  ActivateSubWindow(area, qobject_cast<QMdiSubWindow*>(active));
}

void WindowSnapshot::Replace(const QWidget* old, QWidget* now) {
  for (Child& c : children_)
    if (c.sub == old) c.sub = now;
  if (active_ == old) active_ = now;
}

CoveredWindowKeeper::CoveredWindowKeeper(QMdiArea& area) : area_(area) {
  Keepers()[Key(&area)] = this;
  area.viewport()->installEventFilter(this);
  for (QMdiSubWindow* sub : area.subWindowList()) Watch(sub);
  connect(&area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
    // A moment without an active child (a message box has the focus)
    // keeps the last one.
    if (sub) active_ = Key(sub);
  });
}

CoveredWindowKeeper::~CoveredWindowKeeper() { Keepers().erase(Key(&area_)); }

void CoveredWindowKeeper::Replace(QMdiArea& area, QWidget* old, QWidget* now) {
  const auto found = Keepers().find(Key(&area));
  if (found == Keepers().end() || !old || !now) return;
  CoveredWindowKeeper* keeper = found->second;
  keeper->Watch(now);
  if (auto it = keeper->records_.find(Key(old)); it != keeper->records_.end()) {
    keeper->records_.insert_or_assign(Key(now), std::move(it->second));
    keeper->records_.erase(Key(old));
  }
  for (auto& [key, record] : keeper->records_) record.covered.Replace(old, now);
  for (Record& record : keeper->pending_) record.covered.Replace(old, now);
  for (auto& [key, snapshot] : keeper->early_) snapshot.Replace(old, now);
  if (keeper->active_ == Key(old)) keeper->active_ = Key(now);
}

void CoveredWindowKeeper::Watch(QObject* sub) {
  if (!watched_.insert(Key(sub)).second) return;
  sub->installEventFilter(this);
  const void* key = Key(sub);
  connect(sub, &QObject::destroyed, this, [this, key] {
    watched_.erase(key);
    early_.erase(key);
    if (active_ == key) active_ = nullptr;
    // A window hidden and then deleted (the summary windows' Exit) goes
    // now.
    if (auto it = records_.find(key); it != records_.end()) Went(it);
  });
}

void CoveredWindowKeeper::Went(std::unordered_map<const void*, Record>::iterator it) {
  pending_.push_back(std::move(it->second));
  records_.erase(it);
  // The area picks its next active child once the window is gone: the
  // snapshot goes back after that.
  QMetaObject::invokeMethod(this, [this] { RestorePending(); }, Qt::QueuedConnection);
}

bool CoveredWindowKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (watched == area_.viewport()) {
    // A child is polished once it is whole, before it is first shown.
    if (event->type() == QEvent::ChildPolished)
      if (QObject* child = static_cast<QChildEvent*>(event)->child(); qobject_cast<QMdiSubWindow*>(child))
        Watch(child);
    return false;
  }
  if (!watched_.count(Key(watched))) return false;
  auto it = records_.find(Key(watched));
  switch (event->type()) {
    case QEvent::Show: {
      // A window hidden for a while (under a style window, or a summary
      // table while the other one is shown) keeps what it covered first.
      if (it != records_.end()) {
        it->second.closing = false;
        break;
      }
      if (CoversNothing(*static_cast<QWidget*>(watched))) break;
      if (auto early = early_.find(Key(watched)); early != early_.end()) {
        records_.emplace(Key(watched), Record{std::move(early->second)});
        early_.erase(early);
        break;
      }
      // Windows that went just before (a window replacing another) are
      // back first, so that this one records them as they were.
      RestorePending();
      records_.emplace(Key(watched), Record{WindowSnapshot(area_, watched, active_)});
      break;
    }
    case QEvent::WindowStateChange:
      // A hidden window maximised before it is shown changes the others
      // already: they are recorded now, for the showing that follows.
      if (it == records_.end() && static_cast<QWidget*>(watched)->isHidden() &&
          !CoversNothing(*static_cast<QWidget*>(watched)) && !early_.count(Key(watched))) {
        RestorePending();
        early_.emplace(Key(watched), WindowSnapshot(area_, watched, active_));
        QMetaObject::invokeMethod(this, [this] { early_.clear(); }, Qt::QueuedConnection);
      }
      break;
    case QEvent::Close:
      if (it != records_.end()) {
        it->second.closing = true;
        it->second.wasActive = active_ == Key(watched);
      }
      break;
    case QEvent::Hide:
      // Only the window's own hiding (not its frame's) counts.
      if (it == records_.end() || !static_cast<QWidget*>(watched)->isHidden()) break;
      if (it->second.closing) {
        Went(it);
      } else {
        it->second.wasActive = active_ == Key(watched);
      }
      break;
    default:
      break;
  }
  return false;
}

void CoveredWindowKeeper::RestorePending() {
  if (pending_.isEmpty()) return;
  const QList<Record> pending = std::exchange(pending_, {});
  for (const Record& record : pending) record.covered.Restore(area_, record.wasActive);
  if (afterRestore_) afterRestore_();
}

}  // namespace quelda

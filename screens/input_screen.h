// The base of every input screen (the wizard's screens 1-8, and the later
// hydrograph and auxiliary-spillway screens).
//
// An InputScreen is the widget inside a fixed-size QMdiSubWindow (8450 x
// 7200 twips at 0, 0, no resizing, no minimise or maximise box) that
// ScreenSet (screens/screen_set.h) creates hidden on first use. It
// - is a view of the project's input store: controls made with AddText,
//   AddOption, AddComments and AddGrid show the store's value of the same
//   name and write every user edit to it (the store then marks the project
//   changed); the screen refreshes them whenever the store reports a change,
//   and calls StoreChanged for layouts that follow a value;
// - carries the navigation buttons Next Screen, Previous Screen, Home
//   Screen, Help (and Plot where the screen has one) at their fixed places;
//   Next and Previous follow the chain of screens/chain.h, Home shows the
//   home screen and closes the hydrograph graph and the report viewer;
// - answers a close request (the close box) with Previous Screen, unless the
//   program is unloading every window (`programClosing`);
// - is a MenuOwner: its menus (none, or File and Edit on the grid screens)
//   take the frame's menu bar while it is active, with their shortcuts bound
//   to the screen (Qt::WidgetWithChildrenShortcut);
// - runs OnActivated each time it becomes the active child window.
//
// Object names are the store's control names without the form
// ("txtUpSlope"), so layouts (screens/layouts.h) apply by name; a label
// belonging to field "txtX" is named "lblX" and shown and hidden with it.
#pragma once

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/gui/shell.h"
#include "screens/grid_commands.h"
#include "screens/screen_grid.h"

class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace quelda {

class ChangeTracker;
class InputStore;
class Project;
class ScreenSet;
struct ScreenLayout;

class InputScreen : public QWidget, public MenuOwner {
  Q_OBJECT
 public:
  // `screen`: the screen's number (1-8 here; later screens take theirs);
  // `withPlot`: the screen has a Plot button.
  InputScreen(ScreenSet& screens, int screen, bool withPlot);
  // A screen past the wizard's first eight, with its window name (the
  // store's form) and caption.
  InputScreen(ScreenSet& screens, int screen, bool withPlot, const std::string& form,
              const QString& caption);
  ~InputScreen() override;

  int Number() const { return number_; }
  // The store's form name ("frmDamSurface").
  const std::string& Form() const { return form_; }
  QMdiSubWindow* SubWindow() const;

  ScreenSet& Screens() { return screens_; }
  Shell& shell();
  Project& project();
  InputStore& inputs();
  ChangeTracker& changes();

  // ---- commands (also run by File > Exit and the close box)
  virtual void NextScreen();
  virtual void PreviousScreen();
  virtual void HomeScreen();
  void Help();
  // The help topic ("html\X.htm").
  virtual QString HelpTopic();

  // The caption that names a text box in messages: its "fieldName" property,
  // else the label whose buddy it is (AddText makes the label added just
  // before it its buddy), else its object name; led by its "fieldPart"
  // property where boxes are captioned alike ("Downstream Slope (H/V)").
  QString FieldName(const QLineEdit* box) const;

  // ---- MenuOwner
  QList<QMenu*> Menus() const override { return menus_; }
  void Activated() override { OnActivated(); }

  QPushButton* cmdNext = nullptr;
  QPushButton* cmdPrev = nullptr;  // object name cmdPrev, or cmdPrevious on screens 6-8
  QPushButton* cmdHome = nullptr;
  QPushButton* cmdHelp = nullptr;
  QPushButton* cmdPlot = nullptr;

 protected:
  virtual void OnActivated() {}
  // After the store changed `name` (a full control name, "*" or "<form>.*")
  // and the bound controls were refreshed.
  virtual void StoreChanged(const std::string& name) { (void)name; }
  virtual void Plot() {}

  // ---- controls bound to the store; `name` without the form. Places and
  // sizes in twips. A text box that holds a number (TextBoxKind,
  // screens/entry.h) takes only what a number needs; a paste that is no
  // number is refused with a message naming the box. It holds no more
  // characters than its deck field (BoxFieldWidth): a key or a paste past
  // them is refused with a beep, as in a grid cell.
  QLineEdit* AddText(QWidget* parent, const std::string& name, int left, int top, int width,
                     int height = 285, int maxLength = 0);
  QRadioButton* AddOption(QWidget* parent, const std::string& name, const QString& caption,
                          int left, int top, int width, int height = 255);
  QPlainTextEdit* AddComments(QWidget* parent, const std::string& name, int left, int top,
                              int width, int height);
  // `minusAllowed`: the grid takes the minus sign (not the hydrograph's).
  ScreenGrid* AddGrid(QWidget* parent, const std::string& name, ScreenGrid::EnterRule enter,
                      int left, int top, int width, int height, bool minusAllowed = true);
  QLabel* AddLabel(QWidget* parent, const QString& objectName, const QString& caption, int left,
                   int top, int width, int height = 255);
  // The store's full name of a control of this screen.
  std::string Full(const std::string& name) const { return form_ + "." + name; }

  // Shows, hides, moves and relabels the screen's controls by a layout; a
  // label "lblX" follows the field "txtX" or "textX".
  void ApplyLayout(const ScreenLayout& layout);

  // Menus: File > Exit (= Previous Screen) and the grid's Edit menu.
  // `captions`: the item captions as the screen shows them, in the order
  // Copy, Cut, Delete, Paste, Select All, Insert Row (Column on the Dam
  // Surface), Insert Cell, Delete Row (Column), Delete Cell. A screen with
  // two grids passes a function that answers the grid the commands act on
  // at the time (read when each command runs; none, or a grid not on view,
  // leaves the command idle).
  using GridOfCommand = std::function<ScreenGrid*()>;
  // The table's bounds likewise, where they follow the grid shown.
  using TableOfCommand = std::function<GridTable()>;
  void AddGridMenus(GridOfCommand grid, TableOfCommand table, const QString& exitCaption,
                    const QStringList& captions, QMenu* file = nullptr);
  void AddGridMenus(GridOfCommand grid, GridTable table, const QString& exitCaption,
                    const QStringList& captions) {
    AddGridMenus(std::move(grid), [table] { return table; }, exitCaption, captions);
  }
  void AddGridMenus(ScreenGrid* grid, GridTable table, const QString& exitCaption,
                    const QStringList& captions) {
    AddGridMenus([grid] { return grid; }, table, exitCaption, captions);
  }
  QMenu* AddMenu(const QString& title, const QString& objectName);

  // Sets the caption of the window (and of its sub-window).
  void SetCaption(const QString& caption);

 private:
  void Refresh(const std::string& name);

  ScreenSet& screens_;
  int number_;
  std::string form_;
  int listener_ = -1;
  Shell* listenerShell_ = nullptr;
  std::map<std::string, std::function<void()>> refreshers_;
  QPointer<QLabel> lastLabel_;
  QList<QMenu*> menus_;
};

}  // namespace quelda

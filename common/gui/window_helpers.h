// Small services windows call on themselves: centring, emptying a grid's data
// cells, the help window, and the Windows menu's list of registered windows.
#pragma once

#include <QAction>
#include <QPoint>
#include <QSize>
#include <QString>
#include <array>

#include "common/gui/shell.h"

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QObject;
class QWidget;
class QTextBrowser;

namespace quelda {

class DataGrid;

// Top-left corner that centres a window on the screen, each axis by itself;
// 0 on an axis where the window is larger than the screen.
QPoint CenteredPosition(QSize screen, QSize window);
// Moves (never resizes) the window to the middle of its screen.
void CenterForm(QWidget& form);

// Shows `sub` and makes it the active child of `area`. The area maximises a window it
// activates while the active one is maximised (a graph, the colour window);
// a window without a maximise box (an input screen's fixed layout) comes up
// in its normal state instead, and the maximised window keeps its state.
void ActivateSubWindow(QMdiArea& area, QMdiSubWindow* sub);

// A minimised `sub` shown again in the state it had before it was
// minimised (maximised or normal, as RememberStatesBeforeMinimizing noted
// for the windows of its area); any other window is left as it is.
void RestoreMinimized(QMdiSubWindow& sub);
// From now on each sub-window of `area` notes whether it was maximised when
// it is minimised (the platform's state keeps only "minimised").
void RememberStatesBeforeMinimizing(QMdiArea& area);

// The least size of a graph window. Its picture then keeps room for what
// every graph draws (axis numbers, axis captions, titles, legends) with no
// text covering another; smaller, the numbers would lie over the captions
// and the legend entries over each other.
inline constexpr QSize kLeastGraphWindow{520, 400};

// A sub-window that cannot be made smaller than its contents allow (the
// contents' minimum size with the sub-window's own frame and title bar).
void KeepLeastSize(QMdiSubWindow& sub);

// The standard size of a child window: the project's `childWidth` x
// `childHeight` twips, 8450 x 7200 where those are not set.
QSize StandardChildSize(int widthTwips, int heightTwips);

// Shows `sub` maximised; restored, it comes back at the area's top left
// with the size `normal` (without one it would be as small as a title bar).
void ShowMaximizedWithNormalSize(QMdiSubWindow& sub, QSize normal);

// Empties every data cell (the header rows and columns keep their texts) and
// makes the first data cell current.
void ClearGrid(DataGrid& grid);

// The help folder of the installation directory, its contents page, and the
// file of a topic ("html\Text Editor.htm" or "New Project.htm"; "\" and "/"
// both separate).
QString HelpDirectory();
QString HelpContentsPath();
QString HelpTopicPath(const QString& topic);

// Opens the help window on the contents page, or on `topic` when it names
// one. A missing help file shows the viewer's own empty page, no message.
void ShowHelp(QWidget* form, const QString& topic);
// Opens the help window on one topic page.
void ShowHelpTopic(QWidget* form, const QString& topic);
// Makes `help` a menu without items that opens `topic` when it is clicked
// (the menu closes again at once).
void MakeHelpTopicMenu(QMenu* help, QWidget* owner, const QString& topic);
// Opens a file of the installation (release notes, a text) in the help
// window; plain text is shown as it is.
void ShowDocument(QWidget* form, const QString& path);
// The help window, when it has been opened (for tests).
QTextBrowser* HelpBrowser();

// Adds an item named `name` (its object name) to a menu.
QAction* AddNamedItem(QMenu* menu, const QString& text, const char* name);

// Adds "&Tile" (mnuTile) and "&Cascade" (mnuCascade) to a Windows menu: they
// arrange the frame's children, when there is a frame.
void AddTileAndCascade(QMenu& windows, QObject* owner);

// The captions of the registered windows 1-5 in a Windows menu, and of
// window 7, the spillway graphs, named as their window's caption names them.
inline constexpr std::array<const char*, 5> kWindowsEntries = {
    "&Input Interface", "&Summary Table", "&Graphics", "Te&xt Editor", "Su&mmary Graphics"};
inline constexpr const char* kSpillwayGraphsEntry = "G&raphs";
// The registered windows a Windows menu lists, in menu order.
inline constexpr std::array<int, 6> kListedWindows = {1, 2, 3, 4, 5, 7};

// Adds to a window's Windows menu a separator (entries[0]) and one hidden,
// checkable entry per listed window (entries[n], named
// "mnuWindowsArray<n>"). Choosing an entry leaves only the owner's own entry
// (number `self`) ticked, as the frame ticks the active window, and raises
// that window through the shell.
void AddWindowsEntries(QMenu& windows, QWidget* owner, WindowsEntries& entries, int self,
                       const std::array<const char*, 5>& captions = kWindowsEntries);
// On activation: shows the entries of the open registered windows
// (open[k] == -1) and ticks only the owner's own (number `self`).
template <class OpenFlags>
void ShowWindowsEntries(WindowsEntries& entries, int self, const OpenFlags& open) {
  for (int k : kListedWindows) {
    QAction* a = entries[static_cast<std::size_t>(k)];
    if (!a) continue;
    a->setVisible(open[k] == -1);
    a->setChecked(k == self);
  }
}

}  // namespace quelda

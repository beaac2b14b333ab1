// What every graph window of this folder shares: the tool bar with its
// keyed buttons above the canvas, our own cursor pictures, print and copy of the canvas
// image, the canvas double-click hook for the colour window, and placing a
// window in the frame (or alone when there is no frame, as in tests).
#pragma once

#include <QCursor>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <functional>

#include "common/gui/window_helpers.h"
#include "plot/plot_tools.h"

class QImage;
class QToolBar;
class QWidget;

namespace quelda {

// The tool bar "GraphToolBar" with one button per key (each action's object
// name and data are its key: "Frame", "ZoomIn", ...). A click passes the
// key to `onKey`.
QToolBar* MakeGraphToolBar(QWidget* parent, const QStringList& keys,
                           std::function<void(const QString& key)> onKey);
// Lays out `window`: the tool bar on top, the canvas taking the rest, no
// margins.
void StackToolBarAndCanvas(QWidget* window, QToolBar* toolBar, QWidget* canvas);
// The canvas cursor of a tool (drawn here, not taken from the platform).
QCursor CursorFor(ToolCursor cursor);
// The tool bar picture of a key.
QIcon ToolIcon(const QString& key);

// Print: the print dialog (page numbers selected, selection disabled, lowest
// page 1); on OK the image as large as the printable area allows, its
// proportions kept, at the area's top-left. A printer
// that cannot print gives "Unable to print graph, check printer."
// ("Printer Error"); a cancel prints nothing and says nothing.
void PrintGraphImage(QWidget* parent, const QImage& image);
inline const QString kPrintErrorText = QStringLiteral("Unable to print graph, check printer.");

// The colour window's entry: called on a canvas double-click with the graph
// window and its form name (the caller name the colour window returns to).
// Without a hook a double-click does nothing more than its two clicks.
using ColorWindowHook = std::function<void(QWidget* graphWindow, const QString& callerName)>;
ColorWindowHook SetColorWindowHook(ColorWindowHook hook);
void RunColorWindowHook(QWidget* graphWindow, const QString& callerName);

// Shows `window` as a child of the frame (or as a window of its own when no
// frame is running) at the top-left, `widthTwips` by `heightTwips`. The
// window is deleted when it closes.
void ShowInFrame(QWidget* window, int widthTwips, int heightTwips);
// The frame's loaded child whose form name is `form`, or null.
QWidget* LoadedForm(const QString& form);
// Closes the window (its frame child with it).
void CloseGraphWindow(QWidget* window);
// Shows the form (normal state) when it is loaded, else the home screen.
void ShowFormOrHome(const QString& form);

// Window sizes are given in twips, 15 to a pixel.
constexpr int kGraphTwipsPerPixel = 15;

}  // namespace quelda

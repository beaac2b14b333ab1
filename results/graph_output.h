// What the result graph window does with the picture of the graph shown and
// with its own size, without widgets: which canvas Print, Save As and Copy
// take, the Save As request and its failure text, the material legend's
// scroll numbers of the spillway geology and erosion graphs, and the
// window's smallest size.
#pragma once

#include <QImage>
#include <QString>

#include "common/gui/messages.h"

namespace quelda {

// Print and Save As take the canvas of the graph shown, on every graph (the
// hydrograph of an auxiliary spillway, graph 14, included).
// Copy To Clipboard on graph 17 alternates: the second panel first, then
// the first, and so on (`clipboardPanel` 0 -> second, 1 -> first); true
// when the second panel is to be copied. Other graphs: their canvas.
bool CopyTakesSecondPanel(int graph, int& clipboardPanel);

// The print dialog's settings: page numbers chosen, no selection button.
inline constexpr int kPrintDialogFlags = 6;
inline const QString kPrintErrorTitle = QStringLiteral("Printer Error");
inline const QString kPrintErrorText = QStringLiteral("Unable to print graph, check printer.");

// Save As: "All Files (*.*)" and "Bitmap Files (*.bmp)", the second chosen;
// the name is used exactly as chosen (no extension added).
FileRequest SaveGraphRequest();
inline const QString kSaveErrorTitle = QStringLiteral("Save File");
inline const QString kSaveErrorText = QStringLiteral("Unable to save graph.");
// Writes the picture as a Windows bitmap under `path` (replacing a file of
// that name); false when it cannot be written.
bool SaveGraphBitmap(const QImage& picture, const QString& path);

// The legend of graphs 12 and 13: a border 600 units high holding a
// scrolled picture of 50 units a material plus 100.
struct LegendScroll {
  int scrollHeight = 0;  // of the scrolled picture
  int max = 0;           // scroll bar maximum (0 down to this negative value)
  int largeChange = 0;
  int smallChange = 0;
  bool visible = false;  // more than 10 materials
};
LegendScroll LegendScrollOf(int materialCount);

inline constexpr int kTwipsPerPixel = 15;
// Restored size of the window: 10320 x 7200 twips.
inline constexpr int kRestoredWidthTwips = 10320;
inline constexpr int kRestoredHeightTwips = 7200;

}  // namespace quelda

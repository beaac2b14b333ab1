// The drawing primitives of the result graph window, with which every line
// graph draws (in this order): DrawTitle, DrawAxis, DrawTic, DrawLabel,
// DrawSeries, DrawFooter; then SetDataScale again, as the footer leaves a
// scale of its own.
//
// Data scale (set by DrawAxis, DrawSeries and SetDataScale), with xR and yR
// the frame's ranges in single precision: the canvas runs across from
// xMin - 0.24 xR to xMax + xR/10 (xR/5 with two or more series or for the
// spillway graph window, room for the legend) and down from yMin - yR/9.5 to
// yMax + 0.36 yR. A data point (x, y) lies at the canvas position
// (x, yMin + yMax - y); a canvas point (X, Y) shows the value
// (X, yMin + yMax - Y).
//
// Colours: style colour 1 draws the box, tics, numbers, titles and footer;
// series k is drawn in line type k + 2 (colour, dash style, width).
//
// Tics: tic i sits at lower + i x interval, i = 0 up to the whole number of
// intervals in the frame (a bound reached within a millionth of an interval
// counts); its number is that value rounded half away from zero to two
// decimals, written with a blank for the sign of a value that is not
// negative and no zero before the point (" 12.5", " .5", "-.5"). An
// interval of 0 (or one too small to give fewer than 1000 tics) draws none.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "results/result_graph_model.h"

namespace quelda {

class Canvas;

// Writes `text` centred near the top in 16-point regular type, colour 1,
// its bottom at 7 % of the canvas height (its top at the top edge on a
// canvas too low for that).
// Leaves the canvas scaled 0-100 across and 0-100 down (0-50 down for the
// two headcut messages) and the font size (as a whole number of points) and
// bold as they were.
void DrawTitle(Canvas& canvas, const QString& text, const GraphStyle& style);

// Rounds the frame through Scaling (a failure noted for the caller, who
// shows "Scaling error, unable to draw graph."), sets the data scale, copy pen, width 1, colour 1,
// and draws the frame's box.
void DrawAxis(ResultGraphModel& model, float& intervalX, float& intervalY, Canvas& canvas);
// Tic marks and numbers of the current frame. Leaves solid lines, colour 1.
void DrawTic(const ResultGraphModel& model, float intervalX, float intervalY, Canvas& canvas);
// The x title under the frame; the y title down the left side one character
// a slot up to its last "(", the rest (the units) across one slot lower.
// Leaves the drawing colour at colour 3.
void DrawLabel(const ResultGraphModel& model, Canvas& canvas, const QString& labelX,
               const QString& labelY);
// The loaded series, clipped to the frame, with a legend to the right of the
// frame for two or more series. Leaves the data scale.
void DrawSeries(const ResultGraphModel& model, Canvas& canvas);
// "FILE = <deck file name>,  PROJECT ID = <title>" (or "NO PROJECT ID")
// under the graph, read from the deck outFileName; on graph 8 also
// "* Note: Plot assumes low tailwater.". Leaves the canvas scaled 0-100 by
// 0-200. A deck that cannot be read leaves no footer.
void DrawFooter(const ResultGraphModel& model, Canvas& canvas, int graphnum);

// Sets the data scale of the current frame.
void SetDataScale(const ResultGraphModel& model, Canvas& canvas);

// The values of the tics from `lower` to `upper` (see above).
std::vector<double> ResultTicValues(double lower, double upper, double interval);
// A tic's number text.
QString ResultTicText(double value);
// The footer of a deck: the file part "FILE = <name>" and the identifier
// part: "PROJECT ID = " + the title the dam engine read in the deck that ran
// (results/run_deck.h), trimmed, or "NO PROJECT ID" for a blank one. A deck
// with no run (or none beside the report holding its echo) gives it from its
// first line whose first six characters, trimmed, are "QUELDA" (else its
// last line): columns 21-70 trimmed, or "NO PROJECT ID" when that line has
// 20 characters or fewer. nullopt when the path is blank or the deck cannot
// be read.
struct Footer {
  QString file, identifier;
  QString Line() const { return file + QStringLiteral(",  ") + identifier; }
  // Left edge in the footer's 0-100 scale.
  double X() const { return 40 - (identifier.size() - 13) / 2.0; }
};
std::optional<Footer> ReadFooter(const QString& deckPath);

}  // namespace quelda

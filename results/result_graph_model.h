// The widget-free state of one result graph window ("frmOutputGraph"): the
// run it shows, its frame state, the colours and line types of this
// window's draws, the animation request and the mouse tools. The window owns
// one; draw routines and tests work on it without a window.
//
// Run properties (set by the opener before the window loads):
// - openFileName: the spillway job (.P2D) of the run, in its run folder;
// - outFileName: the dam deck (.QLC) of the run, in the project folder; the
//   dam engine's result files are named after it;
// - spillwayMode (ASGraph): only the five spillway graphs 12-16 are offered;
// - internalErosion: graphs 5, 17, 18, 19 use their internal variants and
//   graph 22 is offered.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "common/gui/graph_styles.h"
#include "results/graph_frame.h"

namespace quelda {

// Entries of the colour and line-type tables, an index out of range taken
// as the nearest entry. Line type k + 2 draws series k.
std::int32_t StyleColor(const GraphStyle& style, int index);
int StyleDash(const GraphStyle& style, int lineType);
int StyleWidth(const GraphStyle& style, int lineType);

// The next pass of the animation frame loop.
struct AnimationState {
  int animStart = 0, animEnd = 0, animStep = 0;
  bool animPaused = false;
  int lastAnimFrame = 0;
  // The slider: its value is the frame shown, its maximum the last row.
  int sliderValue = 0, sliderMax = 0;
};

struct ResultGraphModel {
  QString openFileName, outFileName;
  bool spillwayMode = false;
  bool internalErosion = false;
  // Drawing for the spillway graph window: its plot scale keeps a fifth of
  // the x range right of the frame whatever the series count, so that the
  // frame ends left of the material legend standing at 870/1000 across.
  bool legendBesideFrame = false;

  GraphFrames frames;
  // The colours and line types of this window's draws: a copy taken when it
  // loads (a colour changed later shows when the window is opened again).
  GraphStyle style;
  AnimationState animation;
  // Which panel of graph 17 Copy To Clipboard takes next: 0 the second
  // panel, 1 the first.
  int clipboardPanel = 0;
  // Frame of the first animation panel, for its pointer read-out.
  double animYMax = 0;
  float animYMin = 0;
  // Read-out scale of the rate (15) and threshold (16) graphs, set by them.
  float logIntervalX = 0, logIntervalY = 0;
  double logOriginX = 0, logOriginY = 0;
  float rateStepX = 0, rateStepY = 0, thresholdStepX = 0, thresholdStepY = 0;
  // The group overlay switches (maximum, mean, minimum) of the erosion
  // graph and of the hydrograph.
  std::array<bool, 3> erosionOverlays{true, true, true};
  std::array<bool, 3> hydrographOverlays{true, true, true};

  // The load state of everything but the run properties.
  void Load();
};

}  // namespace quelda

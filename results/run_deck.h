// The deck a dam run ran, and the values the result graphs take from the dam
// engine's reading of it, widget-free.
//
// A run of a deck does not always give the engine the deck itself: a
// variable-step hydrograph or an added routing table runs <base>.P2D, and a
// refinement runs the passes <base>/<name><N>.P2D and copies the converged
// pass's report to <base>.OUT (runs/dam_run.h). The graphs draw what the
// engine used, so they take the deck that ran:
// - a pass of the run folder <base>/ whose report (<name><N>.OUT, any case of
//   letters) holds the bytes of <base>.OUT;
// - else <base>.P2D, then the deck itself (the path given when it is not the
//   report, else <base>.QLC in any case of letters), the first whose records,
//   up to the ENDRUN the engine reads, are those the report echoes, in order
//   (page headings and messages between them aside).
// That deck is read by the dam engine's reading (engines/dam/deck_input.h:
// the pre-scan and the reading pass, no set-up, no routing), and the values
// below are the engine's state after it: a record given twice is the engine's
// last one, a number is what the engine's number rule makes of its field
// ("1,040.0" is 1040).
//
// Without a deck the report echoes (none beside it, or one changed since the
// run), the report's echo is the only record of the deck that ran: callers
// then read it there (results/dam_run_files.h).
//
// Values are kept in single precision, as the graphs store them.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace quelda {

// One row of the engine's stage table (STRUCTURE): elevation (ft), volume
// (acre-ft), area (acres).
struct StructureValues {
  float elevation = 0, volume = 0, area = 0;
};

struct RunDeckValues {
  QString deckPath;  // the deck that ran
  // The reading's result code (0: the engine ran the deck). A reading the
  // pre-scan stopped gives no values (`read` false).
  int code = 0;
  bool read = false;
  // The QUELDA record's title (columns 21-70), trimmed.
  std::string title;
  // CRESTPRFL: (station, elevation) rows; empty without the table.
  std::vector<std::pair<float, float>> crestProfile;
  // STRUCTURE rows; the volume and area columns are the engine's only when
  // it takes them as given (their last row above 0).
  std::vector<StructureValues> structure;
  bool volumeGiven = false, areaGiven = false;
  // TAILWATER (elevation, discharge) rows with an elevation; empty when the
  // engine holds no tailwater table.
  std::vector<std::pair<float, float>> tailwater;
  // TEMPLATE (station, elevation) rows, read under a DETAILED option only.
  std::vector<std::pair<float, float>> templ;
  float base = 0;       // STROUTE columns 21-30 (ft)
  float crestWidth = 0; // DAMCREST columns 11-20 (ft)
  float upSlope = 0;    // UPSTREAM columns 11-20
  float downSlope = 0;  // DWNSTREAM columns 11-20, or the template's slope
  // OPTION: the downstream face ("EARTH", "RIPRAP", "BARESOIL"; "" for
  // none) and the analysis ("BREACH", "NOBREACH", "INTERNAL", "DRAWDOWN"),
  // both "" without the record.
  std::string face, analysis;
  // HYD: the time step (columns 21-30) and the start time (columns 31-40;
  // 0 for a variable-step table, whose start the engine does not read), h.
  double hydStep = 0, hydStart = 0;

  // The least positive crest elevation (`highest`: the greatest); 0 when
  // the profile holds no positive elevation.
  float CrestElevation(bool highest = false) const;
};

// The deck that ran for the run of `runPath` (the deck's path or its
// report's), found as above; nullopt when the report cannot be read or no
// deck holds its echo.
std::optional<QString> DeckThatRan(const QString& runPath);

// The engine's values of the deck that ran; nullopt without that deck.
std::optional<RunDeckValues> ReadRunDeck(const QString& runPath);

}  // namespace quelda

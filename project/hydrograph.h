// The HYD record block of the dam part of a deck, and the resampling of a
// hydrograph held as points (times, flows) at indices 1..n.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "project/bounded.h"

namespace quelda {

class Project;

using HydArray = Bounded<double, 0, 5000>;

class InputStore;

// The last row of a hydrograph grid that holds a discharge (or, where
// `timesCount`, a time); 0 for an empty grid.
int LastHydrographRow(const InputStore& inputs, const std::string& grid, bool timesCount);

// The (time, discharge) points of a hydrograph grid as the engines read the
// deck written from it: every row up to the last discharge keeps its place,
// a blank discharge being 0 at its time; a row without a time ends the
// points. `badRow` is the first row holding a value that is no number (its
// points stop before it), 0 when there is none.
struct HydrographGridPoints {
  std::vector<std::pair<double, double>> points;
  int badRow = 0;
};
HydrographGridPoints ReadHydrographGrid(const InputStore& inputs, const std::string& grid);

// Builds the HYD block from the frmHydrographData values into
// project.hydrographText (lines ended by CR LF). Returns false and leaves
// hydrographText unchanged when the screen values cannot be read; *message
// is then "Unable to store hydrograph".
bool StoreHydrograph(Project& project, std::string* message = nullptr);
// The block text itself (what StoreHydrograph stores).
std::string BuildHydrographBlock(const Project& project);

// Parses a HYD block (consumed from the front of `block`) into times/flows at
// indices 1..count, as the dam engine reads the block: constant step unless
// column 42 holds "V", the rows up to the next record, every field by the
// engine's number reading (engine::DamNumber).
void ParseHydTable(int& count, HydArray& times, HydArray& flows, std::string& block);

// Resamples at a constant step into project.resampledFlows (indices 1..count,
// sized for the count produced). `step` is raised to 0.0009 when smaller.
void ResampleHydrograph(Project& project, double& step, const HydArray& times,
                        const HydArray& flows, int n, double& stepUsed, int& count);
// Same, into any vector (resized to count + 2).
void ResampleHydrograph(std::vector<double>& out, double& step, const HydArray& times,
                        const HydArray& flows, int n, double& stepUsed, int& count);
double InterpolateAtStep(double step, const HydArray& times, const HydArray& flows, int n,
                         double& stepUsed, int k);
// The flow at time t on the points at indices 1..n (0 past the last point
// by more than the time tolerance, and 0 for a negative flow).
double InterpolateLinear(const HydArray& times, const HydArray& flows, double t, int n);

}  // namespace quelda

// The example project as an engineer enters it in the input screens, and
// the variants the cross-program tests run: every value goes through the
// project's input store and records, and the deck is written by the
// program's own deck writer, so the files are exactly what the program
// saves.
#pragma once

#include <string>

#include "project/project.h"

namespace quelda::integration {

// Example Creek Floodwater Retarding Dam No. 3: a drop-inlet riser with a
// 30-inch conduit, a 100-year inflow hydrograph of 100 values at 0.25 h, no
// breach analysis, and the right auxiliary spillway given by its surface
// profile and analysed for Integrity (vegetated, three listed materials and
// an external topsoil fill).
void FillExampleProject(Project& project);

// The variants, each applied to a filled example project.
// Hood inlet with a bend in the pipe instead of the drop-inlet riser.
void UseHoodInlet(Project& project);
// Two-stage riser with a rectangular conduit.
void UseTwoStageRectangular(Project& project);
// A second auxiliary spillway given by a rating table, and both analysed for
// Stability (in the dam run) instead of Integrity.
void UseRatedSecondSpillway(Project& project);
// Three auxiliary spillways: the example's, a second given by a rating table
// and analysed for Integrity on the same ground, and a third given by its
// surface profile and analysed for Stability.
void UseThreeSpillways(Project& project);
// Drawdown computed after the flood (reference 15 percent, 240 h).
void UseDrawdown(Project& project);
// Overtopping breach on a dam crest 7.5 ft lower, energy (1) or stress (2)
// headcut model, bare downstream face for the stress model.
void UseOvertoppingBreach(Project& project, int headcutModel);
// Internal erosion along a conduit through the embankment (stress model).
void UseInternalErosion(Project& project);
// Variable time step with automatic step adjustment and the Orlec headcut
// model for the spillway.
void UseVariableStepAndOrlec(Project& project);

// Riprap on the downstream face: the short record form for a slope of 2.5
// or more, the long one (uniformity, porosity, angle of repose) otherwise;
// with the overtopping breach (stress model).
void UseRiprap(Project& project, bool steepSlope);
// Bare soil on the downstream face with the overtopping breach (the
// retardance curve index is the record's open last field) or with internal
// erosion (critical shear stress after it).
void UseBareSoil(Project& project, bool internalErosion);
// The overtopping rating by a user-given discharge coefficient.
void UseCoefficientRating(Project& project);
// Two-stage riser with a circular conduit.
void UseTwoStageCircular(Project& project);
// Hood inlet with a straight pipe.
void UseStraightHood(Project& project);
// The principal spillway given by its discharges in the structure table.
void UseStructureDischarges(Project& project);
// No principal spillway at all.
void UseNoPrincipalSpillway(Project& project);
// Routing started at a discharge instead of an elevation.
void UseRoutingStartDischarge(Project& project);
// Drawdown to an elevation in feet.
void UseDrawdownToElevation(Project& project);
// Spillway with the topsoil fill in place (material 1), an external general
// fill, a barrier and a crest barrier.
void UseFillsAndBarriers(Project& project);
// Two bottom widths analysed in one job.
void UseTwoBottomWidths(Project& project);
// Sampling distributions on two material properties of the spillway (the
// job carries a sampling block).
void UseSampling(Project& project);
// The Orlec headcut model with the log-log rate law.
void UseOrlecLogLog(Project& project);
// A comment line longer than one record (wrapped at its last blank).
void UseLongComment(Project& project);

// A fresh project with its start-up values.
Project NewProject();

// Saves the project as `deckPath` with the program's own writer (the spillway
// job files are written beside it). Returns the writer's message on failure,
// an empty text on success.
std::string SaveProject(Project& project, const std::string& deckPath);

}  // namespace quelda::integration

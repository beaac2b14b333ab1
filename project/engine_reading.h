// The engines' own reading of a deck compared with their reading of what a
// save writes: the dam part read by the dam engine's reader, each spillway
// job, prepared as a run prepares it, by the spillway engine's reader, and
// the two input states compared value by value, and each job's sampling
// block as the sampler would be given it. No list of deck fields: a value an
// engine reads is compared from the day it reads it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quelda {

class Project;

// One line a difference: the record named, the value the engines read in
// the deck as it stands and the value the saved deck would give them.
// `subject` names the part ("" for the dam part, "the job of auxiliary
// spillway 1" for a job). Clock, date and path values are not compared.
std::vector<std::string> DamReadingNotes(const std::string& deckText, const std::string& savedText);
std::vector<std::string> JobReadingNotes(const std::string& jobText, const std::string& savedText,
                                         const std::string& subject);

// What the sampler would be given for a job (SamplerInputOf) compared with
// what the saved job would give it: one line a difference, named
// "LHS block of <subject>: ...": whether the job is sampled, or the run
// stops before the sampler, and each line of the sampler's input (number of
// samples, seed, options, each variable's distribution) that differs.
// `spillway` is 1-3.
std::vector<std::string> SamplingReadingNotes(const std::string& jobText, const std::string& savedText, int spillway,
                                              const std::string& subject);

// A job's lines as a run at the deck's place hands them to the spillway
// engine, through the run's own preparation (JobWithRoutedInflow,
// common/linked_job.h): the program's link and time-stamp records left out, a sampling
// block (found as engines/common/sampling_block.h finds it) and what follows
// it replaced by ENDJOB and ENDRUN, and, for a
// job linked to a spillway of the dam run, its hydrograph block replaced by
// that spillway's routed outflow (here a stand-in of the spillway's number:
// the dam run's outflow is the same for the deck and its saved copy).
std::vector<std::string> JobAsRunReadsIt(const std::string& jobText);

// Adds to *notes what the engines would read otherwise in the deck a save
// writes from `project` (read from `deckPath`) than in the deck as it
// stands (project.damJobText, project.spillwayJobTexts): the save is built
// for comparison only, nothing on disk is touched. A difference whose
// record a note already names is not told twice.
void NoteEngineReadingDifferences(const Project& project, const std::string& deckPath,
                                  std::vector<std::string>* notes);

// For tests: edits the project a save has just been built into (its
// damJobText and spillwayJobTexts) before the comparison reads it, so that
// a test can stand in for a writer that writes otherwise. Empty: none.
void SetSavedDeckSeam(std::function<void(Project&)> seam);

}  // namespace quelda

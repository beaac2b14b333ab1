// MarloSim: the spillway erosion engine. One argument, the job file path.
#include "engine.h"

int main(int argc, char** argv) { return spill::Vosk(argc, argv); }

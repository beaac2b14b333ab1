// MarloSim: the spillway erosion engine. One argument, the job file path.
#include "engine.h"
#include "engines/common/console_args.h"

int main(int argc, char** argv) {
    return quelda::engine::EndWithStandardOutput("MarloSim", spill::Vosk(argc, argv));
}

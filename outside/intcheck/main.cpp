// IntCheck <job>: checks an auxiliary-spillway job and writes its findings
// beside it (the job path with "ER1" for its last three characters).
#include "engines/common/console_args.h"
#include "outside/intcheck/intcheck.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    return quelda::engine::EndWithStandardOutput(
        "IntCheck", quelda::intcheck::runIntCheck(args, std::cout, std::cerr));
}

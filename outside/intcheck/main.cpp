// IntCheck <job>: checks an auxiliary-spillway job and writes its findings
// beside it (the job path with "ER1" for its last three characters).
#include "outside/intcheck/intcheck.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args;
    if (argc > 1) args.emplace_back(argv[1]);
    return quelda::intcheck::runIntCheck(args, std::cout);
}

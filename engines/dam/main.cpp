/*
 * Passes the arguments after the program name to runProgram and ends through
 * EndWithStandardOutput.
 */
#include <iostream>

#include "engines/common/console_args.h"
#include "engines/dam/run.h"

int main(int argc, char** argv) {
    return quelda::engine::EndWithStandardOutput(
        "QueldaSim", quelda::dam::runProgram(argc - 1, argv + 1, std::cout, std::cerr));
}

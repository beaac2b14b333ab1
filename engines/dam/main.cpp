#include <iostream>

#include "engines/dam/run.h"

int main(int argc, char** argv) {
    return quelda::dam::runProgram(argc - 1, argv + 1, std::cout, std::cerr);
}

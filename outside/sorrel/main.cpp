// SorrelLHS <file.lhi>: draws the samples a sampler input asks for.
#include "outside/sorrel/sorrel.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return quelda::sorrel::runSorrel(args, std::cout, std::cerr);
}

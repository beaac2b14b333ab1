// SorrelLHS <file.lhi>: draws the samples a sampler input asks for.
#include "outside/sorrel/sorrel.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args;
    if (argc > 1) args.emplace_back(argv[1]);
    return quelda::sorrel::runSorrel(args, std::cout);
}

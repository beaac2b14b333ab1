// SorrelLHS <file.lhi>: draws the samples a sampler input asks for.
#include "engines/common/console_args.h"
#include "outside/sorrel/sorrel.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return quelda::engine::EndWithStandardOutput("SorrelLHS", quelda::sorrel::runSorrel(args, std::cout, std::cerr));
}

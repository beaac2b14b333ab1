// QueldaIntCheck <deck>: checks an input deck and writes <name>.ERR.
#include "engines/deckcheck/deckcheck.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args;
    if (argc > 1) args.emplace_back(argv[1]);   // only the first argument counts
    return quelda::deckcheck::runChecker(args, std::cout, std::cerr);
}

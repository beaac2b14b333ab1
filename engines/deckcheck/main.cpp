// QueldaIntCheck <deck>: checks an input deck and writes <name>.ERR.
#include "engines/common/console_args.h"
#include "engines/deckcheck/deckcheck.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return quelda::engine::EndWithStandardOutput(
        "QueldaIntCheck", quelda::deckcheck::runChecker(args, std::cout, std::cerr));
}

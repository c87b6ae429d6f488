#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    partsong::CommandLineIo io{
        std::cin,
        std::cout,
        std::cerr,
        isatty(STDIN_FILENO) == 1,
        partsong::colorWanted(isatty(STDOUT_FILENO) == 1, std::getenv("NO_COLOR"), std::getenv("TERM")),
    };
    return partsong::runCommandLine(args, io);
}

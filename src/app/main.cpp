#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "cli/CommandLine.h"
#include "cli/DescriptorInput.h"
#include "cli/DictateCommand.h"
#include "cli/PlayCommand.h"

// Without arguments partsong opens its window; with any, it is a command line.
int main(int argc, char** argv) {
    if (argc <= 1) return partsong::applicationMain(argc, argv);
    partsong::addSubcommand({"play", partsong::kPlayArguments, partsong::kPlaySummary, partsong::runPlay});
    partsong::addSubcommand({"dictate", partsong::kDictateArguments, partsong::kDictateSummary, partsong::runDictate});
    const std::vector<std::string> args(argv + 1, argv + argc);
    partsong::DescriptorInputBuffer inputBuffer(STDIN_FILENO);
    std::istream input(&inputBuffer);
    partsong::CommandLineIo io{
        input,
        std::cout,
        std::cerr,
        isatty(STDIN_FILENO) == 1,
        partsong::colorWanted(isatty(STDOUT_FILENO) == 1, std::getenv("NO_COLOR"), std::getenv("TERM")),
    };
    return partsong::runCommandLine(args, io);
}

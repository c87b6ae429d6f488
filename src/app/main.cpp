/*
 * Chooses between window and command line: if windowOptions accepts the arguments, with
 * PARTSONG_QUIET also passed to it, the window app runs. Otherwise the play and dictate
 * subcommands are registered, and the command line runs on standard input read through a
 * descriptor buffer.
 */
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

// Without arguments (or with window options alone) partsong opens its
// window; otherwise it is a command line.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (const auto window = partsong::windowOptions(args, std::getenv("PARTSONG_QUIET")))
        return partsong::applicationMain(argc, argv, *window);
    partsong::addSubcommand({"play", partsong::kPlayArguments, partsong::kPlaySummary, partsong::runPlay});
    partsong::addSubcommand({"dictate", partsong::kDictateArguments, partsong::kDictateSummary, partsong::runDictate});
    partsong::DescriptorInputBuffer inputBuffer(STDIN_FILENO);
    std::istream input(&inputBuffer);
    // The terminal test and colorWanted, which weighs NO_COLOR and TERM, are decided here once.
    partsong::CommandLineIo io{
        input,
        std::cout,
        std::cerr,
        isatty(STDIN_FILENO) == 1,
        partsong::colorWanted(isatty(STDOUT_FILENO) == 1, std::getenv("NO_COLOR"), std::getenv("TERM")),
    };
    return partsong::runCommandLine(args, io);
}

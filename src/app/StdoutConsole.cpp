#include "app/StdoutConsole.h"

#include <cstdio>

namespace partsong {

void StdoutConsole::print(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Whole lines as they happen, also into a file or a pipe, where stdout
    // is otherwise kept back in blocks until the process ends.
    std::fflush(stdout);
}

}  // namespace partsong

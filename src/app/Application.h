#pragma once

#include <QSize>

#include "cli/CommandLine.h"

class QWidget;

namespace partsong {

// The screen's size in points: a phone's, scaled down to fit the height
// available on the desktop (never up), keeping its proportions.
QSize windowSizeFor(int availableHeight);

// Gives the window `size` for good, and a frame that offers no maximise
// button: the layout is computed once for that size, so there is nothing a
// larger window could show.
void fixWindowSize(QWidget& window, QSize size);

// Runs the windowed app until its window closes; returns the exit status.
int applicationMain(int argc, char** argv, const WindowOptions& options = {});

}  // namespace partsong

#pragma once

#include <QSize>

namespace partsong {

// The screen's size in points: a phone's, scaled down to fit the height
// available on the desktop (never up), keeping its proportions.
QSize windowSizeFor(int availableHeight);

// Runs the windowed app until its window closes; returns the exit status.
int applicationMain(int argc, char** argv);

}  // namespace partsong

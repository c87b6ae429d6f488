#pragma once

#include <QIcon>

namespace partsong {

// The app's icon (resources/icons/partsong.svg) drawn at the sizes window
// managers and panels ask for; an empty icon when the file is missing.
QIcon appIcon();

}  // namespace partsong

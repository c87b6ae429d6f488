#pragma once

#include <QString>

#include <memory>

#include "platform/Defaults.h"

namespace partsong {

class Console;

// Where the user-defaults store lives: $XDG_CONFIG_HOME/partsong/partsong.json,
// under ~/.config when XDG_CONFIG_HOME is unset, empty or relative (as the
// XDG base directory rules say).
QString standardDefaultsPath();

// The user-defaults store kept in the JSON file at `path`, written through
// QSettings (atomically, under a lock file). Values keep their JSON types
// across processes.
//
// The user's data is never overwritten: a file that holds no JSON object is
// first renamed beside itself to `<name>.corrupt-<yyyyMMdd-HHmmss>`. When the
// folder cannot be created or written, or the file cannot be read or moved
// aside, the store lives in memory for this run. Each of these prints one
// line on `console`; the app goes on either way.
std::unique_ptr<Defaults> openDefaults(const QString& path, Console& console);

// openDefaults at standardDefaultsPath().
std::unique_ptr<Defaults> openStandardDefaults(Console& console);

}  // namespace partsong

#pragma once

#include <QString>

#include <memory>

#include "ports/Defaults.h"

namespace partsong {

class Console;

// Where the user-defaults store lives: $XDG_CONFIG_HOME/partsong/partsong.json,
// under ~/.config when XDG_CONFIG_HOME is unset, empty or relative (as the
// XDG base directory rules say).
QString standardDefaultsPath();

// The user-defaults store kept in the JSON file at `path`. Values keep their
// JSON types across processes, and keys the store does not know keep their
// JSON text. Each write reads the file afresh under the lock file
// `<path>.lock` (waited for a few seconds at most) and changes only what
// this store changed, so that several windows on one file lose nothing of
// each other's; the file is replaced atomically.
//
// The user's data is never overwritten: a file that holds no JSON object,
// found at the start or before a write, is first renamed beside itself to
// `<name>.corrupt-<yyyyMMdd-HHmmss>`, and a file that cannot be read is not
// written at all. When the folder cannot be created or written, the file
// cannot be read or moved aside, or something that is not a lock file blocks
// the lock's path, the store lives in memory for this run, starting from
// what the file holds when it can be read, and refuses update() with the
// reason. Each of these prints one line on `console`; the app goes on
// either way.
std::unique_ptr<Defaults> openDefaults(const QString& path, Console& console);

// openDefaults at standardDefaultsPath().
std::unique_ptr<Defaults> openStandardDefaults(Console& console);

}  // namespace partsong

#pragma once

#include <QByteArray>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

namespace partsong {

// The members of the settings file by name, each a QVariant of the kinds below.
using SettingsMap = QMap<QString, QVariant>;

// A stored JSON value the defaults store has no type for (null, an object, a
// list that is not all strings), kept as its source text so that rewriting
// the file gives it back unchanged.
struct RawJson {
    QByteArray text;
    friend bool operator==(const RawJson&, const RawJson&) = default;
};

// The members of a JSON object, each typed by its own spelling: true/false as
// bool, a number without fraction or exponent as qint64 (5.0 stays a double),
// a string as QString, a list of strings as QStringList, anything else as
// RawJson. An empty or blank file is an empty object. nullopt when `bytes`
// is not one JSON object.
std::optional<SettingsMap> parseSettingsJson(const QByteArray& bytes);

// The map as a JSON object, one member a line, which parseSettingsJson
// reads back with the same types. A double is always written with a point
// or an exponent so that it does not come back as an integer, and U+FEFF as
// an escape, since a JSON reader may take it for a byte-order mark and drop it.
QByteArray settingsJson(const SettingsMap& map);

// The kinds of value the store keeps, as a QVariant of the map holds them.
// Unsigned integers beyond qint64 count as doubles.
enum class StoredKind { Bool, Integer, Double, String, Strings, Other };
StoredKind storedKind(const QVariant& value);

}  // namespace partsong

Q_DECLARE_METATYPE(partsong::RawJson)

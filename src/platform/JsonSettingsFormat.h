#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QSettings>

#include <optional>

namespace partsong {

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
std::optional<QSettings::SettingsMap> parseSettingsJson(const QByteArray& bytes);

// The map as a JSON object, one member a line, which parseSettingsJson
// reads back with the same types. A double is always written with a point
// or an exponent so that it does not come back as an integer.
QByteArray settingsJson(const QSettings::SettingsMap& map);

// The kinds of value the store keeps, as a QVariant of the map holds them.
// Unsigned integers beyond qint64 count as doubles.
enum class StoredKind { Bool, Integer, Double, String, Strings, Other };
StoredKind storedKind(const QVariant& value);

// The QSettings format that reads and writes files with the two functions
// above; registered on first use.
QSettings::Format jsonSettingsFormat();

}  // namespace partsong

Q_DECLARE_METATYPE(partsong::RawJson)

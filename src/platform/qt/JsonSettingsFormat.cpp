#include "platform/qt/JsonSettingsFormat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace partsong {
namespace {

bool isJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Splits the members of a JSON object into their key and value texts. It
// only runs on text QJsonDocument has accepted, so it checks nothing.
class MemberScanner {
public:
    explicit MemberScanner(const QByteArray& json) : text(json) {}

    template <class Visit>
    void forEachMember(Visit visit) {
        if (text.startsWith("\xEF\xBB\xBF")) pos = 3;  // Qt accepts a byte-order mark
        skipSpace();
        ++pos;  // '{'
        for (;;) {
            skipSpace();
            if (text[pos] == '}') return;
            const qsizetype keyStart = pos;
            pos = endOfString(pos);
            const QByteArray key = text.sliced(keyStart, pos - keyStart);
            skipSpace();
            ++pos;  // ':'
            skipSpace();
            const qsizetype valueStart = pos;
            pos = endOfValue(pos);
            visit(key, text.sliced(valueStart, pos - valueStart));
            skipSpace();
            if (text[pos] == ',') ++pos;
        }
    }

private:
    void skipSpace() {
        while (pos < text.size() && isJsonSpace(text[pos])) ++pos;
    }

    // `at` is an opening quote; returns the index just past its closing quote.
    qsizetype endOfString(qsizetype at) const {
        for (qsizetype i = at + 1;; ++i) {
            if (text[i] == '\\')
                ++i;
            else if (text[i] == '"')
                return i + 1;
        }
    }

    qsizetype endOfValue(qsizetype at) const {
        const char first = text[at];
        if (first == '"') return endOfString(at);
        if (first == '{' || first == '[') {
            int depth = 0;
            for (qsizetype i = at;; ++i) {
                const char c = text[i];
                if (c == '"') {
                    i = endOfString(i) - 1;
                } else if (c == '{' || c == '[') {
                    ++depth;
                } else if ((c == '}' || c == ']') && --depth == 0) {
                    return i + 1;
                }
            }
        }
        qsizetype i = at;
        while (i < text.size() && !isJsonSpace(text[i]) && text[i] != ',' && text[i] != '}') ++i;
        return i;
    }

    const QByteArray& text;
    qsizetype pos = 0;
};

// A valid JSON value text decoded by Qt, for strings and lists whose
// escapes are Qt's business.
QJsonValue decoded(const QByteArray& valueText) { return QJsonDocument::fromJson("[" + valueText + "]").array().at(0); }

QVariant numberValue(const QByteArray& text) {
    const char* first = text.constData();
    const char* last = first + text.size();
    const bool whole = !text.contains('.') && !text.contains('e') && !text.contains('E');
    if (whole) {
        std::int64_t integer = 0;
        if (std::from_chars(first, last, integer).ec == std::errc{}) return QVariant::fromValue<qint64>(integer);
    }
    // An integer beyond 64 bits is still a number, as a double.
    double number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    if (error == std::errc{} && end == last && std::isfinite(number)) return number;
    return QVariant::fromValue(RawJson{text});
}

QVariant typedValue(const QByteArray& text) {
    if (text == "true") return true;
    if (text == "false") return false;
    const char first = text.front();
    if (first == '-' || (first >= '0' && first <= '9')) return numberValue(text);
    if (first == '"') return decoded(text).toString();
    if (first == '[') {
        const QJsonArray array = decoded(text).toArray();
        QStringList strings;
        for (const QJsonValue& item : array) {
            if (!item.isString()) return QVariant::fromValue(RawJson{text});
            strings.append(item.toString());
        }
        return strings;
    }
    return QVariant::fromValue(RawJson{text});
}

QByteArray jsonString(const QString& string) {
    const QByteArray array = QJsonDocument(QJsonArray{string}).toJson(QJsonDocument::Compact);
    // Qt writes U+FEFF as its raw bytes, which its reader drops at the start
    // of a string; the escape reads back as the character.
    return array.sliced(1, array.size() - 2).replace("\xEF\xBB\xBF", "\\ufeff");
}

QByteArray jsonStrings(const QStringList& strings) {
    QByteArray out = "[";
    for (qsizetype i = 0; i < strings.size(); ++i) {
        if (i > 0) out += ',';
        out += jsonString(strings[i]);
    }
    return out + ']';
}

QByteArray jsonDouble(double value) {
    if (!std::isfinite(value)) return "null";  // JSON has no spelling for it
    QByteArray text = QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains('.') && !text.contains('e')) text += ".0";
    return text;
}

QByteArray valueJson(const QVariant& value) {
    switch (storedKind(value)) {
    case StoredKind::Bool: return value.toBool() ? "true" : "false";
    case StoredKind::Integer: return QByteArray::number(value.toLongLong());
    case StoredKind::Double: return jsonDouble(value.toDouble());
    case StoredKind::String: return jsonString(value.toString());
    case StoredKind::Strings: return jsonStrings(value.toStringList());
    case StoredKind::Other: break;
    }
    if (value.metaType() == QMetaType::fromType<RawJson>()) return value.value<RawJson>().text;
    // Nothing the store writes reaches here; Qt's own conversion keeps the
    // file valid for whatever else someone puts in the map.
    const QJsonArray wrapped{QJsonValue::fromVariant(value)};
    const QByteArray array = QJsonDocument(wrapped).toJson(QJsonDocument::Compact);
    return array.sliced(1, array.size() - 2);
}

}  // namespace

std::optional<SettingsMap> parseSettingsJson(const QByteArray& bytes) {
    // A file that exists but was never written is no damage to keep.
    if (bytes.trimmed().isEmpty()) return SettingsMap{};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;

    // QJsonDocument reads 5.0 as the integer 5, so each member is typed from
    // its own text instead.
    SettingsMap map;
    MemberScanner(bytes).forEachMember([&map](const QByteArray& key, const QByteArray& value) {
        map.insert(decoded(key).toString(), typedValue(value));
    });
    return map;
}

QByteArray settingsJson(const SettingsMap& map) {
    QByteArray out = "{";
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        out += it == map.cbegin() ? "\n    " : ",\n    ";
        out += jsonString(it.key());
        out += ": ";
        out += valueJson(it.value());
    }
    out += map.isEmpty() ? "}\n" : "\n}\n";
    return out;
}

StoredKind storedKind(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool: return StoredKind::Bool;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong: return StoredKind::Integer;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return value.toULongLong() <= static_cast<qulonglong>(std::numeric_limits<qint64>::max()) ? StoredKind::Integer
                                                                                                  : StoredKind::Double;
    case QMetaType::Double:
    case QMetaType::Float: return StoredKind::Double;
    case QMetaType::QString: return StoredKind::String;
    case QMetaType::QStringList: return StoredKind::Strings;
    default: return StoredKind::Other;
    }
}

}  // namespace partsong

#include "platform/SettingsDefaults.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <limits>
#include <utility>

#include "platform/AbandonedLock.h"
#include "platform/Console.h"
#include "platform/JsonSettingsFormat.h"

namespace partsong {
namespace {

QString qString(const std::string& text) { return QString::fromStdString(text); }

// The port's reading rules over values as QSettings holds them, shared by
// the file store and the in-memory one.
class VariantDefaults : public Defaults {
public:
    bool boolForKey(const std::string& key) const override {
        const DefaultsValue value = valueForKey(key);
        if (const auto* flag = std::get_if<bool>(&value)) return *flag;
        if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer != 0;
        if (const auto* number = std::get_if<double>(&value)) return *number != 0;
        if (const auto* text = std::get_if<std::string>(&value)) {
            const QString lower = qString(*text).toLower();
            return lower == u"true" || lower == u"yes" || lower == u"1";
        }
        return false;
    }

    DefaultsValue valueForKey(const std::string& key) const override {
        const QVariant value = read(qString(key));
        switch (storedKind(value)) {
        case StoredKind::Bool: return value.toBool();
        case StoredKind::Integer: return std::int64_t{value.toLongLong()};
        case StoredKind::Double: return value.toDouble();
        case StoredKind::String: return value.toString().toStdString();
        case StoredKind::Strings: return strings(value.toStringList());
        case StoredKind::Other: break;
        }
        // Absent, or a kind of value (null, an object) the port has no type for.
        return std::monostate{};
    }

    std::optional<std::vector<std::string>> stringArrayForKey(const std::string& key) const override {
        const QVariant value = read(qString(key));
        if (value.typeId() != QMetaType::QStringList) return std::nullopt;
        return strings(value.toStringList());
    }

    bool hasObjectForKey(const std::string& key) const override { return read(qString(key)).isValid(); }

    void setBool(bool value, const std::string& key) override { write(qString(key), value); }
    void setInteger(std::int64_t value, const std::string& key) override {
        write(qString(key), QVariant::fromValue<qint64>(value));
    }
    void setObject(const std::vector<std::string>& value, const std::string& key) override {
        QStringList list;
        list.reserve(static_cast<qsizetype>(value.size()));
        for (const std::string& item : value) list.append(qString(item));
        write(qString(key), list);
    }
    bool moveObject(const std::string& from, const std::string& to) override {
        // The raw value moves, so that kinds the port has no type for survive.
        const QVariant value = read(qString(from));
        if (!value.isValid() || read(qString(to)).isValid()) return false;
        write(qString(to), value);
        remove(qString(from));
        return true;
    }

protected:
    virtual QVariant read(const QString& key) const = 0;
    virtual void write(const QString& key, const QVariant& value) = 0;
    virtual void remove(const QString& key) = 0;

private:
    static std::vector<std::string> strings(const QStringList& list) {
        std::vector<std::string> out;
        out.reserve(static_cast<std::size_t>(list.size()));
        for (const QString& item : list) out.push_back(item.toStdString());
        return out;
    }
};

std::unique_ptr<QSettings> openSettings(const QString& path) {
    auto settings = std::make_unique<QSettings>(path, jsonSettingsFormat());
    // Qt's default, stated because the promise rests on it: each write goes to
    // a new file beside the store that replaces it by rename, so a crash
    // leaves the old file or the new one. Where no such file can be made, the
    // write fails rather than rewriting the store in place.
    settings->setAtomicSyncRequired(true);
    return settings;
}

// The lock file QSettings writes under, and the one QLockFile takes while
// removing a stale lock; a writer killed while holding either must not
// hold up the next one (see removeAbandonedLock).
void removeAbandonedLocks(const QString& path) {
    const std::string lock = QFile::encodeName(path).toStdString() + ".lock";
    removeAbandonedLock(lock + ".rmlock");
    removeAbandonedLock(lock);
}

class FileDefaults final : public VariantDefaults {
public:
    explicit FileDefaults(const QString& file) : path(file), settings(openSettings(file)) {}

    bool synchronize() override {
        removeAbandonedLocks(path);
        if (lastSyncFailed) {
            // QSettings keeps its first error for good. A fresh object on the
            // same file shares the changes still unwritten (Qt keeps one state
            // per file), writes them as it opens, and reports on this attempt.
            auto fresh = openSettings(path);
            settings.swap(fresh);
        }
        settings->sync();
        lastSyncFailed = settings->status() != QSettings::NoError;
        return !lastSyncFailed;
    }

private:
    QVariant read(const QString& key) const override { return settings->value(key); }
    void write(const QString& key, const QVariant& value) override { settings->setValue(key, value); }
    void remove(const QString& key) override { settings->remove(key); }

    QString path;
    std::unique_ptr<QSettings> settings;
    bool lastSyncFailed = false;
};

// Keeps the app working for this run when the file cannot be used; its
// opening line has said so, and there is nowhere to write.
class InMemoryDefaults final : public VariantDefaults {
public:
    bool synchronize() override { return true; }

private:
    QVariant read(const QString& key) const override { return values.value(key); }
    void write(const QString& key, const QVariant& value) override { values.insert(key, value); }
    void remove(const QString& key) override { values.remove(key); }

    QHash<QString, QVariant> values;
};

std::unique_ptr<Defaults> inMemory(Console& console, const QString& why) {
    console.print((why + QStringLiteral("; the defaults are kept in memory until the app quits")).toStdString());
    return std::make_unique<InMemoryDefaults>();
}

// Renames the file beside itself; the new path, or empty when it could not
// be moved. A name taken by an earlier move in the same second gets a number.
QString moveAside(const QString& path) {
    const QString base =
        path + QStringLiteral(".corrupt-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = base;
    for (int n = 2; QFileInfo::exists(aside); ++n) aside = base + u'-' + QString::number(n);
    return QFile::rename(path, aside) ? aside : QString();
}

}  // namespace

QString standardDefaultsPath() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || QDir::isRelativePath(config)) config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/partsong/partsong.json");
}

std::unique_ptr<Defaults> openDefaults(const QString& path, Console& console) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isWritable())
        return inMemory(console, QStringLiteral("Cannot write the defaults folder ") + folder);

    if (QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return inMemory(console, QStringLiteral("Cannot read the defaults file ") + path);
        const bool readable = parseSettingsJson(file.readAll()).has_value();
        file.close();
        // QSettings would write over a file it cannot parse; keep it for the user.
        if (!readable) {
            const QString aside = moveAside(path);
            if (aside.isEmpty())
                return inMemory(console, QStringLiteral("The defaults file ") + path +
                                             QStringLiteral(" holds no JSON object and cannot be moved aside"));
            console.print((QStringLiteral("The defaults file ") + path +
                           QStringLiteral(" held no JSON object; it was moved to ") + aside)
                              .toStdString());
        }
    }
    // A previous run killed in the middle of a write may have left its lock.
    removeAbandonedLocks(path);
    return std::make_unique<FileDefaults>(path);
}

std::unique_ptr<Defaults> openStandardDefaults(Console& console) { return openDefaults(standardDefaultsPath(), console); }

}  // namespace partsong

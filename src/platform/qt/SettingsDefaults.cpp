#include "platform/qt/SettingsDefaults.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStringList>
#include <QVariant>

#include <utility>

#include "platform/qt/AbandonedLock.h"
#include "platform/qt/JsonSettingsFormat.h"
#include "ports/Console.h"

namespace partsong {
namespace {

QString qString(const std::string& text) { return QString::fromStdString(text); }

// How long a write waits for another process's lock: far longer than any
// write holds it, short enough that a lock nobody lets go of fails the write
// instead of freezing the window.
constexpr int kLockWaitMs = 5'000;

// The port's reading rules over values as the JSON format types them,
// shared by the file store and the in-memory ones.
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
    void setString(const std::string& value, const std::string& key) override { write(qString(key), qString(value)); }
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
        write(qString(from), QVariant());
        return true;
    }

protected:
    // An invalid QVariant is no value: absent when read, removed when written.
    virtual QVariant read(const QString& key) const = 0;
    virtual void write(const QString& key, const QVariant& value) = 0;

private:
    static std::vector<std::string> strings(const QStringList& list) {
        std::vector<std::string> out;
        out.reserve(static_cast<std::size_t>(list.size()));
        for (const QString& item : list) out.push_back(item.toStdString());
        return out;
    }
};

void put(SettingsMap& values, const QString& key, const QVariant& value) {
    if (value.isValid())
        values.insert(key, value);
    else
        values.remove(key);
}

// Values in memory: what update() hands its change, and the store of a run
// whose file cannot be written. The latter refuses update() with the reason,
// so that no change of the user's data looks saved when it would be gone at
// the next start; the launch facts it keeps for the run.
class MapDefaults final : public VariantDefaults {
public:
    explicit MapDefaults(SettingsMap stored, std::optional<std::string> refusal = std::nullopt)
        : values(std::move(stored)), refusal_(std::move(refusal)) {}

    bool synchronize() override { return true; }
    std::optional<std::string> update(const std::function<void(Defaults& stored)>& change) override {
        if (refusal_) return refusal_;
        change(*this);
        return std::nullopt;
    }

    SettingsMap values;
    bool changed = false;

private:
    QVariant read(const QString& key) const override { return values.value(key); }
    void write(const QString& key, const QVariant& value) override {
        put(values, key, value);
        changed = true;
    }

    std::optional<std::string> refusal_;
};

// The settings file as it is on disk now.
struct StoredFile {
    enum class State { Absent, Read, Unreadable, Damaged } state = State::Absent;
    SettingsMap values;  // when Read
    QString error;       // when Unreadable
};

StoredFile readStoredFile(const QString& path) {
    QFile file(path);
    if (!file.exists()) return {};
    if (!file.open(QIODevice::ReadOnly)) return {StoredFile::State::Unreadable, {}, file.errorString()};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return {StoredFile::State::Unreadable, {}, file.errorString()};
    std::optional<SettingsMap> parsed = parseSettingsJson(bytes);
    if (!parsed) return {StoredFile::State::Damaged, {}, {}};
    return {StoredFile::State::Read, std::move(*parsed), {}};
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

// Moves a file that holds no JSON object out of the way of the next write,
// with one line on `console`; the reason when it cannot be moved.
std::optional<std::string> keepDamagedFile(const QString& path, Console& console) {
    const QString aside = moveAside(path);
    if (aside.isEmpty())
        return (QStringLiteral("The settings file ") + path +
                QStringLiteral(" holds no JSON object and cannot be moved aside"))
            .toStdString();
    console.print(
        (QStringLiteral("The settings file ") + path + QStringLiteral(" held no JSON object; it was moved to ") + aside)
            .toStdString());
    return std::nullopt;
}

std::optional<std::string> writeStoredFile(const QString& path, const SettingsMap& values) {
    // Written beside the file and renamed over it, synced first: a crash
    // leaves the old file or the new one. Where no such file can be made the
    // write fails rather than rewriting the file in place.
    QSaveFile file(path);
    const QByteArray bytes = settingsJson(values);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return std::nullopt;
    return (QStringLiteral("The settings file ") + path + QStringLiteral(" could not be written: ") +
            file.errorString())
        .toStdString();
}

std::string lockInTheWay(const QString& lockPath) {
    return (QStringLiteral("The lock file ") + lockPath +
            QStringLiteral(" is in the way: it is a folder with files in it, not a lock file"))
        .toStdString();
}

// The lock file beside the store; the lock of QLockFile writes under, and the
// one it takes while removing a stale lock. A writer killed while holding
// either, or anything else at their paths, must not hold up the next one.
std::optional<std::string> clearLockPaths(const QString& path) {
    const QString lock = path + QStringLiteral(".lock");
    for (const QString& each : {lock + QStringLiteral(".rmlock"), lock})
        if (!removeAbandonedLock(QFile::encodeName(each).toStdString())) return lockInTheWay(each);
    return std::nullopt;
}

// Takes `lock` within kLockWaitMs; the reason when it was not taken.
std::optional<std::string> takeLock(QLockFile& lock, const QString& path) {
    if (std::optional<std::string> problem = clearLockPaths(path)) return problem;
    if (lock.tryLock(kLockWaitMs)) return std::nullopt;
    const QString lockPath = path + QStringLiteral(".lock");
    switch (lock.error()) {
    case QLockFile::LockFailedError:
        return (QStringLiteral("The settings file ") + path + QStringLiteral(" stayed locked by another process (") +
                lockPath + u')')
            .toStdString();
    case QLockFile::PermissionError:
        return (QStringLiteral("The lock file ") + lockPath + QStringLiteral(" cannot be created: permission denied"))
            .toStdString();
    default: return (QStringLiteral("The lock file ") + lockPath + QStringLiteral(" cannot be created")).toStdString();
    }
}

// The store in the JSON file at `path`. It reads what it last read or wrote,
// with its own unwritten changes on top. Every write reads the file afresh
// under the lock, so that it changes only what this store changed and keeps
// the other processes' changes and any keys it does not know.
class FileDefaults final : public VariantDefaults {
public:
    FileDefaults(QString file, SettingsMap values, Console& console)
        : path_(std::move(file)), stored_(std::move(values)), console_(console) {}

    bool synchronize() override {
        if (unwritten_.isEmpty()) {
            refresh();
            return true;
        }
        return !commit(nullptr).has_value();
    }

    std::optional<std::string> update(const std::function<void(Defaults& stored)>& change) override {
        return commit(&change);
    }

private:
    QVariant read(const QString& key) const override {
        const auto found = unwritten_.constFind(key);
        return found != unwritten_.cend() ? *found : stored_.value(key);
    }
    void write(const QString& key, const QVariant& value) override { unwritten_.insert(key, value); }

    // Takes in what is on disk, when it can be read; a file written atomically
    // needs no lock for that.
    void refresh() {
        StoredFile file = readStoredFile(path_);
        if (file.state == StoredFile::State::Read) stored_ = std::move(file.values);
        if (file.state == StoredFile::State::Absent) stored_.clear();
    }

    std::optional<std::string> commit(const std::function<void(Defaults& stored)>* change) {
        QLockFile lock(path_ + QStringLiteral(".lock"));
        if (std::optional<std::string> problem = takeLock(lock, path_)) {
            refresh();
            return problem;
        }

        StoredFile file = readStoredFile(path_);
        bool rewrite = !unwritten_.isEmpty();
        switch (file.state) {
        case StoredFile::State::Absent: stored_.clear(); break;
        case StoredFile::State::Read: stored_ = std::move(file.values); break;
        case StoredFile::State::Unreadable:
            // Never written over: it may hold all the user has.
            return (QStringLiteral("The settings file ") + path_ + QStringLiteral(" cannot be read: ") + file.error)
                .toStdString();
        case StoredFile::State::Damaged:
            if (std::optional<std::string> problem = keepDamagedFile(path_, console_)) return problem;
            // What this store last read or wrote is the best left of it.
            rewrite = true;
            break;
        }

        MapDefaults next(stored_);
        for (auto it = unwritten_.cbegin(); it != unwritten_.cend(); ++it) put(next.values, it.key(), it.value());
        if (change) {
            (*change)(next);
            rewrite = rewrite || next.changed;
        }
        if (!rewrite) return std::nullopt;
        if (std::optional<std::string> problem = writeStoredFile(path_, next.values)) return problem;
        stored_ = std::move(next.values);
        unwritten_.clear();
        return std::nullopt;
    }

    QString path_;
    SettingsMap stored_;     // as last read or written
    SettingsMap unwritten_;  // changes since, an invalid value for a removal
    Console& console_;
};

std::unique_ptr<Defaults> inMemory(Console& console, const QString& why, SettingsMap values = {}) {
    console.print((why + QStringLiteral("; settings are kept in memory until partsong quits")).toStdString());
    return std::make_unique<MapDefaults>(std::move(values), why.toStdString());
}

}  // namespace

QString standardDefaultsPath() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || QDir::isRelativePath(config)) config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/partsong/partsong.json");
}

std::unique_ptr<Defaults> openDefaults(const QString& path, Console& console) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) return inMemory(console, QStringLiteral("Cannot write the settings folder ") + folder);

    StoredFile file = readStoredFile(path);
    if (file.state == StoredFile::State::Unreadable)
        return inMemory(console,
                        QStringLiteral("Cannot read the settings file ") + path + QStringLiteral(": ") + file.error);
    // What the file holds is still shown when it cannot be written.
    if (!QFileInfo(folder).isWritable())
        return inMemory(console, QStringLiteral("Cannot write the settings folder ") + folder, file.values);
    if (file.state == StoredFile::State::Damaged) {
        if (std::optional<std::string> problem = keepDamagedFile(path, console))
            return inMemory(console, qString(*problem));
    }
    // A previous run killed in the middle of a write may have left its lock.
    if (std::optional<std::string> problem = clearLockPaths(path))
        return inMemory(console, qString(*problem), file.values);
    return std::make_unique<FileDefaults>(path, std::move(file.values), console);
}

std::unique_ptr<Defaults> openStandardDefaults(Console& console) {
    return openDefaults(standardDefaultsPath(), console);
}

}  // namespace partsong

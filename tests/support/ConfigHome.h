#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

namespace partsong::test {

// A configuration folder of the test's own: while it lives, XDG_CONFIG_HOME
// points at a new temporary folder; after, it is as it was (or unset).
class ConfigHome {
public:
    ConfigHome() : saved_(qgetenv(kVariable)), wasSet_(qEnvironmentVariableIsSet(kVariable)) {
        qputenv(kVariable, folder_.path().toUtf8());
    }
    ~ConfigHome() {
        if (wasSet_)
            qputenv(kVariable, saved_);
        else
            qunsetenv(kVariable);
    }
    ConfigHome(const ConfigHome&) = delete;
    ConfigHome& operator=(const ConfigHome&) = delete;

    bool isValid() const { return folder_.isValid(); }
    QString path() const { return folder_.path(); }

private:
    static constexpr const char* kVariable = "XDG_CONFIG_HOME";
    QTemporaryDir folder_;
    QByteArray saved_;
    bool wasSet_;
};

}  // namespace partsong::test

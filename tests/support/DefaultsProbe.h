#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

namespace partsong::test {

// What a new process reads from the defaults file at `path`, one
// "KEY TYPE VALUE" line a key: what the next start of the app would find.
inline QStringList readInNewProcess(const QString& path, const QStringList& keys) {
    QProcess process;
    process.start(QStringLiteral(PARTSONG_DEFAULTS_PROBE), QStringList{path} + keys);
    process.waitForFinished(-1);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace partsong::test

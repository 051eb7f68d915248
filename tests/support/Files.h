#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

namespace TestSupport {

// A file of the test's own data folder (ORV_TEST_DATA_DIR of the test that includes this).
inline QString FixturePath(const QString& name) {
    return QStringLiteral(ORV_TEST_DATA_DIR "/") + name;
}

// The file's bytes; a missing or unreadable file reads as empty.
inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Replaces the file with these bytes; failing to write all of them fails the test.
inline void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace TestSupport

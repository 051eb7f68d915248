// A save either replaces the whole file or leaves the old one as it was, and says why not.
#include "runtime/WholeFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

class WholeFileTest : public QObject {
    Q_OBJECT

private slots:
    void replacesTheWholeFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lines.txt"));
        QVERIFY(WriteWholeFile(path, "a much longer first content\n"));
        QVERIFY(WriteWholeFile(path, "short\n"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("short\n"));
    }

    void failureSaysWhyAndKeepsTheOldFile() {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!WriteWholeFile(dir.filePath(QStringLiteral("missing/lines.txt")), "x", &error));
        QVERIFY(!error.isEmpty());

        if (geteuid() == 0)
            QSKIP("the superuser writes into read-only folders");
        const QString path = dir.filePath(QStringLiteral("kept.txt"));
        QVERIFY(WriteWholeFile(path, "old\n"));
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        error.clear();
        const bool written = WriteWholeFile(path, "new\n", &error);
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!written);
        QVERIFY(!error.isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("old\n"));
    }
};

QTEST_GUILESS_MAIN(WholeFileTest)
#include "test_wholefile.moc"

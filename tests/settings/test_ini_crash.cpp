#include "settings/modCommon_INI.h"
#include "tests/settings/CrashSafety.h"
#include "tests/support/Files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <array>

using modCommon_INI::ReadINI;
using modCommon_INI::WriteINI;
using TestSupport::ReadBytes;
using TestSupport::WriteBytes;

namespace {

using Values = std::array<QString, CrashSafety::Keys.size()>;

// Enough hand-kept lines that a save takes a while, and a torn or shortened file shows.
constexpr int NoteLines = 4000;
// As many kills as fit in the time, within these bounds (a sanitizer build is slow).
constexpr int MostKills = 100;
constexpr int FewestKills = 20;
constexpr qint64 TimeForKillsMs = 12000;

// The whole file as it must be with these pool values and this many kills counted by the
// test's own saves.
QByteArray Compose(const Values& values, int kills) {
    QByteArray bytes = "; pool settings, with a long part kept by hand\r\n[extrapool]\r\n";
    for (std::size_t i = 0; i < 3; ++i)
        bytes += QByteArray(CrashSafety::Keys[i].name) + '=' + values[i].toUtf8() + "\r\n";
    bytes += "\r\n[notes]\r\n";
    for (int line = 0; line < NoteLines; ++line)
        bytes += "note" + QByteArray::number(line) + " = a line that no save may lose or cut\r\n";
    bytes += "\r\n[mainpool]\r\n";
    for (std::size_t i = 3; i < 5; ++i)
        bytes += QByteArray(CrashSafety::Keys[i].name) + '=' + values[i].toUtf8() + "\r\n";
    bytes += "\r\n[check]\r\nkills=" + QByteArray::number(kills) + "\r\n";
    return bytes;
}

// The round a value was written in, or -1 when it is not a whole value of any round.
qint64 RoundOf(const QString& value, const CrashSafety::Key& key) {
    bool ok = false;
    const qint64 round = value.section(u'-', 0, 0).toLongLong(&ok);
    return ok && round >= 0 && value == CrashSafety::Value(round, key) ? round : -1;
}

// Everything in the folder but the file itself.
QStringList Leftovers(const QString& folder) {
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    files.removeOne("orv.ini");
    return files;
}

} // namespace

class TestINICrash : public QObject {
    Q_OBJECT
private slots:
    // The writer is killed at random moments of its saves; each time, every key holds its
    // value from before the writer started or a whole later one, every other byte is kept,
    // and the next save removes whatever temporary file the killed one left.
    void killedSavesLeaveAWholeFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("orv.ini");
        Values values;
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = CrashSafety::Value(0, CrashSafety::Keys[i]);
        WriteBytes(path, Compose(values, 0));

        // Kills are spread over about two saves, however fast this machine is today.
        QElapsedTimer timer;
        timer.start();
        QVERIFY(WriteINI("check", "kills", "timing", path));
        QVERIFY(WriteINI("check", "kills", "0", path));
        const auto killWindow =
            static_cast<quint32>(std::max<qint64>(timer.nsecsElapsed() / 1000, 2000));

        QRandomGenerator random(20261213);
        qint64 nextRound = 1;
        int interrupted = 0;
        int changed = 0;
        QElapsedTimer running;
        running.start();
        int kill = 1;
        for (; kill <= MostKills && (kill <= FewestKills || running.elapsed() < TimeForKillsMs);
             ++kill) {
            const qint64 firstRound = nextRound;
            QProcess writer;
            writer.start(ORV_INI_WRITER, {path, QString::number(firstRound)});
            QVERIFY(writer.waitForReadyRead(10000));
            QThread::usleep(random.bounded(killWindow));
            writer.kill();
            QVERIFY(writer.waitForFinished(10000));
            QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

            Values now;
            for (std::size_t i = 0; i < now.size(); ++i) {
                const CrashSafety::Key& key = CrashSafety::Keys[i];
                now[i] = ReadINI(key.section, key.name, path);
                const qint64 round = RoundOf(now[i], key);
                QVERIFY2(now[i] == values[i] || round >= firstRound,
                         qPrintable(QString("kill %1, %2: %3").arg(kill).arg(key.name, now[i])));
                nextRound = std::max(nextRound, round + 1);
            }
            QCOMPARE(ReadBytes(path), Compose(now, kill - 1));
            if (now != values)
                ++changed;
            values = now;
            if (!Leftovers(dir.path()).isEmpty())
                ++interrupted;

            QVERIFY(WriteINI("check", "kills", QString::number(kill), path));
            QCOMPARE(Leftovers(dir.path()), QStringList());
            QCOMPARE(ReadBytes(path), Compose(values, kill));
        }
        qInfo("of %d kills, %d interrupted a save and %d followed a finished one", kill - 1,
              interrupted, changed);
        QVERIFY(interrupted > 0 && changed > 0);
    }
};

QTEST_GUILESS_MAIN(TestINICrash)
#include "test_ini_crash.moc"

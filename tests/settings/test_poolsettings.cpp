#include "runtime/AppInfo.h"
#include "settings/PoolSettings.h"
#include "tests/support/Files.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

using TestSupport::ReadBytes;
using TestSupport::WriteBytes;

namespace {

// Stands in for the main window: holds the five controls and records what is done to them.
class FakeForm : public SettingsForm {
public:
    FakeForm() {
        // The window's design-time texts, which loading must always replace.
        entries = {{SettingsField::KExtra, "1"},
                   {SettingsField::NExtra, "42"},
                   {SettingsField::K, "6"},
                   {SettingsField::N, "49"}};
    }
    void ShowTip() override { calls << "ShowTip"; }
    int PowerballValue() const override { return powerball; }
    void SetPowerballValue(int value) override {
        calls << "powerball";
        powerball = value;
    }
    QString EntryText(SettingsField field) const override { return entries.value(field); }
    void SetEntryText(SettingsField field, const QString& text) override {
        static const QMap<SettingsField, QString> names{{SettingsField::KExtra, "drawn"},
                                                        {SettingsField::NExtra, "balls"},
                                                        {SettingsField::K, "mdrawn"},
                                                        {SettingsField::N, "mballs"}};
        calls << names.value(field);
        entries[field] = text;
    }

    int powerball = 0;
    QMap<SettingsField, QString> entries;
    QStringList calls;
};

// The settings file of one test; every read or write asks for the path again, as the
// program forms it afresh each time.
struct SettingsFile {
    QTemporaryDir dir;
    QString path = dir.filePath("orv.ini");
    int pathRequests = 0;
    std::function<QString()> Path() {
        return [this] {
            ++pathRequests;
            return path;
        };
    }
};

} // namespace

class TestPoolSettings : public QObject {
    Q_OBJECT
private slots:
    void firstRunLoadsEmptyAndSavesFullFile() {
        SettingsFile file;
        FakeForm form;
        LoadSettings(form, file.Path());
        QCOMPARE(form.calls,
                 QStringList({"ShowTip", "powerball", "drawn", "balls", "mdrawn", "mballs"}));
        QCOMPARE(file.pathRequests, 5);
        QCOMPARE(form.powerball, 0);
        for (const QString& text : form.entries)
            QCOMPARE(text, QString());
        QVERIFY(!QFile::exists(file.path));

        SaveSettings(form, file.Path());
        QCOMPARE(file.pathRequests, 6);
        QCOMPARE(ReadBytes(file.path), QByteArray("[extrapool]\r\npowerball=0\r\ndrawn=\r\nballs="
                                                  "\r\n[mainpool]\r\nmdrawn=\r\nmballs=\r\n"));
    }

    void loadReadsTheFile_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("powerball");
        QTest::addColumn<QStringList>("entries"); // drawn, balls, mdrawn, mballs
        QTest::addRow("all five")
            << QByteArray("[extrapool]\r\npowerball=1\r\ndrawn=2\r\nballs=42\r\n[mainpool]\r\n"
                          "mdrawn=6\r\nmballs=49\r\n")
            << 1 << QStringList{"2", "42", "6", "49"};
        QTest::addRow("main pool only") << QByteArray("[mainpool]\r\nmdrawn=5\r\nmballs=50\r\n")
                                        << 0 << QStringList{"", "", "5", "50"};
        QTest::addRow("capitals")
            << QByteArray("[EXTRAPOOL]\r\nPowerBall=1\r\nDRAWN=1\r\n[MainPool]\r\nMBalls=59\r\n")
            << 1 << QStringList{"1", "", "", "59"};
    }
    void loadReadsTheFile() {
        QFETCH(QByteArray, contents);
        QFETCH(int, powerball);
        QFETCH(QStringList, entries);
        SettingsFile file;
        WriteBytes(file.path, contents);
        FakeForm form;
        LoadSettings(form, file.Path());
        QCOMPARE(form.powerball, powerball);
        QCOMPARE(
            QStringList({form.entries[SettingsField::KExtra], form.entries[SettingsField::NExtra],
                         form.entries[SettingsField::K], form.entries[SettingsField::N]}),
            entries);
    }

    // The box takes 0, 1 and 2 only; anything else a hand-edited file may hold leaves it
    // unticked and must not stop the program.
    void storedPowerballValues_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("value");
        QTest::addRow("0") << "0" << 0;
        QTest::addRow("1") << "1" << 1;
        QTest::addRow("2 greys") << "2" << 2;
        QTest::addRow("empty") << "" << 0;
        QTest::addRow("7") << "7" << 0;
        QTest::addRow("-1") << "-1" << 0;
        QTest::addRow("word") << "abc" << 0;
        QTest::addRow("beyond 16 bits") << "99999999" << 0;
        QTest::addRow("huge") << "1e300" << 0;
        QTest::addRow("number then word") << "1abc" << 1;
        QTest::addRow("fraction rounds") << "1.4" << 1;
        QTest::addRow("half rounds to even") << "2.5" << 2;
    }
    void storedPowerballValues() {
        QFETCH(QString, stored);
        QFETCH(int, value);
        SettingsFile file;
        WriteBytes(file.path, "[extrapool]\r\npowerball=" + stored.toUtf8() + "\r\n");
        FakeForm form;
        form.powerball = 1;
        LoadSettings(form, file.Path());
        QCOMPARE(form.powerball, value);
    }

    // Saving does no checking: whatever is in a field comes back as it was.
    void typedTextRoundTrips_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("loaded");
        QTest::addRow("valid") << "6"
                               << "6";
        QTest::addRow("empty") << ""
                               << "";
        QTest::addRow("out of range") << "-300"
                                      << "-300";
        QTest::addRow("word") << "abc"
                              << "abc";
        QTest::addRow("blanks around") << "  7 "
                                       << "  7 ";
        QTest::addRow("quoted") << "\"49\""
                                << "\"49\"";
        QTest::addRow("non-ASCII") << "sechs, ½ €"
                                   << "sechs, ½ €";
        const QString longText = QString(10, QChar(u' ')) + QString(290, QChar(u'9'));
        QTest::addRow("300 characters") << longText << longText.left(254);
    }
    void typedTextRoundTrips() {
        QFETCH(QString, text);
        QFETCH(QString, loaded);
        SettingsFile file;
        FakeForm saved;
        saved.powerball = 1;
        for (QString& entry : saved.entries)
            entry = text;
        SaveSettings(saved, file.Path());

        FakeForm form;
        LoadSettings(form, file.Path());
        QCOMPARE(form.powerball, 1);
        for (const QString& entry : form.entries)
            QCOMPARE(entry, loaded);
    }

    void saveKeepsTheRestOfTheFile() {
        SettingsFile file;
        const QByteArray other = "; kept by hand\r\n[window]\r\nleft = 10\r\n\r\n";
        WriteBytes(file.path, other + "[MAINPOOL]\r\nMDrawn = 6\r\nnote=x\r\n[Extra]\r\nk=v\n");
        FakeForm form;
        form.entries[SettingsField::K] = "7";
        SaveSettings(form, file.Path());
        QCOMPARE(ReadBytes(file.path),
                 other + "[MAINPOOL]\r\nMDrawn = 7\r\nnote=x\r\nmballs=49\r\n[Extra]\r\nk=v\n"
                         "[extrapool]\r\npowerball=0\r\ndrawn=1\r\nballs=42\r\n");
    }

    // Which file is read and which written, for each state an installation can be in.
    void settingsPlace_data() {
        QTest::addColumn<bool>("programWritable");
        QTest::addColumn<bool>("userFile");
        QTest::addColumn<bool>("defaultsFile");
        QTest::addColumn<QString>("read"); // "program" or "user": the folder of the file
        QTest::addColumn<QString>("written");
        for (const bool userFile : {false, true}) {
            for (const bool defaults : {false, true}) {
                const QString name = QString("%1 user file, %2 defaults")
                                         .arg(userFile ? "with" : "no", defaults ? "with" : "no");
                // A writable program folder is a portable copy: nothing else is looked at.
                QTest::addRow("writable, %s", qPrintable(name))
                    << true << userFile << defaults << "program"
                    << "program";
                QTest::addRow("installed, %s", qPrintable(name))
                    << false << userFile << defaults << (defaults && !userFile ? "program" : "user")
                    << "user";
            }
        }
    }
    void settingsPlace() {
        QFETCH(bool, programWritable);
        QFETCH(bool, userFile);
        QFETCH(bool, defaultsFile);
        QFETCH(QString, read);
        QFETCH(QString, written);
        QTemporaryDir root;
        const QString program = root.filePath("bin");
        const QString user = root.filePath("config/orvanta");
        QVERIFY(QDir().mkpath(program));
        if (userFile) {
            QVERIFY(QDir().mkpath(user));
            WriteBytes(user + "/orv.ini", "[mainpool]\r\nmdrawn=5\r\n");
        }
        if (defaultsFile)
            WriteBytes(program + "/orv.ini", "[mainpool]\r\nmdrawn=7\r\n");

        const SettingsFiles files = ChooseSettingsFiles(program, programWritable, user);
        const auto folderOf = [&](const QString& path) {
            return path == program + "/orv.ini" ? QString("program")
                   : path == user + "/orv.ini"  ? QString("user")
                                                : path;
        };
        QCOMPARE(folderOf(files.read), read);
        QCOMPARE(folderOf(files.write), written);

        // The defaults beside an installed program are never written, and the user's
        // folder is made by the first save.
        const QByteArray defaultsBefore = ReadBytes(program + "/orv.ini");
        FakeForm form;
        LoadSettings(form, [&files] { return files.read; });
        QVERIFY(SaveSettings(form, [&files] { return files.write; }));
        QVERIFY(
            ReadBytes(files.write).contains("mdrawn=" + form.entries[SettingsField::K].toUtf8()));
        if (!programWritable)
            QCOMPARE(ReadBytes(program + "/orv.ini"), defaultsBefore);
    }

    // Root can write to /usr/bin, yet an installed program keeps its settings in the
    // user's folder; a build folder or a portable copy keeps them beside itself.
    void installedProgramKeepsSettingsInUserFolder() {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("bin")));
        const QString program = root.filePath(QStringLiteral("bin"));
        QVERIFY(App::KeepsFilesBesideProgram(program));
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("share/orvanta/help")));
        QVERIFY(!App::KeepsFilesBesideProgram(program));
    }

    // Whatever the executable is called, an installed program's settings are in
    // ~/.config/orvanta (or under $XDG_CONFIG_HOME when it is set).
    void userFolderIsTheProgramsConfigFolder() {
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(UserSettingsFolder(), QDir::homePath() + "/.config/orvanta");
        qputenv("XDG_CONFIG_HOME", "/tmp/elsewhere");
        QCOMPARE(UserSettingsFolder(), QString("/tmp/elsewhere/orvanta"));
        if (saved.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", saved);
    }

    // Permission bits do not stop root, so the paths here cannot be written by anyone.
    void failedSaveNamesFileAndReason_data() {
        QTest::addColumn<QString>("relativePath");
        QTest::addColumn<QString>("reason");
        QTest::addRow("folder in the way") << "orv.ini"
                                           << "It is not a regular file.";
        QTest::addRow("file where a folder should be")
            << "plain/orvanta/orv.ini"
            << "The folder %1/plain/orvanta could not be created.";
    }
    void failedSaveNamesFileAndReason() {
        QFETCH(QString, relativePath);
        QFETCH(QString, reason);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkdir("orv.ini"));
        WriteBytes(root.filePath("plain"), "not a folder");
        const QString path = root.filePath(relativePath);

        FakeForm form;
        QString message;
        int requests = 0;
        QVERIFY(!SaveSettings(
            form,
            [&] {
                ++requests;
                return path;
            },
            &message));
        QCOMPARE(message, QString("Your entries could not be saved.\n\nFile: %1\nReason: %2")
                              .arg(path, reason.arg(root.path())));
        QCOMPARE(requests, 1); // one save, one failure, one message
        QCOMPARE(ReadBytes(root.filePath("plain")), QByteArray("not a folder"));
    }
};

QTEST_GUILESS_MAIN(TestPoolSettings)
#include "test_poolsettings.moc"

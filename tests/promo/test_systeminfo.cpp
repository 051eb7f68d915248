#include "promo/SystemInfo.h"

#include <QHash>
#include <QTest>

#include <optional>

using namespace SystemInfo;

namespace {

constexpr long kNotFound = 2;
constexpr long kMoreData = 234;
constexpr quint32 kRegExpandSz = 2;

const QString kToolKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString kFolderKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");

// A registry held in memory that answers as the system's does: missing keys and values
// give "not found", data larger than the caller's buffer gives "more data" and its size.
class MemoryRegistry : public RegistryReader {
public:
    struct Value {
        quint32 type;
        QByteArray data;
    };

    void Set(const QString& key, const QString& name, Value value) { keys[key][name] = value; }

    long OpenKey(quint32 root, const QString& keyName) override {
        if (root != HKeyLocalMachine || !keys.contains(keyName))
            return kNotFound;
        openKey = keyName;
        ++openCount;
        return 0;
    }
    long QueryValue(const QString& valueName, quint32& type, QByteArray& buffer,
                    quint32& size) override {
        const auto values = keys.value(openKey);
        if (!values.contains(valueName))
            return kNotFound;
        const Value value = values.value(valueName);
        const auto needed = static_cast<quint32>(value.data.size());
        if (needed > size || needed > buffer.size()) {
            size = needed;
            return kMoreData;
        }
        buffer.replace(0, value.data.size(), value.data);
        type = value.type;
        size = needed;
        return 0;
    }
    void CloseKey() override { ++closeCount; }

    int openCount = 0;
    int closeCount = 0;

private:
    QHash<QString, QHash<QString, Value>> keys;
    QString openKey;
};

using OptionalValue = std::optional<MemoryRegistry::Value>;

MemoryRegistry::Value Text(const QByteArray& data) {
    return {RegSz, data};
}

} // namespace

Q_DECLARE_METATYPE(OptionalValue)

class TestSystemInfo : public QObject {
    Q_OBJECT
private slots:
    void readRegistryValue_data() {
        QTest::addColumn<OptionalValue>("stored");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("text");
        const QByteArray nul(1, '\0');
        QTest::addRow("text ending in NUL")
            << OptionalValue(Text("C:\\Tools" + nul)) << true << "C:\\Tools";
        QTest::addRow("text not ending in NUL")
            << OptionalValue(Text("C:\\Tools")) << true << "C:\\Tools";
        QTest::addRow("only the last NUL goes")
            << OptionalValue(Text("ab" + nul + nul)) << true << QStringLiteral("ab") + QChar(0);
        QTest::addRow("size 0") << OptionalValue(Text({})) << true << "";
        QTest::addRow("fills the buffer exactly")
            << OptionalValue(Text(QByteArray(1024, 'x'))) << true << QString(1024, u'x');
        QTest::addRow("larger than the buffer")
            << OptionalValue(Text(QByteArray(1025, 'x'))) << false << "";
        QTest::addRow("number") << OptionalValue(MemoryRegistry::Value{
                                       RegDword, QByteArray("\x2c\x01\x00\x00", 4)})
                                << true << "300";
        QTest::addRow("other type keeps the old text")
            << OptionalValue(MemoryRegistry::Value{kRegExpandSz, "%SystemRoot%"}) << true << "old";
        QTest::addRow("value missing") << OptionalValue() << false << "";
    }
    void readRegistryValue() {
        QFETCH(OptionalValue, stored);
        QFETCH(bool, read);
        QFETCH(QString, text);
        MemoryRegistry registry;
        registry.Set(kToolKey, QStringLiteral("Other"), Text("x"));
        if (stored)
            registry.Set(kToolKey, QStringLiteral("PATH"), *stored);
        QString valueText = QStringLiteral("old");
        QCOMPARE(ReadRegistryValue(registry, HKeyLocalMachine, kToolKey, QStringLiteral("PATH"),
                                   valueText),
                 read);
        QCOMPARE(valueText, text);
        QCOMPARE(registry.closeCount, registry.openCount);
    }

    void missingKeyReadsEmpty() {
        MemoryRegistry registry;
        QString valueText = QStringLiteral("old");
        QVERIFY(!ReadRegistryValue(registry, HKeyLocalMachine, kToolKey, QStringLiteral("PATH"),
                                   valueText));
        QVERIFY(valueText.isEmpty());
        QCOMPARE(registry.openCount, 0);
        QCOMPARE(registry.closeCount, 0);
    }

    // Which path is started: the tool's own value unchecked, else the shared folder's
    // MSINFO32.EXE if it is there, else none (the box says the tool is unavailable).
    void findInRegistry_data() {
        QTest::addColumn<OptionalValue>("toolPath");
        QTest::addColumn<OptionalValue>("sharedFolder");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("checked");
        const QByteArray nul(1, '\0');
        const OptionalValue folder = Text("C:\\Common\\MSINFO" + nul);
        const QString inFolder = QStringLiteral("C:\\Common\\MSINFO\\MSINFO32.EXE");
        QTest::addRow("tool value present but no file: started anyway")
            << OptionalValue(Text("C:\\Gone\\msinfo32.exe" + nul)) << folder
            << QStringList{inFolder} << "C:\\Gone\\msinfo32.exe" << QStringList{};
        QTest::addRow("tool value of size 0: nothing to start")
            << OptionalValue(Text({})) << folder << QStringList{inFolder} << "" << QStringList{};
        QTest::addRow("tool value unreadable: shared folder")
            << OptionalValue(Text(QByteArray(2000, 'x'))) << folder << QStringList{inFolder}
            << inFolder << QStringList{inFolder};
        QTest::addRow("shared folder with the tool")
            << OptionalValue() << folder << QStringList{inFolder} << inFolder
            << QStringList{inFolder};
        QTest::addRow("shared folder without the tool")
            << OptionalValue() << folder << QStringList{} << "" << QStringList{inFolder};
        QTest::addRow("shared folder not ending in NUL")
            << OptionalValue() << OptionalValue(Text("D:\\Info"))
            << QStringList{"D:\\Info\\MSINFO32.EXE"} << "D:\\Info\\MSINFO32.EXE"
            << QStringList{"D:\\Info\\MSINFO32.EXE"};
        QTest::addRow("both missing")
            << OptionalValue() << OptionalValue() << QStringList{} << "" << QStringList{};
    }
    void findInRegistry() {
        QFETCH(OptionalValue, toolPath);
        QFETCH(OptionalValue, sharedFolder);
        QFETCH(QStringList, files);
        QFETCH(QString, expected);
        QFETCH(QStringList, checked);
        MemoryRegistry registry;
        if (toolPath)
            registry.Set(kToolKey, QStringLiteral("PATH"), *toolPath);
        if (sharedFolder)
            registry.Set(kFolderKey, QStringLiteral("MSINFO"), *sharedFolder);
        QStringList asked;
        const QString path = FindInRegistry(registry, [&](const QString& candidate) {
            asked << candidate;
            return files.contains(candidate);
        });
        QCOMPARE(path, expected);
        QCOMPARE(asked, checked);
        QCOMPARE(registry.closeCount, registry.openCount);
    }
};

QTEST_GUILESS_MAIN(TestSystemInfo)
#include "test_systeminfo.moc"

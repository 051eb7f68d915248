#include "BenchSupport.h"

#include "settings/modCommon_INI.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

using modCommon_INI::ReadINI;
using modCommon_INI::WriteINI;

// The file as the program leaves it, and one of about 1 MB with the program's sections
// at its end, so every read and write goes through the whole file.
QByteArray FiveKeyFile() {
    return "[extrapool]\r\npowerball=1\r\ndrawn=1\r\nballs=26\r\n"
           "[mainpool]\r\nmdrawn=5\r\nmballs=69\r\n";
}

QByteArray LargeFile() {
    QByteArray bytes;
    for (int section = 0; bytes.size() < 1024 * 1024; ++section) {
        bytes += "[section" + QByteArray::number(section) + "]\r\n";
        for (int key = 0; key < 20; ++key)
            bytes += "key" + QByteArray::number(key) + "=some value " +
                     QByteArray::number(section * 20 + key) + "\r\n";
    }
    return bytes + FiveKeyFile();
}

struct Files {
    QTemporaryDir folder;
    QString Path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
};

const Files& TheFiles() {
    static const Files files;
    return files;
}

enum class Size { FiveKeys, OneMegabyte };

std::string Name(Size size) {
    return size == Size::FiveKeys ? "five_keys" : "1MB";
}

// Each benchmark starts from a fresh copy, so one run's writes never feed the next.
QString FreshFile(benchmark::State& state, Size size) {
    const bool large = size == Size::OneMegabyte;
    const QString path = TheFiles().Path(large ? "large.ini" : "orv.ini");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(large ? LargeFile() : FiveKeyFile()) < 0)
        state.SkipWithError("cannot write the file to measure");
    return path;
}

void ReadINI(benchmark::State& state, Size size) {
    const QString path = FreshFile(state, size);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ReadINI(QStringLiteral("mainpool"), QStringLiteral("mballs"), path));
    CompareWith(state, "ReadFile/" + Name(size));
}

// Two values in turn, so every write changes the file.
void WriteINI(benchmark::State& state, Size size) {
    const QString path = FreshFile(state, size);
    const QString values[] = {QStringLiteral("49"), QStringLiteral("69")};
    int turn = 0;
    for (auto _ : state) {
        if (!WriteINI(QStringLiteral("mainpool"), QStringLiteral("mballs"), values[turn], path))
            state.SkipWithError("the write failed");
        turn = 1 - turn;
    }
    CompareWith(state, "SaveFile/" + Name(size));
}

// The floor under any profile-file read: the file's bytes into memory.
void ReadFile(benchmark::State& state, Size size) {
    const QString path = FreshFile(state, size);
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot read the file");
        benchmark::DoNotOptimize(file.readAll());
    }
}

// The floor under any safe write: the same bytes written to a new file, synced and
// renamed over the old one.
void SaveFile(benchmark::State& state, Size size) {
    const QString path = FreshFile(state, size);
    QFile current(path);
    if (!current.open(QIODevice::ReadOnly))
        state.SkipWithError("cannot read the file");
    const QByteArray bytes = current.readAll();
    for (auto _ : state) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
            !file.flush() || ::fsync(file.handle()) != 0 || !file.commit())
            state.SkipWithError("the write failed");
    }
}

BENCHMARK_CAPTURE(ReadINI, five_keys, Size::FiveKeys);
BENCHMARK_CAPTURE(ReadINI, 1MB, Size::OneMegabyte);
BENCHMARK_CAPTURE(ReadFile, five_keys, Size::FiveKeys);
BENCHMARK_CAPTURE(ReadFile, 1MB, Size::OneMegabyte);
BENCHMARK_CAPTURE(WriteINI, five_keys, Size::FiveKeys);
BENCHMARK_CAPTURE(WriteINI, 1MB, Size::OneMegabyte);
BENCHMARK_CAPTURE(SaveFile, five_keys, Size::FiveKeys);
BENCHMARK_CAPTURE(SaveFile, 1MB, Size::OneMegabyte);

} // namespace

BENCHMARK_MAIN();

#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace FuzzFile {

// One scratch folder per fuzzing process, in memory where the system offers it, since
// every save syncs the file and its folder.
inline QString ScratchPath() {
    static const QString path = [] {
        const QString base =
            QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        QByteArray folder = QFile::encodeName(base + "/orv-fuzz-XXXXXX");
        if (!mkdtemp(folder.data()))
            std::abort();
        static const QString made = QFile::decodeName(folder);
        std::atexit([] { QDir(made).removeRecursively(); });
        return made + QStringLiteral("/orv.ini");
    }();
    return path;
}

inline void Store(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
}

inline QByteArray Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A name or value from the input: UTF-8, or raw UTF-16 code units so that lone surrogates
// and every other unit can occur.
inline QString ConsumeText(FuzzedDataProvider& data, bool rawUnits, std::size_t maxBytes) {
    const std::string bytes = data.ConsumeRandomLengthString(maxBytes);
    if (!rawUnits)
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                            static_cast<unsigned char>(bytes[i + 1]) << 8));
    return text;
}

// The first 254 characters, a surrogate pair counting as one.
inline QString Cut(const QString& value) {
    QString cut;
    int characters = 0;
    for (qsizetype i = 0; i < value.size() && characters < 254; ++i, ++characters) {
        cut += value[i];
        if (value[i].isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate())
            cut += value[++i];
    }
    return cut;
}

[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}

} // namespace FuzzFile

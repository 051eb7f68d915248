#pragma once

#include <QString>

#include <array>

// The five pool keys the crash-safety writer keeps rewriting, and the value each holds
// after the writer's round `round`. Values change length from round to round, so a
// half-written one cannot pass for a whole one.
namespace CrashSafety {

struct Key {
    const char* section;
    const char* name;
};

constexpr std::array<Key, 5> Keys = {{{"extrapool", "powerball"},
                                      {"extrapool", "drawn"},
                                      {"extrapool", "balls"},
                                      {"mainpool", "mdrawn"},
                                      {"mainpool", "mballs"}}};

inline QString Value(qint64 round, const Key& key) {
    return QStringLiteral("%1-%2-").arg(round).arg(QLatin1String(key.name)) +
           QString(static_cast<qsizetype>(round % 37), QChar(u'x'));
}

} // namespace CrashSafety

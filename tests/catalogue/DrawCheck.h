#pragma once

#include "catalogue/Lotto.h"

#include <QSet>
#include <QString>

#include <algorithm>
#include <array>

// Checks draws against the record's own rules: which main balls hold drawn numbers and
// which hold the filler, ranges, repeats, order and the two extra balls.

// Slot 1 is always drawn, even when MainBalls is 0 or less; at most seven are.
inline int DrawnSlots(const Lotto& record) {
    return std::clamp(int(record.MainBalls()), 1, Lotto::kMainSlots);
}

inline std::array<qint16, 7> MainSlots(const Lotto& record) {
    return {record.MainBall_1(), record.MainBall_2(), record.MainBall_3(), record.MainBall_4(),
            record.MainBall_5(), record.MainBall_6(), record.MainBall_7()};
}

inline QString SlotsText(const Lotto& record) {
    QStringList parts;
    for (qint16 value : MainSlots(record))
        parts << QString::number(value);
    return parts.join(QLatin1Char(' ')) + QStringLiteral(" | ") +
           QString::number(record.ExtraBall_1()) + QLatin1Char(' ') +
           QString::number(record.ExtraBall_2());
}

// What is wrong with the record's latest draw; empty when it keeps every rule.
inline QString DrawFault(const Lotto& record) {
    const auto balls = MainSlots(record);
    const int drawn = DrawnSlots(record);
    const auto inMain = [&](qint16 v) {
        return v >= record.MainLower() && v <= record.MainUpper();
    };
    for (int i = 0; i < drawn; ++i) {
        if (!inMain(balls[std::size_t(i)]))
            return QStringLiteral("main number outside its pool");
        for (int j = 0; j < i && !record.MainDuplicate(); ++j) {
            if (balls[std::size_t(i)] == balls[std::size_t(j)])
                return QStringLiteral("main number repeated");
        }
    }
    for (int i = drawn; i < Lotto::kMainSlots; ++i) {
        if (balls[std::size_t(i)] != record.MainUpper())
            return QStringLiteral("unused slot does not hold MainUpper");
    }
    if (record.SortBalls() && record.MainBalls() > 1 && !std::is_sorted(balls.begin(), balls.end()))
        return QStringLiteral("main numbers not in ascending order");

    const auto inExtra = [&](qint16 v) {
        return v >= record.ExtraLower() && v <= record.ExtraUpper();
    };
    if (record.ExtraBalls() <= 0) {
        if (record.ExtraBall_1() != 0 || record.ExtraBall_2() != 0)
            return QStringLiteral("extra balls not 0 without an extra pool");
    } else if (record.ExtraBalls() == 1) {
        if (!inExtra(record.ExtraBall_1()))
            return QStringLiteral("extra number outside its pool");
        if (record.ExtraBall_2() != record.ExtraUpper())
            return QStringLiteral("second extra slot does not hold ExtraUpper");
    } else {
        if (!inExtra(record.ExtraBall_1()) || !inExtra(record.ExtraBall_2()))
            return QStringLiteral("extra number outside its pool");
        if (record.ExtraBall_1() >= record.ExtraBall_2())
            return QStringLiteral("extra numbers not different and ascending");
    }
    return {};
}

// Draws many times and checks every draw, then that the draws as a whole reach every
// number of each pool, and show the repeats and the draw order a record allows. Empty when
// all holds; the caller fixes the seed, so the outcome is repeatable.
inline QString DrawsFault(Lotto& record, int draws) {
    QSet<qint16> seenMain;
    QSet<qint16> seenExtra;
    bool sawRepeat = false;
    bool sawUnsorted = false;
    const int drawn = DrawnSlots(record);
    for (int n = 0; n < draws; ++n) {
        record.ReleaseBalls();
        if (const QString fault = DrawFault(record); !fault.isEmpty())
            return fault + QStringLiteral(": ") + SlotsText(record);
        const auto balls = MainSlots(record);
        for (int i = 0; i < drawn; ++i) {
            seenMain.insert(balls[std::size_t(i)]);
            for (int j = 0; j < i; ++j)
                sawRepeat = sawRepeat || balls[std::size_t(i)] == balls[std::size_t(j)];
        }
        sawUnsorted = sawUnsorted || !std::is_sorted(balls.begin(), balls.begin() + drawn);
        if (record.ExtraBalls() > 0)
            seenExtra.insert(record.ExtraBall_1());
        if (record.ExtraBalls() > 1)
            seenExtra.insert(record.ExtraBall_2());
    }
    const int mainPool = record.MainUpper() - record.MainLower() + 1;
    if (seenMain.size() != mainPool)
        return QStringLiteral("main pool not covered: %1 of %2").arg(seenMain.size()).arg(mainPool);
    if (record.ExtraBalls() > 0) {
        const int extraPool = record.ExtraUpper() - record.ExtraLower() + 1;
        if (seenExtra.size() != extraPool)
            return QStringLiteral("extra pool not covered: %1 of %2")
                .arg(seenExtra.size())
                .arg(extraPool);
    }
    if (record.MainDuplicate() && drawn > 1 && mainPool > 1 && mainPool <= 100 && !sawRepeat)
        return QStringLiteral("no repeat ever drawn although repeats are allowed");
    if (!record.SortBalls() && drawn > 1 && mainPool > 1 && !sawUnsorted)
        return QStringLiteral("always ascending although the draw order should stay");
    return {};
}

#pragma once

#include "quickpicks/QuickPicker.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <atomic>
#include <functional>
#include <span>

namespace Fairness {

// Draws one line into a buffer holding the main numbers, then the second pool's: the
// quick-pick draws fill it just so.
using QuickPicker::LineDraw;

// Consecutive lines are sorted into this many classes by the sum of their numbers; the
// pairs of classes show whether a line depends on the one before it.
constexpr int kSerialClasses = 8;
using SerialPairs = std::array<std::array<qint64, kSerialClasses>, kSerialClasses>;

struct PoolCounts {
    QString title; // "Main numbers"
    GamePool pool;
    bool sorted = false;        // the line shows this pool's numbers in ascending order
    QList<qint64> counts;       // how often each number came up; index 0 is pool.lowest
    QList<qint64> lowestCounts; // sorted pools: how often each number led its line
    qint64 strays = 0;          // numbers outside the pool: a faulty draw
};

struct DrawCounts {
    qint64 draws = 0; // lines counted: fewer than asked after a cancel
    bool cancelled = false;
    QList<PoolCounts> pools;
    SerialPairs pairs{}; // [class of a line][class of the line after it]
};

// How a long run reports and stops: progress gets the lines done so far every few thousand
// lines, and a set cancel flag ends the run within a few thousand lines.
struct RunControl {
    std::function<void(qint64 done)> progress;
    const std::atomic<bool>* cancel = nullptr;
};

// The pools of a line by those rules, every count at zero: "Main numbers", then "Extra
// numbers" when the player picks from a second pool, whose numbers never repeat within a
// line and always come out in order.
QList<PoolCounts> PoolsOf(const QuickPicker::LineRules& rules);

// Counts draws lines, each drawn by drawLine into the pools of those rules.
DrawCounts CountDraws(const QuickPicker::LineRules& rules, qint64 draws, const LineDraw& drawLine,
                      const RunControl& control = {});

// The counts as CSV: one row per number of each pool.
QString CountsCsv(const DrawCounts& counts);

} // namespace Fairness

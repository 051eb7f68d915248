#include "fairness/DrawCounts.h"

#include "fairness/FairnessLog.h"
#include "fairness/FairnessText.h"
#include "fairness/Statistics.h"
#include "quickpicks/QuickFormat.h"

#include <QStringList>

#include <vector>

namespace Fairness {

namespace {

// Small enough that a cancel is seen within milliseconds even for the slowest pool shape.
constexpr qint64 kLinesPerStep = 1024;

int CountLine(std::span<const qint16> numbers, PoolCounts& pool) {
    int sum = 0;
    const int lower = pool.pool.lowest;
    const int upper = pool.pool.Highest();
    int lowest = upper;
    bool counted = false;
    for (const qint16 number : numbers) {
        if (number < lower || number > upper) {
            ++pool.strays;
            continue;
        }
        ++pool.counts[number - lower];
        lowest = qMin(lowest, int(number));
        counted = true;
        sum += number;
    }
    if (counted && !pool.lowestCounts.isEmpty())
        ++pool.lowestCounts[lowest - lower];
    return sum;
}

} // namespace

QList<PoolCounts> PoolsOf(const QuickPicker::LineRules& rules) {
    const auto counted = [](const QString& title, const GamePool& pool, bool sorted) {
        PoolCounts counts;
        counts.title = title;
        counts.pool = pool;
        counts.sorted = sorted;
        counts.counts = QList<qint64>(qMax(pool.size, 0), 0);
        if (sorted)
            counts.lowestCounts = counts.counts;
        return counts;
    };
    QList<PoolCounts> pools{counted(Text::tr("Main numbers"), rules.main, rules.sorted)};
    if (rules.second.drawn > 0)
        pools << counted(Text::tr("Extra numbers"), rules.second, true);
    return pools;
}

DrawCounts CountDraws(const QuickPicker::LineRules& rules, qint64 draws, const LineDraw& drawLine,
                      const RunControl& control) {
    DrawCounts result;
    result.pools = PoolsOf(rules);

    std::size_t lineLength = 0;
    for (const PoolCounts& pool : std::as_const(result.pools))
        lineLength += std::size_t(qMax(pool.pool.drawn, 0));
    std::vector<qint16> line(lineLength);
    int previousClass = -1;
    while (result.draws < draws) {
        if (control.cancel && control.cancel->load(std::memory_order_relaxed)) {
            result.cancelled = true;
            qCDebug(lcFairness) << "run cancelled after" << result.draws << "of" << draws
                                << "lines";
            break;
        }
        const qint64 stepEnd = qMin(draws, result.draws + kLinesPerStep);
        for (; result.draws < stepEnd; ++result.draws) {
            drawLine(line);
            int sum = 0;
            std::size_t at = 0;
            for (PoolCounts& pool : result.pools) {
                const auto count = std::size_t(qMax(pool.pool.drawn, 0));
                sum += CountLine(std::span<const qint16>(line).subspan(at, count), pool);
                at += count;
            }
            const int lineClass = sum % kSerialClasses;
            if (previousClass >= 0)
                ++result.pairs[std::size_t(previousClass)][std::size_t(lineClass)];
            previousClass = lineClass;
        }
        if (control.progress)
            control.progress(result.draws);
    }
    return result;
}

QString CountsCsv(const DrawCounts& counts) {
    QStringList rows{QStringLiteral("pool,number,count,expected,lowest")};
    for (const PoolCounts& pool : counts.pools) {
        const double expected = ExpectedCount(pool, counts.draws);
        const QString title = QuickFormat::CsvField(pool.title);
        for (qsizetype i = 0; i < pool.counts.size(); ++i) {
            rows << QStringLiteral("%1,%2,%3,%4,%5")
                        .arg(title)
                        .arg(pool.pool.lowest + i)
                        .arg(pool.counts[i])
                        .arg(QString::number(expected, 'f', 2))
                        .arg(pool.lowestCounts.isEmpty() ? QString()
                                                         : QString::number(pool.lowestCounts[i]));
        }
    }
    return rows.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace Fairness

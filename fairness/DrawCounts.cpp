#include "fairness/DrawCounts.h"

#include "fairness/Statistics.h"

#include <QSaveFile>
#include <QStringList>

namespace Fairness {

namespace {

// Small enough that a cancel is seen within milliseconds even for the slowest pool shape.
constexpr qint64 kLinesPerStep = 1024;

int CountLine(const QList<qint16>& numbers, PoolCounts& pool) {
    int sum = 0;
    if (numbers.size() != pool.pool.count)
        ++pool.strays;
    qint16 lowest = pool.pool.upper;
    for (const qint16 number : numbers) {
        if (number < pool.pool.lower || number > pool.pool.upper) {
            ++pool.strays;
            continue;
        }
        ++pool.counts[number - pool.pool.lower];
        lowest = qMin(lowest, number);
        sum += number;
    }
    if (!pool.lowestCounts.isEmpty() && !numbers.isEmpty())
        ++pool.lowestCounts[lowest - pool.pool.lower];
    return sum;
}

} // namespace

DrawCounts CountDraws(const QList<Pool>& pools, qint64 draws, const LineDraw& drawLine,
                      const RunControl& control) {
    DrawCounts result;
    for (const Pool& pool : pools) {
        PoolCounts counts;
        counts.pool = pool;
        counts.counts = QList<qint64>(qMax(pool.Size(), 0), 0);
        if (pool.sorted)
            counts.lowestCounts = counts.counts;
        result.pools << counts;
    }

    QList<QList<qint16>> line(pools.size());
    int previousClass = -1;
    while (result.draws < draws) {
        if (control.cancel && control.cancel->load(std::memory_order_relaxed)) {
            result.cancelled = true;
            break;
        }
        const qint64 stepEnd = qMin(draws, result.draws + kLinesPerStep);
        for (; result.draws < stepEnd; ++result.draws) {
            drawLine(line);
            int sum = 0;
            for (qsizetype p = 0; p < result.pools.size(); ++p)
                sum += CountLine(line[p], result.pools[p]);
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
        QString title = pool.pool.title;
        if (title.contains(QLatin1Char(',')) || title.contains(QLatin1Char('"')))
            title = QLatin1Char('"') + title.replace(QLatin1String("\""), QLatin1String("\"\"")) +
                    QLatin1Char('"');
        for (qsizetype i = 0; i < pool.counts.size(); ++i) {
            rows << QStringLiteral("%1,%2,%3,%4,%5")
                        .arg(title)
                        .arg(pool.pool.lower + i)
                        .arg(pool.counts[i])
                        .arg(QString::number(expected, 'f', 2))
                        .arg(pool.lowestCounts.isEmpty() ? QString()
                                                         : QString::number(pool.lowestCounts[i]));
        }
    }
    return rows.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool SaveCountsCsv(const QString& path, const DrawCounts& counts, QString* error) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(CountsCsv(counts).toUtf8());
        if (file.commit())
            return true;
    }
    if (error)
        *error = file.errorString();
    return false;
}

} // namespace Fairness

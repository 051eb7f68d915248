#include "store/ResultImport.h"

#include "games/Game.h"
#include "store/ResultImportDetail.h"

#include <QSet>

#include <bitset>

using namespace ResultImport::detail;

namespace {

QString CountText(qsizetype count, const char* what) {
    return Tr("%1 %2").arg(count).arg(QLatin1String(what));
}

enum class Pool { Main, Second };

QString PoolName(Pool pool) {
    return pool == Pool::Main ? Tr("main pool") : Tr("second pool");
}

// The first problem with these numbers for a pool of low..high, or empty. Every row of a
// file comes through here, so the repeats are found with bits rather than a set.
QString PoolProblem(const QList<int>& numbers, int low, int high, Pool pool, const DrawEra& era) {
    std::bitset<kMaxPoolSize> quick;
    QSet<int> seen; // for the pools too wide for the bits
    for (int number : numbers) {
        if (number < low || number > high)
            return Tr("%1 is outside the %2 (%3 to %4) of %5")
                .arg(number)
                .arg(PoolName(pool))
                .arg(low)
                .arg(high)
                .arg(era.Title());
        const int bit = number - low;
        const bool repeated =
            bit < kMaxPoolSize ? quick.test(std::size_t(bit)) : seen.contains(number);
        if (repeated)
            return Tr("%1 is repeated").arg(number);
        if (bit < kMaxPoolSize)
            quick.set(std::size_t(bit));
        else
            seen.insert(number);
    }
    return {};
}

// The first way the row does not fit the era, naming the era where the rule is its own.
QString EraProblem(const ResultRow& row, const DrawEra& era) {
    if (row.main.size() != era.mainCount)
        return Tr("%1 where %2 draws %3")
            .arg(CountText(row.main.size(), "main numbers"), era.Title(),
                 CountText(era.mainCount, "main numbers"));
    if (row.extra.size() != era.extraCount)
        return Tr("%1 where %2 draws %3")
            .arg(CountText(row.extra.size(), "second-pool numbers"), era.Title(),
                 CountText(era.extraCount, "second-pool numbers"));
    // An extra draw held beside the main one draws no bonus ball of its own.
    if (row.bonus.has_value() != era.bonus && !(row.sequence > 0 && !row.bonus))
        return era.bonus ? Tr("the bonus ball is missing, which %1 draws").arg(era.Title())
                         : Tr("a bonus ball where %1 draws none").arg(era.Title());
    QString problem = PoolProblem(row.main, era.mainLow, era.mainHigh, Pool::Main, era);
    if (problem.isEmpty())
        problem = PoolProblem(row.extra, era.extraLow, era.extraHigh, Pool::Second, era);
    if (problem.isEmpty() && row.bonus) {
        problem = PoolProblem({*row.bonus}, era.mainLow, era.mainHigh, Pool::Main, era);
        if (problem.isEmpty() && row.main.contains(*row.bonus))
            problem = Tr("the bonus ball %1 is also a main number").arg(*row.bonus);
    }
    return problem;
}

} // namespace

QString DrawEra::Title() const {
    QString dates;
    if (from.isValid() && to.isValid())
        dates = Tr(" from %1 to %2").arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate));
    else if (from.isValid())
        dates = Tr(" from %1").arg(from.toString(Qt::ISODate));
    return (name.isEmpty() ? game : name) + dates;
}

std::optional<StoredDraw> DrawFromRow(const ResultRow& given, const QList<DrawEra>& eras,
                                      QString& reason, const QDate& today) {
    reason.clear();
    ResultRow row = given;
    // A file that lists an extra draw gives it a bonus of 0 where it drew none; that 0 is no
    // number of the pool, and must not make the row a main draw with a bonus ball.
    if (row.sequence > 0 && row.bonus == 0)
        row.bonus.reset();
    if (row.sequence < 0) {
        reason = Tr("the sequence number %1 is not one of a draw").arg(row.sequence);
        return std::nullopt;
    }
    const QString date = row.date.toString(Qt::ISODate);
    if (row.date > today.addDays(1)) {
        reason = Tr("the date %1 is in the future").arg(date);
        return std::nullopt;
    }
    const DrawEra* inForce = nullptr;
    const DrawEra* first = nullptr;
    for (const DrawEra& era : eras) {
        if (era.InForceOn(row.date)) {
            inForce = &era;
            break;
        }
        if (!first || (era.from.isValid() && era.from < first->from))
            first = &era;
    }
    if (!inForce) {
        if (first && first->from.isValid() && row.date < first->from)
            reason = Tr("%1 is before the first draw of %2 (%3)")
                         .arg(date, first->name.isEmpty() ? first->game : first->name,
                              first->from.toString(Qt::ISODate));
        else
            reason = Tr("no rules of the game are known for %1").arg(date);
        return std::nullopt;
    }
    reason = EraProblem(row, *inForce);
    if (!reason.isEmpty())
        return std::nullopt;
    StoredDraw draw;
    draw.game = inForce->game;
    draw.date = row.date;
    draw.drawNumber = row.drawNumber;
    draw.sequence = row.sequence;
    draw.main = row.main;
    draw.extra = row.extra;
    draw.bonus = row.bonus;
    draw.prizes = row.prizes;
    return draw;
}

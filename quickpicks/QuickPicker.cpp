#include "quickpicks/QuickPicker.h"

#include "games/GameList.h"
#include "picker/NumberPicker.h"
#include "picker/PoolEntries.h"
#include "quickpicks/LotteryList.h"
#include "quickpicks/QuickPicksLog.h"
#include "runtime/Chances.h"
#include "runtime/RandomSource.h"

#include <QCoreApplication>
#include <QLocale>
#include <QtNumeric>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <memory_resource>
#include <unordered_set>
#include <vector>

namespace QuickPicker {

namespace {

// A line's numbers are packed a byte each for the duplicate check.
constexpr int kLargestNumber = 255;

// Sequences of k numbers from a pool of n as shown: with repeats every sequence counts when
// unsorted and every multiset when sorted; without, every arrangement or every set.
std::optional<quint64> Sequences(int n, int k, bool repeats, bool sorted) {
    if (repeats && sorted)
        return Chances::Binomial(n + k - 1, k);
    std::optional<quint64> count = repeats ? std::optional<quint64>(1) : Chances::Binomial(n, k);
    if (!count)
        return std::nullopt;
    if (sorted)
        return count;
    quint64 result = *count;
    for (int i = 0; i < k; ++i) {
        const auto factor = static_cast<quint64>(repeats ? n : i + 1);
        if (qMulOverflow(result, factor, &result))
            return std::nullopt;
    }
    return result;
}

QString Range(const GamePool& pool) {
    return QCoreApplication::translate("QuickPicker", "%1 from %2-%3")
        .arg(pool.drawn)
        .arg(pool.lowest)
        .arg(pool.Highest());
}

// A line packed a byte per number (pools stop at 255), eleven numbers at most: the form the
// lines given so far are kept in to keep any two from being alike.
struct PackedLine {
    quint64 low = 0;
    quint64 high = 0;
    bool operator==(const PackedLine&) const = default;
};

PackedLine Pack(std::span<const qint16> line) {
    PackedLine packed;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<quint64>(static_cast<quint8>(line[i]));
        if (i < 8)
            packed.low |= byte << (8 * i);
        else
            packed.high |= byte << (8 * (i - 8));
    }
    return packed;
}

struct PackedLineHash {
    std::size_t operator()(const PackedLine& line) const noexcept {
        return std::hash<quint64>()(line.low) ^ (std::hash<quint64>()(line.high) << 1);
    }
};

// A whole number from 0 to below bound, from the program's one random source.
quint32 RandomIndex(quint32 bound) {
    RandomSource::Randomize();
    const auto at = static_cast<quint32>(std::floor(double(RandomSource::Rnd()) * double(bound)));
    return at < bound ? at : bound - 1;
}

// Calls visit for every sequence of count numbers from lower..upper that the rules allow,
// in ascending order.
template <typename Visit>
void ForEachSequence(std::span<qint16> out, int lower, int upper, bool repeats, bool sorted,
                     const Visit& visit, std::size_t at = 0) {
    if (at == out.size()) {
        visit();
        return;
    }
    int from = lower;
    if (sorted && at > 0)
        from = out[at - 1] + (repeats ? 0 : 1);
    for (int value = from; value <= upper; ++value) {
        if (!repeats && !sorted) {
            bool used = false;
            for (std::size_t j = 0; j < at; ++j)
                used = used || out[j] == value;
            if (used)
                continue;
        }
        out[at] = static_cast<qint16>(value);
        ForEachSequence(out, lower, upper, repeats, sorted, visit, at + 1);
    }
}

} // namespace

std::optional<LineRules> LineRules::OfRecord(const Lotto& record) {
    // The record's draw fills seven main slots and two extra slots, different unless the
    // main pool allows repeats; outside these limits it draws nothing at all.
    const int mainSize = record.MainUpper() - record.MainLower() + 1;
    if (record.MainBalls() < 1 || record.MainBalls() > Lotto::kMainSlots ||
        record.MainLower() < 0 || record.MainUpper() > kLargestNumber || mainSize < 1 ||
        (!record.MainDuplicate() && mainSize < Lotto::kMainSlots)) {
        qCInfo(lcQuickPicks) << "no lines for" << record.Key() << ": its main pool is refused";
        return std::nullopt;
    }
    const int extraSize = record.ExtraUpper() - record.ExtraLower() + 1;
    if (record.ExtraBalls() < 0 || record.ExtraBalls() > 2 ||
        (record.ExtraBalls() > 0 &&
         (record.ExtraLower() < 0 || record.ExtraUpper() > kLargestNumber || extraSize < 2))) {
        qCInfo(lcQuickPicks) << "no lines for" << record.Key() << ": its extra pool is refused";
        return std::nullopt;
    }
    LineRules rules;
    rules.main = {record.MainBalls(), mainSize, record.MainLower(), record.MainDuplicate(),
                  QString()};
    if (record.ExtraBalls() > 0)
        rules.second = {record.ExtraBalls(), extraSize, record.ExtraLower(), false, QString()};
    rules.sorted = record.SortBalls();
    rules.record = std::make_shared<const Lotto>(record);
    rules.title = record.Title();
    return rules;
}

std::optional<LineRules> LineRules::Of(const Game& game) {
    // A built-in game is drawn by its catalogue record, so that its lines do not change.
    // "My pools" and a game file's game have no record to look for.
    const bool ownPools =
        !game.file.isEmpty() || (game.record.isEmpty() && game.id == GameList::MyPoolsKey());
    if (!ownPools) {
        modORV::LoadLotteries();
        if (const modORV::LottoRef record =
                LotteryList::FindByKey(game.record.isEmpty() ? game.id : game.record)) {
            std::optional<LineRules> rules = OfRecord(*record);
            if (rules) {
                // The game's own pools, which are the record's.
                rules->main = game.main;
                rules->second = game.second;
            }
            return rules;
        }
        if (game.file.isEmpty() && !game.record.isEmpty()) {
            qCInfo(lcQuickPicks) << "no lines for" << game.id << ": its record is not there";
            return std::nullopt;
        }
    }
    const auto fits = [](const GamePool& pool, int most) {
        return pool.drawn >= 1 && pool.drawn <= most && pool.lowest >= 0 &&
               pool.Highest() <= kLargestNumber && (pool.repeats || pool.drawn <= pool.size);
    };
    if (!fits(game.main, PoolLimits::kMaxMainCount) ||
        (game.second.IsUsed() && (game.second.repeats || !fits(game.second, 2)))) {
        qCInfo(lcQuickPicks) << "no lines for" << game.id << ": its pools do not fit a line";
        return std::nullopt;
    }
    LineRules rules;
    rules.main = game.main;
    if (game.second.IsUsed())
        rules.second = game.second;
    // Digits that may repeat are read in the order they come out, as such games print them.
    rules.sorted = !game.main.repeats;
    rules.title = game.Title();
    return rules;
}

std::optional<quint64> LineRules::DistinctLines() const {
    const std::optional<quint64> mainLines = Sequences(main.size, main.drawn, main.repeats, sorted);
    // The extra numbers always come out different and in ascending order.
    const std::optional<quint64> extraLines =
        second.drawn > 0 ? Chances::Binomial(second.size, second.drawn) : std::optional<quint64>(1);
    quint64 lines = 0;
    if (!mainLines || !extraLines || qMulOverflow(*mainLines, *extraLines, &lines))
        return std::nullopt;
    return lines;
}

QString LineRules::PoolsText() const {
    QString text = Range(main);
    if (main.repeats)
        text += QCoreApplication::translate("QuickPicker", ", repeats");
    if (!sorted)
        text += QCoreApplication::translate("QuickPicker", ", in draw order");
    if (second.drawn > 0)
        text += QStringLiteral(" + ") + Range(second);
    return text;
}

bool CanDraw(const Game& game) {
    return LineRules::Of(game).has_value();
}

QString PoolsText(const Game& game) {
    const std::optional<LineRules> rules = LineRules::Of(game);
    return rules ? rules->PoolsText() : QString();
}

LineDraw DrawFor(const LineRules& rules) {
    if (rules.record) {
        // A draw of its own: the record's balls are its state.
        auto record = std::make_shared<Lotto>(*rules.record);
        return [record](std::span<qint16> line) {
            record->ReleaseBalls();
            const std::size_t mainCount = static_cast<std::size_t>(record->MainBalls());
            for (std::size_t i = 0; i < mainCount && i < line.size(); ++i)
                line[i] = record->MainBall(static_cast<int>(i + 1));
            const std::array<qint16, 2> extra{record->ExtraBall_1(), record->ExtraBall_2()};
            for (std::size_t i = 0; mainCount + i < line.size() && i < extra.size(); ++i)
                line[mainCount + i] = extra[i];
        };
    }
    // The picker draws from 1..n; a pool that starts elsewhere (a game's 0-9) is that draw
    // moved. Numbers that may repeat are each drawn on their own.
    const auto k = static_cast<qint16>(rules.main.drawn);
    const auto n = static_cast<qint16>(rules.main.size);
    const auto shift = static_cast<qint16>(rules.main.lowest - 1);
    const bool repeats = rules.main.repeats;
    const bool sorted = rules.sorted;
    const auto kExtra = static_cast<qint16>(rules.second.drawn);
    const auto nExtra = static_cast<qint16>(rules.second.size);
    const auto extraShift = static_cast<qint16>(rules.second.lowest - 1);
    auto sets = std::make_shared<std::array<NumberSet, 2>>();
    return [=](std::span<qint16> line) {
        NumberSet& main = (*sets)[0];
        std::size_t at = 0;
        if (repeats) {
            for (qint16 i = 0; i < k; ++i) {
                DrawNumbers(main, 1, n);
                line[at++] = static_cast<qint16>(main[0] + shift);
            }
            if (sorted)
                std::sort(line.begin(), line.begin() + k);
        } else {
            DrawNumbers(main, k, n);
            SortNumbers(main);
            for (const qint16 number : std::as_const(main))
                line[at++] = static_cast<qint16>(number + shift);
        }
        if (kExtra > 0) {
            NumberSet& extra = (*sets)[1];
            DrawNumbers(extra, kExtra, nExtra);
            SortNumbers(extra);
            for (const qint16 number : std::as_const(extra))
                line[at++] = static_cast<qint16>(number + extraShift);
        }
    };
}

QuickLines AllLines(const LineRules& rules) {
    QuickLines lines(rules.main.drawn, rules.second.drawn);
    if (const std::optional<quint64> distinct = rules.DistinctLines();
        distinct && *distinct <= 4 * kMaxLines)
        lines.Reserve(static_cast<qsizetype>(*distinct));
    std::vector<qint16> line(static_cast<std::size_t>(rules.NumbersPerLine()));
    const std::span<qint16> main(line.data(), static_cast<std::size_t>(rules.main.drawn));
    const std::span<qint16> extra(line.data() + rules.main.drawn,
                                  static_cast<std::size_t>(rules.second.drawn));
    ForEachSequence(main, rules.main.lowest, rules.main.Highest(), rules.main.repeats, rules.sorted,
                    [&] {
                        ForEachSequence(extra, rules.second.lowest, rules.second.Highest(), false,
                                        true, [&] { lines.Append(line); });
                    });
    return lines;
}

DrawReport StreamLines(const Game& game, qsizetype count, const LineSink& sink) {
    const std::optional<LineRules> rules = LineRules::Of(game);
    if (!rules)
        return {};
    return StreamLines(*rules, count, DrawFor(*rules), sink);
}

DrawReport StreamLines(const LineRules& rules, qsizetype count, const LineDraw& draw,
                       const LineSink& sink) {
    count = qBound<qsizetype>(0, count, kMaxLines);
    DrawReport report;

    // A pool with few lines to spare is listed whole and chosen from, rather than drawn
    // until the last free line comes up by chance.
    const std::optional<quint64> distinct = rules.DistinctLines();
    if (distinct && *distinct <= 2 * static_cast<quint64>(count)) {
        const QuickLines all = AllLines(rules);
        const auto total = static_cast<quint32>(all.Count());
        const quint32 wanted = qMin(total, static_cast<quint32>(count));
        std::vector<quint32> order(total);
        for (quint32 i = 0; i < total; ++i)
            order[i] = i;
        std::vector<qint16> line(static_cast<std::size_t>(rules.NumbersPerLine()));
        for (quint32 i = 0; i < wanted; ++i) {
            std::swap(order[i], order[i + RandomIndex(total - i)]);
            const std::span<const qint16> main = all.Main(order[i]);
            const std::span<const qint16> extra = all.Extra(order[i]);
            std::copy(main.begin(), main.end(), line.begin());
            std::copy(extra.begin(), extra.end(), line.begin() + rules.main.drawn);
            if (!sink(line)) {
                report.stopped = true;
                return report;
            }
            ++report.drawn;
        }
        report.allDistinctLines = total < count;
        return report;
    }

    // At least half of all lines are free at every step, so a new line comes up within two
    // draws on average. The bound only stops a draw that keeps giving the same lines.
    // The set's entries come from one growing buffer, freed at once at the end. With an
    // allocation and a free for each, a million lines of 6 from 49 took 2.6x to 3.4x as long
    // as the plain Fisher-Yates writer (limit 3x); from the buffer, 1.75x to 2.83x.
    std::pmr::monotonic_buffer_resource entries;
    std::pmr::unordered_set<PackedLine, PackedLineHash> seen(&entries);
    seen.reserve(static_cast<std::size_t>(count));
    std::vector<qint16> line(static_cast<std::size_t>(rules.NumbersPerLine()));
    const qsizetype attemptLimit = 64 * count + 1024;
    for (qsizetype attempts = 0; report.drawn < count && attempts < attemptLimit; ++attempts) {
        draw(line);
        if (!seen.insert(Pack(line)).second)
            continue;
        if (!sink(line)) {
            report.stopped = true;
            return report;
        }
        ++report.drawn;
    }
    return report;
}

QuickLines DrawLines(const Game& game, qsizetype count) {
    const std::optional<LineRules> rules = LineRules::Of(game);
    if (!rules)
        return {};
    return DrawLines(*rules, count, DrawFor(*rules));
}

QuickLines DrawLines(const LineRules& rules, qsizetype count, const LineDraw& draw) {
    QuickLines result(rules.main.drawn, rules.second.drawn);
    const std::optional<quint64> distinct = rules.DistinctLines();
    const qsizetype bounded = qBound<qsizetype>(0, count, kMaxLines);
    result.Reserve(distinct && *distinct < static_cast<quint64>(bounded)
                       ? static_cast<qsizetype>(*distinct)
                       : bounded);
    const DrawReport report =
        StreamLines(rules, count, draw, [&result](std::span<const qint16> line) {
            result.Append(line);
            return true;
        });
    result.SetAllDistinctLines(report.allDistinctLines);
    return result;
}

QString ShortfallText(const QuickLines& lines, qsizetype asked) {
    return ShortfallText(DrawReport{lines.Count(), lines.AllDistinctLines(), false}, asked);
}

QString ShortfallText(const DrawReport& report, qsizetype asked) {
    const qsizetype count = report.drawn;
    if (count >= asked)
        return {};
    if (!report.allDistinctLines) {
        if (count == 1)
            return QCoreApplication::translate("QuickPicker", "Only 1 line could be drawn.");
        return QCoreApplication::translate("QuickPicker", "Only %1 different lines could be drawn.")
            .arg(QLocale(QLocale::English).toString(qint64(count)));
    }
    if (count == 1)
        return QCoreApplication::translate("QuickPicker",
                                           "Only 1 line exists for this pool; it is given.");
    return QCoreApplication::translate(
               "QuickPicker", "Only %1 different lines exist for this pool; all %1 are given.")
        .arg(QLocale(QLocale::English).toString(qint64(count)));
}

} // namespace QuickPicker

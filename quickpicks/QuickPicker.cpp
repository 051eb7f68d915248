#include "quickpicks/QuickPicker.h"

#include "picker/NumberPicker.h"
#include "runtime/RandomSource.h"

#include <QCoreApplication>

#include <array>
#include <cmath>
#include <memory>

namespace QuickPicker {

namespace {

// A line packed a byte per number (pools stop at 255), eleven numbers at most.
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
    // Marks the slot as taken: a line of zeros is a line too.
    packed.high |= quint64(1) << 63;
    return packed;
}

// Open addressing without removal: a million lines go in without a single allocation of
// their own, which keeps the duplicate check well below the cost of the draw.
class LineSet {
public:
    explicit LineSet(qsizetype expected) {
        std::size_t size = 16;
        while (size < static_cast<std::size_t>(expected) * 2)
            size *= 2;
        m_Slots.resize(size);
        m_Mask = size - 1;
    }

    // Asks for the line's slot ahead of its Insert. A million lines spread over tens of
    // megabytes, so nearly every slot is a cache miss; asked for a batch at a time, the misses
    // overlap instead of coming one after another.
    void Prefetch(const PackedLine& line) const {
#if defined(__GNUC__)
        __builtin_prefetch(&m_Slots[Hash(line) & m_Mask]);
#else
        Q_UNUSED(line);
#endif
    }

    // False when the line was there already.
    bool Insert(const PackedLine& line) {
        std::size_t at = Hash(line) & m_Mask;
        while (m_Slots[at].high != 0) {
            if (m_Slots[at] == line)
                return false;
            at = (at + 1) & m_Mask;
        }
        m_Slots[at] = line;
        return true;
    }

private:
    static std::size_t Hash(const PackedLine& line) {
        quint64 z = line.low ^ (line.high * 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return static_cast<std::size_t>(z ^ (z >> 31));
    }

    std::vector<PackedLine> m_Slots;
    std::size_t m_Mask = 0;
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

LineDraw DrawFor(const QuickPool& pool) {
    if (pool.IsRecord()) {
        auto record = std::make_shared<Lotto>(pool.Record());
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
    const auto k = static_cast<qint16>(pool.MainDrawn());
    const auto n = static_cast<qint16>(pool.MainUpper());
    const auto kExtra = static_cast<qint16>(pool.ExtraDrawn());
    const auto nExtra = static_cast<qint16>(pool.ExtraUpper());
    auto sets = std::make_shared<std::array<NumberSet, 2>>();
    return [=](std::span<qint16> line) {
        NumberSet& main = (*sets)[0];
        DrawNumbers(main, k, n);
        SortNumbers(main);
        std::size_t at = 0;
        for (const qint16 number : std::as_const(main))
            line[at++] = number;
        if (kExtra > 0) {
            NumberSet& extra = (*sets)[1];
            DrawNumbers(extra, kExtra, nExtra);
            SortNumbers(extra);
            for (const qint16 number : std::as_const(extra))
                line[at++] = number;
        }
    };
}

QuickLines AllLines(const QuickPool& pool) {
    QuickLines lines(pool.MainDrawn(), pool.ExtraDrawn());
    if (const std::optional<quint64> distinct = pool.DistinctLines();
        distinct && *distinct <= 4 * kMaxLines)
        lines.Reserve(static_cast<qsizetype>(*distinct));
    std::vector<qint16> line(static_cast<std::size_t>(pool.NumbersPerLine()));
    const std::span<qint16> main(line.data(), static_cast<std::size_t>(pool.MainDrawn()));
    const std::span<qint16> extra(line.data() + pool.MainDrawn(),
                                  static_cast<std::size_t>(pool.ExtraDrawn()));
    ForEachSequence(main, pool.MainLower(), pool.MainUpper(), pool.MainRepeats(), pool.Sorted(),
                    [&] {
                        ForEachSequence(extra, pool.ExtraLower(), pool.ExtraUpper(), false, true,
                                        [&] { lines.Append(line); });
                    });
    return lines;
}

QuickLines DrawLines(const QuickPool& pool, qsizetype count) {
    return DrawLines(pool, count, DrawFor(pool));
}

QuickLines DrawLines(const QuickPool& pool, qsizetype count, const LineDraw& draw) {
    count = qBound<qsizetype>(0, count, kMaxLines);
    QuickLines result(pool.MainDrawn(), pool.ExtraDrawn());

    // A pool with few lines to spare is listed whole and chosen from, rather than drawn
    // until the last free line comes up by chance.
    const std::optional<quint64> distinct = pool.DistinctLines();
    if (distinct && *distinct <= 2 * static_cast<quint64>(count)) {
        const QuickLines all = AllLines(pool);
        const auto total = static_cast<quint32>(all.Count());
        const quint32 wanted = qMin(total, static_cast<quint32>(count));
        std::vector<quint32> order(total);
        for (quint32 i = 0; i < total; ++i)
            order[i] = i;
        result.Reserve(wanted);
        std::vector<qint16> line(static_cast<std::size_t>(pool.NumbersPerLine()));
        for (quint32 i = 0; i < wanted; ++i) {
            std::swap(order[i], order[i + RandomIndex(total - i)]);
            const std::span<const qint16> main = all.Main(order[i]);
            const std::span<const qint16> extra = all.Extra(order[i]);
            std::copy(main.begin(), main.end(), line.begin());
            std::copy(extra.begin(), extra.end(), line.begin() + pool.MainDrawn());
            result.Append(line);
        }
        result.SetAllDistinctLines(total < count);
        return result;
    }

    // At least half of all lines are free at every step, so a new line comes up within two
    // draws on average. The bound only stops a draw that keeps giving the same lines.
    LineSet seen(count);
    result.Reserve(count);
    const auto width = static_cast<std::size_t>(pool.NumbersPerLine());
    constexpr qsizetype kBatch = 32;
    std::vector<qint16> batch(kBatch * width);
    std::array<PackedLine, kBatch> packed;
    const qsizetype attemptLimit = 64 * count + 1024;
    for (qsizetype attempts = 0; result.Count() < count && attempts < attemptLimit;) {
        const qsizetype size = qMin(kBatch, count - result.Count());
        for (qsizetype i = 0; i < size; ++i) {
            const std::span<qint16> line(batch.data() + static_cast<std::size_t>(i) * width, width);
            draw(line);
            packed[static_cast<std::size_t>(i)] = Pack(line);
            seen.Prefetch(packed[static_cast<std::size_t>(i)]);
        }
        attempts += size;
        for (qsizetype i = 0; i < size; ++i) {
            if (seen.Insert(packed[static_cast<std::size_t>(i)]))
                result.Append({batch.data() + static_cast<std::size_t>(i) * width, width});
        }
    }
    return result;
}

QString ShortfallText(const QuickLines& lines, qsizetype asked) {
    const qsizetype count = lines.Count();
    if (count >= asked)
        return {};
    if (!lines.AllDistinctLines()) {
        if (count == 1)
            return QCoreApplication::translate("QuickPicker", "Only 1 line could be drawn.");
        return QCoreApplication::translate("QuickPicker", "Only %1 different lines could be drawn.")
            .arg(count);
    }
    if (count == 1)
        return QCoreApplication::translate("QuickPicker",
                                           "Only 1 line exists for this pool; it is given.");
    return QCoreApplication::translate(
               "QuickPicker", "Only %1 different lines exist for this pool; all %1 are given.")
        .arg(count);
}

} // namespace QuickPicker

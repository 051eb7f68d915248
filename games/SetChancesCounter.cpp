/*
 * Counts, for a set of lines, how many draws have each tier as the best prize won by a line. Count
 * checks the input, then a Counter builds lookup tables and Walk recurses through the ascending
 * main draws, settling the last number at the leaf either from bit masks of sub-draws or from the
 * largest match count. A sub-draw is one bonus ball paired with one second-pool draw. A smaller
 * rank is a better prize, and kNoRank is no prize. Totals and scratch buffers are members, so one
 * Counter serves one run.
 */
#include "games/SetChancesCounter.h"

#include "games/SetChancesLimits.h"
#include "games/SetChancesMasks.h"
#include "runtime/Chances.h"

#include <algorithm>
#include <bit>

namespace SetChances {

namespace detail {

// Every member is defined inline, as it would be written in the class: the count's inner
// loops rely on the compiler folding these into their callers, and without it a count of
// 1,000 UK Lotto lines runs a fifth slower. Only Count, below, uses the class.

inline Counter::Counter(const Game& game, std::span<const Ticket> lines, const Control& control)
    : m_Lines(lines), m_Control(control), m_N(game.main.size), m_K(game.main.drawn),
      m_J(qMax(game.second.drawn, 0)), m_Bonus(game.bonusBall), m_Tiers(int(game.tiers.size())) {
    // A game without a second pool gets one empty draw, so m_Q is 1 and the loops over second-pool
    // draws need no special case.
    m_Seconds = game.second.IsUsed() ? AllDraws(m_J, game.second.size)
                                     : std::vector<NumberMask>{NumberMask{}};
    m_Q = int(m_Seconds.size());
    // Sub-draw x stands for bonus ball x / m_Q and second-pool draw x % m_Q. With m_Q = 10, ball 7
    // and draw 3 make x = 73, which is bit 9 of word 1.
    m_SubDraws = (m_Bonus ? m_N : 1) * m_Q;
    m_Words = (m_SubDraws + 63) / 64;
    const TierEvaluator evaluator(game);
    m_TierOf.resize(size_t((m_K + 1) * (m_J + 1) * 2));
    for (int k = 0; k <= m_K; ++k) {
        for (int s = 0; s <= m_J; ++s) {
            for (int b = 0; b < 2; ++b)
                m_TierOf[Index(k, s, b)] = evaluator.TierOf(k, s, b != 0);
        }
    }
    // Reads the tier table, so it must follow the loops above.
    Classify();
    m_Best.assign(size_t(m_Tiers), 0);
    // Main draws alone, the same unit as m_Done; it feeds the progress calls, not the counts.
    m_Total = Chances::Binomial(m_N, m_K).value_or(0);
}

// best must already hold an entry per tier, as it is written by index. A stopped run still copies
// what was counted so far, so the figures are partial when this returns false.
inline bool Counter::Run(QList<quint64>& best) {
    PrepareMasks();
    bool done = false;
    // The level walk needs both conditions: no second pool, so that just the bonus ball can vary a
    // level's tier, and dominance, so that the largest match count decides. The masks are prepared
    // for either walk because OneDraw uses them too.
    if (m_J == 0 && m_Dominated) {
        PrepareLevels();
        done = Walk<true>(0, 0, NumberMask{});
    } else {
        m_Matched.assign(m_Lines.size(), 0);
        done = Walk<false>(0, 0, NumberMask{});
    }
    if (done && m_Control.progress)
        m_Control.progress(m_Total, m_Total);
    for (int t = 0; t < m_Tiers; ++t)
        best[t] = m_Best[size_t(t)];
    return done;
}

inline void Counter::Classify() {
    const int bonusStates = m_Bonus ? 2 : 1;
    m_Plain.assign(size_t(m_K + 1), true);
    m_PlainRank.assign(size_t(m_K + 1), kNoRank);
    for (int k = 0; k <= m_K; ++k) {
        m_PlainRank[size_t(k)] = Rank(k, 0, 0);
        for (int s = 0; s <= m_J; ++s) {
            for (int b = 0; b < bonusStates; ++b) {
                if (Rank(k, s, b) != m_PlainRank[size_t(k)])
                    m_Plain[size_t(k)] = false;
                // A larger rank at k + 1 means that one more match wins less in the same state. A
                // game that pays for 0 matches but not for 1 clears m_Dominated here.
                if (k < m_K && Rank(k + 1, s, b) > Rank(k, s, b))
                    m_Dominated = false;
            }
        }
    }
}

// Masks are packed in m_EntryMask, m_Words words per entry, beside their tiers in m_EntryTier.
// Slot line * (m_K + 1) + level finds a range of entries through m_Entry and m_EntryEnd.
inline void Counter::PrepareMasks() {
    const size_t words = size_t(m_Words);
    const size_t lines = m_Lines.size();
    m_Entry.assign(lines * size_t(m_K + 1) + 1, 0);
    m_EntryTier.clear();
    m_EntryMask.clear();
    std::vector<quint64> scratch(size_t(m_Tiers) * words);
    std::vector<int> seconds(static_cast<size_t>(m_Q));
    for (size_t i = 0; i < lines; ++i) {
        const Ticket& line = m_Lines[i];
        for (int q = 0; q < m_Q; ++q)
            seconds[size_t(q)] = (line.second & m_Seconds[size_t(q)]).Count();
        for (int k = 0; k <= m_K; ++k) {
            const size_t slot = i * size_t(m_K + 1) + size_t(k);
            m_Entry[slot] = m_EntryTier.size();
            // A plain level keeps an empty range, since AddLine handles it through m_PlainRank.
            if (m_Plain[size_t(k)])
                continue;
            std::fill(scratch.begin(), scratch.end(), 0);
            for (int x = 0; x < m_SubDraws; ++x) {
                const int ball = x / m_Q;
                const int b = m_Bonus && line.main.Has(ball) ? 1 : 0;
                const int tier = m_TierOf[Index(k, seconds[size_t(x % m_Q)], b)];
                if (tier >= 0)
                    scratch[size_t(tier) * words + size_t(x / 64)] |= quint64(1) << (x % 64);
            }
            for (int t = 0; t < m_Tiers; ++t) {
                const auto from = scratch.begin() + qsizetype(size_t(t) * words);
                if (std::all_of(from, from + qsizetype(words), [](quint64 w) { return w == 0; }))
                    continue;
                m_EntryTier.push_back(t);
                m_EntryMask.insert(m_EntryMask.end(), from, from + qsizetype(words));
            }
        }
    }
    m_Entry[lines * size_t(m_K + 1)] = m_EntryTier.size();
    // The end of the last slot of each line is the start of the next line's first.
    m_EntryEnd.resize(m_Entry.size() - 1);
    for (size_t slot = 0; slot + 1 < m_Entry.size(); ++slot)
        m_EntryEnd[slot] = m_Entry[slot + 1];

    m_LinesWith.assign(size_t(m_N), {});
    for (size_t i = 0; i < lines; ++i)
        ForEachBit(m_Lines[i].main, [&](int bit) { m_LinesWith[size_t(bit)].push_back(i); });

    // Bits from m_SubDraws upwards in the last word must stay zero, or Resolve would count them
    // for the floor.
    m_All.assign(words, 0);
    for (int x = 0; x < m_SubDraws; ++x)
        m_All[size_t(x / 64)] |= quint64(1) << (x % 64);
    // For each ball, the m_Q sub-draws that have it as the bonus ball, ready to be struck out when
    // the ball is a main number.
    m_Block.assign(size_t(m_N) * words, 0);
    if (m_Bonus) {
        for (int ball = 0; ball < m_N; ++ball) {
            for (int q = 0; q < m_Q; ++q) {
                const int x = ball * m_Q + q;
                m_Block[size_t(ball) * words + size_t(x / 64)] |= quint64(1) << (x % 64);
            }
        }
    }
    m_Base.assign(size_t(m_Tiers) * words, 0);
    m_Work.assign(size_t(m_Tiers) * words, 0);
    m_Valid.assign(words, 0);
    m_ValidBase.assign(words, 0);
    m_Covered.assign(words, 0);
}

inline void Counter::PrepareLevels() {
    m_LineWords = (m_Lines.size() + 63) / 64;
    m_LineBits.assign(size_t(m_N) * m_LineWords, 0);
    for (size_t i = 0; i < m_Lines.size(); ++i) {
        ForEachBit(m_Lines[i].main, [&](int bit) {
            m_LineBits[size_t(bit) * m_LineWords + i / 64] |= quint64(1) << (i % 64);
        });
        m_Union |= m_Lines[i].main;
    }
    m_AllLines.assign(m_LineWords, 0);
    for (size_t i = 0; i < m_Lines.size(); ++i)
        m_AllLines[i / 64] |= quint64(1) << (i % 64);
    // Level 0 has room but is never written: m_AllLines stands for it, as every line holds at
    // least none of the numbers.
    m_AtLeast.assign(size_t(m_K) * size_t(m_K + 1) * m_LineWords, 0);
    m_MostMatched.assign(size_t(m_K), 0);
}

// prefix holds depth numbers and start is the smallest number still allowed, so each main draw
// comes up once. A stop is looked for above the leaves and passed up as false.
template <bool ByLevels> inline bool Counter::Walk(int depth, int start, NumberMask prefix) {
    if (depth == m_K - 1) {
        if constexpr (ByLevels)
            LevelNode(prefix, start);
        else
            MaskNode(prefix, start);
        m_Done += quint64(m_N - start);
        return true;
    }
    if (m_Control.stop && m_Control.stop->load(std::memory_order_relaxed))
        return false;
    if (m_Control.progress && m_Done >= m_NextReport) {
        m_Control.progress(m_Done, m_Total);
        // Spaces reports about a thousandth of the total apart: with 13,983,816 draws, the next
        // waits for 13,984 more. The + 1 keeps the step above zero for small totals.
        m_NextReport = m_Done + m_Total / 1000 + 1;
    }
    // Leaves enough larger numbers to finish the draw: for 6 of 49 the first number, counted from
    // 0, stops at 43, with 44 to 48 left to follow.
    for (int x = start; x <= m_N - (m_K - depth); ++x) {
        if constexpr (ByLevels) {
            PushLevels(depth, x);
        } else {
            for (const size_t i : m_LinesWith[size_t(x)])
                ++m_Matched[i];
        }
        const bool going = Walk<ByLevels>(depth + 1, x + 1, With(prefix, x));
        // Undone before a stop is passed up, so m_Matched fits the prefix again on return. Levels
        // need no undoing, as PushLevels writes to the next depth and leaves this one intact.
        if constexpr (!ByLevels) {
            for (const size_t i : m_LinesWith[size_t(x)])
                --m_Matched[i];
        }
        if (!going)
            return false;
    }
    return true;
}

inline void Counter::AddLine(size_t line, int k, std::vector<quint64>& acc, quint64& touched,
                             int& floor) {
    if (m_Plain[size_t(k)]) {
        floor = qMin(floor, m_PlainRank[size_t(k)]);
        return;
    }
    const size_t slot = line * size_t(m_K + 1) + size_t(k);
    const size_t words = size_t(m_Words);
    for (size_t e = m_Entry[slot]; e < m_EntryEnd[slot]; ++e) {
        const int tier = m_EntryTier[e];
        // The floor already gives every sub-draw this tier or a better one. Masks added before the
        // floor fell stay in acc, and Resolve stops ahead of them.
        if (tier >= floor)
            continue;
        // One bit per tier, so tier numbers must stay below 64.
        touched |= quint64(1) << tier;
        quint64* to = &acc[size_t(tier) * words];
        const quint64* from = &m_EntryMask[e * words];
        for (size_t w = 0; w < words; ++w)
            to[w] |= from[w];
    }
}

// Relies on the tiers outside touched being zero already, so touched must name each tier written
// since the last clearing.
inline void Counter::Clear(std::vector<quint64>& acc, quint64 touched) {
    const size_t words = size_t(m_Words);
    for (; touched != 0; touched &= touched - 1) {
        const size_t tier = size_t(std::countr_zero(touched));
        std::fill_n(acc.begin() + qsizetype(tier * words), words, 0);
    }
}

// Goes from the lowest touched bit, the best tier, upwards, and m_Covered keeps a sub-draw from
// counting twice. With 43 valid sub-draws, tier 1 covering one of them and a floor of 3, tier 1
// gains 1 and tier 3 gains 42.
inline void Counter::Resolve(const std::vector<quint64>& acc, quint64 touched, int floor,
                             const std::vector<quint64>& valid, quint64 times) {
    const size_t words = size_t(m_Words);
    std::fill(m_Covered.begin(), m_Covered.end(), 0);
    for (; touched != 0; touched &= touched - 1) {
        const int tier = std::countr_zero(touched);
        if (tier >= floor)
            break;
        const quint64* bits = &acc[size_t(tier) * words];
        quint64 count = 0;
        for (size_t w = 0; w < words; ++w) {
            const quint64 fresh = bits[w] & valid[w] & ~m_Covered[w];
            count += quint64(std::popcount(fresh));
            m_Covered[w] |= fresh;
        }
        m_Best[size_t(tier)] += count * times;
    }
    if (floor != kNoRank) {
        quint64 count = 0;
        for (size_t w = 0; w < words; ++w)
            count += quint64(std::popcount(valid[w] & ~m_Covered[w]));
        m_Best[size_t(floor)] += count * times;
    }
}

// For 6 of 49 with a bonus ball and no second pool, a full draw leaves 43 of 49 sub-draws.
// MaskNode passes five numbers and gets 44; FinishDraw then strikes out the last number's block.
inline void Counter::ValidFor(const NumberMask& mainDraw, std::vector<quint64>& valid) {
    valid = m_All;
    if (!m_Bonus)
        return;
    const size_t words = size_t(m_Words);
    ForEachBit(mainDraw, [&](int ball) {
        const quint64* block = &m_Block[size_t(ball) * words];
        for (size_t w = 0; w < words; ++w)
            valid[w] &= ~block[w];
    });
}

inline void Counter::MaskNode(const NumberMask& prefix, int start) {
    const size_t words = size_t(m_Words);
    ValidFor(prefix, m_ValidBase);
    // Without dominance a lower level may win where the higher one does not, so it cannot be left
    // in place and each last number starts from nothing.
    if (!m_Dominated) {
        for (int x = start; x < m_N; ++x) {
            Clear(m_Work, m_WorkTouched);
            m_WorkTouched = 0;
            int floor = kNoRank;
            for (size_t i = 0; i < m_Lines.size(); ++i)
                AddLine(i, m_Matched[i] + (m_Lines[i].main.Has(x) ? 1 : 0), m_Work, m_WorkTouched,
                        floor);
            FinishDraw(x, floor, words);
        }
        return;
    }
    // Every line at the level of the prefix; a line that gains the last number adds its
    // higher level, which wins at least as much wherever the lower one does.
    Clear(m_Base, m_BaseTouched);
    m_BaseTouched = 0;
    int baseFloor = kNoRank;
    for (size_t i = 0; i < m_Lines.size(); ++i)
        AddLine(i, m_Matched[i], m_Base, m_BaseTouched, baseFloor);
    for (int x = start; x < m_N; ++x) {
        Clear(m_Work, m_WorkTouched);
        // After Clear the rest of m_Work is zero, so copying the touched tiers makes it equal to
        // m_Base.
        for (quint64 t = m_BaseTouched; t != 0; t &= t - 1) {
            const size_t tier = size_t(std::countr_zero(t));
            std::copy_n(m_Base.begin() + qsizetype(tier * words), words,
                        m_Work.begin() + qsizetype(tier * words));
        }
        m_WorkTouched = m_BaseTouched;
        int floor = baseFloor;
        for (const size_t i : m_LinesWith[size_t(x)])
            AddLine(i, m_Matched[i] + 1, m_Work, m_WorkTouched, floor);
        FinishDraw(x, floor, words);
    }
}

inline void Counter::FinishDraw(int x, int floor, size_t words) {
    m_Valid = m_ValidBase;
    if (m_Bonus) {
        const quint64* block = &m_Block[size_t(x) * words];
        for (size_t w = 0; w < words; ++w)
            m_Valid[w] &= ~block[w];
    }
    Resolve(m_Work, m_WorkTouched, floor, m_Valid, 1);
}

// A line holds at least k numbers after x if it did before, or if it held k - 1 and has x. At k =
// most + 1 just the second way is possible. Rows above a depth's m_MostMatched may be left over
// from earlier branches and must not be read.
inline void Counter::PushLevels(int depth, int x) {
    const size_t words = m_LineWords;
    const quint64* holding = &m_LineBits[size_t(x) * words];
    const int most = m_MostMatched[size_t(depth)];
    int newMost = most;
    for (int k = 1; k <= most + 1; ++k) {
        const quint64* lower = k == 1 ? m_AllLines.data() : AtLeast(depth, k - 1);
        quint64* out = AtLeast(depth + 1, k);
        if (k <= most) {
            const quint64* same = AtLeast(depth, k);
            for (size_t w = 0; w < words; ++w)
                out[w] = same[w] | (lower[w] & holding[w]);
        } else {
            quint64 any = 0;
            for (size_t w = 0; w < words; ++w) {
                out[w] = lower[w] & holding[w];
                any |= out[w];
            }
            if (any != 0)
                newMost = k;
        }
    }
    m_MostMatched[size_t(depth + 1)] = newMost;
}

inline void Counter::LevelNode(const NumberMask& prefix, int start) {
    const int most = m_MostMatched[size_t(m_K - 1)];
    // With nothing matched yet all lines lead equally, so a number on any of them raises the
    // largest count to 1.
    NumberMask top = m_Union;
    if (most > 0) {
        top = NumberMask{};
        const quint64* lines = AtLeast(m_K - 1, most);
        for (size_t w = 0; w < m_LineWords; ++w) {
            for (quint64 word = lines[w]; word != 0; word &= word - 1)
                top |= m_Lines[w * 64 + size_t(std::countr_zero(word))].main;
        }
    }
    const NumberMask rest = Span(start, m_N);
    const quint64 bonusBalls = m_Bonus ? quint64(m_N - m_K) : 1;
    const NumberMask groups[2] = {rest & ~top, rest & top};
    for (int up = 0; up < 2; ++up) {
        const int level = most + up;
        if (groups[up].Empty())
            continue;
        // By dominance no line at a lower level can beat this rank, so the whole group is counted
        // at once: 10 last numbers with 43 bonus balls each add 430.
        if (m_Plain[size_t(level)]) {
            const int rank = m_PlainRank[size_t(level)];
            if (rank != kNoRank)
                m_Best[size_t(rank)] += quint64(groups[up].Count()) * bonusBalls;
            continue;
        }
        ForEachBit(groups[up], [&](int x) { OneDraw(With(prefix, x)); });
    }
}

// The level walk does not keep m_Matched, so matches come from intersecting each line with the
// draw.
inline void Counter::OneDraw(const NumberMask& mainDraw) {
    Clear(m_Work, m_WorkTouched);
    m_WorkTouched = 0;
    int floor = kNoRank;
    for (size_t i = 0; i < m_Lines.size(); ++i)
        AddLine(i, (m_Lines[i].main & mainDraw).Count(), m_Work, m_WorkTouched, floor);
    ValidFor(mainDraw, m_Valid);
    Resolve(m_Work, m_WorkTouched, floor, m_Valid, 1);
}

} // namespace detail

using namespace detail;

Result Count(const Game& game, std::span<const Ticket> lines, const Control& control) {
    Result result;
    if (std::optional<Result> refused = Refusal(game, lines, result))
        return *refused;
    Counter counter(game, lines, control);
    // Must come before Run, which allocates the masks sized by m_SubDraws.
    if (counter.TooManySubDraws()) {
        result.why = Tr("the second pool of %1 has too many draws to count").arg(game.Title());
        return result;
    }
    result.status = counter.Run(result.counts.best) ? Status::Done : Status::Stopped;
    return result;
}

} // namespace SetChances

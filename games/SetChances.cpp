#include "games/SetChances.h"

#include "games/ExpectedValue.h"
#include "runtime/Chances.h"

#include <QCoreApplication>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <vector>

namespace SetChances {

namespace {

// The rank of "no prize": worse than every tier.
constexpr int kNoRank = INT_MAX;
// A draw of the second pool, times the bonus ball, is one bit of a mask; past this many bits
// the masks would cost more than they save.
constexpr qsizetype kMaxSubDraws = 16384;
constexpr qsizetype kMaxLines = 100000;
// Tiers are kept as bits of one word while a draw is resolved.
constexpr qsizetype kMaxTiers = 63;

QString Tr(const char* text) {
    return QCoreApplication::translate("SetChances", text);
}

NumberMask With(NumberMask mask, int bit) {
    mask.Add(bit);
    return mask;
}

// The bits from `from` up to but not including `to`.
NumberMask Span(int from, int to) {
    return NumberMask::Below(to) & ~NumberMask::Below(from);
}

template <typename Visit> void ForEachBit(const NumberMask& mask, Visit visit) {
    for (quint64 word = mask.low; word != 0; word &= word - 1)
        visit(std::countr_zero(word));
    for (quint64 word = mask.high; word != 0; word &= word - 1)
        visit(64 + std::countr_zero(word));
}

int RankOf(int tier) {
    return tier >= 0 ? tier : kNoRank;
}

// Every way of drawing `drawn` of `size` numbers as a mask, in order, until `visit` says no.
template <typename Visit> bool ForEachDraw(int drawn, int size, Visit visit) {
    std::vector<int> at(static_cast<size_t>(drawn));
    for (int i = 0; i < drawn; ++i)
        at[size_t(i)] = i;
    while (true) {
        NumberMask mask;
        for (const int bit : at)
            mask.Add(bit);
        if (!visit(mask))
            return false;
        int i = drawn - 1;
        while (i >= 0 && at[size_t(i)] == size - drawn + i)
            --i;
        if (i < 0)
            return true;
        ++at[size_t(i)];
        for (int j = i + 1; j < drawn; ++j)
            at[size_t(j)] = at[size_t(j - 1)] + 1;
    }
}

std::vector<NumberMask> AllDraws(int drawn, int size) {
    std::vector<NumberMask> draws;
    ForEachDraw(drawn, size, [&](const NumberMask& mask) {
        draws.push_back(mask);
        return true;
    });
    return draws;
}

// Per tier, the draws one play wins it; nullopt where the game has no such figures.
std::optional<QList<quint64>> LineWinners(const Game& game) {
    Game one = game;
    one.playsPerTicket = 1;
    QList<quint64> winners;
    for (qsizetype tier = 0; tier < game.tiers.size(); ++tier) {
        const std::optional<GameOdds::Odds> odds = GameOdds::TierOdds(one, tier);
        if (!odds)
            return std::nullopt;
        winners.append(odds->winners);
    }
    return winners;
}

// What keeps the game from being counted; empty when nothing does.
QString GameProblem(const Game& game) {
    const GamePool& main = game.main;
    const GamePool& second = game.second;
    if (main.drawn <= 0 || main.drawn > main.size || main.size > kMaxPoolSize || main.repeats ||
        (second.IsUsed() &&
         (second.drawn > second.size || second.size > kMaxPoolSize || second.repeats)))
        return Tr("%1 draws numbers that can repeat or cannot be drawn").arg(game.Title());
    if (game.bonusBall && main.size <= main.drawn)
        return Tr("%1 leaves no number for its bonus ball").arg(game.Title());
    for (const GameTier& tier : game.tiers) {
        if (tier.rule.asPublished)
            return Tr("%1 has a tier that is no count of matched numbers").arg(game.Title());
    }
    if (game.tiers.size() > kMaxTiers)
        return Tr("%1 has more than %2 tiers").arg(game.Title()).arg(kMaxTiers);
    if (!GameOdds::Outcomes(game) || !LineWinners(game))
        return Tr("the draws of %1 are too many to count").arg(game.Title());
    return {};
}

QString LinesProblem(const Game& game, std::span<const Ticket> lines) {
    if (qsizetype(lines.size()) > kMaxLines)
        return Tr("at most %1 lines can be counted together").arg(kMaxLines);
    const NumberMask mainPool = Span(0, game.main.size);
    const NumberMask secondPool = Span(0, qMax(game.second.size, 0));
    const int secondDrawn = qMax(game.second.drawn, 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Ticket& line = lines[i];
        if (line.main.Count() != game.main.drawn || !(line.main & ~mainPool).Empty() ||
            line.second.Count() != secondDrawn || !(line.second & ~secondPool).Empty())
            return Tr("line %1 does not hold the numbers a play of %2 holds")
                .arg(i + 1)
                .arg(game.Title());
    }
    return {};
}

// The counting itself. Main draws are gone through in order, a number at a time, so that each
// line's count of matched numbers is kept up to date rather than counted afresh; the last
// number of a draw, the bonus ball and the second pool are never gone through one draw and
// one line at a time:
// - where the game has a second pool or few lines, every draw of the second pool (times the
//   bonus ball) is a bit, each line holds per count of main matches a mask of those it wins
//   each tier on, and a main draw is the masks of its lines taken best tier first;
// - where it has no second pool, a main draw's best tier mostly depends only on the largest
//   count of matches any line has, and that count for every last number follows at once from
//   which lines hold the most of the first ones.
class Counter {
public:
    Counter(const Game& game, std::span<const Ticket> lines, const Control& control)
        : m_Lines(lines), m_Control(control), m_N(game.main.size), m_K(game.main.drawn),
          m_J(qMax(game.second.drawn, 0)), m_Bonus(game.bonusBall),
          m_Tiers(int(game.tiers.size())) {
        m_Seconds = game.second.IsUsed() ? AllDraws(m_J, game.second.size)
                                         : std::vector<NumberMask>{NumberMask{}};
        m_Q = int(m_Seconds.size());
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
        Classify();
        m_Best.assign(size_t(m_Tiers), 0);
        m_Total = Chances::Binomial(m_N, m_K).value_or(0);
    }

    bool TooManySubDraws() const { return m_SubDraws > kMaxSubDraws; }

    // Counts into best; false when stopped.
    bool Run(QList<quint64>& best) {
        PrepareMasks();
        bool done = false;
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

private:
    size_t Index(int k, int s, int b) const { return size_t((k * (m_J + 1) + s) * 2 + b); }
    int Rank(int k, int s, int b) const { return RankOf(m_TierOf[Index(k, s, b)]); }

    // A level (a count of main matches) is plain when its tier is the same whatever the
    // second pool and the bonus ball do. More matches never winning less lets a line's lower
    // counts be left in place when it gains one, and lets a plain level stand for every
    // line below it.
    void Classify() {
        const int bonusStates = m_Bonus ? 2 : 1;
        m_Plain.assign(size_t(m_K + 1), true);
        m_PlainRank.assign(size_t(m_K + 1), kNoRank);
        for (int k = 0; k <= m_K; ++k) {
            m_PlainRank[size_t(k)] = Rank(k, 0, 0);
            for (int s = 0; s <= m_J; ++s) {
                for (int b = 0; b < bonusStates; ++b) {
                    if (Rank(k, s, b) != m_PlainRank[size_t(k)])
                        m_Plain[size_t(k)] = false;
                    if (k < m_K && Rank(k + 1, s, b) > Rank(k, s, b))
                        m_Dominated = false;
                }
            }
        }
    }

    // For each line and each level that is not plain, the tiers it wins with the masks of
    // the second-pool draws (times the bonus ball) on which it wins them. A bonus ball that
    // lies among the draw's main numbers is left out when a draw is resolved.
    void PrepareMasks() {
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
                    if (std::all_of(from, from + qsizetype(words),
                                    [](quint64 w) { return w == 0; }))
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

        m_All.assign(words, 0);
        for (int x = 0; x < m_SubDraws; ++x)
            m_All[size_t(x / 64)] |= quint64(1) << (x % 64);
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

    // The lines holding each number as bits over the lines, and room for the lines holding at
    // least k of the first numbers of a draw, at each depth.
    void PrepareLevels() {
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
        m_AtLeast.assign(size_t(m_K) * size_t(m_K + 1) * m_LineWords, 0);
        m_MostMatched.assign(size_t(m_K), 0);
    }

    quint64* AtLeast(int depth, int k) {
        return &m_AtLeast[(size_t(depth) * size_t(m_K + 1) + size_t(k)) * m_LineWords];
    }

    template <bool ByLevels> bool Walk(int depth, int start, NumberMask prefix) {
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
            m_NextReport = m_Done + m_Total / 1000 + 1;
        }
        for (int x = start; x <= m_N - (m_K - depth); ++x) {
            if constexpr (ByLevels) {
                PushLevels(depth, x);
            } else {
                for (const size_t i : m_LinesWith[size_t(x)])
                    ++m_Matched[i];
            }
            const bool going = Walk<ByLevels>(depth + 1, x + 1, With(prefix, x));
            if constexpr (!ByLevels) {
                for (const size_t i : m_LinesWith[size_t(x)])
                    --m_Matched[i];
            }
            if (!going)
                return false;
        }
        return true;
    }

    // A line at level k: a plain level lowers the rank every draw gets at least, any other
    // adds its masks.
    void AddLine(size_t line, int k, std::vector<quint64>& acc, quint64& touched, int& floor) {
        if (m_Plain[size_t(k)]) {
            floor = qMin(floor, m_PlainRank[size_t(k)]);
            return;
        }
        const size_t slot = line * size_t(m_K + 1) + size_t(k);
        const size_t words = size_t(m_Words);
        for (size_t e = m_Entry[slot]; e < m_EntryEnd[slot]; ++e) {
            const int tier = m_EntryTier[e];
            if (tier >= floor)
                continue;
            touched |= quint64(1) << tier;
            quint64* to = &acc[size_t(tier) * words];
            const quint64* from = &m_EntryMask[e * words];
            for (size_t w = 0; w < words; ++w)
                to[w] |= from[w];
        }
    }

    void Clear(std::vector<quint64>& acc, quint64 touched) {
        const size_t words = size_t(m_Words);
        for (; touched != 0; touched &= touched - 1) {
            const size_t tier = size_t(std::countr_zero(touched));
            std::fill_n(acc.begin() + qsizetype(tier * words), words, 0);
        }
    }

    // Each valid sub-draw goes to the best tier whose mask holds it, or to the floor.
    void Resolve(const std::vector<quint64>& acc, quint64 touched, int floor,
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

    void ValidFor(const NumberMask& mainDraw, std::vector<quint64>& valid) {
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

    // Every draw that completes the prefix with one more number, by masks.
    void MaskNode(const NumberMask& prefix, int start) {
        const size_t words = size_t(m_Words);
        ValidFor(prefix, m_ValidBase);
        if (!m_Dominated) {
            for (int x = start; x < m_N; ++x) {
                Clear(m_Work, m_WorkTouched);
                m_WorkTouched = 0;
                int floor = kNoRank;
                for (size_t i = 0; i < m_Lines.size(); ++i)
                    AddLine(i, m_Matched[i] + (m_Lines[i].main.Has(x) ? 1 : 0), m_Work,
                            m_WorkTouched, floor);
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

    void FinishDraw(int x, int floor, size_t words) {
        m_Valid = m_ValidBase;
        if (m_Bonus) {
            const quint64* block = &m_Block[size_t(x) * words];
            for (size_t w = 0; w < words; ++w)
                m_Valid[w] &= ~block[w];
        }
        Resolve(m_Work, m_WorkTouched, floor, m_Valid, 1);
    }

    void PushLevels(int depth, int x) {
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

    // Every draw that completes the prefix with one more number, by the largest count of
    // matches: the lines holding the most of the prefix reach one more with any of their
    // numbers, and every other line stays below or level with them.
    void LevelNode(const NumberMask& prefix, int start) {
        const int most = m_MostMatched[size_t(m_K - 1)];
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
            if (m_Plain[size_t(level)]) {
                const int rank = m_PlainRank[size_t(level)];
                if (rank != kNoRank)
                    m_Best[size_t(rank)] += quint64(groups[up].Count()) * bonusBalls;
                continue;
            }
            ForEachBit(groups[up], [&](int x) { OneDraw(With(prefix, x)); });
        }
    }

    // One main draw, every line counted afresh: for the few draws where the bonus ball (or
    // the second pool) decides among lines of the largest count.
    void OneDraw(const NumberMask& mainDraw) {
        Clear(m_Work, m_WorkTouched);
        m_WorkTouched = 0;
        int floor = kNoRank;
        for (size_t i = 0; i < m_Lines.size(); ++i)
            AddLine(i, (m_Lines[i].main & mainDraw).Count(), m_Work, m_WorkTouched, floor);
        ValidFor(mainDraw, m_Valid);
        Resolve(m_Work, m_WorkTouched, floor, m_Valid, 1);
    }

    std::span<const Ticket> m_Lines;
    const Control& m_Control;
    int m_N = 0;
    int m_K = 0;
    int m_J = 0;
    bool m_Bonus = false;
    int m_Tiers = 0;
    std::vector<NumberMask> m_Seconds;
    int m_Q = 1;
    int m_SubDraws = 1;
    int m_Words = 1;
    std::vector<int> m_TierOf;
    std::vector<bool> m_Plain;
    std::vector<int> m_PlainRank;
    bool m_Dominated = true;

    std::vector<size_t> m_Entry;
    std::vector<size_t> m_EntryEnd;
    std::vector<int> m_EntryTier;
    std::vector<quint64> m_EntryMask;
    std::vector<std::vector<size_t>> m_LinesWith;
    std::vector<quint64> m_All;
    std::vector<quint64> m_Block;
    std::vector<quint64> m_Base;
    std::vector<quint64> m_Work;
    quint64 m_BaseTouched = 0;
    quint64 m_WorkTouched = 0;
    std::vector<quint64> m_Valid;
    std::vector<quint64> m_ValidBase;
    std::vector<quint64> m_Covered;
    std::vector<int> m_Matched;

    size_t m_LineWords = 0;
    std::vector<quint64> m_LineBits;
    std::vector<quint64> m_AllLines;
    std::vector<quint64> m_AtLeast;
    std::vector<int> m_MostMatched;
    NumberMask m_Union;

    std::vector<quint64> m_Best;
    quint64 m_Total = 0;
    quint64 m_Done = 0;
    quint64 m_NextReport = 0;
};

// The checks both counts share, and the counts that follow from one line's odds alone.
std::optional<Result> Refusal(const Game& game, std::span<const Ticket> lines, Result& result) {
    QString why = GameProblem(game);
    if (why.isEmpty())
        why = LinesProblem(game, lines);
    if (!why.isEmpty()) {
        result.why = why;
        return result;
    }
    const QList<quint64> winners = *LineWinners(game);
    result.counts.draws = *GameOdds::Outcomes(game);
    result.counts.lines = qsizetype(lines.size());
    result.counts.best = QList<quint64>(game.tiers.size(), 0);
    for (const quint64 perLine : winners)
        result.counts.lineWins.append(Wide(perLine) * Wide(lines.size()));
    return std::nullopt;
}

} // namespace

quint64 Counts::Nothing() const {
    return draws - Any();
}

quint64 Counts::OrBetter(qsizetype tier) const {
    quint64 sum = 0;
    for (qsizetype t = 0; t <= tier && t < best.size(); ++t)
        sum += best[t];
    return sum;
}

quint64 Counts::Any() const {
    return OrBetter(best.size() - 1);
}

Result Count(const Game& game, std::span<const Ticket> lines, const Control& control) {
    Result result;
    if (std::optional<Result> refused = Refusal(game, lines, result))
        return *refused;
    Counter counter(game, lines, control);
    if (counter.TooManySubDraws()) {
        result.why = Tr("the second pool of %1 has too many draws to count").arg(game.Title());
        return result;
    }
    result.status = counter.Run(result.counts.best) ? Status::Done : Status::Stopped;
    return result;
}

Result CountPlainly(const Game& game, std::span<const Ticket> lines, const Control& control) {
    Result result;
    if (std::optional<Result> refused = Refusal(game, lines, result))
        return *refused;
    const TierEvaluator evaluator(game);
    const quint64 mainDraws = *Chances::Binomial(game.main.size, game.main.drawn);
    const std::vector<NumberMask> seconds = game.second.IsUsed()
                                                ? AllDraws(game.second.drawn, game.second.size)
                                                : std::vector<NumberMask>{NumberMask{}};
    std::vector<Wide> lineWins(size_t(game.tiers.size()), 0);
    quint64 done = 0;
    const bool finished = ForEachDraw(game.main.drawn, game.main.size, [&](const NumberMask& main) {
        if (control.stop && control.stop->load(std::memory_order_relaxed))
            return false;
        if (control.progress)
            control.progress(done, mainDraws);
        ++done;
        std::vector<NumberMask> bonuses{NumberMask{}};
        if (game.bonusBall) {
            bonuses.clear();
            ForEachBit(Span(0, game.main.size) & ~main,
                       [&](int ball) { bonuses.push_back(With(NumberMask{}, ball)); });
        }
        for (const NumberMask& bonus : bonuses) {
            for (const NumberMask& second : seconds) {
                const Draw draw{main, second, bonus};
                int best = kNoRank;
                for (const Ticket& line : lines) {
                    const int tier = evaluator.TierOf(line, draw);
                    if (tier >= 0) {
                        ++lineWins[size_t(tier)];
                        best = qMin(best, tier);
                    }
                }
                if (best != kNoRank)
                    ++result.counts.best[best];
            }
        }
        return true;
    });
    if (!finished) {
        result.status = Status::Stopped;
        return result;
    }
    for (size_t t = 0; t < lineWins.size(); ++t)
        result.counts.lineWins[qsizetype(t)] = lineWins[t];
    result.status = Status::Done;
    return result;
}

namespace {

std::optional<long double> RandomWinning(const Game& game, qsizetype lines, quint64 winners) {
    if (!GameProblem(game).isEmpty() || lines < 0)
        return std::nullopt;
    const quint64 draws = *GameOdds::Outcomes(game);
    const std::optional<quint64> mainLines = Chances::Binomial(game.main.size, game.main.drawn);
    const std::optional<quint64> secondLines =
        game.second.IsUsed() ? Chances::Binomial(game.second.size, game.second.drawn)
                             : std::optional<quint64>(1);
    if (!mainLines || !secondLines)
        return std::nullopt;
    // Every draw is like every other to the lines: the same count of lines wins against
    // each, and over all draws those are the draws one line wins times the lines.
    const Wide total = Wide(*mainLines) * Wide(*secondLines);
    const Wide product = total * Wide(winners);
    if (product % draws != 0)
        return std::nullopt;
    const Wide winning = product / draws;
    const Wide picked = qMin(Wide(lines), total);
    if (total - winning < picked)
        return 1.0L;
    // The chance that no picked line wins: C(total - winning, picked) / C(total, picked).
    long double logNone = 0;
    for (Wide i = 0; i < picked; ++i)
        logNone +=
            std::log1p(-static_cast<long double>(winning) / static_cast<long double>(total - i));
    return -std::expm1(logNone);
}

} // namespace

std::optional<long double> RandomOrBetter(const Game& game, qsizetype lines, qsizetype tier) {
    const std::optional<QList<quint64>> winners =
        GameProblem(game).isEmpty() ? LineWinners(game) : std::nullopt;
    if (!winners || tier < 0 || tier >= winners->size())
        return std::nullopt;
    quint64 sum = 0;
    for (qsizetype t = 0; t <= tier; ++t)
        sum += winners->at(t);
    return RandomWinning(game, lines, sum);
}

std::optional<long double> RandomAny(const Game& game, qsizetype lines) {
    if (game.tiers.isEmpty())
        return std::nullopt;
    return RandomOrBetter(game, lines, game.tiers.size() - 1);
}

QList<Row> Rows(const Game& game, const Counts& counts) {
    QList<Row> rows;
    Wide allWins = 0;
    for (qsizetype tier = 0; tier < counts.best.size() && tier < game.tiers.size(); ++tier) {
        Row row;
        row.tier = game.tiers[tier].text;
        row.best = counts.best[tier];
        row.orBetter = counts.OrBetter(tier);
        row.random = RandomOrBetter(game, counts.lines, tier).value_or(0);
        row.lineWins = counts.lineWins.value(tier);
        allWins += row.lineWins;
        rows.append(row);
    }
    Row any;
    any.tier = Tr("Any prize");
    any.best = counts.Any();
    any.orBetter = any.best;
    any.random = RandomAny(game, counts.lines).value_or(0);
    any.lineWins = allWins;
    rows.append(any);
    for (Row& row : rows) {
        row.chance = ChanceText(row.orBetter, counts.draws);
        row.randomChance = ChanceText(row.random);
        row.expected = ExpectedText(row.lineWins, counts.draws);
    }
    return rows;
}

SetReturn ExpectedReturn(const Game& game, const Counts& counts) {
    SetReturn result;
    if (!game.price || counts.draws == 0 || counts.lineWins.size() != game.tiers.size())
        return result;
    const Money& price = *game.price;
    long double perDraw = 0;
    bool counted = false;
    for (qsizetype tier = 0; tier < game.tiers.size(); ++tier) {
        const GameTier& paid = game.tiers[tier];
        qint64 hundredths = 0;
        if (paid.amount && paid.amount->currency == price.currency) {
            hundredths = paid.amount->hundredths;
        } else if (paid.freeTicket) {
            hundredths = price.hundredths;
        } else if (paid.shared) {
            result.sharedLeftOut = true;
            continue;
        } else {
            return result; // a prize no one knows: any figure would be a guess
        }
        counted = true;
        perDraw +=
            static_cast<long double>(counts.lineWins[tier]) * static_cast<long double>(hundredths);
    }
    if (!counted)
        return result;
    result.known = true;
    result.currency = price.currency;
    result.amount = perDraw / static_cast<long double>(counts.draws) / 100;
    result.cost =
        static_cast<long double>(counts.lines) * static_cast<long double>(price.hundredths) / 100;
    return result;
}

QString ReturnText(const SetReturn& setReturn, qsizetype lines) {
    if (!setReturn.known)
        return {};
    const QString amount = ExpectedValue::AmountText(double(setReturn.amount), setReturn.currency);
    const QString cost = ExpectedValue::AmountText(double(setReturn.cost), setReturn.currency);
    QString text =
        lines == 1
            ? Tr("Expected return %1 at a cost of %2, the same for any line").arg(amount, cost)
            : Tr("Expected return %1 at a cost of %2, the same for any %3 lines: a "
                 "wheel cannot raise it")
                  .arg(amount, cost, QString::number(lines));
    if (setReturn.sharedLeftOut)
        text += Tr("; prizes of shared tiers not counted");
    return text;
}

QString CountText(Wide count) {
    QString digits;
    do {
        digits.prepend(QLatin1Char(char('0' + int(count % 10))));
        count /= 10;
    } while (count > 0);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits;
}

QString ChanceText(quint64 winners, quint64 draws) {
    return Chances::OneInText(draws, winners);
}

QString ChanceText(long double chance) {
    // The odds text works on whole counts: the chance as a count of 10^18 outcomes holds
    // more digits than either of its forms prints.
    constexpr quint64 kOutcomes = 1'000'000'000'000'000'000ULL;
    if (!(chance > 0))
        return {};
    const quint64 winners =
        chance >= 1 ? kOutcomes
                    : quint64(std::llround(chance * static_cast<long double>(kOutcomes)));
    return ChanceText(qMax<quint64>(winners, 1), kOutcomes);
}

QString ExpectedText(Wide lineWins, quint64 draws) {
    if (draws == 0)
        return {};
    const long double expected =
        static_cast<long double>(lineWins) / static_cast<long double>(draws);
    return QString::number(double(expected), 'g', 4);
}

} // namespace SetChances

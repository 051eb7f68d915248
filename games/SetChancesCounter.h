#pragma once

#include "games/SetChances.h"
#include "games/SetChancesLimits.h"

#include <span>
#include <vector>

namespace SetChances::detail {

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
    Counter(const Game& game, std::span<const Ticket> lines, const Control& control);

    bool TooManySubDraws() const { return m_SubDraws > kMaxSubDraws; }

    // Counts into best; false when stopped.
    bool Run(QList<quint64>& best);

private:
    size_t Index(int k, int s, int b) const { return size_t((k * (m_J + 1) + s) * 2 + b); }
    int Rank(int k, int s, int b) const { return RankOf(m_TierOf[Index(k, s, b)]); }

    // A level (a count of main matches) is plain when its tier is the same whatever the
    // second pool and the bonus ball do. More matches never winning less lets a line's lower
    // counts be left in place when it gains one, and lets a plain level stand for every
    // line below it.
    void Classify();

    // For each line and each level that is not plain, the tiers it wins with the masks of
    // the second-pool draws (times the bonus ball) on which it wins them. A bonus ball that
    // lies among the draw's main numbers is left out when a draw is resolved.
    void PrepareMasks();

    // The lines holding each number as bits over the lines, and room for the lines holding at
    // least k of the first numbers of a draw, at each depth.
    void PrepareLevels();

    quint64* AtLeast(int depth, int k) {
        return &m_AtLeast[(size_t(depth) * size_t(m_K + 1) + size_t(k)) * m_LineWords];
    }

    template <bool ByLevels> bool Walk(int depth, int start, NumberMask prefix);

    // A line at level k: a plain level lowers the rank every draw gets at least, any other
    // adds its masks.
    void AddLine(size_t line, int k, std::vector<quint64>& acc, quint64& touched, int& floor);

    void Clear(std::vector<quint64>& acc, quint64 touched);

    // Each valid sub-draw goes to the best tier whose mask holds it, or to the floor.
    void Resolve(const std::vector<quint64>& acc, quint64 touched, int floor,
                 const std::vector<quint64>& valid, quint64 times);

    void ValidFor(const NumberMask& mainDraw, std::vector<quint64>& valid);

    // Every draw that completes the prefix with one more number, by masks.
    void MaskNode(const NumberMask& prefix, int start);

    void FinishDraw(int x, int floor, size_t words);

    void PushLevels(int depth, int x);

    // Every draw that completes the prefix with one more number, by the largest count of
    // matches: the lines holding the most of the prefix reach one more with any of their
    // numbers, and every other line stays below or level with them.
    void LevelNode(const NumberMask& prefix, int start);

    // One main draw, every line counted afresh: for the few draws where the bonus ball (or
    // the second pool) decides among lines of the largest count.
    void OneDraw(const NumberMask& mainDraw);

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

} // namespace SetChances::detail

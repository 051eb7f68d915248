#pragma once

#include <QtGlobal>

#include <span>
#include <vector>

// Drawn lines kept one after another in a flat list, main numbers first, so that a million
// of them cost two allocations rather than two million.
class QuickLines {
public:
    QuickLines() = default;
    QuickLines(int mainCount, int extraCount) : m_MainCount(mainCount), m_ExtraCount(extraCount) {}

    int MainCount() const { return m_MainCount; }
    int ExtraCount() const { return m_ExtraCount; }
    qsizetype Count() const {
        const int width = m_MainCount + m_ExtraCount;
        return width > 0 ? static_cast<qsizetype>(m_Numbers.size()) / width : 0;
    }

    std::span<const qint16> Main(qsizetype line) const {
        return {m_Numbers.data() + Offset(line), static_cast<std::size_t>(m_MainCount)};
    }
    std::span<const qint16> Extra(qsizetype line) const {
        return {m_Numbers.data() + Offset(line) + m_MainCount,
                static_cast<std::size_t>(m_ExtraCount)};
    }

    void Reserve(qsizetype lines) {
        m_Numbers.reserve(static_cast<std::size_t>(lines) *
                          static_cast<std::size_t>(m_MainCount + m_ExtraCount));
    }
    void Append(std::span<const qint16> line) {
        m_Numbers.insert(m_Numbers.end(), line.begin(), line.end());
    }

    // True when the pool holds fewer different lines than were asked for, so that every one
    // of them is here instead.
    bool AllDistinctLines() const { return m_AllDistinct; }
    void SetAllDistinctLines(bool value) { m_AllDistinct = value; }

private:
    std::size_t Offset(qsizetype line) const {
        return static_cast<std::size_t>(line) *
               static_cast<std::size_t>(m_MainCount + m_ExtraCount);
    }

    int m_MainCount = 0;
    int m_ExtraCount = 0;
    std::vector<qint16> m_Numbers;
    bool m_AllDistinct = false;
};

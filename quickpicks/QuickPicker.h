#pragma once

#include "quickpicks/QuickLines.h"
#include "quickpicks/QuickPool.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <span>

// Many lines at once, no two alike.
namespace QuickPicker {

// The most lines one request may ask for.
constexpr qsizetype kMaxLines = 1000000;

// Draws one line into a buffer of the pool's NumbersPerLine(), main numbers first.
using LineDraw = std::function<void(std::span<qint16> line)>;

// The draw a pool's lines come from: its record's own ReleaseBalls, so that each lottery's
// rules on repeats and order apply, or for the user's pools the picker's draw and sort.
LineDraw DrawFor(const QuickPool& pool);

// Draws count lines (1..kMaxLines) by DrawFor(pool). When the pool holds fewer different
// lines than that, every one of them is given once, in random order, and the result says
// so; the same goes when it holds fewer than twice as many, from which count are chosen,
// so that a request never waits on repeated redraws.
QuickLines DrawLines(const QuickPool& pool, qsizetype count);

// The same with another draw for the lines, for checks of the picking itself.
QuickLines DrawLines(const QuickPool& pool, qsizetype count, const LineDraw& draw);

// Every different line of the pool in ascending order, as its draw would show them.
QuickLines AllLines(const QuickPool& pool);

// "Only 2 different lines exist for this pool; all 2 are given." when fewer lines came
// than were asked for, otherwise the empty text.
QString ShortfallText(const QuickLines& lines, qsizetype asked);

} // namespace QuickPicker

#pragma once

#include "catalogue/Lotto.h"
#include "games/Game.h"
#include "quickpicks/QuickLines.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <span>

// Many lines at once, no two alike, for any game: a built-in lottery, a game file's game or
// "My pools" (MyPools.h).
namespace QuickPicker {

// The most lines one request may ask for.
constexpr qsizetype kMaxLines = 1000000;

// How a game's lines are drawn and shown, read from the game once per call: its main pool and
// the second pool the player picks from (the bonus ball is drawn, never picked), whether a
// line's main numbers are sorted, and for a built-in game the catalogue record whose own draw
// makes every line, so that its lines stay as they always were.
struct LineRules {
    GamePool main;
    GamePool second; // drawn 0 when the player picks from one pool only
    bool sorted = true;
    std::shared_ptr<const Lotto> record;
    QString title; // a record's own title (no era); the game's title otherwise

    // A game's rules; nullopt for a game whose line would not fit a quick-pick line (more
    // than 9 main or 2 second-pool numbers, numbers above 255), or whose record refuses.
    static std::optional<LineRules> Of(const Game& game);
    // A catalogue record's rules; nullopt for a record its own draw would refuse, or whose
    // numbers would not fit a line's duplicate check.
    static std::optional<LineRules> OfRecord(const Lotto& record);

    int NumbersPerLine() const { return main.drawn + second.drawn; }

    // How many different lines there are, as they are shown: sorted lines count sets,
    // unsorted ones sequences. nullopt when the count does not fit 64 bits, which is far
    // beyond any line count that can be asked for.
    std::optional<quint64> DistinctLines() const;

    // "6 from 1-49", "5 from 1-50 + 2 from 1-9", "4 from 0-9, repeats, in draw order".
    QString PoolsText() const;
};

// Whether the game's lines can be drawn at all; a list offers only such games.
bool CanDraw(const Game& game);

// LineRules::PoolsText of the game; empty for a game that cannot be drawn.
QString PoolsText(const Game& game);

// Draws one line into a buffer of the rules' NumbersPerLine(), main numbers first.
using LineDraw = std::function<void(std::span<qint16> line)>;

// The draw a game's lines come from: its record's own ReleaseBalls, so that each lottery's
// rules on repeats and order apply, or for any other game the picker's draw and sort.
LineDraw DrawFor(const LineRules& rules);

// Receives each line as it is drawn, main numbers first; false stops the drawing.
using LineSink = std::function<bool(std::span<const qint16> line)>;

// What a streamed draw gave: how many lines, and whether they are every line the pool holds.
struct DrawReport {
    qsizetype drawn = 0;
    bool allDistinctLines = false;
    bool stopped = false; // the sink refused a line
};

// Draws count lines (1..kMaxLines) as DrawLines does, but hands each to the sink as soon as
// it is drawn, so that a million lines never sit in memory: only a record of the lines
// given so far is kept, to keep any two from being alike.
// A game that cannot be drawn gives no lines.
DrawReport StreamLines(const Game& game, qsizetype count, const LineSink& sink);
DrawReport StreamLines(const LineRules& rules, qsizetype count, const LineDraw& draw,
                       const LineSink& sink);

// Draws count lines (1..kMaxLines) by DrawFor. When the game holds fewer different
// lines than that, every one of them is given once, in random order, and the result says
// so; the same goes when it holds fewer than twice as many, from which count are chosen,
// so that a request never waits on repeated redraws.
// A game that cannot be drawn gives no lines.
QuickLines DrawLines(const Game& game, qsizetype count);

// The same with another draw for the lines, for checks of the picking itself.
QuickLines DrawLines(const LineRules& rules, qsizetype count, const LineDraw& draw);

// Every different line in ascending order, as the draw would show them.
QuickLines AllLines(const LineRules& rules);

// "Only 2 different lines exist for this pool; all 2 are given." when fewer lines came
// than were asked for, otherwise the empty text.
QString ShortfallText(const QuickLines& lines, qsizetype asked);
QString ShortfallText(const DrawReport& report, qsizetype asked);

} // namespace QuickPicker

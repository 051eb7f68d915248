#pragma once

#include "dialogs/BackgroundRun.h"
#include "games/Game.h"
#include "games/SetChances.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <span>
#include <vector>

class QLabel;

// One line of text under a set of lines on show: the exact chance that the set wins any prize
// and the top prize, beside the same for as many lines picked at random. The count goes over
// every draw of the game, which for a real game takes a moment, so it runs on a thread of its
// own with "Counting..." on show; a new set, Clear or the end of this object stop it first.
// A game or a set the count refuses leaves the label empty: there is nothing honest to say.
class SetChancesLabel : public QObject {
    Q_OBJECT

public:
    enum class Noun { Lines, Tickets };

    // The count itself: SetChances::Count by default. Tests put one in its place that holds
    // until it is stopped, so what happens during a count is reached without depending on the
    // machine's speed.
    using CountSet = std::function<SetChances::Result(
        const Game& game, std::span<const Ticket> lines, const SetChances::Control& control)>;

    SetChancesLabel(QLabel* label, Noun noun, QObject* parent = nullptr);
    ~SetChancesLabel() override;

    void SetCountSet(CountSet count) { countSet = std::move(count); }
    // Whether a second line gives the set's expected return where the game's prizes are known
    // (SetChances::ReturnText); off unless the window asks for it.
    void SetShowsReturn(bool shows) { showsReturn = shows; }

    // Stops any count going and counts `lines` of `game` afresh.
    void Start(const Game& game, std::vector<Ticket> lines);
    // Stops any count going and empties the label.
    void Clear();
    bool Counting() const { return run.Running(); }

    // "These 5 lines: any prize 1 in 9.3 (5 random lines: 1 in 9.3); top prize 1 in ...",
    // with the expected return on a line of its own where asked for and known: empty for a
    // count that did not finish.
    static QString Text(const Game& game, const SetChances::Result& result, Noun noun,
                        bool withReturn = false);

signals:
    // A count has ended, finished or refused, and the label shows its outcome.
    void counted();

private:
    void Stop();

    QLabel* shownIn;
    Noun shownNoun;
    bool showsReturn = false;
    CountSet countSet;
    // Counts the counts started: one stopped for a newer one hands nothing to the label.
    quint64 currentRun = 0;
    Game countedGame;
    // Last, so that it goes first: a count ends before what it would hand its result to.
    BackgroundRun run;
};

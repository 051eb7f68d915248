#include "dialogs/SetChancesLabel.h"

#include <QLabel>

namespace {

QString CountedText(SetChancesLabel::Noun noun, qsizetype count, bool these) {
    const bool lines = noun == SetChancesLabel::Noun::Lines;
    if (count == 1) {
        if (these)
            return lines ? SetChancesLabel::tr("This line") : SetChancesLabel::tr("This ticket");
        return lines ? SetChancesLabel::tr("1 random line")
                     : SetChancesLabel::tr("1 random ticket");
    }
    if (these)
        return (lines ? SetChancesLabel::tr("These %1 lines")
                      : SetChancesLabel::tr("These %1 tickets"))
            .arg(count);
    return (lines ? SetChancesLabel::tr("%1 random lines")
                  : SetChancesLabel::tr("%1 random tickets"))
        .arg(count);
}

// The chance of the set beside that of random lines, "1 in 9.3 (5 random lines: 1 in 9.3)";
// a chance of none reads as such rather than as an empty figure.
QString Pair(const QString& set, const QString& random, const QString& randomNoun) {
    const QString none = SetChancesLabel::tr("none");
    return SetChancesLabel::tr("%1 (%2: %3)")
        .arg(set.isEmpty() ? none : set, randomNoun, random.isEmpty() ? none : random);
}

} // namespace

SetChancesLabel::SetChancesLabel(QLabel* label, Noun noun, QObject* parent)
    : QObject(parent), shownIn(label), shownNoun(noun) {
    countSet = [](const Game& counted, std::span<const Ticket> lines,
                  const SetChances::Control& control) {
        return SetChances::Count(counted, lines, control);
    };
}

// The count ends with the background run, which goes first, handing nothing over.
SetChancesLabel::~SetChancesLabel() = default;

QString SetChancesLabel::Text(const Game& game, const SetChances::Result& result, Noun noun,
                              bool withReturn) {
    if (result.status != SetChances::Status::Done || game.tiers.isEmpty())
        return {};
    const SetChances::Counts& counts = result.counts;
    const QString randomNoun = CountedText(noun, counts.lines, false);
    const auto random = [](std::optional<long double> chance) {
        return chance ? SetChances::ChanceText(*chance) : QString();
    };
    const QString any = Pair(SetChances::ChanceText(counts.Any(), counts.draws),
                             random(SetChances::RandomAny(game, counts.lines)), randomNoun);
    const QString top = Pair(SetChances::ChanceText(counts.OrBetter(0), counts.draws),
                             random(SetChances::RandomOrBetter(game, counts.lines, 0)), randomNoun);
    // With one tier, any prize is the top prize: said once.
    QString text = game.tiers.size() == 1
                       ? tr("%1: any prize %2").arg(CountedText(noun, counts.lines, true), any)
                       : tr("%1: any prize %2; top prize %3")
                             .arg(CountedText(noun, counts.lines, true), any, top);
    const QString expected =
        withReturn ? SetChances::ReturnText(SetChances::ExpectedReturn(game, counts), counts.lines)
                   : QString();
    if (!expected.isEmpty())
        text += QLatin1Char('\n') + expected;
    return text;
}

void SetChancesLabel::Start(const Game& chosen, std::vector<Ticket> lines) {
    Stop();
    countedGame = chosen;
    shownIn->setText(tr("Counting..."));
    const quint64 thisRun = ++currentRun;
    run.Start<SetChances::Result>(
        [count = countSet, counted = countedGame,
         lines = std::move(lines)](BackgroundRun::Step& step) {
            SetChances::Control control;
            control.stop = &step.CancelFlag();
            return count(counted, lines, control);
        },
        [this, thisRun](SetChances::Result&& result) {
            if (thisRun != currentRun)
                return;
            shownIn->setText(Text(countedGame, result, shownNoun, showsReturn));
            emit counted();
        });
}

void SetChancesLabel::Clear() {
    Stop();
    shownIn->clear();
}

void SetChancesLabel::Stop() {
    ++currentRun;
    run.Stop();
}

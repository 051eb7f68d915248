#pragma once

#include "cli/Command.h"
#include "games/Game.h"
#include "wheels/WheelFormat.h"

#include <optional>

// orvanta-pick wheel V K T M: builds a wheel of tickets over V chosen numbers that guarantees
// T matched whenever M of the drawn numbers are among them; with --verify FILE K T M, proves
// or disproves that guarantee for tickets bought elsewhere; with --tickets N, the N tickets
// that meet the most draws, for a budget below a whole wheel.
class WheelCommand : public Command {
    Q_DECLARE_TR_FUNCTIONS(WheelCommand)

public:
    // With --seed the clock no longer ends the search, a count of moves does: as many for each
    // second asked for as look at this many sets (WheelAnnealer::MoveWork), about what one core
    // of a modest machine gets through, a million moves of a covering with tickets of six. So
    // the same seed and seconds build the same wheel on any machine, only sooner or later.
    static constexpr qint64 kSeededWorkPerSecond = 40'000'000;
    // The moves leave out some of the work (the greedy wheels the search starts from), so the
    // clock still ends a seeded search that runs far past its seconds: on a slow machine a
    // wheel may take twice as long, but not minutes for a 10-second search.
    static constexpr double kSeededDeadlineFactor = 4;

    QString Name() const override { return QStringLiteral("wheel"); }
    QString Summary() const override;
    QString Arguments() const override;
    QList<CommandOption> Options() const override;
    int Run(const ParsedArguments& arguments, CommandIo& io) const override;

private:
    int Build(const ParsedArguments& arguments, CommandIo& io) const;
    int Verify(const ParsedArguments& arguments, CommandIo& io) const;
    int BuildBudget(const WheelParams& params, int count, const QList<int>& numbers,
                    const std::optional<Game>& lottery, WheelOptions options,
                    WheelFormat::Format format, CommandIo& io) const;
};

#pragma once

#include "cli/Command.h"

// orvanta-pick value --lottery KEY --jackpot AMOUNT: what one play returns on average at that
// jackpot, tier by tier, beside its price, and the jackpot at which a play breaks even.
class ValueCommand : public Command {
    Q_DECLARE_TR_FUNCTIONS(ValueCommand)

public:
    QString Name() const override { return QStringLiteral("value"); }
    QString Summary() const override;
    QList<CommandOption> Options() const override;
    int Run(const ParsedArguments& arguments, CommandIo& io) const override;
};

#pragma once

#include "cli/Command.h"

// orvanta-pick tickets add|list|remove|check: the lines the player played, kept in the store
// for the draws they are for, and what they won in the draws stored.
class TicketsCommand : public Command {
    Q_DECLARE_TR_FUNCTIONS(TicketsCommand)

public:
    QString Name() const override { return QStringLiteral("tickets"); }
    QString Summary() const override;
    QString Arguments() const override {
        return QStringLiteral("add N... | list | remove ID | check | claim ID | ledger");
    }
    QStringList ArgumentChoices() const override;
    QList<CommandOption> Options() const override;
    int Run(const ParsedArguments& arguments, CommandIo& io) const override;
};

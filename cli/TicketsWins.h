#pragma once

#include "cli/Command.h"

#include <QStringList>

// The tickets command's work on what the tickets won: the check of every ticket, the claim
// marks and the ledger of what they cost and won.
namespace TicketsWins {

int Check(const ParsedArguments& arguments, CommandIo& io);
int Claim(const QStringList& ids, const ParsedArguments& arguments, CommandIo& io);
int Ledger(const ParsedArguments& arguments, CommandIo& io);

} // namespace TicketsWins

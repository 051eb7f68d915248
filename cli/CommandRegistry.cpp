#include "cli/CommandRegistry.h"

#include "cli/CheckCommand.h"
#include "cli/CompletionCommand.h"
#include "cli/FairnessCommand.h"
#include "cli/GamesCommand.h"
#include "cli/HelpCommand.h"
#include "cli/ListCommand.h"
#include "cli/OddsCommand.h"
#include "cli/PickCommand.h"
#include "cli/ResultsCommand.h"
#include "cli/TicketsCommand.h"
#include "cli/ValueCommand.h"
#include "cli/WheelCommand.h"

namespace CommandRegistry {

namespace {

std::vector<std::unique_ptr<Command>> Make() {
    std::vector<std::unique_ptr<Command>> commands;
    // A new command: its file, and one line here.
    commands.push_back(std::make_unique<PickCommand>());
    commands.push_back(std::make_unique<ListCommand>());
    commands.push_back(std::make_unique<OddsCommand>());
    commands.push_back(std::make_unique<ValueCommand>());
    commands.push_back(std::make_unique<FairnessCommand>());
    commands.push_back(std::make_unique<GamesCommand>());
    commands.push_back(std::make_unique<ResultsCommand>());
    commands.push_back(std::make_unique<TicketsCommand>());
    commands.push_back(std::make_unique<CheckCommand>());
    commands.push_back(std::make_unique<WheelCommand>());
    commands.push_back(std::make_unique<HelpCommand>());
    commands.push_back(std::make_unique<CompletionCommand>());
    return commands;
}

} // namespace

const std::vector<std::unique_ptr<Command>>& All() {
    static const std::vector<std::unique_ptr<Command>> commands = Make();
    return commands;
}

const Command* Find(QStringView name) {
    for (const std::unique_ptr<Command>& command : All()) {
        if (command->Name() == name)
            return command.get();
    }
    return nullptr;
}

const Command& Default() {
    return *All().front();
}

} // namespace CommandRegistry

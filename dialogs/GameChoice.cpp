#include "dialogs/GameChoice.h"

#include "dialogs/frmGameProblems.h"
#include "quickpicks/LotteryList.h"
#include "quickpicks/MyPools.h"
#include "quickpicks/QuickPicker.h"

#include <QComboBox>
#include <QCoreApplication>

namespace {

// The main window's entries read as they stand, with nothing told and no focus moved.
class QuietForm : public PoolForm {
public:
    explicit QuietForm(const PoolForm& form) : entries(form) {}
    QString EntryText(PoolField field) const override { return entries.EntryText(field); }
    int PowerballValue() const override { return entries.PowerballValue(); }
    void SetResultsCaption(const QString&) override {}
    void SetPowerballCaption(const QString&) override {}
    void SetFocusTo(PoolField) override {}
    void SelectAllText(PoolField) override {}
    void ShowMessage(const QString&, int, const QString&) override {}

private:
    const PoolForm& entries;
};

} // namespace

GameChoice::GameChoice(QComboBox* list_, PoolForm& myPools_)
    : GameChoice(list_, myPools_, GameList::ForProgram()) {
    frmGameProblems::TellOnce(list->window(), games.Problems());
}

GameChoice::GameChoice(QComboBox* list_, PoolForm& myPools_, GameList games_)
    : list(list_), myPools(myPools_), games(std::move(games_)) {
    list->clear();
    QList<const GameList::Entry*> offered;
    for (const GameList::Entry& entry : games.Entries()) {
        // A game no quick-pick line can hold is not offered rather than refused on choosing.
        if (entry.game && !QuickPicker::CanDraw(*entry.game))
            continue;
        offered << &entry;
    }
    AddEntries(list, offered);
}

void GameChoice::AddEntries(QComboBox* list, const QList<const GameList::Entry*>& entries) {
    bool separated = false;
    for (const GameList::Entry* entry : entries) {
        if (!entry->current && !separated && list->count() > 0) {
            list->insertSeparator(list->count());
            separated = true;
        }
        list->addItem(entry->origin == GameList::Origin::MyPools
                          ? QCoreApplication::translate("GameChoice", "My pools")
                          : entry->title,
                      entry->key.toLower());
    }
}

QString GameChoice::ChosenKey() const {
    return list->currentData().toString();
}

void GameChoice::Choose(const QString& key) {
    int at = key.isEmpty() ? -1 : list->findData(key.toLower());
    // A key remembered before a lottery's family took its name meant the 2002 record.
    if (at < 0 && !key.isEmpty())
        at = list->findData(key.toLower() + QStringLiteral("-2002-rules"));
    list->setCurrentIndex(at >= 0 ? at : 0);
}

std::optional<Game> GameChoice::ChosenGame(Refusals refusals) const {
    const QString key = ChosenKey();
    if (key == GameList::MyPoolsKey()) {
        if (refusals == Refusals::Tell)
            return MyPools::FromForm(myPools);
        QuietForm quiet(myPools);
        return MyPools::FromForm(quiet);
    }
    const GameList::Entry* entry = games.Find(key);
    if (!entry || !entry->game || !QuickPicker::CanDraw(*entry->game))
        return std::nullopt;
    return entry->game;
}

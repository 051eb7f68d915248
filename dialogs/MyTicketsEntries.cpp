/*
 * Runs the entry dialogs of the ticket window: adding a ticket, entering or removing a draw, and
 * undoing an import. The first three build an EntryWindow on the stack and give it a callback that
 * reads the fields on OK, settles which version of the game's rules fits the typed date through
 * EraOnDate, and then parses and stores. A callback that returns false keeps the window open with
 * its text. Once the store has changed, the form's views are refreshed from it, the checks for a
 * ticket, the checks and the history for a draw or an undo.
 */
#include "dialogs/frmMyTickets.h"

#include "dialogs/GameChoice.h"
#include "runtime/Fonts.h"
#include "runtime/MsgBox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

// The tickets and draws the player types, mends and removes, and the imports undone.

namespace {

// Translates in the form's own context, so that EntryWindow and the free code here share one set
// of translations with frmMyTickets.
QString Tr(const char* text) {
    return QCoreApplication::translate("frmMyTickets", text);
}

// A small window of labelled entries with OK and Cancel; OK asks `accept` first and stays
// open when it refuses, so nothing typed is lost.
class EntryWindow : public QDialog {
public:
    // Nothing calls accept_ before OK is pressed. Callers rely on this: their callbacks capture
    // field pointers by reference that are still null here and are set by the Add calls that
    // follow, before exec().
    EntryWindow(QWidget* parent, const QString& title, std::function<bool()> accept_)
        : QDialog(parent), accept(std::move(accept_)) {
        setWindowTitle(title);
        setFont(DesignFont(8.25));
        form = new QFormLayout;
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        // Inside this class a bare accept() means the stored callback, which hides
        // QDialog::accept; the base call must stay qualified, or the window would ask again
        // instead of closing.
        connect(buttons, &QDialogButtonBox::accepted, this, [this] {
            if (accept())
                QDialog::accept();
        });
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* outer = new QVBoxLayout(this);
        outer->addLayout(form);
        outer->addWidget(buttons);
    }

    // The rows carry game keys as their data, which callers read back through currentData(). A key
    // that is not among the rows selects the first one; with no games at all nothing is selected
    // and currentData() turns into an empty string.
    QComboBox* AddGameChoice(const QList<const GameList::Entry*>& games, const QString& chosen) {
        auto* combo = new QComboBox;
        GameChoice::AddEntries(combo, games);
        const int at = combo->findData(chosen);
        combo->setCurrentIndex(at >= 0 ? at : 0);
        Add(Tr("&Game:"), Tr("Game"), combo);
        return combo;
    }

    QLineEdit* AddText(const QString& label, const QString& name, const QString& hint) {
        auto* edit = new QLineEdit;
        edit->setPlaceholderText(hint);
        edit->setMinimumWidth(260);
        Add(label, name, edit);
        return edit;
    }

private:
    void Add(const QString& label, const QString& name, QWidget* field) {
        // The caption holds an & for its shortcut, so a screen reader gets the plain name instead.
        field->setAccessibleName(name);
        auto* caption = new QLabel(label);
        // The buddy link is what makes the caption's Alt shortcut move the focus to the field.
        caption->setBuddy(field);
        form->addRow(caption, field);
    }

    QFormLayout* form = nullptr;
    std::function<bool()> accept;
};

} // namespace

// Picks the game an entry window opens with, first match wins: the game chosen in the form, then
// the entry found for the family of the last ticket's game, then that game itself, then the first
// checkable one. Empty when there is none, which leaves the combo on its first row, if it has one.
QString frmMyTickets::DefaultEntryGame() const {
    if (!ChosenKey().isEmpty())
        return ChosenKey();
    const QString family = games.FamilyOf(lastEntryGame);
    if (const GameList::Entry* today = family.isEmpty() ? nullptr : games.Find(family))
        return today->key;
    if (!lastEntryGame.isEmpty())
        return lastEntryGame;
    const QList<const GameList::Entry*> checkable = CheckableGames();
    return checkable.isEmpty() ? QString() : checkable.front()->key;
}

// Returns the rules to use for the typed date, asking before it departs from the chosen ones. Null
// comes back only when chosen is null, so callers must test for it. Declining keeps the chosen
// game and does not stop the entry.
const Game* frmMyTickets::EraOnDate(const Game* chosen, const QString& dateText, QComboBox* combo) {
    // A blank or unreadable date is no error here: "2024-06-12" is compared with the rules' dates,
    // "12.6.2024" leaves the choice as it stands, and the callers' own parsing deals with the text
    // afterwards.
    const QDate date = QDate::fromString(dateText.trimmed(), Qt::ISODate);
    if (chosen == nullptr || !date.isValid() || chosen->family.isEmpty() || chosen->InForceOn(date))
        return chosen;
    const GameList::Entry* era = games.Find(chosen->family, date);
    // An entry may have no rules attached, and then there is nothing to switch to.
    if (era == nullptr || !era->game)
        return chosen;
    const auto answer = QMessageBox::question(
        this, windowTitle(),
        Tr("%1 %2 was not in force on %3; that day's draw was under the rules of %4. Use those "
           "rules?")
            .arg(chosen->name, chosen->DatesText(), date.toString(Qt::ISODate), era->title));
    if (answer != QMessageBox::Yes)
        return chosen;
    // The combo follows the answer, so if the entry is refused later, the next OK starts from the
    // adopted game. findData gives -1 for a missing key, which would clear the selection; max
    // turns that into row 0.
    combo->setCurrentIndex(std::max(0, combo->findData(era->key)));
    return &*era->game;
}

// Lists the entries that carry rules, since the others cannot be used to check a ticket. The
// result holds addresses of the entries, not copies, so it must not outlive a change to the list.
QList<const GameList::Entry*> frmMyTickets::CheckableGames() const {
    QList<const GameList::Entry*> checkable;
    for (const GameList::Entry& entry : games.Entries())
        if (entry.game)
            checkable << &entry;
    return checkable;
}

// Each step runs only if the one before gave a ticket, and `error` alone decides the outcome.
// TicketFromTyped therefore has to fill it whenever it returns nothing, or the window would close
// as if the ticket were stored.
bool frmMyTickets::AddTypedTicket(const QString& gameKey, const TypedTicket& typed) {
    const Game* game = FindGame(gameKey);
    QString error;
    std::optional<StoredTicket> ticket;
    if (game == nullptr)
        error = Tr("Choose a game for the ticket.");
    else
        ticket = TicketFromTyped(*game, typed, error);
    if (ticket && !store.AddTicket(*ticket))
        error = Tr("The ticket could not be stored: %1").arg(store.LastError());
    // Remembered only after the ticket is stored, so a refused entry does not change the default
    // for the next window.
    if (ticket && error.isEmpty())
        lastEntryGame = gameKey;
    if (!error.isEmpty()) {
        MsgBox(error, vbOKOnly, windowTitle());
        return false;
    }
    ShowChecks();
    return true;
}

// Works like AddTypedTicket, with two more steps: the optional prize amounts are parsed into the
// draw, and a clash with a stored draw is put to the player. Any text in `error` at the end is
// shown and keeps the window open.
bool frmMyTickets::AddTypedDraw(const QString& gameKey, const TypedDraw& typed) {
    const Game* game = FindGame(gameKey);
    QString error;
    std::optional<StoredDraw> draw;
    if (game == nullptr)
        error = Tr("Choose a game for the draw.");
    else
        draw = DrawFromTyped(*game, typed, error);
    // Blank prize text is fine and leaves the draw as parsed. Text that cannot be read drops the
    // whole draw, so it is never stored without the amounts the player meant to give.
    if (draw && !typed.prizes.trimmed().isEmpty()) {
        if (const std::optional<QList<TierPrize>> prizes = TypedPrizes(*game, typed.prizes, error))
            draw->prizes = *prizes;
        else
            draw.reset();
    }
    if (draw) {
        switch (store.AddDraw(*draw)) {
        // Typing a draw that is already stored counts as success: nothing is reported and the
        // window closes.
        case TicketStore::AddResult::Added:
        case TicketStore::AddResult::AlreadyStored:
            break;
        case TicketStore::AddResult::Conflict: {
            // A typed draw that differs from the stored one mends it, once the player says so.
            const std::optional<StoredDraw> stored = store.Draw(draw->game, draw->date);
            // The same numbers with other amounts: the amounts are what differ.
            const QString question =
                stored && stored->SameResult(*draw)
                    ? Tr("The draw of %1 on %2 is stored with other prize amounts. Replace them "
                         "with those typed?")
                          .arg(game->Title(), draw->date.toString(Qt::ISODate))
                    : Tr("The draw of %1 on %2 is stored as %3. Replace it with %4, as typed?")
                          .arg(game->Title(), draw->date.toString(Qt::ISODate),
                               stored ? TicketText::Drawn(*stored) : QString(),
                               TicketText::Drawn(*draw));
            // Replacing needs the stored draw in hand and a clear Yes; No is the default button,
            // so a stray Enter keeps what is stored.
            if (stored && QMessageBox::question(this, windowTitle(), question,
                                                QMessageBox::Yes | QMessageBox::No,
                                                QMessageBox::No) == QMessageBox::Yes) {
                if (!store.ReplaceDraw(*stored, *draw))
                    error = Tr("The draw could not be replaced: %1").arg(store.LastError());
            } else {
                // Keeping the stored draw is also set as an error, so the player is told and
                // returns to the open window with the typed values intact.
                error = Tr("Another result is stored for %1 on %2; it is kept.")
                            .arg(game->Title(), draw->date.toString(Qt::ISODate));
            }
            break;
        }
        case TicketStore::AddResult::Failed:
            error = Tr("The draw could not be stored: %1").arg(store.LastError());
            break;
        }
    }
    if (!error.isEmpty()) {
        MsgBox(error, vbOKOnly, windowTitle());
        return false;
    }
    // A draw changes both what the tickets won and the list of past draws, so both views are
    // rebuilt; a new ticket needs just the first.
    ShowChecks();
    ShowHistory();
    return true;
}

void frmMyTickets::cmdAddTicket_Click() {
    QComboBox* game = nullptr;
    QLineEdit *main = nullptr, *extra = nullptr, *first = nullptr, *last = nullptr;
    // The first draw date selects the rules for the whole ticket. With no game selected, the empty
    // key goes on to AddTypedTicket, which reports it.
    EntryWindow window(this, Tr("Add Ticket"), [&] {
        const Game* era = EraOnDate(FindGame(game->currentData().toString()), first->text(), game);
        // The values are matched to TypedTicket by position and are all strings, so a swapped pair
        // would still compile.
        return AddTypedTicket(era ? era->id : game->currentData().toString(),
                              {main->text(), extra->text(), first->text(), last->text()});
    });
    game = window.AddGameChoice(CheckableGames(), DefaultEntryGame());
    main = window.AddText(Tr("&Main numbers:"), Tr("Main numbers"), Tr("3 11 19 27 38 45"));
    extra = window.AddText(Tr("Seco&nd pool:"), Tr("Second-pool numbers"),
                           Tr("stars or Powerball; empty where the game has none"));
    first = window.AddText(Tr("&First draw date:"), Tr("First draw date"),
                           Tr("2024-06-12; empty for every draw"));
    last = window.AddText(Tr("&Last draw date:"), Tr("Last draw date"),
                          Tr("empty for the first date only"));
    // Typed numbers go to the numbers, not to the OK button.
    main->setFocus();
    window.exec();
}

void frmMyTickets::cmdEnterDraw_Click() {
    QComboBox* game = nullptr;
    QLineEdit *date = nullptr, *main = nullptr, *extra = nullptr, *bonus = nullptr,
              *prizes = nullptr;
    EntryWindow window(this, Tr("Enter Draw"), [&] {
        const Game* era = EraOnDate(FindGame(game->currentData().toString()), date->text(), game);
        // As with the ticket, position alone ties these five strings to the members of TypedDraw;
        // keep the two in step.
        return AddTypedDraw(
            era ? era->id : game->currentData().toString(),
            {date->text(), main->text(), extra->text(), bonus->text(), prizes->text()});
    });
    game = window.AddGameChoice(CheckableGames(), DefaultEntryGame());
    date = window.AddText(Tr("&Date:"), Tr("Draw date"), Tr("2024-06-12"));
    main = window.AddText(Tr("&Main numbers:"), Tr("Main numbers"),
                          Tr("in the order they were drawn"));
    extra = window.AddText(Tr("Seco&nd pool:"), Tr("Second-pool numbers"),
                           Tr("stars or Powerball; empty where the game has none"));
    bonus =
        window.AddText(Tr("&Bonus ball:"), Tr("Bonus ball"), Tr("empty where the game has none"));
    // Shared tiers pay what the draw's pool gives; the operator publishes it after the draw.
    prizes = window.AddText(Tr("Shared &prizes:"), Tr("Shared prizes"),
                            Tr("optional: tier=amount; 2=2737810,60; Match 5=1 305,60"));
    date->setFocus();
    window.exec();
}

// Finds the stored draw by game and date, shows it, and removes it after a Yes. Every refusal, a
// No included, returns false, so the player can correct the date without starting again.
void frmMyTickets::cmdRemoveDraw_Click() {
    QComboBox* game = nullptr;
    QLineEdit* date = nullptr;
    EntryWindow window(this, Tr("Remove Draw"), [&] {
        const Game* era = EraOnDate(FindGame(game->currentData().toString()), date->text(), game);
        QString error;
        const std::optional<QDate> day = TypedDate(date->text(), Tr("draw date"), error);
        // A null date is tested apart from a failed parse because it may come without an error
        // text; the player is then asked to type a date.
        if (era == nullptr || !day || day->isNull()) {
            MsgBox(error.isEmpty() ? Tr("Type the date of the draw to remove.") : error, vbOKOnly,
                   windowTitle());
            return false;
        }
        const std::optional<StoredDraw> stored = store.Draw(era->id, *day);
        if (!stored) {
            MsgBox(
                Tr("No draw of %1 on %2 is stored.").arg(era->Title(), day->toString(Qt::ISODate)),
                vbOKOnly, windowTitle());
            return false;
        }
        const QString question = Tr("Remove the draw of %1 on %2, %3 (from %4)? The tickets stay; "
                                    "they are no longer checked against it.")
                                     .arg(era->Title(), day->toString(Qt::ISODate),
                                          TicketText::Drawn(*stored), stored->source);
        if (QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) != QMessageBox::Yes)
            return false;
        // Called without a second draw, ReplaceDraw takes the stored one out and puts nothing in
        // its place.
        if (!store.ReplaceDraw(*stored)) {
            MsgBox(Tr("The draw could not be removed: %1").arg(store.LastError()), vbOKOnly,
                   windowTitle());
            return false;
        }
        ShowChecks();
        ShowHistory();
        return true;
    });
    game = window.AddGameChoice(CheckableGames(), DefaultEntryGame());
    date = window.AddText(Tr("&Date:"), Tr("Draw date"), Tr("2024-06-12"));
    date->setFocus();
    window.exec();
}

void frmMyTickets::cmdImports_Click() {
    // The dialog and the lambdas below live on this stack frame. They capture locals by reference,
    // which holds because exec() does not return until the dialog is closed.
    QDialog window(this);
    window.setWindowTitle(Tr("Imports"));
    window.setFont(DesignFont(8.25));
    auto* list = new QListWidget;
    list->setAccessibleName(Tr("Imports"));
    list->setMinimumWidth(520);
    auto* undo = new QPushButton(Tr("&Undo Import..."));
    auto* close = new QPushButton(Tr("&Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(undo);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(Tr("Every file imported, newest last. Undoing one removes the "
                                    "draws it added and nothing else.")));
    layout->addWidget(list);
    layout->addLayout(buttons);
    // Rebuilds the list from the store, at opening and again after each attempt to undo, so the
    // counts of draws still stored are current.
    const auto fill = [&] {
        list->clear();
        // Tells a failed read from a store with no imports, as both may give an empty list.
        bool read = false;
        for (const TicketStore::ImportRecord& import : store.Imports(&read)) {
            auto* item = new QListWidgetItem(
                Tr("%1, %2: %3 draws added, %4 still stored")
                    .arg(import.file, QLocale().toString(import.imported, QLocale::ShortFormat))
                    .arg(import.added)
                    .arg(import.stored));
            // The id is what Undo works on. The error row added below has none, and the handler
            // uses that to ignore it.
            item->setData(Qt::UserRole, import.id);
            list->addItem(item);
        }
        if (!read)
            list->addItem(Tr("The imports could not be read: %1").arg(store.LastError()));
        // Selects the newest import: with three rows that is row 2. An empty list gives -1, which
        // means no selection.
        list->setCurrentRow(list->count() - 1);
        // The count alone would not do, since a failed read leaves its error message as a row.
        undo->setEnabled(store.CanWrite() && list->count() > 0 && read);
    };
    connect(close, &QPushButton::clicked, &window, &QDialog::accept);
    connect(undo, &QPushButton::clicked, &window, [&] {
        const QListWidgetItem* item = list->currentItem();
        if (item == nullptr || !item->data(Qt::UserRole).isValid())
            return;
        const QString question =
            Tr("Undo the import %1? The draws it added that are still stored are removed.")
                .arg(item->text());
        if (QMessageBox::question(&window, windowTitle(), question,
                                  QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) != QMessageBox::Yes)
            return;
        // An empty result means failure; a count of 0 is still a success, so the optional is
        // tested and not its number.
        const std::optional<int> removed = store.UndoImport(item->data(Qt::UserRole).toLongLong());
        if (!removed)
            MsgBox(Tr("The import could not be undone: %1").arg(store.LastError()), vbOKOnly,
                   windowTitle());
        // Refilling clears the list and deletes the row `item` points to, so `item` must not be
        // used after this call.
        fill();
        ShowChecks();
        ShowHistory();
    });
    fill();
    list->setFocus();
    window.exec();
}

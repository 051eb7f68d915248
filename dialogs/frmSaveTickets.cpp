#include "dialogs/frmSaveTickets.h"

#include "ui_frmSaveTickets.h"

#include "dialogs/GameChoice.h"
#include "dialogs/frmMyTickets.h"

#include "dialogs/DialogFlags.h"
#include "runtime/Fonts.h"
#include "runtime/MsgBox.h"
#include "runtime/WindowLook.h"
#include "store/TypedEntry.h"

#include <QDir>
#include <QLocale>
#include <QMessageBox>

#include <algorithm>

namespace {

QString JoinNumbers(const QList<int>& numbers) {
    QStringList parts;
    for (const int number : numbers)
        parts << QString::number(number);
    return parts.join(QStringLiteral(", "));
}

} // namespace

frmSaveTickets::frmSaveTickets(LinesToSave lines_, const QStringList& gameKeys,
                               const QString& databasePath_, std::optional<GameList> games_,
                               QWidget* parent)
    : QDialog(parent, DialogFlags()), ui(std::make_unique<Ui::frmSaveTickets>()),
      lines(std::move(lines_)), databasePath(databasePath_),
      games(games_ ? std::move(*games_) : GameList::ForProgram()) {
    ui->setupUi(this);
    ApplyDesignLook();
    QList<const GameList::Entry*> offered;
    for (const QString& key : gameKeys)
        if (const GameList::Entry* entry = games.Find(key))
            offered << entry;
    // The list's own spelling of the key, so a ticket meets the draws stored for its game.
    GameChoice::AddEntries(ui->cboLottery, offered);
    ui->lblLines->setText(lines.Count() == 1
                              ? tr("1 line to keep as a ticket.")
                              : tr("%L1 lines to keep as tickets.").arg(lines.Count()));
    const QDate today = QDate::currentDate();
    for (QDateEdit* date : {ui->dtpNext, ui->dtpFrom, ui->dtpTo})
        date->setDate(today);

    connect(ui->cboLottery, &QComboBox::currentIndexChanged, this,
            &frmSaveTickets::cboLottery_Click);
    connect(ui->optNextDraw, &QRadioButton::toggled, this, &frmSaveTickets::optDraws_Click);
    connect(ui->optNextDraws, &QRadioButton::toggled, this, &frmSaveTickets::optDraws_Click);
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmSaveTickets::cmdOK_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &frmSaveTickets::cmdCancel_Click);
    cboLottery_Click();
    optDraws_Click();
    ui->cboLottery->setFocus();
}

frmSaveTickets::~frmSaveTickets() = default;

void frmSaveTickets::ApplyDesignLook() {
    setFont(DesignFont(8.25));
    UseClassicFrames(this);
}

const Game* frmSaveTickets::ChosenGame() const {
    const GameList::Entry* entry = games.Find(ui->cboLottery->currentData().toString());
    return entry != nullptr && entry->game ? &*entry->game : nullptr;
}

bool frmSaveTickets::NeedsExtra() const {
    // A wheel arranges the main numbers only; the second pool is the player's to add, the
    // same on every ticket, as it is played.
    const Game* game = ChosenGame();
    return game != nullptr && game->second.IsUsed() &&
           std::all_of(lines.extra.cbegin(), lines.extra.cend(),
                       [](const QList<int>& extra) { return extra.isEmpty(); });
}

void frmSaveTickets::cboLottery_Click() {
    // The next draw is the game's next draw day, where its schedule is known.
    if (const Game* game = ChosenGame(); game != nullptr && !game->drawDays.isEmpty())
        ui->dtpNext->setDate(game->NextDrawOnOrAfter(QDate::currentDate()));
    const bool myPools = ui->cboLottery->currentData().toString() == GameList::MyPoolsKey();
    ui->lblUnchecked->setVisible(myPools);
    const bool needsExtra = NeedsExtra();
    ui->lblExtra->setVisible(needsExtra);
    ui->txtExtra->setVisible(needsExtra);
    if (needsExtra) {
        const Game& game = *ChosenGame();
        ui->txtExtra->setPlaceholderText(tr("%1 from %2 to %3")
                                             .arg(game.second.drawn)
                                             .arg(game.second.lowest)
                                             .arg(game.second.Highest()));
    }
    adjustSize();
}

void frmSaveTickets::optDraws_Click() {
    const bool next = ui->optNextDraw->isChecked();
    ui->dtpNext->setEnabled(next);
    ui->spnDraws->setEnabled(ui->optNextDraws->isChecked());
    ui->dtpFrom->setEnabled(ui->optRange->isChecked());
    ui->dtpTo->setEnabled(ui->optRange->isChecked());
}

std::optional<QList<StoredTicket>> frmSaveTickets::ChosenTickets(QString& error) const {
    const QString key = ui->cboLottery->currentData().toString();
    if (key.isEmpty()) {
        error = tr("Choose the game the tickets are for.");
        return std::nullopt;
    }
    QDate first = ui->dtpNext->date();
    QDate last = first;
    const Game* game = ChosenGame();
    if (ui->optNextDraws->isChecked()) {
        if (game == nullptr || game->drawDays.isEmpty()) {
            error = tr("The draw days of this game are not known; choose the dates of the draws.");
            return std::nullopt;
        }
        first = game->NextDrawOnOrAfter(QDate::currentDate());
        last = first;
        for (int i = 1; i < ui->spnDraws->value(); ++i)
            last = game->NextDrawOnOrAfter(last.addDays(1));
    }
    if (ui->optRange->isChecked()) {
        first = ui->dtpFrom->date();
        last = ui->dtpTo->date();
        if (last < first) {
            error = tr("The last draw date comes before the first.");
            return std::nullopt;
        }
    }
    // A ticket is checked by the rules of its draws, so its dates must lie in its era.
    if (game != nullptr) {
        for (const QDate& date : {first, last}) {
            if (!game->InForceOn(date)) {
                const GameList::Entry* era =
                    game->family.isEmpty() ? nullptr : games.Find(game->family, date);
                error = era != nullptr
                            ? tr("%1 %2 was not in force on %3; choose %4 for that day's draws.")
                                  .arg(game->name, game->DatesText(), date.toString(Qt::ISODate),
                                       era->title)
                            : tr("%1 %2 was not in force on %3.")
                                  .arg(game->name, game->DatesText(), date.toString(Qt::ISODate));
                return std::nullopt;
            }
        }
    }
    QList<int> sharedExtra;
    if (NeedsExtra()) {
        const GamePool& second = game->second;
        const QString name = PoolNameOf(second, true);
        if (ui->txtExtra->text().trimmed().isEmpty()) {
            error = tr("Type the %1 you play on every ticket: %2 from %3 to %4.")
                        .arg(name)
                        .arg(second.drawn)
                        .arg(second.lowest)
                        .arg(second.Highest());
            return std::nullopt;
        }
        const std::optional<QList<int>> typed =
            TypedNumbers(ui->txtExtra->text(), second, name, error);
        if (!typed)
            return std::nullopt;
        sharedExtra = *typed;
    }
    QList<StoredTicket> tickets;
    const QDateTime added = QDateTime::currentDateTime();
    for (qsizetype i = 0; i < lines.Count(); ++i) {
        StoredTicket ticket;
        ticket.game = key;
        ticket.main = lines.main[i];
        ticket.extra = NeedsExtra() ? sharedExtra : lines.extra.value(i);
        ticket.firstDate = first;
        ticket.lastDate = last;
        ticket.added = added;
        ticket.origin = lines.origin;
        // A line that the game could not draw would be checked under the wrong rules.
        QString reason;
        if (game != nullptr &&
            (!NumbersFitPool(ticket.main, game->main, PoolNameOf(game->main, false), reason,
                             EntryStyle::Terminal) ||
             (game->second.IsUsed()
                  ? !NumbersFitPool(ticket.extra, game->second, PoolNameOf(game->second, true),
                                    reason, EntryStyle::Terminal)
                  : !ticket.extra.isEmpty()))) {
            QString line = JoinNumbers(ticket.main);
            if (!ticket.extra.isEmpty())
                line += QStringLiteral(" + ") + JoinNumbers(ticket.extra);
            error =
                reason.isEmpty()
                    ? tr("Line %1 (%2) cannot be played in %3.").arg(i + 1).arg(line, game->Title())
                    : tr("Line %1 (%2) cannot be played in %3: %4.")
                          .arg(i + 1)
                          .arg(line, game->Title(), reason);
            return std::nullopt;
        }
        tickets << ticket;
    }
    return tickets;
}

void frmSaveTickets::cmdOK_Click() {
    QString error;
    const std::optional<QList<StoredTicket>> tickets = ChosenTickets(error);
    if (!tickets) {
        MsgBox(error, vbInformation, windowTitle());
        return;
    }
    // A date on which the game draws nothing is most likely a slip of the calendar.
    if (const Game* game = ChosenGame(); game != nullptr && !ui->optNextDraws->isChecked()) {
        const StoredTicket& ticket = tickets->front();
        for (const QDate& date : {ticket.firstDate, ticket.lastDate}) {
            if (game->IsDrawDay(date))
                continue;
            const auto answer = QMessageBox::question(
                this, windowTitle(),
                tr("%1 is a %2, when %3 holds no draw. Save the tickets for it all the same?")
                    .arg(QLocale().toString(date, QLocale::LongFormat),
                         QLocale().dayName(date.dayOfWeek()), game->Title()));
            if (answer != QMessageBox::Yes)
                return;
            break;
        }
    }
    TicketStore store;
    store.Open(databasePath);
    const QString file = QDir::toNativeSeparators(databasePath);
    if (!store.CanWrite()) {
        // The store names the file and what to do about it.
        MsgBox(store.Message().isEmpty()
                   ? tr("The tickets could not be saved: %1 cannot be written.").arg(file)
                   : store.Message(),
               vbOKOnly, windowTitle());
        return;
    }
    // The same lines saved again for the same draws would be checked, and counted, twice.
    QList<StoredTicket> toSave = *tickets;
    const auto sorted = [](QList<int> numbers) {
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    };
    const auto same = [&sorted](const StoredTicket& a, const StoredTicket& b) {
        return a.game == b.game && a.firstDate == b.firstDate && a.lastDate == b.lastDate &&
               sorted(a.main) == sorted(b.main) && sorted(a.extra) == sorted(b.extra);
    };
    const QList<StoredTicket> kept =
        tickets->isEmpty() ? QList<StoredTicket>() : store.Tickets(tickets->front().game);
    const auto isKept = [&](const StoredTicket& line) {
        return std::any_of(kept.cbegin(), kept.cend(),
                           [&](const StoredTicket& ticket) { return same(line, ticket); });
    };
    const qsizetype again = std::count_if(toSave.cbegin(), toSave.cend(), isKept);
    if (again > 0) {
        const QString question =
            again == toSave.size()
                ? tr("These lines are kept as tickets for these draws already. Save them again?")
                : tr("%L1 of these %L2 lines are kept as tickets for these draws already. Skip "
                     "them and save the others? No saves them all.")
                      .arg(again)
                      .arg(toSave.size());
        const auto answer = QMessageBox::question(this, windowTitle(), question);
        if (again == toSave.size() && answer != QMessageBox::Yes)
            return;
        if (again < toSave.size() && answer == QMessageBox::Yes)
            toSave.erase(std::remove_if(toSave.begin(), toSave.end(), isKept), toSave.end());
    }
    if (!store.AddTickets(toSave)) {
        MsgBox(tr("The tickets could not be saved to %1, and none of them was kept: %2")
                   .arg(file, store.LastError()),
               vbOKOnly, windowTitle());
        return;
    }
    accept();
    const QString saved = toSave.size() == 1
                              ? tr("Saved 1 ticket to %1").arg(file)
                              : tr("Saved %L1 tickets to %2").arg(toSave.size()).arg(file);
    // The tickets are kept to be checked: the way there is offered at once.
    const auto answer = QMessageBox::question(
        nullptr, windowTitle(), saved + QLatin1Char('\n') + tr("Open My Tickets to see them?"));
    if (answer == QMessageBox::Yes) {
        frmMyTickets window(databasePath);
        window.exec();
    }
}

void frmSaveTickets::cmdCancel_Click() {
    reject();
}

#include "dialogs/frmMyTickets.h"

#include "ui_frmMyTickets.h"

#include "dialogs/ChooseSaveFile.h"
#include "dialogs/GameChoice.h"
#include "dialogs/ResultUpdatePanel.h"
#include "dialogs/frmGameProblems.h"
#include "dialogs/frmImportColumns.h"
#include "promo/modCommon_Internet.h"
#include "quickpicks/QuickFormat.h"
#include "runtime/Fonts.h"
#include "runtime/MsgBox.h"
#include "runtime/WindowLook.h"
#include "store/HistoryStats.h"
#include "store/ResultFamilies.h"
#include "store/ResultImport.h"
#include "store/TicketChecker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMap>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kRowHeight = 16;
enum Column { colTicket, colGame, colNumbers, colDates, colDraw, colDrawn, colWon, kColumns };

QString Tr(const char* text) {
    return QCoreApplication::translate("frmMyTickets", text);
}

QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// A number cell that sorts by its value, not by its text.
QTableWidgetItem* NumberCell(qint64 value) {
    auto* item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, value);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QString JoinNumbers(const QList<int>& numbers) {
    QStringList parts;
    for (const int number : numbers)
        parts << QString::number(number);
    return parts.join(QStringLiteral(", "));
}

QString LineText(const QList<int>& main, const QList<int>& extra) {
    QString text = JoinNumbers(main);
    if (!extra.isEmpty())
        text += QStringLiteral(" + ") + JoinNumbers(extra);
    return text;
}

QString DrawnText(const StoredDraw& draw) {
    QString text = LineText(draw.main, draw.extra);
    if (draw.bonus)
        text += Tr("; bonus %1").arg(*draw.bonus);
    return text;
}

QString DatesText(const StoredTicket& ticket) {
    const auto iso = [](const QDate& date) { return date.toString(Qt::ISODate); };
    if (ticket.firstDate.isNull())
        return Tr("every draw");
    if (ticket.lastDate.isNull() || ticket.lastDate == ticket.firstDate)
        return iso(ticket.firstDate);
    return Tr("%1 to %2").arg(iso(ticket.firstDate), iso(ticket.lastDate));
}

QString TierText(const Game& game, int tier) {
    if (tier == TierEvaluator::kNoPrize)
        return Tr("no prize");
    if (tier == TierEvaluator::kCannotTell)
        return Tr("cannot tell from the numbers");
    const GameTier& won = game.tiers[tier];
    return won.prize.isEmpty() ? won.text : Tr("%1 (%2)").arg(won.text, won.prize);
}

QString Plural(int count, const char* one, const char* many) {
    return count == 1 ? Tr(one) : Tr(many).arg(QLocale().toString(count));
}

// A small window of labelled entries with OK and Cancel; OK asks `accept` first and stays
// open when it refuses, so nothing typed is lost.
class EntryWindow : public QDialog {
public:
    EntryWindow(QWidget* parent, const QString& title, std::function<bool()> accept_)
        : QDialog(parent), accept(std::move(accept_)) {
        setWindowTitle(title);
        setFont(DesignFont(8.25));
        form = new QFormLayout;
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        connect(buttons, &QDialogButtonBox::accepted, this, [this] {
            if (accept())
                QDialog::accept();
        });
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* outer = new QVBoxLayout(this);
        outer->addLayout(form);
        outer->addWidget(buttons);
    }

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
        field->setAccessibleName(name);
        auto* caption = new QLabel(label);
        caption->setBuddy(field);
        form->addRow(caption, field);
    }

    QFormLayout* form = nullptr;
    std::function<bool()> accept;
};

} // namespace

frmMyTickets::frmMyTickets(const QString& databasePath, std::optional<GameList> games_,
                           QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::frmMyTickets>()),
      games(games_ ? std::move(*games_) : GameList::ForProgram()) {
    ui->setupUi(this);
    if (!games_)
        frmGameProblems::TellOnce(this, games.Problems());
    ApplyDesignLook();
    savePathAsker = [](QWidget* owner) {
        const QString chosen =
            ChooseSaveFile(owner, Tr("Export Tickets"), QDir::homePath(),
                           QStringLiteral("tickets.csv"), {CsvFileFilter()}, nullptr);
        return chosen.isEmpty() ? chosen : SaveTargetFor(chosen, CsvFileFilter()).path;
    };
    openPathAsker = [](QWidget* owner) {
        return QFileDialog::getOpenFileName(owner, Tr("Import Results"), QDir::homePath(),
                                            Tr("Result files (*.csv *.txt);;All files (*)"));
    };
    columnAsker = &frmImportColumns::Ask;

    connect(ui->cboGame, &QComboBox::activated, this, &frmMyTickets::cboGame_Click);
    connect(ui->cmdAddTicket, &QPushButton::clicked, this, &frmMyTickets::cmdAddTicket_Click);
    connect(ui->cmdEnterDraw, &QPushButton::clicked, this, &frmMyTickets::cmdEnterDraw_Click);
    connect(ui->cmdImport, &QPushButton::clicked, this, &frmMyTickets::cmdImport_Click);
    connect(ui->cmdDelete, &QPushButton::clicked, this, &frmMyTickets::cmdDelete_Click);
    connect(ui->cmdRemoveDraw, &QPushButton::clicked, this, &frmMyTickets::cmdRemoveDraw_Click);
    connect(ui->tabViews, &QTabWidget::currentChanged, this, &frmMyTickets::ShowStoreState);
    connect(ui->cmdImports, &QPushButton::clicked, this, &frmMyTickets::cmdImports_Click);
    connect(ui->cmdExport, &QPushButton::clicked, this, &frmMyTickets::cmdExport_Click);
    connect(ui->cmdHelp, &QPushButton::clicked, this, &frmMyTickets::cmdHelp_Click);
    connect(ui->cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    FillGameList();
    store.Open(databasePath);
    RefileStore();
    ShowStoreState();
    ShowChecks();
    ShowHistory();
    ui->cboGame->setFocus();
    AddResultUpdates();
}

void frmMyTickets::AddResultUpdates() {
    resultUpdates = new ResultUpdatePanel(
        this, store, games, [this] { return ChosenKey(); },
        WindowChoices(QStringLiteral("My Tickets"), &CurrentSettingsFiles));
    // In the button column under Export; the setting, and while an update runs the progress
    // and Cancel, on the row of the game list.
    const QRect below = ui->cmdExport->geometry().translated(0, 32);
    resultUpdates->UpdateButton()->setGeometry(below);
    const int left = ui->cboGame->geometry().right() + 10;
    const QRect row(left, ui->cboGame->y(), ui->tabViews->geometry().right() - left + 1,
                    ui->cboGame->height());
    resultUpdates->OnOpenSetting()->setGeometry(row);
    const int textWidth = row.width() * 11 / 20;
    resultUpdates->ProgressText()->setGeometry(row.adjusted(0, 0, textWidth - row.width(), 0));
    resultUpdates->ProgressBar()->setGeometry(row.adjusted(textWidth + 6, 0, 0, 0));
    resultUpdates->CancelButton()->setGeometry(ui->cmdAddTicket->x(), ui->cboGame->y() - 2,
                                               ui->cmdAddTicket->width(),
                                               ui->cmdAddTicket->height());
    setTabOrder(ui->cmdExport, resultUpdates->UpdateButton());
    setTabOrder(resultUpdates->UpdateButton(), ui->cmdRemoveDraw);
    setTabOrder(ui->cboGame, resultUpdates->OnOpenSetting());
    connect(resultUpdates, &ResultUpdatePanel::Finished, this,
            [this](const QList<SourceOutcome>& outcomes) {
                ShowChecks();
                ShowHistory();
                bool failed = false;
                for (const SourceOutcome& outcome : outcomes)
                    failed = failed || outcome.status == SourceOutcome::Status::Failed;
                MsgBox(ResultUpdatePanel::ReportLines(outcomes).join(QLatin1Char('\n')),
                       failed ? vbOKOnly : vbInformation, windowTitle());
            });
    // Only a ticked setting updates at the opening, once the window is up.
    QTimer::singleShot(0, resultUpdates, &ResultUpdatePanel::UpdateIfTicked);
}

void frmMyTickets::SetSettingsFiles(std::function<SettingsFiles()> files) {
    resultUpdates->SetChoices(WindowChoices(QStringLiteral("My Tickets"), std::move(files)));
}

frmMyTickets::~frmMyTickets() = default;

void frmMyTickets::ApplyDesignLook() {
    setFixedSize(size());
    setFont(DesignFont(8.25));
    UseClassicFrames(this);
    // The tab bar, not the tab widget, takes the focus, so it carries the name.
    ui->tabViews->tabBar()->setAccessibleName(ui->tabViews->accessibleName());
    for (QTableWidget* grid : {ui->grdChecks, ui->grdHistory}) {
        grid->setStyleSheet(QStringLiteral("QTableView { gridline-color: rgb(192, 192, 192); }"));
        grid->horizontalHeader()->setFixedHeight(kRowHeight + 4);
        QHeaderView* rows = grid->verticalHeader();
        rows->setSectionResizeMode(QHeaderView::Fixed);
        rows->setMinimumSectionSize(kRowHeight);
        rows->setDefaultSectionSize(kRowHeight + 2);
        grid->setSortingEnabled(true);
    }
    ui->grdChecks->setColumnCount(kColumns);
    ui->grdChecks->setHorizontalHeaderLabels({Tr("Ticket"), Tr("Game"), Tr("Numbers"),
                                              Tr("For draws"), Tr("Draw"), Tr("Drawn"), Tr("Won")});
    ui->grdHistory->setColumnCount(3);
    ui->grdHistory->setHorizontalHeaderLabels({Tr("Pool"), Tr("Number"), Tr("Times drawn")});
}

void frmMyTickets::FillGameList() {
    ui->cboGame->addItem(Tr("All games"), QString());
    QList<const GameList::Entry*> entries;
    for (const GameList::Entry& entry : games.Entries())
        entries << &entry;
    GameChoice::AddEntries(ui->cboGame, entries);
    ui->cboGame->setCurrentIndex(0);
}

void frmMyTickets::RefileStore() {
    if (!store.CanWrite())
        return;
    const std::optional<TicketStore::RefileReport> report = RefileByDate(store, games);
    const QString text =
        report ? RefileReportText(*report)
               : Tr("The draws could not be filed by their dates: %1").arg(store.LastError());
    if (!text.isEmpty())
        QTimer::singleShot(0, this, [this, text] { MsgBox(text, vbInformation, windowTitle()); });
}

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

const Game* frmMyTickets::EraOnDate(const Game* chosen, const QString& dateText, QComboBox* combo) {
    const QDate date = QDate::fromString(dateText.trimmed(), Qt::ISODate);
    if (chosen == nullptr || !date.isValid() || chosen->family.isEmpty() || chosen->InForceOn(date))
        return chosen;
    const GameList::Entry* era = games.Find(chosen->family, date);
    if (era == nullptr || !era->game)
        return chosen;
    const auto answer = QMessageBox::question(
        this, windowTitle(),
        Tr("%1 %2 was not in force on %3; that day's draw was under the rules of %4. Use those "
           "rules?")
            .arg(chosen->name, chosen->DatesText(), date.toString(Qt::ISODate), era->title));
    if (answer != QMessageBox::Yes)
        return chosen;
    combo->setCurrentIndex(std::max(0, combo->findData(era->key)));
    return &*era->game;
}

void frmMyTickets::ShowStoreState() {
    const bool writable = store.CanWrite();
    ui->cmdAddTicket->setEnabled(writable);
    ui->cmdEnterDraw->setEnabled(writable);
    ui->cmdImport->setEnabled(writable);
    // Delete deletes a ticket of the list; on the History tab no ticket is shown to choose.
    ui->cmdDelete->setEnabled(writable && ui->tabViews->currentWidget() == ui->tabTickets);
    ui->cmdRemoveDraw->setEnabled(writable);
}

QString frmMyTickets::ChosenKey() const {
    return ui->cboGame->currentData().toString();
}

const Game* frmMyTickets::FindGame(const QString& key) const {
    const GameList::Entry* entry = games.Find(key);
    return entry != nullptr && entry->game ? &*entry->game : nullptr;
}

QString frmMyTickets::GameTitle(const QString& key) const {
    const GameList::Entry* entry = games.Find(key);
    return entry != nullptr ? entry->title : key;
}

QList<const GameList::Entry*> frmMyTickets::CheckableGames() const {
    QList<const GameList::Entry*> checkable;
    for (const GameList::Entry& entry : games.Entries())
        if (entry.game)
            checkable << &entry;
    return checkable;
}

void frmMyTickets::ShowChecks() {
    QTableWidget* grid = ui->grdChecks;
    grid->setSortingEnabled(false);
    grid->setRowCount(0);
    if (!store.CanRead()) {
        ui->lblSummary->setText(store.Message());
        return;
    }
    const QList<StoredTicket> tickets = store.Tickets(ChosenKey());
    int checked = 0;
    QMap<QString, int> prizes; // tier text -> times won
    const auto addRow = [grid](const StoredTicket& ticket, const QString& game, const QString& draw,
                               const QString& drawn, const QString& won) {
        const int row = grid->rowCount();
        grid->insertRow(row);
        QTableWidgetItem* id = NumberCell(ticket.id);
        grid->setItem(row, colTicket, id);
        grid->setItem(row, colGame, Cell(game));
        grid->setItem(row, colNumbers, Cell(LineText(ticket.main, ticket.extra)));
        grid->setItem(row, colDates, Cell(DatesText(ticket)));
        grid->setItem(row, colDraw, Cell(draw));
        grid->setItem(row, colDrawn, Cell(drawn));
        grid->setItem(row, colWon, Cell(won));
    };
    for (const StoredTicket& ticket : tickets) {
        const QString title = GameTitle(ticket.game);
        const Game* game = FindGame(ticket.game);
        if (game == nullptr) {
            const QString why = ticket.game == GameList::MyPoolsKey()
                                    ? Tr("kept, not checked (My pools)")
                                    : Tr("not checked: the game is not known");
            addRow(ticket, title, QString(), QString(), why);
            continue;
        }
        const QList<StoredDraw> draws = store.Draws(ticket.game, ticket.firstDate, ticket.lastDate);
        if (draws.isEmpty()) {
            addRow(ticket, title, QString(), QString(), Tr("no draw stored yet"));
            continue;
        }
        const TicketChecker checker(*game, draws);
        const std::optional<Ticket> line = checker.LineOf(ticket.main, ticket.extra);
        for (qsizetype index = 0; index < draws.size(); ++index) {
            const StoredDraw& draw = draws[index];
            const std::optional<int> tier = line ? checker.TierWon(*line, index) : std::nullopt;
            QString won;
            if (!tier) {
                won = Tr("not checked: the numbers do not fit the game");
            } else {
                ++checked;
                won = TierText(*game, *tier);
                if (*tier >= 0)
                    ++prizes[game->tiers[*tier].text];
            }
            // An extra draw of the date is named, so its win is not taken for the main draw's.
            const QString when = draw.sequence == 0 ? draw.date.toString(Qt::ISODate)
                                                    : Tr("%1, extra draw %2")
                                                          .arg(draw.date.toString(Qt::ISODate))
                                                          .arg(draw.sequence);
            addRow(ticket, title, when, DrawnText(draw), won);
        }
    }
    grid->setSortingEnabled(true);
    grid->resizeColumnsToContents();

    QString summary = Tr("%1, %2 checked. ")
                          .arg(Plural(int(tickets.size()), "1 ticket", "%1 tickets"),
                               Plural(checked, "1 draw", "%1 draws"));
    if (prizes.isEmpty()) {
        summary += Tr("No prizes.");
    } else {
        QStringList parts;
        for (auto it = prizes.cbegin(); it != prizes.cend(); ++it)
            parts << Tr("%1: %2").arg(it.key()).arg(it.value());
        summary += Tr("Prizes by tier: %1.").arg(parts.join(QStringLiteral(", ")));
    }
    if (!store.Message().isEmpty())
        summary += QLatin1Char('\n') + store.Message();
    ui->lblSummary->setText(summary);
}

void frmMyTickets::ShowHistory() {
    QTableWidget* grid = ui->grdHistory;
    grid->setSortingEnabled(false);
    grid->setRowCount(0);
    const Game* game = FindGame(ChosenKey());
    if (!store.CanRead()) {
        ui->lblVerdict->setText(store.Message());
        return;
    }
    if (game == nullptr) {
        ui->lblVerdict->setText(Tr("Choose a game to see how often each of its numbers was "
                                   "drawn."));
        return;
    }
    const HistoryStats stats = CountHistory(*game, store.Draws(game->id));
    if (stats.draws == 0) {
        ui->lblVerdict->setText(Tr("No draws of %1 are stored yet.").arg(game->Title()));
        return;
    }
    QStringList verdicts;
    verdicts << Plural(stats.draws, "1 draw counted.", "%1 draws counted.");
    const auto addPool = [grid, &verdicts](const PoolHistory& pool) {
        for (qsizetype i = 0; i < pool.counts.size(); ++i) {
            const int row = grid->rowCount();
            grid->insertRow(row);
            grid->setItem(row, 0, Cell(pool.title));
            grid->setItem(row, 1, NumberCell(pool.lowest + i));
            grid->setItem(row, 2, NumberCell(pool.counts[i]));
        }
        verdicts << Tr("%1: %2.").arg(pool.title, pool.Verdict());
    };
    addPool(stats.main);
    if (stats.extra)
        addPool(*stats.extra);
    grid->setSortingEnabled(true);
    grid->resizeColumnsToContents();
    ui->lblVerdict->setText(verdicts.join(QLatin1Char(' ')));
}

void frmMyTickets::cboGame_Click() {
    ShowChecks();
    ShowHistory();
}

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
    if (ticket && error.isEmpty())
        lastEntryGame = gameKey;
    if (!error.isEmpty()) {
        MsgBox(error, vbOKOnly, windowTitle());
        return false;
    }
    ShowChecks();
    return true;
}

bool frmMyTickets::AddTypedDraw(const QString& gameKey, const TypedDraw& typed) {
    const Game* game = FindGame(gameKey);
    QString error;
    std::optional<StoredDraw> draw;
    if (game == nullptr)
        error = Tr("Choose a game for the draw.");
    else
        draw = DrawFromTyped(*game, typed, error);
    if (draw) {
        switch (store.AddDraw(*draw)) {
        case TicketStore::AddResult::Added:
        case TicketStore::AddResult::AlreadyStored:
            break;
        case TicketStore::AddResult::Conflict: {
            // A typed draw that differs from the stored one mends it, once the player says so.
            const std::optional<StoredDraw> stored = store.Draw(draw->game, draw->date);
            const QString question =
                Tr("The draw of %1 on %2 is stored as %3. Replace it with %4, as typed?")
                    .arg(game->Title(), draw->date.toString(Qt::ISODate),
                         stored ? DrawnText(*stored) : QString(), DrawnText(*draw));
            if (stored && QMessageBox::question(this, windowTitle(), question,
                                                QMessageBox::Yes | QMessageBox::No,
                                                QMessageBox::No) == QMessageBox::Yes) {
                if (!store.ReplaceDraw(*stored, *draw))
                    error = Tr("The draw could not be replaced: %1").arg(store.LastError());
            } else {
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
    ShowChecks();
    ShowHistory();
    return true;
}

void frmMyTickets::cmdAddTicket_Click() {
    QComboBox* game = nullptr;
    QLineEdit *main = nullptr, *extra = nullptr, *first = nullptr, *last = nullptr;
    EntryWindow window(this, Tr("Add Ticket"), [&] {
        const Game* era = EraOnDate(FindGame(game->currentData().toString()), first->text(), game);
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
    QLineEdit *date = nullptr, *main = nullptr, *extra = nullptr, *bonus = nullptr;
    EntryWindow window(this, Tr("Enter Draw"), [&] {
        const Game* era = EraOnDate(FindGame(game->currentData().toString()), date->text(), game);
        return AddTypedDraw(era ? era->id : game->currentData().toString(),
                            {date->text(), main->text(), extra->text(), bonus->text()});
    });
    game = window.AddGameChoice(CheckableGames(), DefaultEntryGame());
    date = window.AddText(Tr("&Date:"), Tr("Draw date"), Tr("2024-06-12"));
    main = window.AddText(Tr("&Main numbers:"), Tr("Main numbers"),
                          Tr("in the order they were drawn"));
    extra = window.AddText(Tr("Seco&nd pool:"), Tr("Second-pool numbers"),
                           Tr("stars or Powerball; empty where the game has none"));
    bonus =
        window.AddText(Tr("&Bonus ball:"), Tr("Bonus ball"), Tr("empty where the game has none"));
    date->setFocus();
    window.exec();
}

void frmMyTickets::cmdImport_Click() {
    const QString path = openPathAsker(this);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        MsgBox(
            Tr("%1 could not be read: %2").arg(QDir::toNativeSeparators(path), file.errorString()),
            vbOKOnly, windowTitle());
        return;
    }
    const QString name = QFileInfo(path).fileName();
    const QByteArray bytes = file.readAll();
    ResultFileContents contents = ReadResultFile(bytes);
    // A layout of no known header is read through the columns the user chooses for it.
    if (contents.layout == ResultLayout::Unknown && !bytes.isEmpty()) {
        const std::optional<ColumnChoice> choice = columnAsker(bytes);
        if (!choice)
            return;
        contents = ReadWithColumns(bytes, *choice);
    }
    // The filter names the game of a file that does not name its own.
    const bool named =
        contents.layout != ResultLayout::Plain && contents.layout != ResultLayout::Chosen;
    const ImportReport report =
        ImportContents(store, contents, name, DrawErasOf(games),
                       named ? QString() : PlainFileTarget(games, ChosenKey()));
    QStringList lines;
    if (report.Failed() &&
        (report.layout == ResultLayout::Plain || report.layout == ResultLayout::Chosen) &&
        ChosenKey().isEmpty()) {
        // The store's reason names the terminal's option; here the game is chosen above.
        lines << Tr("Nothing was imported from %1: a plain result file does not name its "
                    "game. Choose the game in the Game list first.")
                     .arg(name);
    } else if (report.Failed()) {
        lines << Tr("Nothing was imported from %1: %2").arg(name, report.error);
    } else {
        lines << Tr("%1 (%2): %3 added, %4 already stored, %5 conflicts, %6 refused.")
                     .arg(name, LayoutName(report.layout))
                     .arg(report.added)
                     .arg(report.alreadyStored)
                     .arg(report.conflicts.size())
                     .arg(report.refused.size());
        for (const RowProblem& problem : report.conflicts)
            lines << Tr("Line %1: %2").arg(problem.line).arg(problem.reason);
        for (const RowProblem& problem : report.refused)
            lines << Tr("Line %1: %2").arg(problem.line).arg(problem.reason);
    }
    MsgBox(lines.join(QLatin1Char('\n')), report.Failed() ? vbOKOnly : vbInformation,
           windowTitle());
    if (!report.Failed())
        OfferFileResults(report, name);
    ShowChecks();
    ShowHistory();
}

bool frmMyTickets::OfferFileResults(const ImportReport& report, const QString& file) {
    if (report.conflicting.isEmpty())
        return false;
    QStringList both;
    QList<std::pair<StoredDraw, StoredDraw>> pairs;
    for (const StoredDraw& fromFile : report.conflicting) {
        const std::optional<StoredDraw> stored =
            store.Draw(fromFile.game, fromFile.date, fromFile.sequence);
        if (!stored)
            continue;
        pairs.append({*stored, fromFile});
        if (both.size() < 10)
            both << Tr("%1: stored %2 (%3); the file has %4")
                        .arg(fromFile.date.toString(Qt::ISODate), DrawnText(*stored),
                             stored->source, DrawnText(fromFile));
    }
    if (pairs.isEmpty())
        return false;
    if (pairs.size() > both.size())
        both << Tr("and %1 more").arg(pairs.size() - both.size());
    const QString question =
        Tr("%1 differs from the stored draws of %2 dates:\n%3\n\nKeep the file's results "
           "instead? No keeps the stored ones.")
            .arg(file)
            .arg(pairs.size())
            .arg(both.join(u'\n'));
    if (QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes)
        return false;
    for (const auto& [stored, fromFile] : pairs)
        if (!store.ReplaceDraw(stored, fromFile)) {
            MsgBox(Tr("The draw of %1 could not be replaced: %2")
                       .arg(stored.date.toString(Qt::ISODate), store.LastError()),
                   vbOKOnly, windowTitle());
            return true;
        }
    return true;
}

void frmMyTickets::cmdRemoveDraw_Click() {
    QComboBox* game = nullptr;
    QLineEdit* date = nullptr;
    EntryWindow window(this, Tr("Remove Draw"), [&] {
        const Game* era = EraOnDate(FindGame(game->currentData().toString()), date->text(), game);
        QString error;
        const std::optional<QDate> day = TypedDate(date->text(), Tr("draw date"), error);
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
        const QString question =
            Tr("Remove the draw of %1 on %2, %3 (from %4)? The tickets stay; "
               "they are no longer checked against it.")
                .arg(era->Title(), day->toString(Qt::ISODate), DrawnText(*stored), stored->source);
        if (QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) != QMessageBox::Yes)
            return false;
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
    const auto fill = [&] {
        list->clear();
        bool read = false;
        for (const TicketStore::ImportRecord& import : store.Imports(&read)) {
            auto* item = new QListWidgetItem(
                Tr("%1, %2: %3 draws added, %4 still stored")
                    .arg(import.file, QLocale().toString(import.imported, QLocale::ShortFormat))
                    .arg(import.added)
                    .arg(import.stored));
            item->setData(Qt::UserRole, import.id);
            list->addItem(item);
        }
        if (!read)
            list->addItem(Tr("The imports could not be read: %1").arg(store.LastError()));
        list->setCurrentRow(list->count() - 1);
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
        const std::optional<int> removed = store.UndoImport(item->data(Qt::UserRole).toLongLong());
        if (!removed)
            MsgBox(Tr("The import could not be undone: %1").arg(store.LastError()), vbOKOnly,
                   windowTitle());
        fill();
        ShowChecks();
        ShowHistory();
    });
    fill();
    list->setFocus();
    window.exec();
}

void frmMyTickets::cmdDelete_Click() {
    QTableWidget* grid = ui->grdChecks;
    const int row = grid->currentRow();
    if (row < 0 || grid->item(row, colTicket) == nullptr) {
        MsgBox(Tr("Choose the ticket to delete in the list first."), vbOKOnly, windowTitle());
        return;
    }
    const qint64 id = grid->item(row, colTicket)->data(Qt::DisplayRole).toLongLong();
    const QString question =
        Tr("Delete ticket %1 (%2: %3)? Its checks go with it; the draws stay.")
            .arg(id)
            .arg(grid->item(row, colGame)->text(), grid->item(row, colNumbers)->text());
    if (QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes)
        return;
    if (!store.RemoveTicket(id))
        MsgBox(Tr("The ticket could not be deleted: %1").arg(store.LastError()), vbOKOnly,
               windowTitle());
    ShowChecks();
}

QByteArray frmMyTickets::ChecksCsv() const {
    const QTableWidget* grid = ui->grdChecks;
    QStringList rows;
    QStringList header;
    for (int column = 0; column < grid->columnCount(); ++column)
        header << QuickFormat::CsvField(grid->horizontalHeaderItem(column)->text());
    rows << header.join(QLatin1Char(','));
    for (int row = 0; row < grid->rowCount(); ++row) {
        QStringList fields;
        for (int column = 0; column < grid->columnCount(); ++column) {
            const QTableWidgetItem* item = grid->item(row, column);
            fields << QuickFormat::CsvField(item != nullptr ? item->text() : QString());
        }
        rows << fields.join(QLatin1Char(','));
    }
    return (rows.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

void frmMyTickets::cmdExport_Click() {
    const QString path = savePathAsker(this);
    if (path.isEmpty())
        return;
    SaveChosenFile(path, ChecksCsv(), Tr("checks"), windowTitle());
}

void frmMyTickets::cmdHelp_Click() {
    modCommon_Internet::OpenHelpPage(QStringLiteral("tickets.html"));
}

void frmMyTickets::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        cmdHelp_Click();
        return;
    }
    // Delete in the list of tickets asks to delete the chosen one, as the button does.
    if (event->key() == Qt::Key_Delete && focusWidget() == ui->grdChecks &&
        ui->cmdDelete->isEnabled()) {
        cmdDelete_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

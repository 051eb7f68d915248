#include "dialogs/frmMyTickets.h"

#include "ui_frmMyTickets.h"

#include "dialogs/BackgroundRun.h"
#include "dialogs/ChooseSaveFile.h"
#include "dialogs/ClassicGrid.h"
#include "dialogs/DrawTicketsModel.h"
#include "dialogs/GameChoice.h"
#include "dialogs/HistoryPanel.h"
#include "dialogs/ResultUpdatePanel.h"
#include "dialogs/SetChancesLabel.h"
#include "dialogs/TicketWinsModel.h"
#include "dialogs/frmGameProblems.h"
#include "dialogs/frmImportColumns.h"
#include "dialogs/frmLedger.h"
#include "promo/modCommon_Internet.h"
#include "quickpicks/QuickFormat.h"
#include "runtime/Fonts.h"
#include "runtime/MsgBox.h"
#include "runtime/WindowLook.h"
#include "store/ResultFamilies.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMap>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTimer>

namespace {

constexpr int kRowHeight = 16;
// Columns sized to their contents look at this many rows, so a long list costs no more to
// fit than a short one; the header is always measured whole.
constexpr int kRowsMeasured = 200;

QString Tr(const char* text) {
    return QCoreApplication::translate("frmMyTickets", text);
}

QString Plural(int count, const char* one, const char* many) {
    return count == 1 ? Tr(one) : Tr(many).arg(QLocale().toString(count));
}

} // namespace

frmMyTickets::frmMyTickets(const QString& databasePath, std::optional<GameList> games_,
                           QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::frmMyTickets>()),
      games(games_ ? std::move(*games_) : GameList::ForProgram()) {
    ui->setupUi(this);
    ticketModel = new TicketWinsModel(this);
    shownTickets = new TicketFilterModel(this);
    shownTickets->setSourceModel(ticketModel);
    ui->grdChecks->setModel(shownTickets);
    details = new TicketDetailsModel(this);
    ui->tblWins->setModel(details);
    drawList = new DrawListModel(this);
    ui->tblDraws->setModel(drawList);
    drawTickets = new DrawTicketsModel(this);
    ui->tblDrawTickets->setModel(drawTickets);
    drawChances = new SetChancesLabel(ui->lblDrawChances, SetChancesLabel::Noun::Tickets, this);
    importRun = new BackgroundRun(this);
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
    settingsFiles = &CurrentSettingsFiles;
    claimDaysAsker = &frmMyTickets::AskClaimDays;

    connect(ui->cboLottery, &QComboBox::activated, this, &frmMyTickets::cboLottery_Click);
    connect(ui->cmdAddTicket, &QPushButton::clicked, this, &frmMyTickets::cmdAddTicket_Click);
    connect(ui->cmdEnterDraw, &QPushButton::clicked, this, &frmMyTickets::cmdEnterDraw_Click);
    connect(ui->cmdImport, &QPushButton::clicked, this, &frmMyTickets::cmdImport_Click);
    connect(ui->cmdDelete, &QPushButton::clicked, this, &frmMyTickets::cmdDelete_Click);
    connect(ui->cmdRemoveDraw, &QPushButton::clicked, this, &frmMyTickets::cmdRemoveDraw_Click);
    connect(ui->tabViews, &QTabWidget::currentChanged, this, &frmMyTickets::ShowStoreState);
    connect(ui->cmdImports, &QPushButton::clicked, this, &frmMyTickets::cmdImports_Click);
    connect(ui->cmdLedger, &QPushButton::clicked, this, &frmMyTickets::cmdLedger_Click);
    connect(ui->cmdExport, &QPushButton::clicked, this, &frmMyTickets::cmdExport_Click);
    connect(ui->cmdHelp, &QPushButton::clicked, this, &frmMyTickets::cmdHelp_Click);
    connect(ui->cmdPrint, &QPushButton::clicked, this, &frmMyTickets::cmdPrint_Click);
    connect(ui->chkWinnersOnly, &QCheckBox::clicked, this, &frmMyTickets::chkWinnersOnly_Click);
    connect(ui->chkToClaim, &QCheckBox::clicked, this, &frmMyTickets::chkToClaim_Click);
    connect(ui->cmdMarkClaimed, &QPushButton::clicked, this, &frmMyTickets::cmdMarkClaimed_Click);
    connect(ui->cmdClaimDays, &QPushButton::clicked, this, &frmMyTickets::cmdClaimDays_Click);
    connect(ui->tblWins->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &frmMyTickets::ShowClaimButton);
    connect(ui->grdChecks->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &frmMyTickets::ShowDetails);
    connect(ui->tblDraws->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &frmMyTickets::ShowDrawTickets);
    connect(ui->cmdCancelImport, &QPushButton::clicked, importRun, &BackgroundRun::Cancel);
    connect(importRun, &BackgroundRun::Progressed, this, [this](qint64 done, qint64 total) {
        ui->prgImport->setValue(total > 0 ? int(done * 1000 / total) : 0);
    });
    connect(ui->cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    FillGameList();
    store.Open(databasePath);
    // Made once the store is open, and empty until its tab is first shown.
    history = new HistoryPanel(store, games, {}, ui->tabHistory);
    ui->layHistory->addWidget(history);
    connect(ui->tabViews, &QTabWidget::currentChanged, this, &frmMyTickets::ShowHistoryIfSeen);
    RefileStore();
    ShowStoreState();
    ShowImportRunning(false);
    ShowChecks();
    ShowHistory();
    ui->cboLottery->setFocus();
    AddResultUpdates();
}

void frmMyTickets::AddResultUpdates() {
    resultUpdates = new ResultUpdatePanel(
        this, store, games, [this] { return ChosenKey(); },
        WindowChoices(QStringLiteral("My Tickets"), &CurrentSettingsFiles));
    // In the button column under Print; the setting, and while an update runs the progress
    // and Cancel, on the row of the game list.
    ui->layButtons->insertWidget(ui->layButtons->indexOf(ui->cmdPrint) + 1,
                                 resultUpdates->UpdateButton());
    int at = ui->layTop->indexOf(ui->cboLottery) + 1;
    for (QWidget* shown : {static_cast<QWidget*>(resultUpdates->OnOpenSetting()),
                           static_cast<QWidget*>(resultUpdates->ProgressText()),
                           static_cast<QWidget*>(resultUpdates->ProgressBar()),
                           static_cast<QWidget*>(resultUpdates->CancelButton())})
        ui->layTop->insertWidget(at++, shown);
    ui->layTop->insertStretch(at);
    setTabOrder(ui->cmdPrint, resultUpdates->UpdateButton());
    setTabOrder(resultUpdates->UpdateButton(), ui->cmdRemoveDraw);
    setTabOrder(ui->cboLottery, resultUpdates->OnOpenSetting());
    setTabOrder(resultUpdates->OnOpenSetting(), ui->chkWinnersOnly);
    connect(resultUpdates, &ResultUpdatePanel::Finished, this,
            [this](const QList<SourceOutcome>& outcomes) {
                const QDateTime seen = check ? check->NewestStored() : QDateTime();
                ShowChecks();
                ShowHistory();
                if (check)
                    ShowNewWins(check->WinsStoredAfter(seen));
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
    settingsFiles = files;
    resultUpdates->SetChoices(WindowChoices(QStringLiteral("My Tickets"), std::move(files)));
    // The claim-by dates follow the player's periods in the file now named.
    ShowChecks();
}

frmMyTickets::~frmMyTickets() = default;

void frmMyTickets::ApplyDesignLook() {
    setFont(DesignFont(8.25));
    UseClassicFrames(this);
    UseNoticeColours();
    ui->lblNewWins->hide();
    // The tab bar, not the tab widget, takes the focus, so it carries the name.
    ui->tabViews->tabBar()->setAccessibleName(ui->tabViews->accessibleName());
    for (QTableView* grid :
         {static_cast<QTableView*>(ui->grdChecks), ui->tblWins, ui->tblDraws, ui->tblDrawTickets}) {
        UseClassicGrid(grid, kRowHeight + 2);
        // The columns sort on a click here: a list of tickets is read in many orders.
        grid->horizontalHeader()->setSectionsClickable(true);
        grid->horizontalHeader()->setFixedHeight(qRound((kRowHeight + 4) * DesktopTextScale()));
        grid->horizontalHeader()->setResizeContentsPrecision(kRowsMeasured);
    }
    ui->grdChecks->setSortingEnabled(true);
    ui->grdChecks->sortByColumn(TicketWinsModel::colTicket, Qt::AscendingOrder);
    ui->splTickets->setStretchFactor(0, 3);
    ui->splTickets->setStretchFactor(1, 1);
    ui->splByDraw->setStretchFactor(0, 2);
    ui->splByDraw->setStretchFactor(1, 1);
}

void frmMyTickets::FillGameList() {
    ui->cboLottery->addItem(Tr("All games"), QString());
    QList<const GameList::Entry*> entries;
    for (const GameList::Entry& entry : games.Entries())
        entries << &entry;
    GameChoice::AddEntries(ui->cboLottery, entries);
    ui->cboLottery->setCurrentIndex(0);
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

void frmMyTickets::ShowStoreState() {
    const bool writable = store.CanWrite() && !importRun->Running();
    ui->cmdAddTicket->setEnabled(writable);
    ui->cmdEnterDraw->setEnabled(writable);
    ui->cmdImport->setEnabled(writable);
    // Delete deletes a ticket of the list; on the History tab no ticket is shown to choose.
    ui->cmdDelete->setEnabled(writable && ui->tabViews->currentWidget() == ui->tabTickets);
    ui->cmdRemoveDraw->setEnabled(writable);
}

QString frmMyTickets::ChosenKey() const {
    return ui->cboLottery->currentData().toString();
}

const Game* frmMyTickets::FindGame(const QString& key) const {
    const GameList::Entry* entry = games.Find(key);
    return entry != nullptr && entry->game ? &*entry->game : nullptr;
}

QString frmMyTickets::GameTitle(const QString& key) const {
    const GameList::Entry* entry = games.Find(key);
    return entry != nullptr ? entry->title : key;
}

void frmMyTickets::ShowChecks() {
    if (!store.CanRead()) {
        ApplyCheck(nullptr);
        return;
    }
    ApplyCheck(std::make_shared<const CheckedTickets>(
        CheckTickets(store, games, QDate::currentDate(), OwnClaimPeriods())));
}

void frmMyTickets::ApplyCheck(std::shared_ptr<const CheckedTickets> checked) {
    check = std::move(checked);
    details->Show(nullptr, -1);
    ticketModel->SetCheck(check);
    ShowToClaim();
    ShowFiltered();
}

void frmMyTickets::ShowFiltered() {
    const QString game = ChosenKey();
    const bool winnersOnly = ui->chkWinnersOnly->isChecked();
    shownTickets->SetFilter(game, winnersOnly,
                            ui->chkToClaim->isChecked() ? std::optional(ticketsToClaim)
                                                        : std::nullopt);
    drawList->Show(check, game, winnersOnly);
    ShowDetails();
    ShowDrawTickets();
    FitColumns();
    if (!store.CanRead()) {
        ui->lblSummary->setText(store.Message());
        return;
    }
    if (check && !check->error.isEmpty()) {
        ui->lblSummary->setText(Tr("The tickets could not be checked: %1").arg(check->error));
        return;
    }
    int checked = 0;
    QMap<QString, int> prizes; // tier text -> times won
    for (int row = 0; row < shownTickets->rowCount(); ++row) {
        const TicketRow& ticket =
            ticketModel->Row(shownTickets->mapToSource(shownTickets->index(row, 0)).row());
        checked += ticket.drawsChecked;
        if (ticket.wins.empty())
            continue;
        const Game& era = *check->games.constFind(ticket.ticket.game);
        for (const TicketRow::Won& won : ticket.wins)
            ++prizes[era.tiers[won.tier].text];
    }
    QString summary = Tr("%1, %2 checked. ")
                          .arg(Plural(shownTickets->rowCount(), "1 ticket", "%1 tickets"),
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

void frmMyTickets::ShowDetails() {
    const QModelIndex current = ui->grdChecks->currentIndex();
    details->Show(check, current.isValid() ? shownTickets->mapToSource(current).row() : -1);
    ui->tblWins->resizeColumnsToContents();
    ShowClaimButton();
}

void frmMyTickets::ShowDrawTickets() {
    const QModelIndex current = ui->tblDraws->currentIndex();
    const DrawRow* draw = current.isValid() ? drawList->Draw(current.row()) : nullptr;
    drawTickets->Show(check, draw);
    ui->tblDrawTickets->resizeColumnsToContents();
    const Game* game = draw != nullptr ? FindGame(draw->game) : nullptr;
    std::vector<Ticket> lines = drawTickets->Lines();
    if (game != nullptr && !lines.empty())
        drawChances->Start(*game, std::move(lines));
    else
        drawChances->Clear();
}

void frmMyTickets::FitColumns() {
    for (QTableView* grid : {static_cast<QTableView*>(ui->grdChecks), ui->tblDraws})
        grid->resizeColumnsToContents();
}

void frmMyTickets::ShowHistory() {
    historyStale = true;
    ShowHistoryIfSeen();
}

void frmMyTickets::ShowHistoryIfSeen() {
    if (!historyStale || ui->tabViews->currentWidget() != ui->tabHistory)
        return;
    historyStale = false;
    history->SetGame(ChosenKey());
}

void frmMyTickets::cboLottery_Click() {
    ShowFiltered();
    ShowHistory();
}

void frmMyTickets::chkWinnersOnly_Click() {
    ShowFiltered();
}

void frmMyTickets::cmdDelete_Click() {
    const QModelIndex current = ui->grdChecks->currentIndex();
    if (!current.isValid()) {
        MsgBox(Tr("Choose the ticket to delete in the list first."), vbOKOnly, windowTitle());
        return;
    }
    const TicketRow& row = ticketModel->Row(shownTickets->mapToSource(current).row());
    const qint64 id = row.ticket.id;
    const QString question = Tr("Delete ticket %1 (%2: %3)? Its checks go with it; the draws stay.")
                                 .arg(id)
                                 .arg(row.title, row.numbers);
    if (QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes)
        return;
    if (!store.RemoveTicket(id))
        MsgBox(Tr("The ticket could not be deleted: %1").arg(store.LastError()), vbOKOnly,
               windowTitle());
    ShowChecks();
}

QByteArray frmMyTickets::ChecksCsv() const {
    QStringList rows;
    QStringList header;
    for (int column = 0; column < shownTickets->columnCount(); ++column)
        header << QuickFormat::CsvField(
            shownTickets->headerData(column, Qt::Horizontal).toString());
    rows << header.join(QLatin1Char(','));
    for (int row = 0; row < shownTickets->rowCount(); ++row) {
        QStringList fields;
        for (int column = 0; column < shownTickets->columnCount(); ++column)
            fields << QuickFormat::CsvField(shownTickets->index(row, column).data().toString());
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

void frmMyTickets::cmdLedger_Click() {
    // The ledger reads the same store through a connection of its own, so it sees what this
    // window stored a moment ago; both only read while it is open.
    frmLedger ledger(store.Path(), games, this);
    ledger.exec();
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

void frmMyTickets::reject() {
    importRun->Cancel();
    QDialog::reject();
}

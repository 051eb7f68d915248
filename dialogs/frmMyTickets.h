#pragma once

#include "dialogs/CheckedTickets.h"
#include "dialogs/WindowChoices.h"
#include "games/GameList.h"
#include "store/ResultColumns.h"
#include "store/ResultImport.h"
#include "store/TicketStore.h"
#include "store/TypedEntry.h"

#include <QDialog>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class BackgroundRun;
class DrawListModel;
class DrawTicketsModel;
class HistoryPanel;
class QComboBox;
class QPrinter;
class ResultUpdatePanel;
class SetChancesLabel;
class TicketDetailsModel;
class TicketFilterModel;
class TicketWinsModel;

namespace Ui {
class frmMyTickets;
}

// My Tickets: the tickets the player keeps, each checked against every stored draw it was
// for, with what it won in money and what it cost; the draws come in by hand or from the
// result files lotteries publish, an import running on a worker thread. A By draw tab groups
// the tickets by the draw they were for, with the chances of that set; a history tab counts
// each number of a game over its draws. Built afresh at each opening and shown modally. A store
// that cannot be used is told in the window; nothing else of the program depends on it.
class frmMyTickets : public QDialog {
    Q_OBJECT

public:
    // databasePath: the store to open (the program's own by default). games: the list the
    // tickets' games are looked up in; the running program's list when none is given.
    explicit frmMyTickets(const QString& databasePath = TicketStore::DefaultPath(),
                          std::optional<GameList> games = std::nullopt, QWidget* parent = nullptr);
    ~frmMyTickets() override;

    // Asks for a file to write or to read; the empty text cancels. File dialogs by default;
    // tests answer in their place.
    using PathAsker = std::function<QString(QWidget* parent)>;
    void SetSavePathAsker(PathAsker asker) { savePathAsker = std::move(asker); }
    void SetOpenPathAsker(PathAsker asker) { openPathAsker = std::move(asker); }
    // Asks which columns hold the draw in a file of no known layout; nullopt cancels.
    using ColumnAsker = std::function<std::optional<ColumnChoice>(const QByteArray& bytes)>;
    void SetColumnAsker(ColumnAsker asker) { columnAsker = std::move(asker); }

    // The player's own claim period for a lottery, asked with what its game file says;
    // false cancels, and `days` nullopt goes back to the game file's period.
    struct ClaimDaysQuestion {
        QString family;
        QString title;    // the lottery, in words
        int fileDays = 0; // the game file's period; 0 where it publishes none
        QString fileRule; // whose rule that is, where it differs by place
        std::optional<int> own;
    };
    using ClaimDaysAsker = std::function<bool(QWidget* parent, const ClaimDaysQuestion& question,
                                              std::optional<int>& days)>;
    void SetClaimDaysAsker(ClaimDaysAsker asker) { claimDaysAsker = std::move(asker); }
    // The window's own question: a spin box of days, its lowest value the game file's period.
    static bool AskClaimDays(QWidget* parent, const ClaimDaysQuestion& question,
                             std::optional<int>& days);

    // Stores a typed ticket or draw for the game with that key; a refusal is told in a
    // message box and nothing is stored. The entry windows end here.
    bool AddTypedTicket(const QString& gameKey, const TypedTicket& typed);
    bool AddTypedDraw(const QString& gameKey, const TypedDraw& typed);

    void cboLottery_Click();
    void cmdAddTicket_Click();
    void cmdEnterDraw_Click();
    void cmdImport_Click();
    void cmdDelete_Click();
    void cmdExport_Click();
    void cmdRemoveDraw_Click();
    void cmdImports_Click();
    void cmdLedger_Click();
    void cmdHelp_Click();
    void cmdPrint_Click();
    void chkWinnersOnly_Click();
    void chkToClaim_Click();
    void cmdMarkClaimed_Click();
    void cmdClaimDays_Click();

    // The import under way, if any; tests hold it at a step through its seam.
    BackgroundRun* ImportRun() const { return importRun; }
    // The printout Print sends to the printer chosen, written to a PDF file instead.
    bool PrintToPdf(const QString& path);
    // The chances of the tickets of the draw chosen in the By draw tab.
    SetChancesLabel* DrawChances() const { return drawChances; }
    HistoryPanel* History() const { return history; }

    // "Update Results", its setting and its progress, and the player's own claim periods;
    // they are kept in the settings file `files` names (the program's own unless a test
    // gives another).
    ResultUpdatePanel* ResultUpdates() const { return resultUpdates; }
    void SetSettingsFiles(std::function<SettingsFiles()> files);

    // The ticket table as CSV (RFC 4180): a header row, then one row per ticket in the order
    // shown.
    QByteArray ChecksCsv() const;

    // An import under way is cancelled with the window; nothing of it is kept.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ApplyDesignLook();
    void AddResultUpdates();
    void FillGameList();
    // Offers to keep a file's results over the stored ones they differ from; true when any
    // was replaced.
    bool OfferFileResults(const ImportReport& report, const QString& file);
    // Files what an older version stored under other rules by their dates, and says so.
    void RefileStore();
    void ShowStoreState();
    // Checks every ticket afresh, after a change to the store.
    void ShowChecks();
    // Shows a check made here or by a worker; the views below only filter it.
    void ApplyCheck(std::shared_ptr<const CheckedTickets> checked);
    void ShowFiltered();
    // The player's own claim periods, from the settings file the window was given.
    ClaimPeriods OwnClaimPeriods() const;
    // "Mark Claimed" or its undo, as the chosen win stands.
    void ShowClaimButton();
    // The line at the top naming the wins to claim within the reminder's days, and the
    // choice of showing only their tickets.
    void ShowToClaim();
    void UseNoticeColours();
    // After an import or an update: the wins in the draws it stored, told at the top.
    void ShowNewWins(const QList<TicketWin>& wins);
    void ShowDetails();
    void ShowDrawTickets();
    void FitColumns();
    // The History tab follows the game chosen and the draws stored; it is drawn again only
    // when shown, so a change elsewhere costs no chart the player is not looking at.
    void ShowHistory();
    void ShowHistoryIfSeen();
    void Print(QPrinter& printer);
    // Imports a file of a known layout on the worker thread; the rest of the import is the
    // column-choice path, on this thread.
    // Imports the file at `path` on a worker thread, read through `columns` where it is of
    // no known layout.
    void ImportInBackground(const QString& path, const QString& plainGame,
                            const std::optional<ColumnChoice>& columns = std::nullopt);
    // Asks which columns hold the draw (shown the file's first lines, `head`), then imports.
    void ImportWithColumns(const QByteArray& head, const QString& path);
    void ReportImport(const ImportReport& report, const QString& name);
    void ShowImportRunning(bool running, const QString& name = {});
    QString GameTitle(const QString& key) const;
    const Game* FindGame(const QString& key) const;
    QString ChosenKey() const;
    // The games a ticket or a draw can be typed for: every game but "My pools".
    QList<const GameList::Entry*> CheckableGames() const;
    // The era of the chosen game's lottery in force on the typed date, where that is another
    // era and the player takes it; otherwise the chosen game. `combo` shows the one taken.
    const Game* EraOnDate(const Game* chosen, const QString& dateText, QComboBox* combo);
    // The game a new ticket or draw starts on: the chosen filter's, or today's era of the
    // lottery last typed for.
    QString DefaultEntryGame() const;

    std::unique_ptr<Ui::frmMyTickets> ui;
    GameList games;
    QString lastEntryGame;
    TicketStore store;
    PathAsker savePathAsker;
    PathAsker openPathAsker;
    ColumnAsker columnAsker;
    ResultUpdatePanel* resultUpdates = nullptr;
    std::shared_ptr<const CheckedTickets> check;
    TicketWinsModel* ticketModel = nullptr;
    TicketFilterModel* shownTickets = nullptr;
    TicketDetailsModel* details = nullptr;
    DrawListModel* drawList = nullptr;
    DrawTicketsModel* drawTickets = nullptr;
    SetChancesLabel* drawChances = nullptr;
    BackgroundRun* importRun = nullptr;
    HistoryPanel* history = nullptr;
    std::function<SettingsFiles()> settingsFiles;
    ClaimDaysAsker claimDaysAsker;
    QSet<qint64> ticketsToClaim; // with a win to claim soon
    bool historyStale = true;
};

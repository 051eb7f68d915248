#include "DialogTestSupport.h"

#include "catalogue/modORV.h"
#include "dialogs/BackgroundRun.h"
#include "dialogs/CheckedTickets.h"
#include "dialogs/HistoryPanel.h"
#include "dialogs/SetChancesLabel.h"
#include "dialogs/TicketWinsModel.h"
#include "dialogs/frmLedger.h"
#include "dialogs/frmMyTickets.h"
#include "games/BuiltInGames.h"
#include "games/GameFolders.h"
#include "settings/ClaimPeriodSettings.h"

#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <cmath>

namespace {

GameList TestGames() {
    return GameList(BuiltInGames::All(),
                    GameFolders::Load({QStringLiteral(ORV_SHIPPED_GAMES_DIR)}).games);
}

StoredDraw MakeDraw(const QString& game, const QDate& date, QList<int> main, QList<int> extra,
                    std::optional<int> bonus) {
    StoredDraw draw;
    draw.game = game;
    draw.date = date;
    draw.main = std::move(main);
    draw.extra = std::move(extra);
    draw.bonus = bonus;
    draw.source = QStringLiteral("test");
    return draw;
}

StoredTicket MakeTicket(const QString& game, QList<int> main, QList<int> extra,
                        const QDate& first = {}, const QDate& last = {}) {
    StoredTicket ticket;
    ticket.game = game;
    ticket.main = std::move(main);
    ticket.extra = std::move(extra);
    ticket.firstDate = first;
    ticket.lastDate = last;
    return ticket;
}

// Answers every message box the window shows with Yes (or OK), keeping each one's text.
class SaysYes {
public:
    QStringList asked;

    SaysYes() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            asked << box->text();
            QAbstractButton* button = box->button(QMessageBox::Yes);
            (button != nullptr ? button : box->button(QMessageBox::Ok))->click();
        });
        timer.start(10);
    }

private:
    QTimer timer;
};

QTableView* Grid(const frmMyTickets& window, const char* name) {
    return window.findChild<QTableView*>(QLatin1String(name));
}

int Rows(const QTableView* grid) {
    return grid->model()->rowCount();
}

QString Text(const QTableView* grid, int row, int column) {
    return grid->model()->index(row, column).data().toString();
}

// One row of a table, its columns joined by " | ".
QString RowText(const QTableView* grid, int row) {
    QStringList texts;
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        texts << Text(grid, row, column);
    return texts.join(QStringLiteral(" | "));
}

// The row of the ticket table whose Numbers column is `numbers`; -1 for none.
int TicketRowOf(const QTableView* grid, const QString& numbers) {
    for (int row = 0; row < Rows(grid); ++row)
        if (Text(grid, row, 2) == numbers)
            return row;
    return -1;
}

QString SummaryText(const frmMyTickets& window) {
    return window.findChild<QLabel*>(QStringLiteral("lblSummary"))->text();
}

// The texts of one column, top to bottom.
QStringList Column(const QTableView* grid, int column) {
    QStringList texts;
    for (int row = 0; row < Rows(grid); ++row)
        texts << Text(grid, row, column);
    return texts;
}

constexpr int kGameColumn = 1;
constexpr int kDrawsCheckedColumn = 4;
constexpr int kBestColumn = 6;
constexpr int kWonColumn = 7;

// Runs an import to its end, its messages answered by whoever watches them.
bool ImportAndWait(frmMyTickets& window) {
    QSignalSpy finished(window.ImportRun(), &BackgroundRun::Finished);
    window.cmdImport_Click();
    return !window.ImportRun()->Running() || finished.wait(120000);
}

void ChooseGame(frmMyTickets& window, const QString& key) {
    auto* combo = window.findChild<QComboBox*>(QStringLiteral("cboLottery"));
    combo->setCurrentIndex(combo->findData(key));
    window.cboLottery_Click();
}

} // namespace

class TestMyTickets : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    QString database;

private slots:
    void initTestCase() {
        modORV::LoadLotteries();
        DialogTest::UseDesignFonts();
    }

    // A fresh store for each test: two UK Lotto draws, a Powerball draw, and a ticket of
    // each game plus one for "My pools".
    void init() {
        database = folder.filePath(QStringLiteral("%1.db").arg(QTest::currentTestFunction()));
        QFile::remove(database);
        TicketStore store;
        QVERIFY(store.Open(database));
        const QString lotto = QStringLiteral("uk-lotto-2015");
        const QString powerball = QStringLiteral("powerball-2015");
        QCOMPARE(store.AddDraw(MakeDraw(lotto, {2024, 6, 12}, {59, 40, 13, 42, 41, 51}, {}, 5)),
                 TicketStore::AddResult::Added);
        QCOMPARE(store.AddDraw(MakeDraw(lotto, {2024, 6, 15}, {1, 2, 3, 4, 5, 6}, {}, 7)),
                 TicketStore::AddResult::Added);
        QCOMPARE(store.AddDraw(MakeDraw(powerball, {2023, 7, 31}, {2, 11, 48, 58, 65}, {13}, {})),
                 TicketStore::AddResult::Added);
        QVERIFY(store.AddTicket(
            MakeTicket(lotto, {13, 40, 20, 21, 22, 23}, {}, {2024, 6, 12}, {2024, 6, 15})));
        QVERIFY(store.AddTicket(MakeTicket(powerball, {2, 11, 48, 1, 3}, {13})));
        QVERIFY(store.AddTicket(MakeTicket(GameList::MyPoolsKey(), {1, 2, 3}, {})));
    }

    // One row a ticket, checked against every draw of its dates: the best tier with its prize,
    // the known amounts won (a free ticket at the price of a play), what its plays cost at
    // the era's price, and the claim-by date of its win; a "My pools" ticket kept unchecked.
    void ticketRowsShowWinsInMoney_data() {
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<QString>("row");
        QTest::addRow("two draws, a free ticket")
            << "13, 40, 20, 21, 22, 23"
            << "UK: Lotto | 13, 40, 20, 21, 22, 23 | 2024-06-12 to 2024-06-15 | 2 | 1 | "
               "Match 2 (Free Lotto Lucky Dip) | 2.00 GBP | 4.00 GBP | passed on 2024-12-09";
        QTest::addRow("every draw, a fixed prize")
            << "2, 11, 48, 1, 3 + 13"
            << "USA: Powerball | 2, 11, 48, 1, 3 + 13 | every draw | 1 | 1 | "
               "3 + Powerball ($100) | 100.00 USD | 2.00 USD | passed on 2024-07-30";
        QTest::addRow("My pools")
            << "1, 2, 3"
            << "My pools | 1, 2, 3 | every draw |  |  | kept, not checked (My pools) |  |  | ";
    }
    void ticketRowsShowWinsInMoney() {
        QFETCH(QString, numbers);
        QFETCH(QString, row);
        frmMyTickets window(database, TestGames());
        QTableView* grid = Grid(window, "grdChecks");
        QCOMPARE(Rows(grid), 3);
        const int at = TicketRowOf(grid, numbers);
        QVERIFY(at >= 0);
        QCOMPARE(RowText(grid, at).section(QStringLiteral(" | "), 1), row);
        QVERIFY2(SummaryText(window).startsWith("3 tickets, 3 draws checked. Prizes by tier:"),
                 qPrintable(SummaryText(window)));
        QVERIFY(SummaryText(window).contains("Match 2: 1"));
        QVERIFY(SummaryText(window).contains("3 + Powerball: 1"));
    }

    // The sums of one ticket, with an extra draw held on 2024-06-12 beside the main one: an
    // extra draw is checked but costs no play; a free ticket counts at the price of a play
    // and fixed amounts add up; a shared prize is counted as of unknown amount; the claim-by
    // date is the nearest still ahead of the wins not claimed, or the last passed once none
    // is, by the player's own period where one is set.
    void checkSumsMoneyAndClaims_data() {
        QTest::addColumn<QList<int>>("main");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QList<QDate>>("claimed"); // main draws whose win is marked claimed
        QTest::addColumn<int>("ownDays");          // 0: the game file's period
        QTest::addColumn<qint64>("jackpotPaid");   // what the 15 June draw's jackpot paid
        QTest::addColumn<QString>(
            "expected"); // draws checked | plays | wins | best | won | cost | claim
        const QDate first(2024, 6, 12);
        QTest::addRow("extra draw checked, not paid")
            << QList<int>{13, 40, 20, 21, 22, 23} << first << QDate(2024, 6, 20) << QList<QDate>{}
            << 0 << qint64(0) << "3 | 2 | 2 | Match 3 (£30) | 32.00 GBP | 4.00 GBP | 2024-12-09";
        QTest::addRow("the nearest claim still ahead")
            << QList<int>{13, 40, 1, 2, 3, 4} << first << QDate(2024, 12, 10) << QList<QDate>{} << 0
            << qint64(0) << "3 | 2 | 3 | Match 4 | 144.00 GBP | 4.00 GBP | 2024-12-12";
        QTest::addRow("a shared prize, every claim passed")
            << QList<int>{1, 2, 3, 4, 5, 6} << QDate(2024, 6, 15) << QDate(2025, 1, 1)
            << QList<QDate>{} << 0 << qint64(0)
            << "1 | 1 | 1 | Match 6 (Jackpot) | 1 of unknown amount | 2.00 GBP | "
               "passed on 2024-12-12";
        QTest::addRow("the claimed win left out of the nearest")
            << QList<int>{13, 40, 1, 2, 3, 4} << first << QDate(2024, 12, 10)
            << QList<QDate>{{2024, 6, 15}} << 0 << qint64(0)
            << "3 | 2 | 3 | Match 4 | 144.00 GBP | 4.00 GBP | passed on 2024-12-09";
        QTest::addRow("every win claimed")
            << QList<int>{1, 2, 3, 4, 5, 6} << QDate(2024, 6, 15) << QDate(2024, 6, 20)
            << QList<QDate>{{2024, 6, 15}} << 0 << qint64(0)
            << "1 | 1 | 1 | Match 6 (Jackpot) | 1 of unknown amount | 2.00 GBP | claimed";
        QTest::addRow("the player's own period")
            << QList<int>{13, 40, 1, 2, 3, 4} << first << QDate(2024, 6, 20) << QList<QDate>{} << 30
            << qint64(0) << "3 | 2 | 3 | Match 4 | 144.00 GBP | 4.00 GBP | 2024-07-12";
        QTest::addRow("a shared prize the draw says it paid")
            << QList<int>{1, 2, 3, 4, 5, 6} << QDate(2024, 6, 15) << QDate(2024, 6, 20)
            << QList<QDate>{} << 0 << qint64(512345678)
            << "1 | 1 | 1 | Match 6 (Jackpot) | 5,123,456.78 GBP | 2.00 GBP | 2024-12-12";
    }
    void checkSumsMoneyAndClaims() {
        QFETCH(QList<int>, main);
        QFETCH(QDate, first);
        QFETCH(QDate, today);
        QFETCH(QList<QDate>, claimed);
        QFETCH(int, ownDays);
        QFETCH(qint64, jackpotPaid);
        QFETCH(QString, expected);
        const QString lotto = QStringLiteral("uk-lotto-2015");
        TicketStore store;
        QVERIFY(store.Open(database));
        if (jackpotPaid > 0) {
            std::optional<StoredDraw> paid = store.Draw(lotto, {2024, 6, 15}, 0);
            QVERIFY(paid);
            paid->prizes = {TierPrize{0, Money{jackpotPaid, QStringLiteral("GBP")}, {}}};
            QVERIFY(store.AddDraw(*paid) != TicketStore::AddResult::Failed);
        }
        StoredDraw extra = MakeDraw(lotto, {2024, 6, 12}, {13, 40, 20, 7, 8, 9}, {}, 10);
        extra.sequence = 1;
        QCOMPARE(store.AddDraw(extra), TicketStore::AddResult::Added);
        const QList<StoredTicket> stored = store.Tickets(lotto);
        qint64 id = 0;
        for (const StoredTicket& ticket : stored)
            if (ticket.main == main)
                id = ticket.id;
        if (id == 0)
            id = *store.AddTicket(MakeTicket(lotto, main, {}, first, {2024, 6, 15}));
        for (const QDate& date : claimed)
            QVERIFY(store.SetClaimed(id, date, 0, true));
        const GameList games = TestGames();
        ClaimPeriods own;
        if (ownDays > 0)
            own.insert(ClaimFamily(games, lotto), ownDays);
        const CheckedTickets checked = CheckTickets(store, games, today, own);
        QVERIFY(checked.error.isEmpty());
        const auto row = std::find_if(checked.rows.cbegin(), checked.rows.cend(),
                                      [id](const TicketRow& r) { return r.ticket.id == id; });
        QVERIFY(row != checked.rows.cend());
        QCOMPARE(QStringList({QString::number(row->drawsChecked), QString::number(row->plays),
                              QString::number(qint64(row->wins.size())), row->best, row->won,
                              row->cost, row->claim})
                     .join(QStringLiteral(" | ")),
                 expected);
    }

    // The window's check and the store's own check of every ticket agree win for win: the
    // draw, the tier, the claim-by date by the player's period or the game file's, and the
    // claim mark, so the window and the terminal never tell the player two stories.
    void checkAgreesWithTheStoresCheck_data() {
        QTest::addColumn<int>("ownDays"); // for UK Lotto; 0: the game file's
        QTest::addRow("the game files' periods") << 0;
        QTest::addRow("an own period") << 45;
    }
    void checkAgreesWithTheStoresCheck() {
        QFETCH(int, ownDays);
        const GameList games = TestGames();
        const QString lotto = QStringLiteral("uk-lotto-2015");
        TicketStore store;
        QVERIFY(store.Open(database));
        StoredDraw extra = MakeDraw(lotto, {2024, 6, 12}, {13, 40, 20, 7, 8, 9}, {}, 10);
        extra.sequence = 1;
        QCOMPARE(store.AddDraw(extra), TicketStore::AddResult::Added);
        const qint64 ticket =
            *store.AddTicket(MakeTicket(lotto, {13, 40, 1, 2, 3, 4}, {}, {2024, 6, 12}, {}));
        QVERIFY(store.SetClaimed(ticket, {2024, 6, 15}, 0, true));
        ClaimPeriods own;
        if (ownDays > 0)
            own.insert(ClaimFamily(games, lotto), ownDays);
        QString error;
        const std::optional<TicketWins> expected =
            CheckStoredTickets(store, games, {}, &error, own);
        QVERIFY2(expected, qPrintable(error));
        const TicketWins shown = CheckTickets(store, games, {2024, 7, 1}, own).AllWins();
        const auto text = [](const QList<TicketWin>& wins) {
            QStringList lines;
            for (const TicketWin& win : wins)
                lines << QStringLiteral("%1 %2 %3/%4 tier %5 %6 %7 own=%8 rule=%9")
                             .arg(win.ticket)
                             .arg(win.game, win.date.toString(Qt::ISODate))
                             .arg(win.sequence)
                             .arg(win.tierIndex)
                             .arg(win.claimBy.toString(Qt::ISODate), ClaimText(win))
                             .arg(win.ownPeriod)
                             .arg(win.claimRule);
            return lines;
        };
        QCOMPARE(text(shown.wins), text(expected->wins));
        QCOMPARE(shown.wins.size(), 6);
        QCOMPARE(shown.checked, expected->checked);
    }

    // The wins of the chosen ticket, draw by draw, with the numbers drawn and what each pays.
    void detailsShowTheChosenTicketsWins() {
        frmMyTickets window(database, TestGames());
        QTableView* grid = Grid(window, "grdChecks");
        QTableView* wins = Grid(window, "tblWins");
        QCOMPARE(Rows(wins), 0);
        grid->selectRow(TicketRowOf(grid, "2, 11, 48, 1, 3 + 13"));
        QCOMPARE(Rows(wins), 1);
        QCOMPARE(RowText(wins, 0), QStringLiteral("2023-07-31 | 2, 11, 48, 58, 65 + 13 | "
                                                  "3 + Powerball ($100) | 100.00 USD | "
                                                  "claim by 2024-07-30"));
        grid->selectRow(TicketRowOf(grid, "13, 40, 20, 21, 22, 23"));
        QCOMPARE(Rows(wins), 1);
        QCOMPARE(RowText(wins, 0), QStringLiteral("2024-06-12 | 59, 40, 13, 42, 41, 51; bonus 5 | "
                                                  "Match 2 (Free Lotto Lucky Dip) | "
                                                  "a free ticket | claim by 2024-12-09"));
        grid->selectRow(TicketRowOf(grid, "1, 2, 3"));
        QCOMPARE(Rows(wins), 0);
    }

    // Mark Claimed marks the chosen win in the store and toggles back: the win's claim, the
    // ticket's Claim by and the button follow at once, and the mark outlives the window.
    void markClaimedToggles() {
        const auto claims = [this] {
            TicketStore store;
            return store.Open(database) ? store.Claims().size() : qsizetype(-1);
        };
        const QString numbers = QStringLiteral("2, 11, 48, 1, 3 + 13");
        const auto chooseWin = [&numbers](frmMyTickets& window) {
            QTableView* grid = Grid(window, "grdChecks");
            grid->selectRow(TicketRowOf(grid, numbers));
            Grid(window, "tblWins")->selectRow(0);
        };
        const auto shown = [&numbers](const frmMyTickets& window) {
            const QTableView* grid = Grid(window, "grdChecks");
            return QStringList{Text(Grid(window, "tblWins"), 0, TicketDetailsModel::colClaimBy),
                               Text(grid, TicketRowOf(grid, numbers), TicketWinsModel::colClaimBy),
                               DialogTest::Button(window, "cmdMarkClaimed")->text()};
        };
        {
            frmMyTickets window(database, TestGames());
            chooseWin(window);
            QCOMPARE(shown(window),
                     QStringList({"claim by 2024-07-30", "passed on 2024-07-30", "Mar&k Claimed"}));
            window.cmdMarkClaimed_Click();
            QCOMPARE(shown(window), QStringList({"claimed", "claimed", "Mar&k Not Claimed"}));
            QCOMPARE(claims(), 1);
        }
        frmMyTickets window(database, TestGames());
        chooseWin(window);
        QCOMPARE(shown(window), QStringList({"claimed", "claimed", "Mar&k Not Claimed"}));
        window.cmdMarkClaimed_Click();
        QCOMPARE(shown(window),
                 QStringList({"claim by 2024-07-30", "passed on 2024-07-30", "Mar&k Claimed"}));
        QCOMPARE(claims(), 0);
    }

    // Claim Days sets the player's own period for the chosen ticket's lottery, kept in the
    // settings file, and every claim-by date of it follows; none goes back to the game
    // file's, and Cancel changes nothing.
    void claimDaysSetTheOwnPeriod_data() {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<int>("days"); // 0: none of the player's own
        QTest::addColumn<QString>("claim");
        QTest::addRow("30 days") << true << 30 << "passed on 2024-07-12";
        QTest::addRow("the longest") << true << 3650 << "2034-06-10";
        QTest::addRow("back to the game file's") << true << 0 << "passed on 2024-12-09";
        QTest::addRow("cancelled, the 90 days stand") << false << 30 << "passed on 2024-09-10";
    }
    void claimDaysSetTheOwnPeriod() {
        QFETCH(bool, answered);
        QFETCH(int, days);
        QFETCH(QString, claim);
        const QString ini = folder.filePath(QStringLiteral("%1.ini").arg(QTest::currentDataTag()));
        QFile::remove(ini);
        // A period already set, to see it offered and replaced.
        QVERIFY(ClaimPeriodSettings::SetOwnDays(QStringLiteral("uk-lotto"), 90, ini));
        frmMyTickets window(database, TestGames());
        window.SetSettingsFiles([ini] { return SettingsFiles{ini, ini}; });
        frmMyTickets::ClaimDaysQuestion asked;
        window.SetClaimDaysAsker([&](QWidget*, const frmMyTickets::ClaimDaysQuestion& question,
                                     std::optional<int>& answer) {
            asked = question;
            answer = days > 0 ? std::optional(days) : std::nullopt;
            return answered;
        });
        QTableView* grid = Grid(window, "grdChecks");
        const QString numbers = QStringLiteral("13, 40, 20, 21, 22, 23");
        QCOMPARE(Text(grid, TicketRowOf(grid, numbers), TicketWinsModel::colClaimBy),
                 QStringLiteral("passed on 2024-09-10"));
        grid->selectRow(TicketRowOf(grid, numbers));
        window.cmdClaimDays_Click();
        QCOMPARE(asked.family, QStringLiteral("uk-lotto"));
        QCOMPARE(asked.fileDays, 180);
        QCOMPARE(asked.own, std::optional(90));
        // The free ticket won in 2024-06-12's draw.
        QCOMPARE(Text(grid, TicketRowOf(grid, numbers), TicketWinsModel::colClaimBy), claim);
        QCOMPARE(ClaimPeriodSettings::OwnDays(QStringLiteral("uk-lotto"), ini),
                 answered ? (days > 0 ? std::optional(days) : std::nullopt) : std::optional(90));
    }

    // Wins not claimed whose claim-by date is within 30 days are named at the top, soonest
    // first, and To claim soon shows only their tickets; a claim passed, one further off, or
    // one marked claimed is not named, and the line goes once none is left.
    void winsToClaimSoonAreTold() {
        const QString lotto = QStringLiteral("uk-lotto-2015");
        const QDate today = QDate::currentDate();
        qint64 soonest = 0;
        qint64 next = 0;
        {
            TicketStore store;
            QVERIFY(store.Open(database));
            // UK Lotto prizes are claimed within 180 days of the draw.
            for (const auto& [ago, main] :
                 QList<std::pair<int, QList<int>>>{{170, {1, 2, 3, 4, 5, 6}},
                                                   {160, {4, 5, 6, 30, 31, 32}},
                                                   {100, {1, 2, 3, 10, 11, 12}},
                                                   {185, {20, 21, 22, 23, 24, 25}}})
                QCOMPARE(store.AddDraw(MakeDraw(lotto, today.addDays(-ago), main, {}, 50)),
                         TicketStore::AddResult::Added);
            soonest = *store.AddTicket(MakeTicket(lotto, {1, 2, 3, 40, 41, 42}, {}));
            next = *store.AddTicket(MakeTicket(lotto, {4, 5, 6, 46, 47, 48}, {},
                                               today.addDays(-160), today.addDays(-160)));
            QVERIFY(store.AddTicket(MakeTicket(lotto, {20, 21, 22, 43, 44, 45}, {},
                                               today.addDays(-185), today.addDays(-185))));
        }
        const auto day = [&today](int ahead) {
            return QLocale(QLocale::English)
                .toString(today.addDays(ahead), today.addDays(ahead).year() == today.year()
                                                    ? QStringLiteral("d MMM")
                                                    : QStringLiteral("d MMM yyyy"));
        };
        frmMyTickets window(database, TestGames());
        window.show();
        const auto* line = window.findChild<QLabel*>(QStringLiteral("lblToClaim"));
        auto* toClaim = window.findChild<QCheckBox*>(QStringLiteral("chkToClaim"));
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), QStringLiteral("2 wins to claim, the first by %1: ticket %2, "
                                              "Match 3 (30.00 GBP) by %1; ticket %3, Match 3 "
                                              "(30.00 GBP) by %4.")
                                   .arg(day(10))
                                   .arg(soonest)
                                   .arg(next)
                                   .arg(day(20)));
        QVERIFY(toClaim->isVisible());
        toClaim->click();
        QTableView* grid = Grid(window, "grdChecks");
        QCOMPARE(Column(grid, 0), QStringList({QString::number(soonest), QString::number(next)}));

        // The ticket's one win, marked claimed: its ticket leaves the list and the line.
        grid->selectRow(1);
        Grid(window, "tblWins")->selectRow(0);
        window.cmdMarkClaimed_Click();
        QCOMPARE(line->text(), QStringLiteral("1 win to claim by %1: ticket %2, Match 3 "
                                              "(30.00 GBP).")
                                   .arg(day(10))
                                   .arg(soonest));
        QCOMPARE(Column(grid, 0), QStringList({QString::number(soonest)}));

        grid->selectRow(0);
        QTableView* wins = Grid(window, "tblWins");
        const int soon = int(Column(wins, 0).indexOf(today.addDays(-170).toString(Qt::ISODate)));
        QVERIFY(soon >= 0);
        wins->selectRow(soon);
        window.cmdMarkClaimed_Click();
        QVERIFY(!line->isVisible());
        QVERIFY2(toClaim->isVisible(), "a ticked choice stays to be unticked");
        toClaim->click();
        QVERIFY(!toClaim->isVisible());
        QCOMPARE(Rows(grid), 6);
    }

    // The lines at the top keep a contrast of at least 4.5 to 1 with the window behind them,
    // on a light palette and on a dark one.
    void noticesReadInEitherPalette_data() {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<QColor>("text");
        QTest::addRow("light") << QColor(240, 240, 240) << QColor(0, 0, 0);
        QTest::addRow("dark") << QColor(43, 43, 43) << QColor(230, 230, 230);
        QTest::addRow("black") << QColor(0, 0, 0) << QColor(255, 255, 255);
        QTest::addRow("white") << QColor(255, 255, 255) << QColor(0, 0, 0);
    }
    void noticesReadInEitherPalette() {
        QFETCH(QColor, window);
        QFETCH(QColor, text);
        const auto luminance = [](const QColor& colour) {
            const auto linear = [](double c) {
                return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
                   0.0722 * linear(colour.blueF());
        };
        frmMyTickets shown(database, TestGames());
        QPalette colours = shown.palette();
        colours.setColor(QPalette::Window, window);
        colours.setColor(QPalette::WindowText, text);
        shown.setPalette(colours);
        for (const char* name : {"lblToClaim", "lblNewWins"}) {
            const QColor notice = shown.findChild<QLabel*>(QLatin1String(name))
                                      ->palette()
                                      .color(QPalette::WindowText);
            const double a = luminance(notice) + 0.05;
            const double b = luminance(window) + 0.05;
            QVERIFY2(std::max(a, b) / std::min(a, b) >= 4.5, name);
        }
    }

    // Winners only hides the tickets and draws that won nothing, without checking again; By
    // draw lists the draws newest first with their tickets, and a draw's tickets with what
    // each won and the exact chances of that set.
    void winnersOnlyAndByDraw() {
        frmMyTickets window(database, TestGames());
        QTableView* grid = Grid(window, "grdChecks");
        QTableView* draws = Grid(window, "tblDraws");
        QCOMPARE(Column(draws, 0), (QStringList{"2024-06-15", "2024-06-12", "2023-07-31"}));
        QCOMPARE(Column(draws, 3), (QStringList{"1", "1", "1"}));
        QCOMPARE(Column(draws, 4), (QStringList{"0", "1", "1"}));
        window.findChild<QCheckBox*>(QStringLiteral("chkWinnersOnly"))->click();
        QCOMPARE(Rows(grid), 2);
        QCOMPARE(Column(draws, 0), (QStringList{"2024-06-12", "2023-07-31"}));
        QVERIFY2(SummaryText(window).startsWith("2 tickets, 3 draws checked."),
                 qPrintable(SummaryText(window)));
        ChooseGame(window, QStringLiteral("uk-lotto-2015"));
        QCOMPARE(Column(draws, 0), QStringList{"2024-06-12"});

        draws->selectRow(0);
        QTableView* tickets = Grid(window, "tblDrawTickets");
        QCOMPARE(Rows(tickets), 1);
        QCOMPARE(RowText(tickets, 0).section(QStringLiteral(" | "), 1),
                 QStringLiteral("13, 40, 20, 21, 22, 23 | Match 2 (Free Lotto Lucky Dip) | "
                                "a free ticket"));
        QTRY_VERIFY_WITH_TIMEOUT(!window.DrawChances()->Counting(), 120000);
        const GameList games = TestGames();
        const Game& lotto = *games.Find(QStringLiteral("uk-lotto-2015"))->game;
        Ticket line{*MaskOf(lotto.main, std::vector<int>{13, 40, 20, 21, 22, 23}), NumberMask{}};
        const std::vector<Ticket> lines{line};
        const QString expected = SetChancesLabel::Text(lotto, SetChances::Count(lotto, lines),
                                                       SetChancesLabel::Noun::Tickets);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblDrawChances"))->text(), expected);
    }

    void filterNarrowsToOneGame() {
        frmMyTickets window(database, TestGames());
        ChooseGame(window, QStringLiteral("powerball-2015"));
        QTableView* grid = Grid(window, "grdChecks");
        QCOMPARE(Rows(grid), 1);
        QCOMPARE(Text(grid, 0, kGameColumn), QStringLiteral("USA: Powerball"));
        QVERIFY(SummaryText(window).startsWith("1 ticket, 1 draw checked."));
    }

    // The answer to the question decides; only Yes deletes, and the draws stay.
    void deleteAsksFirst_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("ticketsLeft");
        QTest::addRow("No keeps it") << int(QMessageBox::No) << 3;
        QTest::addRow("Yes deletes it") << int(QMessageBox::Yes) << 2;
    }
    void deleteAsksFirst() {
        QFETCH(int, answer);
        QFETCH(int, ticketsLeft);
        frmMyTickets window(database, TestGames());
        ChooseGame(window, QStringLiteral("powerball-2015"));
        Grid(window, "grdChecks")->selectRow(0);
        QString asked;
        QTimer::singleShot(0, [&asked, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            asked = box->text();
            box->button(QMessageBox::StandardButton(answer))->click();
        });
        window.cmdDelete_Click();
        QVERIFY2(asked.contains("2, 11, 48, 1, 3 + 13"), qPrintable(asked));
        TicketStore store;
        QVERIFY(store.Open(database));
        QCOMPARE(store.Tickets().size(), ticketsLeft);
        QCOMPARE(store.Draws(QStringLiteral("powerball-2015")).size(), 1);
    }

    // The Delete key in the list asks as the button does; on the History tab, where no
    // ticket is shown, there is nothing to delete.
    void deleteKeyAndHistoryTab() {
        frmMyTickets window(database, TestGames());
        window.show();
        ChooseGame(window, QStringLiteral("powerball-2015"));
        QTableView* grid = Grid(window, "grdChecks");
        grid->selectRow(0);
        grid->setFocus();
        QString asked;
        QTimer::singleShot(0, [&asked] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            asked = box->text();
            box->button(QMessageBox::No)->click();
        });
        QTest::keyClick(grid, Qt::Key_Delete);
        QVERIFY2(asked.startsWith("Delete ticket"), qPrintable(asked));
        auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("tabViews"));
        tabs->setCurrentIndex(1);
        QVERIFY(!DialogTest::Button(window, "cmdDelete")->isEnabled());
        tabs->setCurrentIndex(0);
        QVERIFY(DialogTest::Button(window, "cmdDelete")->isEnabled());
    }

    // The ticket table as shown, quoted where a field holds commas or quotes.
    void exportWritesCsv() {
        frmMyTickets window(database, TestGames());
        const QString path = folder.filePath(QStringLiteral("tickets.csv"));
        window.SetSavePathAsker([&path](QWidget*) { return path; });
        ChooseGame(window, QStringLiteral("powerball-2015"));
        window.cmdExport_Click();
        const QList<QByteArray> lines = TestSupport::ReadBytes(path).split('\n');
        QCOMPARE(lines.size(), 3); // header, one row, and the empty text after the last CRLF
        QCOMPARE(lines[0], QByteArray("Ticket,Game,Numbers,For draws,Draws checked,Wins,Best tier,"
                                      "Won,Cost,Claim by\r"));
        QVERIFY2(lines[1].endsWith(",USA: Powerball,\"2, 11, 48, 1, 3 + 13\",every draw,1,1,"
                                   "3 + Powerball ($100),100.00 USD,2.00 USD,"
                                   "passed on 2024-07-30\r"),
                 lines[1].constData());
    }

    // A text file where the database should be: its message in the window, nothing that
    // writes offered, and the file untouched.
    void unusableDatabaseIsTold() {
        const QString path = folder.filePath(QStringLiteral("notes.db"));
        const QByteArray text("These are my notes, not a database.\n");
        TestSupport::WriteBytes(path, text);
        frmMyTickets window(path, TestGames());
        TicketStore probe;
        probe.Open(path);
        QVERIFY(!probe.Message().isEmpty());
        QCOMPARE(SummaryText(window), probe.Message());
        QCOMPARE(Rows(Grid(window, "grdChecks")), 0);
        for (const char* name : {"cmdAddTicket", "cmdEnterDraw", "cmdImport", "cmdDelete"})
            QVERIFY2(!DialogTest::Button(window, name)->isEnabled(), name);
        QVERIFY(DialogTest::Button(window, "cmdExport")->isEnabled());
        ChooseGame(window, QStringLiteral("uk-lotto-2015"));
        QCOMPARE(TestSupport::ReadBytes(path), text);
    }

    // Typed into the entry window and sent with Enter: a number outside the pool is refused with
    // a message naming it, the window stays open with what was typed, and nothing is stored.
    void typedTicketOutsidePoolIsRefused() {
        frmMyTickets window(database, TestGames());
        ChooseGame(window, QStringLiteral("uk-lotto-2015"));
        TestSupport::MessageBoxWatcher messages;
        bool stayedOpen = false;
        QTimer::singleShot(0, [&stayedOpen] {
            QWidget* entry = QApplication::activeModalWidget();
            QVERIFY(entry != nullptr);
            QLineEdit* main = nullptr;
            for (QLineEdit* field : entry->findChildren<QLineEdit*>())
                if (field->accessibleName() == QLatin1String("Main numbers"))
                    main = field;
            QVERIFY(main != nullptr);
            QTest::keyClicks(main, QStringLiteral("1 2 3 4 5 60"));
            QTest::keyClick(main, Qt::Key_Return);
            QTimer::singleShot(0, entry, [entry, &stayedOpen] {
                stayedOpen = entry->isVisible();
                auto* dialog = qobject_cast<QDialog*>(entry);
                if (dialog != nullptr)
                    dialog->reject();
            });
        });
        window.cmdAddTicket_Click();
        QVERIFY(stayedOpen);
        QCOMPARE(messages.seen.size(), 1);
        QCOMPARE(messages.seen[0].text,
                 QStringLiteral("60 is outside the main numbers (1 to 59)."));
        TicketStore store;
        QVERIFY(store.Open(database));
        QCOMPARE(store.Tickets().size(), 3);
    }

    // A good typed ticket is stored and checked at once.
    void typedTicketIsChecked() {
        frmMyTickets window(database, TestGames());
        ChooseGame(window, QStringLiteral("uk-lotto-2015"));
        QVERIFY(window.AddTypedTicket(QStringLiteral("uk-lotto-2015"),
                                      {"59 40 13 42 41 1", "", "2024-06-12", ""}));
        QVERIFY(Column(Grid(window, "grdChecks"), kBestColumn).contains("Match 5"));
    }

    // A typed draw is checked against its game's rules, and a good one checks the tickets at
    // once.
    void typedDrawFollowsTheRules() {
        frmMyTickets window(database, TestGames());
        ChooseGame(window, QStringLiteral("uk-lotto-2015"));
        TestSupport::MessageBoxWatcher messages;
        const QString lotto = QStringLiteral("uk-lotto-2015");
        QVERIFY(!window.AddTypedDraw(lotto, {"2024-06-19", "1 2 3 4 5 6", "", "6"}));
        QCOMPARE(messages.seen.size(), 1);
        QVERIFY2(messages.seen[0].text.contains("the bonus ball 6 is also a main number"),
                 qPrintable(messages.seen[0].text));
        QVERIFY(window.AddTypedDraw(lotto, {"2024-06-13", "13 40 20 21 22 1", "", "2"}));
        QCOMPARE(messages.seen.size(), 1);
        QTableView* grid = Grid(window, "grdChecks");
        const int lotto6 = TicketRowOf(grid, "13, 40, 20, 21, 22, 23");
        QCOMPARE(Text(grid, lotto6, kDrawsCheckedColumn), QStringLiteral("3"));
        QCOMPARE(Text(grid, lotto6, kBestColumn), QStringLiteral("Match 5"));
    }

    // What a shared tier paid is typed with the draw: kept with it and paid by its wins; an
    // amount that cannot be read refuses the draw with why; other amounts for the same numbers
    // are asked about as amounts, not as another result.
    void typedDrawKeepsWhatSharedTiersPaid() {
        frmMyTickets window(database, TestGames());
        const QString lotto = QStringLiteral("uk-lotto-2015");
        ChooseGame(window, lotto);
        SaysYes yes;
        QStringList& asked = yes.asked;
        QVERIFY(!window.AddTypedDraw(lotto, {"2024-06-22", "1 2 3 4 5 6", "", "7", "1=lots"}));
        QCOMPARE(asked.size(), 1);
        {
            TicketStore store;
            QVERIFY(store.Open(database));
            QVERIFY(!store.Draw(lotto, {2024, 6, 22}));
        }
        QVERIFY(window.AddTypedTicket(lotto, {"1 2 3 4 5 6", "", "2024-06-15", ""}));
        QVERIFY(window.AddTypedDraw(lotto, {"2024-06-15", "1 2 3 4 5 6", "", "7", "1=5123456,78"}));
        QCOMPARE(asked.size(), 1);
        QVERIFY(window.AddTypedDraw(lotto, {"2024-06-15", "1 2 3 4 5 6", "", "7", "1=6000000"}));
        QCOMPARE(asked.size(), 2);
        QVERIFY2(asked[1].contains("stored with other prize amounts"), qPrintable(asked[1]));
        TicketStore store;
        QVERIFY(store.Open(database));
        const QMap<DrawKey, QList<TierPrize>> prizes = store.Prizes(lotto);
        const QList<TierPrize> paid = prizes.value({QDate(2024, 6, 15), 0});
        QCOMPARE(paid.size(), 1);
        QCOMPARE(paid[0].amount->hundredths, qint64(600000000));
        QTableView* grid = Grid(window, "grdChecks");
        const int jackpot = TicketRowOf(grid, "1, 2, 3, 4, 5, 6");
        QVERIFY(jackpot >= 0);
        QCOMPARE(Text(grid, jackpot, kWonColumn), QStringLiteral("6,000,000.00 GBP"));
    }

    // A typed draw that differs from the stored one mends it once the player says yes; an
    // import is undone as a whole; a file's result is kept over a typed one when asked.
    void drawsAreMendedAndImportsUndone() {
        frmMyTickets window(database, TestGames());
        const QString lotto = QStringLiteral("uk-lotto-2015");
        SaysYes yes;
        QStringList& asked = yes.asked;
        QVERIFY(window.AddTypedDraw(lotto, {"2024-06-15", "1 2 3 4 5 9", "", "7"}));
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].contains("is stored as 1, 2, 3, 4, 5, 6; bonus 7"), qPrintable(asked[0]));
        {
            TicketStore store;
            QVERIFY(store.Open(database));
            QCOMPARE(store.Draw(lotto, {2024, 6, 15})->main, (QList<int>{1, 2, 3, 4, 5, 9}));
        }

        // The file disagrees with the typed draw of the 15th and adds the 19th.
        const QString path = folder.filePath(QStringLiteral("mend.csv"));
        TestSupport::WriteBytes(
            path, "DrawDate,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,Bonus Ball,Ball Set,"
                  "Machine,Raffles,DrawNumber\n"
                  "19-Jun-2024,7,8,9,10,11,12,13,3,Arthur,\"\",2973\n"
                  "15-Jun-2024,1,2,3,4,5,6,7,3,Arthur,\"\",2972\n");
        window.SetOpenPathAsker([&path](QWidget*) { return path; });
        asked.clear();
        QVERIFY(ImportAndWait(window));
        QCOMPARE(asked.size(), 2); // the report, then the choice
        QVERIFY2(asked[1].contains("2024-06-15: stored 1, 2, 3, 4, 5, 9; bonus 7 (typed)"),
                 qPrintable(asked[1]));
        TicketStore store;
        QVERIFY(store.Open(database));
        QCOMPARE(store.Draw(lotto, {2024, 6, 15})->main, (QList<int>{1, 2, 3, 4, 5, 6}));
        QCOMPARE(store.Imports().size(), 1);
        QVERIFY(store.UndoImport(store.Imports().front().id));
        QVERIFY(!store.Draw(lotto, {2024, 6, 19}));
        QVERIFY(store.Draw(lotto, {2024, 6, 12})); // stored before the import, kept
    }

    // An imported file's report names what was added and each refused row by its line.
    void importReportsRows() {
        frmMyTickets window(database, TestGames());
        const QString path = folder.filePath(QStringLiteral("lotto.csv"));
        TestSupport::WriteBytes(
            path, "DrawDate,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,Bonus Ball,Ball Set,"
                  "Machine,Raffles,DrawNumber\n"
                  "19-Jun-2024,7,8,9,10,11,12,13,3,Arthur,\"JPRK41958,JPRL92047\",2973\n"
                  "22-Jun-2024,7,8,9,10,11,60,13,3,Arthur,\"\",2974\n"
                  "12-Jun-2024,59,40,13,42,41,51,5,3,Arthur,\"\",2971\n");
        window.SetOpenPathAsker([&path](QWidget*) { return path; });
        TestSupport::MessageBoxWatcher messages;
        QVERIFY(ImportAndWait(window));
        QCOMPARE(messages.seen.size(), 1);
        const QString report = messages.seen[0].text;
        QVERIFY2(report.contains("1 added, 1 already stored, 0 conflicts, 1 refused"),
                 qPrintable(report));
        QVERIFY2(report.contains("Line 3: 60 is outside"), qPrintable(report));
    }

    // After an import the wins it brought are told at the top: a win in a draw stored
    // before it is not among them, and an import that brings none clears the line.
    void importTellsItsNewWins() {
        frmMyTickets window(database, TestGames());
        window.show();
        TypedTicket typed;
        typed.main = QStringLiteral("7 8 9 40 41 42");
        typed.firstDate = QStringLiteral("2024-06-12");
        typed.lastDate = QStringLiteral("2024-06-22");
        QVERIFY(window.AddTypedTicket(QStringLiteral("uk-lotto-2015"), typed));
        const auto* line = window.findChild<QLabel*>(QStringLiteral("lblNewWins"));
        QVERIFY(!line->isVisible());
        const QString path = folder.filePath(QStringLiteral("lotto.csv"));
        TestSupport::WriteBytes(
            path, "DrawDate,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,Bonus Ball,Ball Set,"
                  "Machine,Raffles,DrawNumber\n"
                  "19-Jun-2024,7,8,9,10,11,12,13,3,Arthur,\"\",2973\n"
                  "22-Jun-2024,1,2,3,4,5,6,13,3,Arthur,\"\",2974\n"
                  "12-Jun-2024,59,40,13,42,41,51,5,3,Arthur,\"\",2971\n");
        window.SetOpenPathAsker([&path](QWidget*) { return path; });
        TestSupport::MessageBoxWatcher messages;
        QVERIFY(ImportAndWait(window));
        QVERIFY(line->isVisible());
        QVERIFY2(line->text().startsWith("1 ticket won: Match 3, 30.00 GBP, draw of Wed 19 Jun "
                                         "2024; claim by"),
                 qPrintable(line->text()));

        QVERIFY(ImportAndWait(window));
        QVERIFY2(messages.seen.last().text.contains("0 added, 3 already stored"),
                 qPrintable(messages.seen.last().text));
        QVERIFY(!line->isVisible());
        QCOMPARE(line->text(), QString());
    }

    // The History tab counts the chosen game's numbers, follows the game list, and counts
    // again when a draw is typed; the window opens big enough for its chart and still fits a
    // 1280x1024 screen.
    void historyFollowsTheGameAndTheDraws() {
        frmMyTickets window(database, TestGames());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.width() <= 1280 && window.height() <= 1024);
        window.findChild<QTabWidget*>(QStringLiteral("tabViews"))->setCurrentIndex(2);
        QVERIFY(window.History()->width() >= 765 && window.History()->height() >= 356);
        const auto counted = [&window] {
            const auto* grid = window.History()->findChild<QTableWidget*>("grdHistory");
            qint64 sum = 0;
            for (int row = 0; row < grid->rowCount(); ++row)
                sum += grid->item(row, HistoryPanel::colTimes)->text().toLongLong();
            return std::pair{grid->rowCount(), sum};
        };
        const auto verdict = [&window] {
            return window.History()->findChild<QLabel*>("lblVerdict")->text();
        };
        QVERIFY2(verdict().startsWith("Choose a game"), qPrintable(verdict()));

        ChooseGame(window, QStringLiteral("powerball-2015"));
        QCOMPARE(window.History()->GameKey(), QStringLiteral("powerball-2015"));
        QCOMPARE(counted(), std::pair(69 + 26, qint64(6)));
        QVERIFY2(verdict().startsWith("1 draw counted."), qPrintable(verdict()));
        QVERIFY(!window.History()->findChildren<QChartView*>().isEmpty());

        QVERIFY(window.AddTypedDraw(QStringLiteral("powerball-2015"),
                                    {"2023-08-02", "1 2 3 4 5", "6", ""}));
        QCOMPARE(counted(), std::pair(69 + 26, qint64(12)));
        QVERIFY2(verdict().startsWith("2 draws counted."), qPrintable(verdict()));

        ChooseGame(window, QStringLiteral("uk-lotto-2015"));
        QCOMPARE(counted().second, qint64(12));
    }

    // Ledger opens the ledger modally on the window's own store and games: the tickets stored
    // here are the ones it adds up, a ticket typed a moment ago among them.
    void ledgerOpensOnTheSameStore() {
        frmMyTickets window(database, TestGames());
        TypedTicket typed;
        typed.main = QStringLiteral("1 2 3 4 5 6");
        typed.firstDate = QStringLiteral("2024-06-15");
        QVERIFY(window.AddTypedTicket(QStringLiteral("uk-lotto-2015"), typed));
        QStringList lotteries;
        QStringList tickets;
        bool modal = false;
        TestSupport::CloseNextModal([&](QWidget* shown) {
            modal = qobject_cast<frmLedger*>(shown) != nullptr;
            const auto* grid = shown->findChild<QTableWidget*>(QStringLiteral("grdLedger"));
            for (int row = 0; grid != nullptr && row < grid->rowCount(); ++row) {
                lotteries << grid->item(row, frmLedger::colLottery)->text();
                tickets << grid->item(row, frmLedger::colTickets)->text();
            }
        });
        window.cmdLedger_Click();
        QVERIFY(modal);
        const qsizetype lotto = lotteries.indexOf(QStringLiteral("UK: Lotto"));
        QVERIFY2(lotto >= 0, qPrintable(lotteries.join(u',')));
        QCOMPARE(tickets[lotto], QStringLiteral("2"));
    }

    // An import runs on a worker thread: held at its first report of progress, the window
    // shows the progress bar and Cancel, and what writes to the store waits. Cancel, or
    // closing the window, keeps nothing of the file; let go, the file's draws are stored
    // and the tickets checked against them.
    void importRunsOffTheWindowsThread_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("kept");
        QTest::addRow("Cancel keeps nothing") << "cancel" << false;
        QTest::addRow("closing keeps nothing") << "close" << false;
        QTest::addRow("let go, it is stored") << "release" << true;
    }
    void importRunsOffTheWindowsThread() {
        QFETCH(QString, how);
        QFETCH(bool, kept);
        const QString path = folder.filePath(QStringLiteral("held.csv"));
        TestSupport::WriteBytes(
            path, "DrawDate,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,Bonus Ball,Ball Set,"
                  "Machine,Raffles,DrawNumber\n"
                  "13-Jun-2024,13,40,20,21,22,12,23,3,Arthur,\"\",2972\n");
        TestSupport::MessageBoxWatcher messages;
        {
            frmMyTickets window(database, TestGames());
            window.show();
            window.SetOpenPathAsker([&path](QWidget*) { return path; });
            BackgroundRun* run = window.ImportRun();
            run->HoldAtProgress(1);
            QSignalSpy held(run, &BackgroundRun::Held);
            QSignalSpy finished(run, &BackgroundRun::Finished);
            // A win chosen, so that only the import keeps Mark Claimed from it.
            QTableView* tickets = Grid(window, "grdChecks");
            tickets->selectRow(TicketRowOf(tickets, "2, 11, 48, 1, 3 + 13"));
            Grid(window, "tblWins")->selectRow(0);
            QVERIFY(DialogTest::Button(window, "cmdMarkClaimed")->isEnabled());
            window.cmdImport_Click();
            QVERIFY(run->Running());
            QVERIFY(held.wait(120000));
            auto* bar = window.findChild<QProgressBar*>(QStringLiteral("prgImport"));
            QVERIFY(bar->isVisible());
            QCOMPARE(bar->value(), bar->maximum()); // the whole file read, nothing stored yet
            QVERIFY(DialogTest::Button(window, "cmdCancelImport")->isVisible());
            for (const char* name : {"cmdImport", "cmdAddTicket", "cmdEnterDraw", "cmdDelete",
                                     "cmdUpdateResults", "cmdMarkClaimed"})
                QVERIFY2(!DialogTest::Button(window, name)->isEnabled(), name);
            {
                TicketStore probe;
                QVERIFY(probe.Open(database));
                QVERIFY(!probe.Draw(QStringLiteral("uk-lotto-2015"), {2024, 6, 13}));
            }
            if (how == QLatin1String("close")) {
                window.reject(); // the window's end waits for the worker it cancelled
            } else {
                if (how == QLatin1String("cancel"))
                    QTest::mouseClick(DialogTest::Button(window, "cmdCancelImport"),
                                      Qt::LeftButton);
                else
                    run->Release();
                QVERIFY(finished.wait(120000));
                QVERIFY(bar->isHidden());
                QVERIFY(DialogTest::Button(window, "cmdImport")->isEnabled());
                QCOMPARE(messages.seen.size(), 1);
                QVERIFY2(messages.seen[0].text.contains(kept ? "1 added" : "cancelled"),
                         qPrintable(messages.seen[0].text));
                if (kept) {
                    // Checked on the worker, shown here: the ticket now has three draws.
                    QTableView* grid = Grid(window, "grdChecks");
                    const int row = TicketRowOf(grid, "13, 40, 20, 21, 22, 23");
                    QCOMPARE(Text(grid, row, kDrawsCheckedColumn), QStringLiteral("3"));
                    QVERIFY2(Text(grid, row, kBestColumn).startsWith("Match 5 + Bonus Ball"),
                             qPrintable(Text(grid, row, kBestColumn)));
                }
            }
        }
        TicketStore store;
        QVERIFY(store.Open(database));
        QCOMPARE(store.Draw(QStringLiteral("uk-lotto-2015"), {2024, 6, 13}).has_value(), kept);
        QCOMPARE(store.Imports().size(), kept ? 1 : 0);
    }

    // The window grows with its screen, every column shows its whole heading, and Print writes
    // the tickets shown.
    void resizableReadableAndPrintable() {
        frmMyTickets window(database, TestGames());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.minimumSize() != window.maximumSize());
        const QSize before = Grid(window, "grdChecks")->size();
        window.resize(window.width() + 200, window.height() + 150);
        QCoreApplication::processEvents();
        QVERIFY(Grid(window, "grdChecks")->width() > before.width());
        QVERIFY(Grid(window, "grdChecks")->height() > before.height());
        for (const char* name : {"grdChecks", "tblDraws"}) {
            const QHeaderView* header = Grid(window, name)->horizontalHeader();
            for (int column = 0; column < header->count(); ++column)
                QVERIFY2(header->sectionSize(column) >= header->sectionSizeHint(column),
                         qPrintable(QStringLiteral("%1 column %2").arg(name).arg(column)));
        }
        const QString pdf = folder.filePath(QStringLiteral("tickets.pdf"));
        QVERIFY(window.PrintToPdf(pdf));
        QVERIFY(TestSupport::ReadBytes(pdf).startsWith("%PDF"));
    }

    // Pictures of the window for a reviewer's eye, taken only where ORV_SCREENSHOT_DIR names
    // a folder: winners in money with one ticket's wins below, By draw with the chances of a
    // draw's tickets, and an import held in progress.
    void screenshots() {
        const QString shots = qEnvironmentVariable("ORV_SCREENSHOT_DIR");
        if (shots.isEmpty())
            QSKIP("ORV_SCREENSHOT_DIR is not set");
        QVERIFY(QDir().mkpath(shots));
        const QString lotto = QStringLiteral("uk-lotto-2015");
        {
            TicketStore store;
            QVERIFY(store.Open(database));
            const QList<QList<int>> drawn = {{3, 11, 19, 27, 38, 45},
                                             {5, 14, 22, 31, 40, 52},
                                             {7, 13, 21, 33, 44, 58},
                                             {2, 9, 17, 28, 36, 49}};
            for (int at = 0; at < drawn.size(); ++at)
                QCOMPARE(store.AddDraw(MakeDraw(lotto, QDate(2024, 6, 19).addDays(at * 3),
                                                drawn[at], {}, 50 + at)),
                         TicketStore::AddResult::Added);
            for (const QList<int>& line : QList<QList<int>>{{3, 11, 19, 27, 1, 2},
                                                            {5, 14, 22, 4, 6, 8},
                                                            {7, 13, 21, 33, 44, 1},
                                                            {2, 9, 30, 31, 32, 34},
                                                            {10, 20, 30, 40, 50, 59}})
                QVERIFY(store.AddTicket(MakeTicket(lotto, line, {}, {2024, 6, 12}, {2024, 6, 30})));
        }
        frmMyTickets window(database, TestGames());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.findChild<QCheckBox*>(QStringLiteral("chkWinnersOnly"))->click();
        QTableView* grid = Grid(window, "grdChecks");
        grid->selectRow(TicketRowOf(grid, "3, 11, 19, 27, 1, 2"));
        QCoreApplication::processEvents();
        QVERIFY(window.grab().save(shots + QStringLiteral("/mytickets-wins.png")));

        window.findChild<QCheckBox*>(QStringLiteral("chkWinnersOnly"))->click();
        auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("tabViews"));
        tabs->setCurrentIndex(1);
        QTableView* draws = Grid(window, "tblDraws");
        const int busiest = int(Column(draws, 0).indexOf(QStringLiteral("2024-06-19")));
        QVERIFY(busiest >= 0);
        draws->selectRow(busiest);
        QTRY_VERIFY_WITH_TIMEOUT(!window.DrawChances()->Counting(), 120000);
        QVERIFY(window.grab().save(shots + QStringLiteral("/mytickets-bydraw.png")));

        tabs->setCurrentIndex(0);
        const QString path = folder.filePath(QStringLiteral("lotto-results.csv"));
        TestSupport::WriteBytes(
            path, "DrawDate,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,Bonus Ball,Ball Set,"
                  "Machine,Raffles,DrawNumber\n"
                  "03-Jul-2024,1,2,3,4,5,6,7,3,Arthur,\"\",2980\n");
        window.SetOpenPathAsker([&path](QWidget*) { return path; });
        TestSupport::MessageBoxWatcher messages;
        BackgroundRun* run = window.ImportRun();
        run->HoldAtProgress(1);
        QSignalSpy held(run, &BackgroundRun::Held);
        QSignalSpy finished(run, &BackgroundRun::Finished);
        window.cmdImport_Click();
        QVERIFY(held.wait(120000));
        QVERIFY(window.grab().save(shots + QStringLiteral("/mytickets-import.png")));
        run->Cancel();
        QVERIFY(finished.wait(120000));
    }

    // Pictures of the claims, where ORV_SCREENSHOT_DIR names a folder: winners with a win
    // marked claimed and claim-by dates, the line of wins to claim soon, the History tab's
    // chart, the ledger opened from the window, and the new wins an import brought.
    void screenshotsOfClaims() {
        const QString shots = qEnvironmentVariable("ORV_SCREENSHOT_DIR");
        if (shots.isEmpty())
            QSKIP("ORV_SCREENSHOT_DIR is not set");
        QVERIFY(QDir().mkpath(shots));
        const QString lotto = QStringLiteral("uk-lotto-2015");
        const QDate today = QDate::currentDate();
        // The Wednesdays and Saturdays Lotto is drawn on, newest first.
        QList<QDate> drawDays;
        for (QDate day = today.addDays(-1); drawDays.size() < 60; day = day.addDays(-1))
            if (day.dayOfWeek() == Qt::Wednesday || day.dayOfWeek() == Qt::Saturday)
                drawDays << day;
        qint64 claimedTicket = 0;
        {
            TicketStore store;
            QVERIFY(store.Open(database));
            QRandomGenerator random(2027);
            for (qsizetype at = 2; at < drawDays.size(); ++at) {
                QList<int> main;
                while (main.size() < 6) {
                    const int number = int(random.bounded(1, 59)); // 59 is the bonus ball
                    if (!main.contains(number))
                        main << number;
                }
                if (at == 52) // about 170 days ago: its prize is to be claimed within days
                    main = {3, 11, 19, 27, 38, 45};
                if (at == 30)
                    main = {3, 11, 19, 40, 41, 42};
                QCOMPARE(store.AddDraw(MakeDraw(lotto, drawDays[at], main, {}, 59)),
                         TicketStore::AddResult::Added);
            }
            claimedTicket = *store.AddTicket(MakeTicket(lotto, {3, 11, 19, 27, 1, 2}, {}));
            QVERIFY(store.AddTicket(MakeTicket(lotto, {5, 14, 22, 31, 40, 52}, {})));
            QVERIFY(store.AddTicket(
                MakeTicket(lotto, {3, 11, 19, 40, 43, 44}, {}, drawDays[30], drawDays[0])));
            QVERIFY(store.SetClaimed(claimedTicket, drawDays[30], 0, true));
        }
        frmMyTickets window(database, TestGames());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ChooseGame(window, lotto);
        window.findChild<QCheckBox*>(QStringLiteral("chkWinnersOnly"))->click();
        QTableView* grid = Grid(window, "grdChecks");
        grid->selectRow(TicketRowOf(grid, "3, 11, 19, 27, 1, 2"));
        Grid(window, "tblWins")->selectRow(0);
        QCoreApplication::processEvents();
        QVERIFY(window.grab().save(shots + QStringLiteral("/mytickets-claims.png")));
        window.findChild<QCheckBox*>(QStringLiteral("chkToClaim"))->click();
        QCoreApplication::processEvents();
        QVERIFY(window.grab().save(shots + QStringLiteral("/mytickets-toclaim.png")));
        window.findChild<QCheckBox*>(QStringLiteral("chkToClaim"))->click();

        auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("tabViews"));
        tabs->setCurrentIndex(2);
        QCoreApplication::processEvents();
        QVERIFY(window.grab().save(shots + QStringLiteral("/mytickets-history.png")));
        tabs->setCurrentIndex(0);

        bool ledgerSaved = false;
        TestSupport::CloseNextModal([&](QWidget* ledger) {
            QCoreApplication::processEvents();
            ledgerSaved = ledger->grab().save(shots + QStringLiteral("/mytickets-ledger.png"));
        });
        window.cmdLedger_Click();
        QVERIFY(ledgerSaved);

        const QString path = folder.filePath(QStringLiteral("lotto-new.csv"));
        const QString day =
            QLocale(QLocale::English).toString(drawDays[1], QStringLiteral("dd-MMM-yyyy"));
        TestSupport::WriteBytes(path, "DrawDate,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,Bonus "
                                      "Ball,Ball Set,Machine,Raffles,DrawNumber\n" +
                                          day.toLatin1() +
                                          ",5,14,22,31,9,10,7,3,Arthur,\"\",3100\n");
        window.SetOpenPathAsker([&path](QWidget*) { return path; });
        TestSupport::MessageBoxWatcher messages;
        QVERIFY(ImportAndWait(window));
        QVERIFY2(window.findChild<QLabel*>(QStringLiteral("lblNewWins"))->isVisible(),
                 qPrintable(messages.seen.value(0).text));
        QVERIFY(window.grab().save(shots + QStringLiteral("/mytickets-newwins.png")));
    }

    // Tab follows the eye: the game and the setting beside it, the tabs, the list, then the
    // buttons top to bottom and round again; every control has a name a screen reader can say.
    void keyboardReachesEveryControl() {
        frmMyTickets window(database, TestGames());
        window.show();
        window.activateWindow(); // no window manager under a bare X server
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QStringList order = {"chkUpdateOnOpen", "chkWinnersOnly",   "qt_tabwidget_tabbar",
                                   "grdChecks",       "tblWins",          "cmdMarkClaimed",
                                   "cmdClaimDays",    "cmdAddTicket",     "cmdEnterDraw",
                                   "cmdImport",       "cmdDelete",        "cmdExport",
                                   "cmdPrint",        "cmdUpdateResults", "cmdRemoveDraw",
                                   "cmdImports",      "cmdLedger",        "cmdHelp",
                                   "cmdClose",        "cboLottery"};
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cboLottery"));
        for (const QString& next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), next);
            QWidget* control = QApplication::focusWidget();
            auto* button = qobject_cast<QAbstractButton*>(control);
            QVERIFY2(!control->accessibleName().isEmpty() ||
                         (button != nullptr && !button->text().isEmpty()),
                     qPrintable(next));
        }
    }

    // One press of Alt+key means one control: no two buttons, tabs or labelled fields of the
    // window share an access key.
    void accessKeysAreDistinct() {
        frmMyTickets window(database, TestGames());
        window.show();
        QStringList captions;
        for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
            if (button->isVisibleTo(&window))
                captions << button->text();
        for (const QLabel* label : window.findChildren<QLabel*>())
            if (label->isVisibleTo(&window) && label->buddy() != nullptr)
                captions << label->text();
        const auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("tabViews"));
        for (int tab = 0; tab < tabs->count(); ++tab)
            captions << tabs->tabText(tab);
        QMap<QChar, QString> byKey;
        for (const QString& caption : captions) {
            const qsizetype amp = caption.indexOf(QLatin1Char('&'));
            if (amp < 0 || amp + 1 >= caption.size())
                continue;
            const QChar key = caption.at(amp + 1).toLower();
            QVERIFY2(
                !byKey.contains(key),
                qPrintable(
                    QStringLiteral("%1 and %2 share Alt+%3").arg(byKey.value(key), caption, key)));
            byKey.insert(key, caption);
        }
    }

    // Help and F1 open the window's own page; a missing page is told, not passed over.
    void helpOpensItsPage_data() { DialogTest::HelpRows(); }
    void helpOpensItsPage() {
        QFETCH(bool, byF1);
        QFETCH(bool, pagePresent);
        DialogTest::CheckHelpOpensPage(
            [this] { return std::make_unique<frmMyTickets>(database, TestGames()); },
            QStringLiteral("tickets.html"), byF1, pagePresent);
    }
};

QTEST_MAIN(TestMyTickets)
#include "test_mytickets.moc"

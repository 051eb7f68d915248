#include "DialogTestSupport.h"

#include "catalogue/modORV.h"
#include "dialogs/frmMyTickets.h"
#include "games/BuiltInGames.h"
#include "games/GameFolders.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QTest>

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

QTableWidget* Grid(const frmMyTickets& window, const char* name) {
    return window.findChild<QTableWidget*>(QLatin1String(name));
}

QString SummaryText(const frmMyTickets& window) {
    return window.findChild<QLabel*>(QStringLiteral("lblSummary"))->text();
}

// The texts of one column, top to bottom.
QStringList Column(const QTableWidget* grid, int column) {
    QStringList texts;
    for (int row = 0; row < grid->rowCount(); ++row)
        texts << grid->item(row, column)->text();
    return texts;
}

constexpr int kGameColumn = 1;
constexpr int kWonColumn = 6;

void ChooseGame(frmMyTickets& window, const QString& key) {
    auto* combo = window.findChild<QComboBox*>(QStringLiteral("cboGame"));
    combo->setCurrentIndex(combo->findData(key));
    window.cboGame_Click();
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

    // Each ticket against each draw it was for: a prize with its tier and prize, a draw that
    // won nothing said plainly, and a "My pools" ticket kept unchecked.
    void gridNamesTheTierWon() {
        frmMyTickets window(database, TestGames());
        QTableWidget* grid = Grid(window, "grdChecks");
        QStringList won = Column(grid, kWonColumn);
        won.sort();
        QCOMPARE(won, (QStringList{"3 + Powerball ($100)", "Match 2 (Free Lotto Lucky Dip)",
                                   "kept, not checked (My pools)", "no prize"}));
        QVERIFY2(SummaryText(window).startsWith("3 tickets, 3 draws checked. Prizes by tier:"),
                 qPrintable(SummaryText(window)));
        QVERIFY(SummaryText(window).contains("Match 2: 1"));
        QVERIFY(SummaryText(window).contains("3 + Powerball: 1"));
    }

    void filterNarrowsToOneGame() {
        frmMyTickets window(database, TestGames());
        ChooseGame(window, QStringLiteral("powerball-2015"));
        QTableWidget* grid = Grid(window, "grdChecks");
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->item(0, kGameColumn)->text(), QStringLiteral("USA: Powerball"));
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
        QTableWidget* grid = Grid(window, "grdChecks");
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

    // The grid as shown, quoted where a field holds commas or quotes.
    void exportWritesCsv() {
        frmMyTickets window(database, TestGames());
        const QString path = folder.filePath(QStringLiteral("tickets.csv"));
        window.SetSavePathAsker([&path](QWidget*) { return path; });
        ChooseGame(window, QStringLiteral("powerball-2015"));
        window.cmdExport_Click();
        const QList<QByteArray> lines = TestSupport::ReadBytes(path).split('\n');
        QCOMPARE(lines.size(), 3); // header, one row, and the empty text after the last CRLF
        QCOMPARE(lines[0], QByteArray("Ticket,Game,Numbers,For draws,Draw,Drawn,Won\r"));
        QVERIFY2(lines[1].endsWith(",USA: Powerball,\"2, 11, 48, 1, 3 + 13\",every draw,"
                                   "2023-07-31,\"2, 11, 48, 58, 65 + 13\",3 + Powerball ($100)\r"),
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
        QCOMPARE(Grid(window, "grdChecks")->rowCount(), 0);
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
        QVERIFY(Column(Grid(window, "grdChecks"), kWonColumn).contains("Match 5"));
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
        QVERIFY(Column(Grid(window, "grdChecks"), 4).contains("2024-06-13"));
    }

    // A typed draw that differs from the stored one mends it once the player says yes; an
    // import is undone as a whole; a file's result is kept over a typed one when asked.
    void drawsAreMendedAndImportsUndone() {
        frmMyTickets window(database, TestGames());
        const QString lotto = QStringLiteral("uk-lotto-2015");
        QStringList asked;
        QTimer yes;
        QObject::connect(&yes, &QTimer::timeout, [&asked] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            asked << box->text();
            QAbstractButton* button = box->button(QMessageBox::Yes);
            (button != nullptr ? button : box->button(QMessageBox::Ok))->click();
        });
        yes.start(10);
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
        window.cmdImport_Click();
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
        window.cmdImport_Click();
        QCOMPARE(messages.seen.size(), 1);
        const QString report = messages.seen[0].text;
        QVERIFY2(report.contains("1 added, 1 already stored, 0 conflicts, 1 refused"),
                 qPrintable(report));
        QVERIFY2(report.contains("Line 3: 60 is outside"), qPrintable(report));
    }

    // The history of a game: one row per number of each pool with its count, and the
    // verdict of the chi-square test below.
    void historyCountsTheNumbers() {
        frmMyTickets window(database, TestGames());
        ChooseGame(window, QStringLiteral("powerball-2015"));
        QTableWidget* grid = Grid(window, "grdHistory");
        QCOMPARE(grid->rowCount(), 69 + 26);
        int counted = 0;
        for (int row = 0; row < grid->rowCount(); ++row)
            counted += grid->item(row, 2)->data(Qt::DisplayRole).toInt();
        QCOMPARE(counted, 6);
        const QString verdict = window.findChild<QLabel*>(QStringLiteral("lblVerdict"))->text();
        QVERIFY2(verdict.startsWith("1 draw counted."), qPrintable(verdict));
        QVERIFY2(verdict.contains("consistent with a fair draw") || verdict.contains("suspicious"),
                 qPrintable(verdict));
    }
    // Tab follows the eye: the game and the setting beside it, the tabs, the list, then the
    // buttons top to bottom and round again; every control has a name a screen reader can say.
    void keyboardReachesEveryControl() {
        frmMyTickets window(database, TestGames());
        window.show();
        window.activateWindow(); // no window manager under a bare X server
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QStringList order = {"chkUpdateOnOpen",  "qt_tabwidget_tabbar",
                                   "grdChecks",        "cmdAddTicket",
                                   "cmdEnterDraw",     "cmdImport",
                                   "cmdDelete",        "cmdExport",
                                   "cmdUpdateResults", "cmdRemoveDraw",
                                   "cmdImports",       "cmdHelp",
                                   "cmdClose",         "cboGame"};
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cboGame"));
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

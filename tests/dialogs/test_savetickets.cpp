/*
 * Tests how lines become stored tickets, from picking a game by its pool sizes to reading rows
 * back out of the SQLite file. Lines reach frmSaveTickets either through the "cmdSaveTickets"
 * button of frmQuickPicks and frmWheels or from a LinesToSave built by hand, and are then read
 * back through a separate TicketStore. Save dialogs run modally, so each test arranges its answer
 * and its MessageBoxWatcher before the click that opens one. The tests share the entry form, while
 * the folder and database path are renewed before each test and each data row.
 */
#include "DialogTestSupport.h"
#include "EntryForm.h"

#include "catalogue/modORV.h"
#include "dialogs/GameChoice.h"
#include "dialogs/frmQuickPicks.h"
#include "dialogs/frmSaveTickets.h"
#include "dialogs/frmWheels.h"
#include "quickpicks/QuickPicker.h"

#include <sqlite3.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

using DialogTest::Button;
using TestSupport::MessageBoxWatcher;

namespace {

// The defaults describe an ordinary lottery pool, numbered from 1 and drawn without repeats; only
// the digits game below overrides them.
GamePool Pool(int drawn, int size, int lowest = 1, bool repeats = false) {
    GamePool pool;
    pool.drawn = drawn;
    pool.size = size;
    pool.lowest = lowest;
    pool.repeats = repeats;
    return pool;
}

// A second pool left at its default means the game draws none, and a null validTo means its rules
// are still in force. The id doubles as the name.
Game MakeGame(const QString& id, GamePool main, GamePool second = {}, QDate validTo = {}) {
    Game game;
    game.id = id;
    game.name = id;
    game.main = main;
    game.second = second;
    game.validTo = validTo;
    return game;
}

// Each game is there for one reason: two of the same shape so that several keys can match, one
// that ended on 9 October 2015, one with a second pool, and one whose ten digits run from 0 to 9
// and may repeat.
GameList SmallList() {
    return GameList({}, {MakeGame("six49-a", Pool(6, 49)), MakeGame("six49-b", Pool(6, 49)),
                         MakeGame("six49-ended", Pool(6, 49), {}, QDate(2015, 10, 9)),
                         MakeGame("five50-two12", Pool(5, 50), Pool(2, 12)),
                         MakeGame("digits", Pool(3, 10, 0, true))});
}

// Finds a widget by type and object name together. The result is null when either differs, and
// callers use it unchecked, so the names here must follow those in the dialogs.
template <typename Widget> Widget* Child(const QWidget* window, const char* name) {
    return window->findChild<Widget*>(QLatin1String(name));
}

// Answers the next "Save as tickets" dialog: `fill` sets its fields, then OK is pressed; a
// dialog that refuses is then cancelled, so nothing waits on it.
void AnswerSaveDialog(const std::function<void(frmSaveTickets&)>& fill) {
    // A zero timer fires once an event loop runs, which here is the modal dialog's own loop. The
    // call must therefore come before the click that opens the dialog. `fill` is copied into the
    // closure because this function has returned by then.
    QTimer::singleShot(0, [fill] {
        // A failed QVERIFY in here leaves only the lambda, but the running test is still marked as
        // failed.
        auto* dialog = qobject_cast<frmSaveTickets*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        if (fill)
            fill(*dialog);
        QTest::mouseClick(Button(*dialog, "cmdOK"), Qt::LeftButton);
        if (dialog->isVisible())
            dialog->reject();
    });
}

// Reads the half-open column range from..to, so 1 and 6 give the five cells 1 to 5. Column 0 holds
// no number of the ticket, which is why callers start at 1.
QList<int> RowNumbers(const QTableWidget* grid, int row, int from, int to) {
    QList<int> numbers;
    for (int column = from; column < to; ++column)
        numbers << grid->item(row, column)->text().toInt();
    return numbers;
}

// Opens a store of its own, so the tests see what reached the file rather than what a dialog still
// holds in memory.
QList<StoredTicket> StoredTickets(const QString& path) {
    TicketStore store;
    store.Open(path);
    return store.Tickets();
}

} // namespace

// Qt Test runs the private slots as tests, pairing a slot with the one of the same name ending in
// _data and running it once for each row that one adds.
class TestSaveTickets : public QObject {
    Q_OBJECT

    EntryForm entries; // "My pools": 6 from 1..49
    // QTemporaryDir deletes its directory when destroyed, so replacing the pointer in init also
    // clears away the files of the test before.
    std::unique_ptr<QTemporaryDir> folder;
    QString database;

    // The path is worked out now and copied into the callable, which therefore keeps naming the
    // folder of the test that asked for it. Both settings entries point at the same file.
    std::function<SettingsFiles()> SettingsPath() const {
        const QString ini = folder->filePath(QStringLiteral("orv.ini"));
        return [ini] { return SettingsFiles{ini, ini}; };
    }

private slots:
    // Runs once before the first test, so what these two calls set up serves the whole run, unlike
    // the folder that init renews.
    void initTestCase() {
        DialogTest::UseDesignFonts();
        modORV::LoadLotteries();
    }
    // Sets only the path of the database; no file exists there until a test or a dialog makes one.
    void init() {
        folder = std::make_unique<QTemporaryDir>();
        database = folder->filePath(QStringLiteral("orvanta.db"));
    }

    // The main window's pools meet the games of the same shape; "My pools" is what is left
    // when none does.
    void gamesWithPools_data() {
        QTest::addColumn<PoolSizes>("sizes");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("games");
        const QDate now(2026, 1, 1);
        // The sizes read as numbers drawn, pool size, then the same for the second pool: 5 from 50
        // and 2 from 12. Zeros in the last two mean no second pool.
        QTest::addRow("one game") << PoolSizes{5, 50, 2, 12} << now << QStringList{"five50-two12"};
        QTest::addRow("several games")
            << PoolSizes{6, 49, 0, 0} << now << QStringList{"six49-a", "six49-b"};
        // On 1 January 2010 the game that ended in October 2015 was still running, so it joins the
        // other two; the row above leaves it out because its date is in 2026.
        QTest::addRow("an ended era while it ran")
            << PoolSizes{6, 49, 0, 0} << QDate(2010, 1, 1)
            << QStringList{"six49-a", "six49-b", "six49-ended"};
        // Together with the two rows after it this pins the second pool down: a wrong size, a
        // missing pool and one too many each rule a game out, even when the main pool matches.
        QTest::addRow("second pool of another size")
            << PoolSizes{5, 50, 2, 11} << now << QStringList{};
        QTest::addRow("second pool not drawn") << PoolSizes{5, 50, 0, 0} << now << QStringList{};
        QTest::addRow("a second pool the game lacks")
            << PoolSizes{6, 49, 1, 10} << now << QStringList{};
        // Three from ten fits the digits game by its counts alone; the lowest number, 0 rather
        // than 1, and the repeats are what set it apart.
        QTest::addRow("digits from 0 are not 1 to 10")
            << PoolSizes{3, 10, 0, 0} << now << QStringList{};
    }
    void gamesWithPools() {
        QFETCH(PoolSizes, sizes);
        QFETCH(QDate, today);
        QFETCH(QStringList, games);
        QStringList found =
            SmallList().KeysWithPools(sizes.k, sizes.n, sizes.kExtra, sizes.nExtra, today);
        // Sorting takes the order of the found keys out of the comparison, so the expected lists
        // above must be written in ascending order.
        found.sort();
        QCOMPARE(found, games);
    }

    // All the lines shown, for the chosen game and the dates asked, from Quick Picks.
    void quickPicksSavesEveryLine() {
        frmQuickPicks window(entries, SettingsPath());
        window.SetDatabasePath(database);
        auto* list = Child<QComboBox>(&window, "cboLottery");
        // findData gives -1 for an unknown key and setCurrentIndex would then clear the choice,
        // hence the check on the next line.
        list->setCurrentIndex(list->findData(QStringLiteral("euromillions-2016")));
        QVERIFY(list->currentIndex() >= 0);
        Child<QSpinBox>(&window, "txtLines")->setValue(3);
        window.cmdDraw_Click();

        MessageBoxWatcher watcher;
        // Queued ahead of the click on "cmdSaveTickets", since that click does not return until
        // the modal dialog has closed.
        AnswerSaveDialog([](frmSaveTickets& dialog) {
            QTest::mouseClick(Child<QRadioButton>(&dialog, "optRange"), Qt::LeftButton);
            Child<QDateEdit>(&dialog, "dtpFrom")->setDate({2026, 1, 2});
            Child<QDateEdit>(&dialog, "dtpTo")->setDate({2026, 3, 31});
        });
        QTest::mouseClick(Button(window, "cmdSaveTickets"), Qt::LeftButton);
        // Exactly one box shows that the save went through at once, with no question or refusal on
        // the way.
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen[0].text, "Saved 3 tickets to " + QDir::toNativeSeparators(database) +
                                           "\nOpen My Tickets to see them?");

        const QList<StoredTicket> tickets = StoredTickets(database);
        QCOMPARE(tickets.size(), 3);
        const auto* grid = Child<QTableWidget>(&window, "grdLines");
        // Comparing by position also checks the order: ticket 0 must be the first row shown. In a
        // row, columns 1 to 5 hold the main numbers and 6 and 7 the second pool.
        for (int row = 0; row < 3; ++row) {
            const StoredTicket& ticket = tickets[row];
            QCOMPARE(ticket.game, QStringLiteral("euromillions-2016"));
            QCOMPARE(ticket.main, RowNumbers(grid, row, 1, 6));
            QCOMPARE(ticket.extra, RowNumbers(grid, row, 6, 8));
            QCOMPARE(ticket.firstDate, QDate(2026, 1, 2));
            QCOMPARE(ticket.lastDate, QDate(2026, 3, 31));
            QCOMPARE(ticket.origin, TicketOrigin::QuickPicks);
        }
    }

    // The same lines saved again for the same draws are not stored twice without a word: the
    // player is asked, and saying no keeps them once.
    void theSameLinesAgainAreAskedAbout() {
        LinesToSave lines;
        lines.origin = TicketOrigin::QuickPicks;
        lines.main = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
        // Each main line has its partner at the same index here, empty because no second-pool
        // number goes with it.
        lines.extra = {{}, {}};
        // Each call builds a new dialog from the same lines, so the second can know of the first
        // save only through the database. If OK leaves the dialog open, it is rejected so that
        // RunModal can return.
        const auto save = [&] {
            frmSaveTickets dialog(lines, {QStringLiteral("uk-lotto-2015")}, database);
            QVERIFY(TestSupport::RunModal(dialog, [](QDialog& shown) {
                QTest::mouseClick(Button(shown, "cmdOK"), Qt::LeftButton);
                if (shown.isVisible())
                    shown.reject();
            }));
        };
        MessageBoxWatcher watcher;
        save();
        QCOMPARE(StoredTickets(database).size(), 2);
        save();
        QVERIFY(!watcher.seen.isEmpty());
        // The first save adds its own box to the list, so the question is looked for in the last
        // one.
        QCOMPARE(watcher.seen.last().text,
                 "These lines are kept as tickets for these draws already. Save them again?");
        QCOMPARE(StoredTickets(database).size(), 2);
    }

    // The lines Quick Picks draws for any game it offers are lines the game's rules accept;
    // an era that has ended keeps them only for its own dates, and says which era to take.
    void everyOfferedGameKeepsItsQuickPicks() {
        // GameChoice fills this bare list, so the games on offer can be walked without opening a
        // window.
        QComboBox list;
        GameChoice choice(&list, entries);
        const GameList games = GameList::ForProgram();
        for (int i = 1; i < list.count(); ++i) { // the first is "My pools"
            if (!list.itemData(i).isValid())
                continue; // the separator before the older eras
            const GameList::Entry* entry = games.Find(list.itemData(i).toString());
            QVERIFY(entry && entry->game);
            // An end date is taken as the mark of an older era, and it decides which of the two
            // messages is expected below.
            const bool ended = entry->game->validTo.isValid();
            choice.Choose(list.itemData(i).toString());
            const std::optional<Game> game = choice.ChosenGame();
            QVERIFY(game);
            const QuickLines drawn = QuickPicker::DrawLines(*game, 3);
            LinesToSave lines;
            lines.origin = TicketOrigin::QuickPicks;
            for (qsizetype line = 0; line < drawn.Count(); ++line) {
                lines.main << QList<int>(drawn.Main(line).begin(), drawn.Main(line).end());
                lines.extra << QList<int>(drawn.Extra(line).begin(), drawn.Extra(line).end());
            }
            // No date is set here, so the dialog's own starting date applies. That date is what an
            // ended era is refused for.
            frmSaveTickets dialog(lines, {choice.ChosenKey()}, database);
            MessageBoxWatcher watcher;
            QVERIFY(TestSupport::RunModal(dialog, [](QDialog& shown) {
                QTest::mouseClick(Button(shown, "cmdOK"), Qt::LeftButton);
                if (shown.isVisible())
                    shown.reject();
            }));
            QVERIFY(!watcher.seen.isEmpty());
            const QString told = watcher.seen.last().text;
            if (ended)
                QVERIFY2(told.contains(QStringLiteral(" was not in force on ")) &&
                             told.contains(QStringLiteral("; choose ")),
                         qPrintable(list.itemText(i) + ": " + told));
            else
                QVERIFY2(told.startsWith(QStringLiteral("Saved 3 tickets")),
                         qPrintable(list.itemText(i) + ": " + told));
        }
    }

    // A wheel holds main numbers only: the second pool the player plays on every ticket is
    // asked for, and the tickets are kept for the next draw.
    void wheelSavesItsTicketsWithTheSecondPoolAsked() {
        frmWheels window(entries, SettingsPath());
        window.SetDatabasePath(database);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* list = Child<QComboBox>(&window, "cboLottery");
        list->setCurrentIndex(list->findData(QStringLiteral("powerball-2015")));
        // setCurrentIndex does not emit `activated`, so the slot is called directly. It has to run
        // before the typing, because 60 lies outside the 1..49 of "My pools".
        window.cboLottery_Click();
        auto* typed = Child<QLineEdit>(&window, "txtNumbers");
        QTest::keyClicks(typed, QStringLiteral("3 9 14 27 33 41 60"));
        // The build goes on after the click returns. The spy is connected first so the signal
        // cannot be missed, and wait() keeps events running for up to a minute.
        QSignalSpy finished(&window, &frmWheels::buildFinished);
        QTest::mouseClick(Button(window, "cmdBuild"), Qt::LeftButton);
        QVERIFY(finished.wait(60000));
        const auto* grid = Child<QTableWidget>(&window, "grdTickets");
        QVERIFY(grid->rowCount() > 1);

        MessageBoxWatcher watcher;
        AnswerSaveDialog([](frmSaveTickets& dialog) {
            QVERIFY(Child<QLineEdit>(&dialog, "txtExtra")->isVisible());
            // Only the next draw is given, not a range, so the first and last dates of each stored
            // ticket must both come out as this day.
            Child<QDateEdit>(&dialog, "dtpNext")->setDate({2026, 12, 16});
            Child<QLineEdit>(&dialog, "txtExtra")->setText(QStringLiteral("7"));
        });
        QTest::mouseClick(Button(window, "cmdSaveTickets"), Qt::LeftButton);
        QCOMPARE(watcher.seen.size(), 1);
        QVERIFY2(watcher.seen[0].text.startsWith(
                     QStringLiteral("Saved %1 tickets to ").arg(grid->rowCount())),
                 qPrintable(watcher.seen[0].text));

        const QList<StoredTicket> tickets = StoredTickets(database);
        QCOMPARE(tickets.size(), grid->rowCount());
        for (int row = 0; row < grid->rowCount(); ++row) {
            QCOMPARE(tickets[row].game, QStringLiteral("powerball-2015"));
            QCOMPARE(tickets[row].main, RowNumbers(grid, row, 1, 6));
            QCOMPARE(tickets[row].extra, QList<int>{7});
            QCOMPARE(tickets[row].firstDate, QDate(2026, 12, 16));
            QCOMPARE(tickets[row].lastDate, QDate(2026, 12, 16));
            QCOMPARE(tickets[row].origin, TicketOrigin::Wheel);
        }
    }

    // Whatever stops a save is told, the dialog stays for another try, and no ticket is kept.
    void refusalsAreToldAndKeepNothing_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<QString>("told");
        QTest::addRow("not a database") << "garbage"
                                        << "7" << false << "is damaged or is not a database";
        QTest::addRow("newer file, read only") << "newer"
                                               << "7" << false << "newer";
        QTest::addRow("second pool missing") << ""
                                             << "" << false << "Powerball";
        // Powerball's second pool ends at 26, so 27 is the first number past it.
        QTest::addRow("second pool outside its pool") << ""
                                                      << "27" << false << "27 is outside";
        QTest::addRow("dates reversed")
            << ""
            << "7" << true << "The last draw date comes before the first.";
    }
    void refusalsAreToldAndKeepNothing() {
        QFETCH(QString, file);
        QFETCH(QString, extra);
        QFETCH(bool, reversed);
        QFETCH(QString, told);
        if (file == "garbage")
            TestSupport::WriteBytes(database, "not a database, and it must stay as it is\n");
        if (file == "newer") {
            // Lets the store lay out a proper file first, so the version number is the only thing
            // wrong with it. The temporary is gone by the end of this statement, before SQLite
            // opens the same file.
            TicketStore{}.Open(database);
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(database).constData(), &db), SQLITE_OK);
            // SQLite keeps user_version in the file header for the application's own use; 99 makes
            // the file look as if a later program wrote it.
            QCOMPARE(sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(db);
        }
        const QByteArray before = TestSupport::ReadBytes(database);
        frmSaveTickets dialog({{{3, 9, 14, 27, 33}}, {{}}, TicketOrigin::Wheel},
                              {QStringLiteral("powerball-2015")}, database);
        MessageBoxWatcher watcher;
        bool stayed = false;
        QVERIFY(TestSupport::RunModal(dialog, [&](QDialog& shown) {
            Child<QLineEdit>(&shown, "txtExtra")->setText(extra);
            if (reversed) {
                Child<QRadioButton>(&shown, "optRange")->setChecked(true);
                Child<QDateEdit>(&shown, "dtpFrom")->setDate({2026, 5, 2});
                Child<QDateEdit>(&shown, "dtpTo")->setDate({2026, 5, 1});
            }
            QTest::mouseClick(Button(shown, "cmdOK"), Qt::LeftButton);
            // Read before reject(), which hides the dialog whatever OK did. It is checked outside
            // because QVERIFY would leave only the lambda.
            stayed = shown.isVisible();
            shown.reject();
        }));
        QVERIFY(stayed);
        QCOMPARE(watcher.seen.size(), 1);
        QVERIFY2(watcher.seen[0].text.contains(told), qPrintable(watcher.seen[0].text));
        // A garbage file cannot be listed as tickets, so its bytes are compared instead; for the
        // other rows an empty ticket list is the proof.
        if (file == "garbage")
            QCOMPARE(TestSupport::ReadBytes(database), before);
        else
            QVERIFY(StoredTickets(database).isEmpty());
    }

    // Tickets for "My pools" can be kept, and the dialog says they will not be checked.
    void myPoolsIsSaidToBeUnchecked() {
        frmSaveTickets dialog({{{1, 2, 3}}, {{}}, TicketOrigin::MainWindow},
                              {QStringLiteral("uk-lotto-2015"), GameList::MyPoolsKey()}, database);
        dialog.show();
        // isVisible() is false for children of a window not yet shown, so without this wait the
        // two "not visible" checks below would pass for the wrong reason.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* games = Child<QComboBox>(&dialog, "cboLottery");
        QCOMPARE(games->currentData().toString(), QStringLiteral("uk-lotto-2015"));
        QVERIFY(!Child<QLabel>(&dialog, "lblUnchecked")->isVisible());
        QVERIFY(!Child<QLineEdit>(&dialog, "txtExtra")->isVisible());
        // A key press changes the game as a player would and so emits `activated`, which
        // setCurrentIndex does not.
        QTest::keyClick(games, Qt::Key_Down);
        QCOMPARE(games->currentText(), QStringLiteral("My pools"));
        QVERIFY(Child<QLabel>(&dialog, "lblUnchecked")->isVisible());
        QVERIFY(DialogTest::ShowsWholeText(Child<QLabel>(&dialog, "lblUnchecked")));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestSaveTickets)
#include "test_savetickets.moc"

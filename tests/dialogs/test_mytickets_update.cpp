#include "DialogTestSupport.h"

#include "catalogue/modORV.h"
#include "dialogs/ResultUpdatePanel.h"
#include "dialogs/frmMyTickets.h"
#include "games/BuiltInGames.h"
#include "games/GameFolders.h"
#include "settings/modCommon_INI.h"
#include "store/TicketStore.h"
#include "tests/support/LocalHttpsServer.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

QByteArray Fixture(const char* name) {
    QFile file(QStringLiteral(ORV_FETCH_DATA_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Update Results in My Tickets against a local server: nothing is fetched at the opening
// unless the player ticked the setting; the report comes in a message box; Cancel stops.
class TestMyTicketsUpdate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        modORV::LoadLotteries();
        DialogTest::UseDesignFonts();
        QString error;
        QVERIFY2(server.Start(&error), qPrintable(error));
        server.SetHandler([](const LocalHttpsServer::Request& request) {
            LocalHttpsServer::Response response;
            if (request.path == "/lotto.csv") {
                response.body = Fixture("uk-lotto.csv");
            } else if (request.path == "/page") {
                response.body = "<html><body>Moved</body></html>";
                response.headers << std::pair{QByteArray("Content-Type"), QByteArray("text/html")};
            } else {
                response.stall = true;
            }
            return response;
        });
    }

    void init() {
        folder = std::make_unique<QTemporaryDir>();
        server.ClearRequests();
    }

    void nothingIsFetchedAtTheOpeningUntilTheSettingIsTicked() {
        {
            frmMyTickets window(Database(), Games("/lotto.csv"));
            Prepare(window);
            ResultUpdatePanel* panel = window.ResultUpdates();
            QVERIFY(!panel->OnOpenSetting()->isChecked()); // off until the player ticks it
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCoreApplication::processEvents();
            QVERIFY(!panel->IsRunning());
            QVERIFY(panel->ProgressBar()->isHidden());
            QVERIFY(panel->CancelButton()->isHidden());
            QVERIFY(panel->UpdateButton()->isEnabled());
            panel->OnOpenSetting()->click();
            QCOMPARE(modCommon_INI::ReadINI(QStringLiteral("My Tickets"),
                                            QStringLiteral("UpdateResultsOnOpen"), Settings()),
                     QStringLiteral("1"));
            QVERIFY(!panel->IsRunning()); // ticking it fetches nothing by itself
        }
        QCOMPARE(server.Requests().size(), 0);

        // The next opening updates by itself, and says what it stored.
        TestSupport::MessageBoxWatcher boxes;
        frmMyTickets window(Database(), Games("/lotto.csv"));
        Prepare(window);
        QVERIFY(window.ResultUpdates()->OnOpenSetting()->isChecked());
        window.show();
        QTRY_COMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen.first().text,
                 QStringLiteral("Lotto (UK): 3 added, 0 already stored, 0 conflicts, 0 refused."));
        QCOMPARE(boxes.seen.first().icon, QMessageBox::Information);
        QCOMPARE(server.Requests().size(), 1);
        TicketStore store;
        QVERIFY(store.Open(Database()));
        QCOMPARE(store.Draws(QStringLiteral("uk-lotto-2015")).size(), 3);
    }

    // An update's new wins are told at the top; a win in a draw stored before it is not
    // new, and an update that stores nothing clears the line.
    void anUpdateTellsItsNewWins() {
        {
            TicketStore store;
            QVERIFY(store.Open(Database()));
            StoredDraw before;
            before.game = QStringLiteral("uk-lotto-2015");
            before.date = QDate(2019, 2, 16);
            before.main = {51, 15, 18, 43, 11, 46};
            before.bonus = 12;
            before.source = QStringLiteral("typed");
            QCOMPARE(store.AddDraw(before), TicketStore::AddResult::Added);
            StoredTicket ticket;
            ticket.game = before.game;
            ticket.main = {33, 3, 17, 15, 18, 1}; // Match 2 on the 16th, Match 3 on the 20th
            QVERIFY(store.AddTicket(ticket));
        }
        TestSupport::MessageBoxWatcher boxes;
        frmMyTickets window(Database(), Games("/lotto.csv"));
        Prepare(window);
        window.show();
        const auto* line = window.findChild<QLabel*>(QStringLiteral("lblNewWins"));
        window.ResultUpdates()->UpdateButton()->click();
        QTRY_COMPARE(boxes.seen.size(), 1);
        QVERIFY(line->isVisible());
        QVERIFY2(line->text().startsWith("1 ticket won: Match 3, 30.00 GBP, draw of Wed 20 Feb "
                                         "2019; claim by"),
                 qPrintable(line->text()));

        window.ResultUpdates()->UpdateButton()->click();
        QTRY_COMPARE(boxes.seen.size(), 2);
        QVERIFY(!line->isVisible());
    }

    void aFailureIsToldWithTheLotteryAndItsCause() {
        TestSupport::MessageBoxWatcher boxes;
        frmMyTickets window(Database(), Games("/page"));
        Prepare(window);
        window.show();
        window.ResultUpdates()->UpdateButton()->click();
        QTRY_COMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen.first().text,
                 QStringLiteral("Lotto (UK): not updated: the address gave a web page, not a "
                                "results file (the lottery's site may have changed); nothing "
                                "was imported."));
        QVERIFY(boxes.seen.first().icon != QMessageBox::Information);
        TicketStore store;
        QVERIFY(store.Open(Database()));
        QCOMPARE(store.Draws(QStringLiteral("uk-lotto-2015")).size(), 0);
    }

    void cancelStopsAnUpdateUnderWay() {
        TestSupport::MessageBoxWatcher boxes;
        frmMyTickets window(Database(), Games("/never"));
        Prepare(window);
        window.show();
        ResultUpdatePanel* panel = window.ResultUpdates();
        panel->UpdateButton()->click();
        QVERIFY(panel->IsRunning());
        QVERIFY(!panel->UpdateButton()->isEnabled());
        QVERIFY(panel->ProgressBar()->isVisible());
        QVERIFY(panel->CancelButton()->isVisible());
        QTRY_COMPARE(server.Requests().size(), 1);
        QCOMPARE(panel->ProgressText()->text(), QStringLiteral("Fetching Lotto (UK)..."));
        panel->CancelButton()->click();
        QTRY_COMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen.first().text,
                 QStringLiteral("Lotto (UK): cancelled; nothing was imported."));
        QVERIFY(!panel->IsRunning());
        QVERIFY(panel->ProgressBar()->isHidden());
        QVERIFY(panel->UpdateButton()->isEnabled());

        // A window closed in the middle of an update ends it with itself.
        {
            frmMyTickets closed(Database(), Games("/never"));
            Prepare(closed);
            closed.show();
            closed.ResultUpdates()->UpdateButton()->click();
            QTRY_COMPARE(server.Requests().size(), 2);
        }
        QCoreApplication::processEvents();
        QCOMPARE(boxes.seen.size(), 1);
    }

private:
    QString Database() const { return folder->filePath(QStringLiteral("orvanta.db")); }
    QString Settings() const { return folder->filePath(QStringLiteral("orv.ini")); }

    // The shipped games, with UK Lotto's file published on the test's server.
    GameList Games(const char* path) const {
        QList<Game> files = GameFolders::Load({QStringLiteral(ORV_SHIPPED_GAMES_DIR)}).games;
        for (Game& game : files)
            if (game.id == QLatin1String("uk-lotto-2015"))
                game.results = {ResultSource{server.Url(QLatin1String(path)).toString(),
                                             QStringLiteral("uk-lotto"), false,
                                             QStringLiteral("a test")}};
            else
                game.results.clear(); // nothing else is fetched, whatever is pressed
        return GameList(BuiltInGames::All(), files);
    }

    void Prepare(frmMyTickets& window) const {
        const QString settings = Settings();
        window.SetSettingsFiles([settings] { return SettingsFiles{settings, settings}; });
        window.ResultUpdates()->TrustForTesting({server.Certificate()});
    }

    LocalHttpsServer server;
    std::unique_ptr<QTemporaryDir> folder;
};

QTEST_MAIN(TestMyTicketsUpdate)
#include "test_mytickets_update.moc"

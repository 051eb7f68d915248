#include "catalogue/modORV.h"
#include "games/BuiltInGames.h"
#include "games/GameFolders.h"
#include "reminders/ClaimReminder.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString LottoId = QStringLiteral("uk-lotto-2015");

// Today in the tests; UK Lotto's claim period is 180 days.
const QDate Today(2027, 1, 4);

GameList ShippedGames() {
    return GameList(BuiltInGames::All(),
                    GameFolders::Load({QStringLiteral(ORV_SHIPPED_GAMES_DIR)}).games, Today);
}

// A Match 3 win for ticket `ticket` whose claim period ends `daysLeft` days after today.
StoredDraw DrawEnding(int daysLeft) {
    StoredDraw draw;
    draw.game = LottoId;
    draw.date = Today.addDays(daysLeft - 180);
    draw.main = {1, 2, 3, 40, 41, 42};
    draw.bonus = 7;
    draw.source = QStringLiteral("typed");
    return draw;
}

} // namespace

// The desktop's notification service as the test plays it: counts the calls, keeps the last
// one's texts, and answers each with an id, or (when told to keep silent) never.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    int calls = 0;
    bool answers = true;
    QString app;
    QString summary;
    QString body;
    QString desktopEntry;
    QList<QDBusMessage> unanswered;

public slots:
    uint Notify(const QString& appName, uint, const QString&, const QString& summaryText,
                const QString& bodyText, const QStringList&, const QVariantMap& hints, int,
                const QDBusMessage& message) {
        desktopEntry = hints.value(QStringLiteral("desktop-entry")).toString();
        ++calls;
        app = appName;
        summary = summaryText;
        body = bodyText;
        if (!answers) {
            message.setDelayedReply(true);
            unanswered << message;
        }
        return uint(calls);
    }
};

class TestClaimReminder : public QObject {
    Q_OBJECT
    QTemporaryDir busFolder;
    QProcess daemon;
    FakeNotifications server;
    std::optional<QDBusConnection> serverBus;

    // The store of each test: a win due in `daysLeft` days for each entry, ticket ids in
    // order; the tickets of `claimed` marked claimed.
    QString MakeStore(const QTemporaryDir& dir, const QList<int>& daysLeft,
                      const QList<qint64>& claimed = {}) {
        const QString path = dir.filePath(QStringLiteral("orvanta.db"));
        TicketStore store;
        if (!store.Open(path))
            qFatal("%s", qPrintable(store.Message()));
        QList<StoredDraw> draws;
        QList<StoredTicket> tickets;
        for (int days : daysLeft) {
            draws << DrawEnding(days);
            StoredTicket ticket;
            ticket.game = LottoId;
            ticket.main = {1, 2, 3, 10, 11, 12};
            ticket.firstDate = ticket.lastDate = draws.last().date;
            tickets << ticket;
        }
        if (!store.AddDraws(draws) || !store.AddTickets(tickets))
            qFatal("%s", qPrintable(store.LastError()));
        for (qint64 ticket : claimed)
            if (!store.SetClaimed(ticket, DrawEnding(daysLeft[int(ticket - 1)]).date, 0, true))
                qFatal("%s", qPrintable(store.LastError()));
        return path;
    }

    void SetServiceRunning(bool running) {
        if (running)
            QVERIFY(serverBus->registerService(kService));
        else
            QVERIFY(serverBus->unregisterService(kService));
    }

    static ClaimReminder::Outcome Run(ClaimReminder& reminder, const QString& path,
                                      const QDate& today = Today) {
        QSignalSpy finished(&reminder, &ClaimReminder::Finished);
        reminder.Start(path, ShippedGames(), today);
        if (!finished.wait(60000))
            qFatal("the reminder never finished");
        return finished.first().first().value<ClaimReminder::Outcome>();
    }

private slots:
    void initTestCase() {
        modORV::LoadLotteries();
        // A bus of the test's own, with nothing to start on request: without the test's
        // server on it, the bus has no notification service at all.
        const QString config = busFolder.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                    "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">"
                    "<busconfig><type>session</type><listen>unix:path=" +
                    busFolder.filePath(QStringLiteral("bus")).toUtf8() +
                    "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                    "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                    "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>"));
        file.close();
        daemon.start(QStringLiteral(ORV_DBUS_DAEMON),
                     {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                      QStringLiteral("--print-address=1")});
        QVERIFY2(daemon.waitForStarted(-1), qPrintable(daemon.errorString()));
        while (!daemon.canReadLine())
            QVERIFY2(daemon.waitForReadyRead(-1), "the bus gave no address");
        const QByteArray address = daemon.readLine().trimmed();
        // Before anything in the process asks for the session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        serverBus = QDBusConnection::connectToBus(QString::fromUtf8(address),
                                                  QStringLiteral("notification server"));
        QVERIFY2(serverBus->isConnected(), qPrintable(serverBus->lastError().message()));
        QVERIFY(serverBus->registerObject(kPath, &server, QDBusConnection::ExportAllSlots));
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }

    void init() {
        server.calls = 0;
        server.answers = true;
        if (!serverBus->interface()->isServiceRegistered(kService))
            SetServiceRunning(true);
    }

    void cleanupTestCase() {
        QDBusConnection::disconnectFromBus(QStringLiteral("notification server"));
        daemon.kill();
        daemon.waitForFinished(-1);
    }

    // Only unclaimed wins whose claim period ends within 30 days (today and the 30th day
    // included) are told; with none, nothing is sent.
    void onlyUnclaimedWinsDueSoonAreTold_data() {
        QTest::addColumn<QList<int>>("daysLeft");
        QTest::addColumn<QList<qint64>>("claimed");
        QTest::addColumn<ClaimReminder::Outcome>("outcome");
        QTest::addColumn<QStringList>("told"); // the start of each line of the body
        QTest::addRow("due soon, due later, already gone")
            << QList<int>{10, 31, -1, 0, 30} << QList<qint64>{} << ClaimReminder::Outcome::Sent
            << QStringList{"Ticket 4, UK: Lotto", "Ticket 1, UK: Lotto", "Ticket 5, UK: Lotto"};
        QTest::addRow("claimed ones left out")
            << QList<int>{10, 12} << QList<qint64>{1} << ClaimReminder::Outcome::Sent
            << QStringList{"Ticket 2, UK: Lotto"};
        QTest::addRow("all claimed") << QList<int>{10} << QList<qint64>{1}
                                     << ClaimReminder::Outcome::NothingDue << QStringList{};
        QTest::addRow("none due yet") << QList<int>{31, 200} << QList<qint64>{}
                                      << ClaimReminder::Outcome::NothingDue << QStringList{};
    }
    void onlyUnclaimedWinsDueSoonAreTold() {
        QFETCH(QList<int>, daysLeft);
        QFETCH(QList<qint64>, claimed);
        QFETCH(ClaimReminder::Outcome, outcome);
        QFETCH(QStringList, told);
        QTemporaryDir dir;
        const QString path = MakeStore(dir, daysLeft, claimed);
        ClaimReminder reminder;
        QCOMPARE(Run(reminder, path), outcome);
        QCOMPARE(server.calls, told.isEmpty() ? 0 : 1);
        if (told.isEmpty())
            return;
        QCOMPARE(server.app, QStringLiteral("Lottery Orvanta"));
        QCOMPARE(server.desktopEntry, QStringLiteral(ORV_APP_ID));
        QCOMPARE(server.summary, told.size() == 1
                                     ? QStringLiteral("1 prize to claim soon")
                                     : QStringLiteral("%1 prizes to claim soon").arg(told.size()));
        const QStringList lines = server.body.split(u'\n');
        QCOMPARE(lines.size(), told.size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            QVERIFY2(lines[i].startsWith(told[i]), qPrintable(lines[i]));
    }

    // The words of one line, with the day the period ends.
    void lineSaysWhatAndWhen() {
        QTemporaryDir dir;
        ClaimReminder reminder;
        QCOMPARE(Run(reminder, MakeStore(dir, {1})), ClaimReminder::Outcome::Sent);
        QCOMPARE(server.body, QStringLiteral("Ticket 1, UK: Lotto: Match 3, 30.00 GBP, draw of "
                                             "Thu 9 Jul 2026; claim by 5 Jan 2027 (tomorrow)"));
    }

    // Told once a day however often the program starts, and again the next day.
    void toldOnceADay() {
        QTemporaryDir dir;
        const QString path = MakeStore(dir, {10});
        ClaimReminder reminder;
        QCOMPARE(Run(reminder, path), ClaimReminder::Outcome::Sent);
        QCOMPARE(Run(reminder, path), ClaimReminder::Outcome::AlreadyTold);
        ClaimReminder atNextStart;
        QCOMPARE(Run(atNextStart, path), ClaimReminder::Outcome::AlreadyTold);
        QCOMPARE(server.calls, 1);
        QCOMPARE(Run(atNextStart, path, Today.addDays(1)), ClaimReminder::Outcome::Sent);
        QCOMPARE(server.calls, 2);
    }

    // A bus without the service tells nothing, and the day is not counted as told.
    void noServiceTellsNothing() {
        QTemporaryDir dir;
        const QString path = MakeStore(dir, {10});
        SetServiceRunning(false);
        ClaimReminder reminder;
        QCOMPARE(Run(reminder, path), ClaimReminder::Outcome::NoService);
        QCOMPARE(server.calls, 0);
        SetServiceRunning(true);
        QCOMPARE(Run(reminder, path), ClaimReminder::Outcome::Sent);
        QCOMPARE(server.calls, 1);
    }

    // No session bus at all is the same as no service.
    void noBusTellsNothing() {
        QTemporaryDir dir;
        const QString path = MakeStore(dir, {10});
        ClaimReminder reminder(QDBusConnection::connectToBus(
            QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("no-bus")),
            QStringLiteral("no bus")));
        QCOMPARE(Run(reminder, path), ClaimReminder::Outcome::NoService);
        QCOMPARE(server.calls, 0);
        QDBusConnection::disconnectFromBus(QStringLiteral("no bus"));
    }

    // A service that never answers does not hold up the start: Start() has returned while
    // the call is still waiting at the server, which has it, unanswered.
    void silentServiceDoesNotHoldTheStart() {
        QTemporaryDir dir;
        const QString path = MakeStore(dir, {10});
        server.answers = false;
        ClaimReminder reminder;
        QSignalSpy finished(&reminder, &ClaimReminder::Finished);
        reminder.Start(path, ShippedGames(), Today);
        QCOMPARE(server.calls, 0);
        QTRY_COMPARE_WITH_TIMEOUT(server.calls, 1, 60000);
        QCOMPARE(finished.count(), 0);
        // Answered at last: only then is the day counted as told.
        QDBusMessage call = server.unanswered.takeFirst();
        serverBus->send(call.createReply(QVariant::fromValue(uint{7})));
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.first().first().value<ClaimReminder::Outcome>(),
                 ClaimReminder::Outcome::Sent);
    }

    // A player with no store file has nothing to claim, and none is made.
    void noStoreNoFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("orvanta.db"));
        ClaimReminder reminder;
        QCOMPARE(Run(reminder, path), ClaimReminder::Outcome::NothingDue);
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestClaimReminder)
#include "test_claimreminder.moc"

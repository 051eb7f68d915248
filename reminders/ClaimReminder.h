#pragma once

#include "games/GameList.h"
#include "store/TicketWins.h"

#include <QDBusConnection>
#include <QDate>
#include <QObject>
#include <QString>

#include <optional>

// The wins to remind the player of on `today`: not marked claimed, with a claim-by date
// from today to kClaimReminderDays on (by the player's own claim periods where set), soonest
// first. nullopt when the store cannot be read; `error` says why. My Tickets shows the same
// list the reminder tells.
std::optional<QList<TicketWin>> WinsToRemindOf(TicketStore& store, const GameList& games,
                                               const QDate& today, QString* error);

// A reminder as the notification shows it: a title, and a line for each win.
struct ReminderText {
    QString summary; // "2 prizes to claim soon"
    // "Ticket 4, UK: Lotto: Match 3, 30.00 GBP, draw of Sat 9 Jan 2027; claim by 8 Jul 2027
    // (in 5 days)", a line each
    QString body;
};
ReminderText ClaimReminderText(const QList<TicketWin>& wins, const GameList& games,
                               const QDate& today);

// Tells the player, once a day, of the prizes whose claim period is about to end, through
// the desktop's notification service (org.freedesktop.Notifications). Nothing waits for the
// desktop: Start() returns before the service answers, and Finished() says how it went.
// The day told is noted in the store, so each day is told once however often the program
// starts; a day the desktop had no service, or did not answer, is told at the next start.
class ClaimReminder : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        NothingDue,
        AlreadyTold, // today's reminder was given at an earlier start
        NoService,   // no session bus, or no notification service on it
        Sent,
        Failed, // the store could not be used, or the service refused or did not answer
    };
    Q_ENUM(Outcome)

    // How long the service is given to answer before the reminder counts as not told.
    static constexpr int kAnswerTimeoutMs = 10000;

    explicit ClaimReminder(QDBusConnection bus = QDBusConnection::sessionBus(),
                           QObject* parent = nullptr);

    // Looks for the wins to remind of in the store at `databasePath` and asks the service to
    // show them. Finished() comes afterwards, from the event loop, also when nothing is sent.
    void Start(const QString& databasePath, const GameList& games,
               const QDate& today = QDate::currentDate());

signals:
    void Finished(ClaimReminder::Outcome outcome);

private:
    void Finish(Outcome outcome);
    void Answered(const QString& databasePath, const QDate& today, bool told, bool noService);

    QDBusConnection m_Bus;
};

// The program's own reminder at its start: a moment after the event loop runs, reads the
// program's games (LoadLotteries must have run) and the store at `databasePath` and sends
// the day's reminder, owned by the application and gone when done.
void RemindOfClaimsAtStart(const QString& databasePath);

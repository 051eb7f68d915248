#include "reminders/ClaimReminder.h"

#include "runtime/AppInfo.h"
#include "settings/ClaimPeriodSettings.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>

#include <chrono>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("ClaimReminder", text);
}

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
// The store's note of the last day a reminder was told, as "2027-01-04".
const QString kToldNote = QStringLiteral("claim reminder told");
// The reminder reads the store on the window's thread: a file another program holds locked
// is not waited for, and the day is told at a later start instead.
constexpr int kBusyTimeoutMs = 100;

QMap<QString, int> OwnPeriods(const GameList& games) {
    QStringList families;
    for (const GameList::Entry& entry : games.Entries()) {
        const QString family = entry.family.isEmpty() ? entry.key : entry.family;
        if (entry.game && !families.contains(family))
            families << family;
    }
    return ClaimPeriodSettings::Own(families);
}

} // namespace

std::optional<QList<TicketWin>> WinsToRemindOf(TicketStore& store, const GameList& games,
                                               const QDate& today, QString* error) {
    const std::optional<TicketWins> checked =
        CheckStoredTickets(store, games, {}, error, OwnPeriods(games));
    if (!checked)
        return std::nullopt;
    return WinsToClaimSoon(*checked, today);
}

ReminderText ClaimReminderText(const QList<TicketWin>& wins, const GameList& games,
                               const QDate& today) {
    const QLocale english = QLocale::c();
    ReminderText text;
    text.summary = wins.size() == 1 ? Tr("1 prize to claim soon")
                                    : Tr("%1 prizes to claim soon").arg(wins.size());
    QStringList lines;
    for (const TicketWin& win : wins) {
        const GameList::Entry* entry = games.Find(win.game);
        const qint64 left = today.daysTo(win.claimBy);
        const QString when = left == 0   ? Tr("today")
                             : left == 1 ? Tr("tomorrow")
                                         : Tr("in %1 days").arg(left);
        lines << Tr("Ticket %1, %2: %3, %4, draw of %5; claim by %6 (%7)")
                     .arg(win.ticket)
                     .arg(entry ? entry->title : win.game, win.tier.text, WinPaysText(win),
                          english.toString(win.date, QStringLiteral("ddd d MMM yyyy")),
                          english.toString(win.claimBy, QStringLiteral("d MMM yyyy")), when);
    }
    text.body = lines.join(u'\n');
    return text;
}

ClaimReminder::ClaimReminder(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_Bus(std::move(bus)) {}

void ClaimReminder::Finish(Outcome outcome) {
    // Always from the event loop, so that a caller connects after Start() and still hears.
    QTimer::singleShot(0, this, [this, outcome] { emit Finished(outcome); });
}

void ClaimReminder::Start(const QString& databasePath, const GameList& games, const QDate& today) {
    // A player who has kept no tickets has nothing to claim, and no file is made for it.
    if (!QFileInfo::exists(databasePath)) {
        Finish(Outcome::NothingDue);
        return;
    }
    TicketStore store;
    if (!store.Open(databasePath, kBusyTimeoutMs)) {
        Finish(Outcome::Failed);
        return;
    }
    if (store.Note(kToldNote) == today.toString(Qt::ISODate)) {
        Finish(Outcome::AlreadyTold);
        return;
    }
    QString error;
    const std::optional<QList<TicketWin>> wins = WinsToRemindOf(store, games, today, &error);
    if (!wins) {
        Finish(Outcome::Failed);
        return;
    }
    if (wins->isEmpty()) {
        Finish(Outcome::NothingDue);
        return;
    }
    if (!m_Bus.isConnected()) {
        Finish(Outcome::NoService);
        return;
    }
    const ReminderText text = ClaimReminderText(*wins, games, today);
    QDBusMessage notify = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // The desktop entry's name lets the desktop show the program's own name and icon.
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral(ORV_APP_ID)},
                            {QStringLiteral("urgency"), QVariant::fromValue(uchar{1})}};
    notify << App::ProductName() << uint{0} << QStringLiteral("orvanta") << text.summary
           << text.body << QStringList{} << hints << qint32{-1};
    // Not started by the bus where no service runs: a desktop without one is told nothing.
    notify.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(m_Bus.asyncCall(notify, kAnswerTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, databasePath, today](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<uint> reply = *call;
                // The bus answers for a name nobody holds, by one of two names.
                const QString why = reply.error().name();
                Answered(databasePath, today, !reply.isError(),
                         why == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
                             why == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"));
            });
}

void ClaimReminder::Answered(const QString& databasePath, const QDate& today, bool told,
                             bool noService) {
    if (!told) {
        emit Finished(noService ? Outcome::NoService : Outcome::Failed);
        return;
    }
    // Noted only once the desktop has shown it: a reminder lost on the way is told again.
    TicketStore store;
    if (store.Open(databasePath, kBusyTimeoutMs))
        store.SetNote(kToldNote, today.toString(Qt::ISODate));
    emit Finished(Outcome::Sent);
}

void RemindOfClaimsAtStart(const QString& databasePath) {
    // A moment after the start, so that the check of the tickets never comes before the
    // window's first paint; the player is not waiting for the reminder.
    QTimer::singleShot(std::chrono::seconds(1), qApp, [databasePath] {
        auto* reminder = new ClaimReminder(QDBusConnection::sessionBus(), qApp);
        QObject::connect(reminder, &ClaimReminder::Finished, reminder, &QObject::deleteLater);
        reminder->Start(databasePath, GameList::ForProgram());
    });
}

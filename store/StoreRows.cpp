#include "store/StoreRows.h"

#include <QCoreApplication>

#include <algorithm>

namespace StoreRows {

QString Tr(const char* text) {
    return QCoreApplication::translate("TicketStore", text);
}

QString DamagedText() {
    return Tr("The tickets and results file %1 is damaged or is not a database. It has been "
              "left as it is. Move it aside to start a new one, or choose another file.");
}

TicketOrigin OriginFromText(const QString& text) {
    for (TicketOrigin origin :
         {TicketOrigin::MainWindow, TicketOrigin::QuickPicks, TicketOrigin::Wheel})
        if (text == TicketOriginText(origin))
            return origin;
    return TicketOrigin::Typed;
}

QString DateText(const QDate& date) {
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

void BindDate(SqliteStatement& statement, int index, const QDate& date) {
    if (date.isValid())
        statement.Bind(index, DateText(date));
    else
        statement.BindNull(index);
}

QString StampText(const QDateTime& time) {
    return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QString();
}

QDateTime StampFromText(const QString& text) {
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

StoredDraw DrawFromRow(const SqliteStatement& row) {
    StoredDraw draw;
    draw.game = row.Text(0);
    draw.date = QDate::fromString(row.Text(1), Qt::ISODate);
    if (!row.IsNull(2))
        draw.drawNumber = row.Int(2);
    draw.main = NumbersFromText(row.Text(3)).value_or(QList<int>());
    draw.extra = NumbersFromText(row.Text(4)).value_or(QList<int>());
    if (!row.IsNull(5))
        draw.bonus = static_cast<int>(row.Int(5));
    draw.source = row.Text(6);
    draw.sequence = static_cast<int>(row.Int(7));
    draw.stored = StampFromText(row.Text(8));
    return draw;
}

void ReachStep(const char* step) {
    if (StoreStepHook)
        StoreStepHook(step);
}

} // namespace StoreRows

QString TicketOriginText(TicketOrigin origin) {
    switch (origin) {
    case TicketOrigin::MainWindow:
        return QStringLiteral("main window");
    case TicketOrigin::QuickPicks:
        return QStringLiteral("quick picks");
    case TicketOrigin::Wheel:
        return QStringLiteral("wheel");
    case TicketOrigin::Typed:
        break;
    }
    return QStringLiteral("typed");
}

void (*StoreStepHook)(const char* step) = nullptr;

bool StoredDraw::SameResult(const StoredDraw& other) const {
    // One file keeps the order of the draw, another sorts it: the numbers make the draw.
    const auto sorted = [](QList<int> numbers) {
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    };
    return game == other.game && date == other.date && sequence == other.sequence &&
           sorted(main) == sorted(other.main) && sorted(extra) == sorted(other.extra) &&
           bonus == other.bonus;
}

QString NumbersText(const QList<int>& numbers) {
    QStringList parts;
    parts.reserve(numbers.size());
    for (int number : numbers)
        parts << QString::number(number);
    return parts.join(u',');
}

std::optional<QList<int>> NumbersFromText(const QString& text) {
    QList<int> numbers;
    if (text.isEmpty())
        return numbers;
    for (const QString& part : text.split(u',')) {
        bool ok = false;
        const int number = part.toInt(&ok);
        if (!ok)
            return std::nullopt;
        numbers << number;
    }
    return numbers;
}

#pragma once

// What the parts of the store share about its rows and texts; for store/ alone.

#include "store/TicketStore.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace StoreRows {

QString Tr(const char* text);

// The message for a file that is damaged or no database at all, with %1 for its name.
QString DamagedText();

TicketOrigin OriginFromText(const QString& text);

// A date as the store keeps it: "2027-01-09", empty for a null date.
QString DateText(const QDate& date);
// Binds a null date as SQL NULL, so a query's open end reads as one.
void BindDate(SqliteStatement& statement, int index, const QDate& date);

// A time as the store keeps it, in UTC to the millisecond: text of one width, so that the
// order of the texts is the order of the times. Empty for a null time.
QString StampText(const QDateTime& time);
QDateTime StampFromText(const QString& text);

// The columns a draw is read from, in the order DrawFromRow() reads them.
constexpr const char* DrawColumns = "SELECT game, draw_date, draw_number, main, extra, bonus, "
                                    "source, sequence, stored_at FROM draws ";
StoredDraw DrawFromRow(const SqliteStatement& row);

// Tells StoreStepHook, where a test has set one.
void ReachStep(const char* step);

} // namespace StoreRows

#pragma once

#include "store/Ledger.h"

#include <QList>
#include <QPointF>
#include <QString>

class QChartView;

// The chart of what the ledger's plays cost and won over time.
namespace LedgerChart {

// Spent and won added up month by month in one currency: the points of two rising lines,
// x in milliseconds since the epoch (the first day of the month after each month's plays,
// with a first point at nought on the first day of the first month), y in the currency's
// units. Added up rather than month by month, since what matters is how far apart the two
// lines end: the gap between them is the net. Rows in other currencies are left out.
struct Points {
    QList<QPointF> spent;
    QList<QPointF> won;
};
Points RunningTotals(const QList<LedgerRow>& monthRows, const QString& currency);

// The currency most was spent in, the one the chart shows; empty when no row has a price.
QString MainCurrency(const QList<LedgerRow>& rows);

// The two lines over a time axis, the side axis titled with the currency.
QChartView* Build(const QList<LedgerRow>& monthRows, const QString& currency);

} // namespace LedgerChart

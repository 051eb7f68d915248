#include "dialogs/LedgerChart.h"
#include "dialogs/ChartLook.h"

#include "runtime/Fonts.h"

#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QLocale>
#include <QMap>
#include <QValueAxis>

#include <algorithm>

namespace LedgerChart {

namespace {

constexpr int kLeastHeight = 220;

QString tr(const char* text) {
    return QCoreApplication::translate("LedgerChart", text);
}

qreal MonthStart(int year, int month) {
    return qreal(QDateTime(QDate(year, month, 1), QTime(0, 0)).toMSecsSinceEpoch());
}

QFont AxisTitleFont() {
    QFont font = DesignFont(8.25);
    font.setBold(true);
    return font;
}

QLineSeries* Line(const QString& name, const QList<QPointF>& points, const QColor& colour) {
    auto* line = new QLineSeries;
    line->setName(name);
    line->append(points);
    QPen pen(colour);
    pen.setWidthF(2.0);
    line->setPen(pen);
    line->setPointsVisible(points.size() <= 24);
    return line;
}

} // namespace

Points RunningTotals(const QList<LedgerRow>& monthRows, const QString& currency) {
    QMap<std::pair<int, int>, std::pair<qint64, qint64>> byMonth;
    for (const LedgerRow& row : monthRows) {
        if (row.currency != currency || row.month == 0)
            continue;
        std::pair<qint64, qint64>& sums = byMonth[{row.year, row.month}];
        sums.first += row.spent;
        sums.second += row.won;
    }
    Points points;
    if (byMonth.isEmpty())
        return points;
    const auto first = byMonth.firstKey();
    points.spent << QPointF(MonthStart(first.first, first.second), 0);
    points.won << QPointF(MonthStart(first.first, first.second), 0);
    qint64 spent = 0;
    qint64 won = 0;
    for (auto it = byMonth.cbegin(); it != byMonth.cend(); ++it) {
        spent += it->first;
        won += it->second;
        const QDate next = QDate(it.key().first, it.key().second, 1).addMonths(1);
        const qreal x = MonthStart(next.year(), next.month());
        points.spent << QPointF(x, qreal(spent) / 100);
        points.won << QPointF(x, qreal(won) / 100);
    }
    return points;
}

QString MainCurrency(const QList<LedgerRow>& rows) {
    QMap<QString, qint64> spent;
    for (const LedgerRow& row : rows)
        if (row.PriceKnown())
            spent[row.currency] += row.spent;
    QString chosen;
    for (auto it = spent.cbegin(); it != spent.cend(); ++it)
        if (chosen.isEmpty() || it.value() > spent.value(chosen))
            chosen = it.key();
    return chosen;
}

QChartView* Build(const QList<LedgerRow>& monthRows, const QString& currency) {
    const Points points = RunningTotals(monthRows, currency);
    QLineSeries* spent = Line(tr("Spent"), points.spent, QColor(200, 40, 20));
    QLineSeries* won = Line(tr("Won"), points.won, QColor(20, 120, 40));

    auto* chart = new QChart;
    QString title = tr("Spent and won to date, in %1").arg(currency);
    for (const LedgerRow& row : monthRows) {
        if (row.PriceKnown() && row.currency != currency) {
            title += tr(" (the lotteries priced in other currencies are left out)");
            break;
        }
    }
    chart->setTitle(title);
    chart->setTitleFont(AxisTitleFont());
    chart->addSeries(spent);
    chart->addSeries(won);
    UseChartLook(chart);

    auto* time = new QDateTimeAxis;
    time->setFormat(QStringLiteral("MMM yyyy"));
    time->setLabelsFont(DesignFont(8.25));
    time->setTitleText(tr("Month"));
    time->setTitleFont(AxisTitleFont());
    if (!points.spent.isEmpty()) {
        const qsizetype months = points.spent.size() - 1;
        time->setTickCount(int(std::clamp<qsizetype>(months + 1, 2, 7)));
        time->setRange(QDateTime::fromMSecsSinceEpoch(qint64(points.spent.first().x())),
                       QDateTime::fromMSecsSinceEpoch(qint64(points.spent.last().x())));
    }
    qreal highest = 1;
    for (const QList<QPointF>* line : {&points.spent, &points.won})
        for (const QPointF& point : *line)
            highest = std::max(highest, point.y());
    auto* amount = new QValueAxis;
    amount->setRange(0, highest * 1.08);
    amount->applyNiceNumbers();
    amount->setLabelFormat(QStringLiteral("%.0f"));
    amount->setLabelsFont(DesignFont(8.25));
    amount->setTitleText(currency);
    amount->setTitleFont(AxisTitleFont());
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(amount, Qt::AlignLeft);
    for (QLineSeries* series : {spent, won}) {
        series->attachAxis(time);
        series->attachAxis(amount);
    }

    auto* view = new QChartView(chart);
    view->setMinimumHeight(kLeastHeight);
    view->setRenderHint(QPainter::Antialiasing);
    view->setAccessibleName(tr("Spent and won over time"));
    return view;
}

} // namespace LedgerChart

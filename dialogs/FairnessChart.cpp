#include "dialogs/FairnessChart.h"
#include "dialogs/ChartLook.h"

#include "fairness/Statistics.h"
#include "runtime/Fonts.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QLocale>
#include <QValueAxis>

#include <cmath>

namespace FairnessChart {

namespace {

constexpr int kLeastHeight = 200;

QString tr(const char* text) {
    return QCoreApplication::translate("FairnessChart", text);
}

// Every number is labelled in a small pool; in larger ones the first and every fifth or
// tenth, so the labels never crowd into each other.
int LabelStep(qint32 size) {
    if (size <= 20)
        return 1;
    return size <= 50 ? 5 : 10;
}

QFont AxisTitleFont() {
    QFont font = DesignFont(8.25);
    font.setBold(true);
    return font;
}

} // namespace

QWidget* Build(const Fairness::PoolCounts& pool, qint64 draws) {
    const qint32 size = pool.pool.size;
    const double expected = Fairness::ExpectedCount(pool, draws);
    const bool differences = ShowsDifferences(pool, draws);
    const double base = differences ? expected : 0.0;

    auto* counts = new QBarSet(differences ? tr("Times drawn \u2212 expected") : tr("Times drawn"));
    double highest = differences ? 0.0 : expected;
    double lowest = 0.0;
    for (const qint64 count : pool.counts) {
        const double value = double(count) - base;
        *counts << value;
        highest = qMax(highest, value);
        lowest = qMin(lowest, value);
    }
    auto* bars = new QBarSeries;
    bars->append(counts);
    bars->setBarWidth(0.8);

    auto* line = new QLineSeries;
    const QString expectedText = QLocale(QLocale::English).toString(expected, 'f', 1);
    line->setName(differences ? tr("Expected (%1)").arg(expectedText) : tr("Expected"));
    line->append(-0.5, expected - base);
    line->append(size - 0.5, expected - base);
    QPen pen(QColor(200, 40, 20));
    pen.setWidthF(2.0);
    line->setPen(pen);

    auto* chart = new QChart;
    QString title = tr("%1: %2 from %3-%4")
                        .arg(pool.title)
                        .arg(pool.pool.drawn)
                        .arg(pool.pool.lowest)
                        .arg(pool.pool.Highest());
    if (differences)
        title += tr(", difference of each count from the expected %1").arg(expectedText);
    chart->setTitle(title);
    QFont titleFont = DesignFont(8.25);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->addSeries(bars);
    chart->addSeries(line);
    UseChartLook(chart);

    // Bars stand at 0, 1, 2...; the axis labels them with the numbers they count.
    auto* numbers = new QCategoryAxis;
    numbers->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    numbers->setRange(-0.5, size - 0.5);
    numbers->setStartValue(-0.5);
    numbers->setLabelsFont(DesignFont(8.25));
    numbers->setGridLineVisible(false);
    numbers->setTitleText(tr("Number"));
    numbers->setTitleFont(AxisTitleFont());
    const int step = LabelStep(size);
    for (qint32 i = 0; i < size; ++i) {
        const qint32 number = pool.pool.lowest + i;
        if (i == 0 || number % step == 0)
            numbers->append(QString::number(number), i);
    }
    auto* times = new QValueAxis;
    if (differences) {
        // Symmetric about the expected count, so a bar's height reads the same up or down.
        const double reach = qMax(1.0, qMax(highest, -lowest)) * 1.15;
        times->setRange(-reach, reach);
        times->setTitleText(tr("Times drawn \u2212 expected"));
    } else {
        times->setRange(0.0, highest * 1.08);
        times->setTitleText(tr("Times drawn"));
    }
    times->applyNiceNumbers();
    times->setLabelFormat(QStringLiteral("%.0f"));
    times->setLabelsFont(DesignFont(8.25));
    times->setTitleFont(AxisTitleFont());
    chart->addAxis(numbers, Qt::AlignBottom);
    chart->addAxis(times, Qt::AlignLeft);
    for (QAbstractSeries* series :
         {static_cast<QAbstractSeries*>(bars), static_cast<QAbstractSeries*>(line)}) {
        series->attachAxis(numbers);
        series->attachAxis(times);
    }

    auto* view = new QChartView(chart);
    // Room for the side axis's title and a few labels, however many pools share the window.
    view->setMinimumHeight(kLeastHeight);
    view->setRenderHint(QPainter::Antialiasing);
    view->setAccessibleName(tr("Counts of the %1").arg(pool.title.toLower()));
    return view;
}

} // namespace FairnessChart

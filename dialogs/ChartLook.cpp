#include "dialogs/ChartLook.h"

#include "runtime/Fonts.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLocale>

void UseChartLook(QChart* chart) {
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignTop);
    chart->legend()->setFont(DesignFont(8.25));
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    chart->setLocale(QLocale(QLocale::English));
    chart->setLocalizeNumbers(true);
}

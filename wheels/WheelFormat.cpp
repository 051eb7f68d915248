#include "wheels/WheelFormat.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>
#include <limits>

namespace WheelFormat {

std::optional<Format> FormatNamed(QStringView name) {
    if (name.compare(u"text", Qt::CaseInsensitive) == 0)
        return Format::Text;
    if (name.compare(u"csv", Qt::CaseInsensitive) == 0)
        return Format::Csv;
    if (name.compare(u"json", Qt::CaseInsensitive) == 0)
        return Format::Json;
    return std::nullopt;
}

namespace {

void AppendJoined(QByteArray& out, const QList<int>& numbers, const char* separator) {
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            out += separator;
        out += QByteArray::number(numbers[i]);
    }
}

} // namespace

QByteArray FormatWheel(const WheelResult& result, const QList<QList<int>>& tickets, Format format) {
    QByteArray out;
    switch (format) {
    case Format::Text:
        for (const QList<int>& ticket : tickets) {
            AppendJoined(out, ticket, ", ");
            out += '\n';
        }
        break;
    case Format::Csv: {
        out += "ticket";
        const qsizetype width = tickets.isEmpty() ? result.params.k : tickets.first().size();
        for (qsizetype i = 1; i <= width; ++i)
            out += ",n" + QByteArray::number(i);
        out += '\n';
        for (qsizetype i = 0; i < tickets.size(); ++i) {
            out += QByteArray::number(i + 1) + ',';
            AppendJoined(out, tickets[i], ",");
            out += '\n';
        }
        break;
    }
    case Format::Json: {
        const WheelParams& p = result.params;
        out += "{\"v\":" + QByteArray::number(p.v) + ",\"k\":" + QByteArray::number(p.k) +
               ",\"t\":" + QByteArray::number(p.t) + ",\"m\":" + QByteArray::number(p.m) +
               ",\"tickets\":[";
        for (qsizetype i = 0; i < tickets.size(); ++i) {
            if (i > 0)
                out += ',';
            out += '[';
            AppendJoined(out, tickets[i], ",");
            out += ']';
        }
        // Hundredths of a second are all a player reads; more would only be noise.
        out += "],\"lower_bound\":" + QByteArray::number(result.lowerBound) +
               ",\"unmet\":" + QByteArray::number(result.verdict.unmet) +
               ",\"seconds\":" + QByteArray::number(std::round(result.seconds * 100) / 100) + "}\n";
        break;
    }
    }
    return out;
}

QString SizeText(qsizetype tickets, qint64 lowerBound) {
    // One ticket, or a bound of one, reads in the singular.
    const QString size =
        tickets == 1 ? QCoreApplication::translate("WheelFormat", "1 ticket")
                     : QCoreApplication::translate("WheelFormat", "%1 tickets").arg(tickets);
    if (tickets <= lowerBound)
        return QCoreApplication::translate("WheelFormat", "%1; no wheel can have fewer than %2")
            .arg(size)
            .arg(lowerBound);
    if (lowerBound == 1)
        return QCoreApplication::translate("WheelFormat", "%1; at least 1 is needed").arg(size);
    return QCoreApplication::translate("WheelFormat", "%1; at least %2 are needed")
        .arg(size)
        .arg(lowerBound);
}

QString CoveragePercent(const WheelVerdict& verdict) {
    if (verdict.unmet == 0 || verdict.total <= 0)
        return QStringLiteral("100");
    // Ten-thousandths of a percent, rounded down in whole numbers, so that a wheel missing
    // one set in millions never reads as whole.
    const qint64 met = verdict.total - verdict.unmet;
    const qint64 parts = met <= std::numeric_limits<qint64>::max() / 1'000'000
                             ? met * 1'000'000 / verdict.total
                             : qint64(double(met) / double(verdict.total) * 1e6);
    QString text = QString::number(parts / 10'000);
    QString fraction = QStringLiteral("%1").arg(parts % 10'000, 4, 10, QLatin1Char('0'));
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    return text;
}

namespace {

// Grouped by commas in every language, as the terminal's other counts are.
QString Grouped(qint64 count) {
    QLocale english(QLocale::English);
    english.setNumberOptions(QLocale::DefaultNumberOptions);
    return english.toString(count);
}

} // namespace

QString BudgetText(const BudgetWheelResult& result) {
    const QString tickets = result.tickets.size() == 1
                                ? QCoreApplication::translate("WheelFormat", "1 ticket meets")
                                : QCoreApplication::translate("WheelFormat", "%1 tickets meet")
                                      .arg(result.tickets.size());
    return QCoreApplication::translate("WheelFormat",
                                       "%1 %2 of %3 draws of %4 numbers (%5%) with %6 or more in "
                                       "one ticket")
        .arg(tickets, Grouped(result.met), Grouped(result.total))
        .arg(result.params.m)
        .arg(CoveragePercent({result.total - result.met, result.total, false}))
        .arg(result.params.t);
}

WheelResult AsWheelResult(const BudgetWheelResult& result) {
    WheelResult wheel;
    wheel.params = result.params;
    wheel.tickets = result.tickets;
    wheel.lowerBound = result.lowerBound;
    wheel.verdict = {result.total - result.met, result.total, result.stop == WheelStop::Cancelled};
    wheel.stop = result.stop;
    wheel.seconds = result.seconds;
    wheel.moves = result.moves;
    wheel.error = result.error;
    return wheel;
}

} // namespace WheelFormat

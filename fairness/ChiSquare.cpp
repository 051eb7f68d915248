#include "fairness/ChiSquare.h"

#include "fairness/FairnessText.h"

#include <boost/math/distributions/chi_squared.hpp>

#include <cmath>

namespace Fairness {

double ChiSquareUpperTail(double statistic, int degreesOfFreedom) {
    if (degreesOfFreedom <= 0)
        return 1.0;
    if (!(statistic > 0.0))
        return 1.0;
    if (!std::isfinite(statistic))
        return 0.0;
    const boost::math::chi_squared distribution(degreesOfFreedom);
    return boost::math::cdf(boost::math::complement(distribution, statistic));
}

ChiSquareTest PearsonTest(const QList<double>& observed, const QList<double>& expected,
                          int degreesOfFreedom) {
    ChiSquareTest test;
    for (qsizetype i = 0; i < observed.size() && i < expected.size(); ++i) {
        const double difference = observed[i] - expected[i];
        test.statistic += difference * difference / expected[i];
    }
    test.degreesOfFreedom = qMax(degreesOfFreedom, 0);
    test.pValue = ChiSquareUpperTail(test.statistic, test.degreesOfFreedom);
    return test;
}

QString Verdict(const ChiSquareTest& test) {
    if (!test.Testable())
        return Text::tr("not testable: every line is alike");
    if (test.Suspicious())
        return Text::tr("suspicious: p = %1").arg(FormatPValue(test.pValue));
    return Text::tr("consistent with a fair draw");
}

QString FormatPValue(double p) {
    if (p <= 0.0)
        return QStringLiteral("0");
    if (p >= 1.0)
        return QStringLiteral("1");
    if (p < 0.001)
        return QString::number(p, 'g', 3);
    if (p > 0.999) {
        // Enough decimals that the distance to 1 shows: 0.99962, not 1.
        const int decimals = qMin(15, int(std::ceil(-std::log10(1.0 - p))) + 1);
        QString text = QString::number(p, 'f', decimals);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        return text;
    }
    return QString::number(p, 'f', 4);
}

} // namespace Fairness

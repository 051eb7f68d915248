#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace Fairness {

// One chi-square test: the statistic, its degrees of freedom and the chance that a fair
// draw gives a statistic at least this large. A test with no degrees of freedom could not
// be made (every line holds the same numbers, or too few classes were seen).
struct ChiSquareTest {
    double statistic = 0.0;
    int degreesOfFreedom = 0;
    double pValue = 1.0;

    bool Testable() const { return degreesOfFreedom > 0; }
    // Outside 0.001..0.999 a fair draw lands only once in 500 runs.
    bool Suspicious() const { return Testable() && (pValue < 0.001 || pValue > 0.999); }
};

// The upper tail of the chi-square distribution with the given degrees of freedom.
double ChiSquareUpperTail(double statistic, int degreesOfFreedom);

// Pearson's statistic of observed against expected class counts, with the given degrees of
// freedom. Both lists have one entry per class; every expected count must be above 0.
ChiSquareTest PearsonTest(const QList<double>& observed, const QList<double>& expected,
                          int degreesOfFreedom);

// "consistent with a fair draw" or "suspicious: p = ...".
QString Verdict(const ChiSquareTest& test);

// A p-value with enough digits to tell it from 0 and from 1.
QString FormatPValue(double p);

} // namespace Fairness

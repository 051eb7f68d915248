#pragma once

#include "fairness/FairnessCheck.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The outcome of a fairness run in plain words, for a reader who is no statistician: a
// headline that says whether anything is unusual, each test's finding before its figures,
// and the report a Save writes.
namespace Fairness {

// "Nothing unusual found: every test is within what chance gives", or how many tests are
// outside what chance usually gives.
QString Headline(const QList<JudgedTest>& tests);

// One line per test, the finding first and the figures after: "Each number came up about
// equally often: chi-square 54.37, 48 degrees of freedom, p = 0.24".
QStringList PlainLines(const QList<JudgedTest>& tests);

// "in 35 milliseconds" below one second, "in 2.4 seconds" from there.
QString DurationText(qint64 milliseconds);

// What a saved run holds: what was drawn, when and how often, each test with its figures and
// verdict in comment lines starting with "#", then the counts as CSV.
struct RunHeading {
    QString lottery; // the lottery's title, or "My pools"
    QString pools;   // "6 from 1-49"
    QDate date;
};
QString Report(const RunHeading& heading, const DrawCounts& counts);

} // namespace Fairness

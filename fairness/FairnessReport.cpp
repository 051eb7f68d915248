#include "fairness/FairnessReport.h"

#include "fairness/FairnessText.h"

#include <QLocale>

namespace Fairness {

namespace {

QString Thousands(qint64 value) {
    return QLocale(QLocale::English).toString(value);
}

// Two decimals say enough while a value is well inside the range a fair draw gives; near its
// ends the usual digits show how far out it lies.
QString PlainPValue(double p) {
    if (p >= 0.01 && p <= 0.99)
        return QString::number(p, 'f', 2);
    return FormatPValue(p);
}

QString Figures(const ChiSquareTest& test) {
    const QString freedom = test.degreesOfFreedom == 1
                                ? Text::tr("1 degree of freedom")
                                : Text::tr("%1 degrees of freedom").arg(test.degreesOfFreedom);
    return Text::tr("chi-square %1, %2, p = %3")
        .arg(QString::number(test.statistic, 'f', 2), freedom, PlainPValue(test.pValue));
}

// What the numbers of a pool are called in a finding: plainly "number" when the line has one
// pool, "main number" and "extra number" when it has two.
struct Subject {
    QString one;
    QString many;
};

Subject SubjectOf(const JudgedTest& test, bool twoPools) {
    if (!twoPools)
        return {Text::tr("number"), Text::tr("numbers")};
    if (test.pool == 0)
        return {Text::tr("main number"), Text::tr("main numbers")};
    return {Text::tr("extra number"), Text::tr("extra numbers")};
}

QString Finding(const JudgedTest& judged, bool twoPools) {
    const ChiSquareTest& test = judged.test;
    const bool uneven = test.Suspicious() && test.pValue < 0.5;
    const bool even = test.Suspicious() && !uneven;
    const Subject subject = SubjectOf(judged, twoPools);
    switch (judged.kind) {
    case TestKind::Counts:
        if (uneven)
            return Text::tr("Some %1 came up too often or too rarely for chance").arg(subject.many);
        if (even)
            return Text::tr("The %1 came up more evenly than chance gives").arg(subject.many);
        return Text::tr("Each %1 came up about equally often").arg(subject.one);
    case TestKind::Lowest:
        if (uneven)
            return Text::tr("Some %1 led their line too often or too rarely for chance")
                .arg(subject.many);
        if (even)
            return Text::tr("The %1 led their lines more evenly than chance gives")
                .arg(subject.many);
        return Text::tr("Each %1 led its line about as often as chance gives").arg(subject.one);
    case TestKind::Serial:
        if (uneven)
            return Text::tr("Lines seem to depend on the line before them");
        if (even)
            return Text::tr("Consecutive lines followed each other more evenly than chance gives");
        return Text::tr("No line depended on the one before it");
    }
    return judged.name;
}

} // namespace

QString Headline(const QList<JudgedTest>& tests) {
    qsizetype outside = 0;
    for (const JudgedTest& judged : tests)
        outside += judged.test.Suspicious() ? 1 : 0;
    if (outside == 0)
        return Text::tr("Nothing unusual found: every test is within what chance gives");
    if (outside == 1)
        return Text::tr("One test is outside what chance usually gives (1 in 500 runs of a "
                        "fair draw does this): run again");
    static const char* const kCounts[] = {
        QT_TRANSLATE_NOOP("Fairness", "Two"), QT_TRANSLATE_NOOP("Fairness", "Three"),
        QT_TRANSLATE_NOOP("Fairness", "Four"), QT_TRANSLATE_NOOP("Fairness", "Five")};
    const QString count = outside - 2 < qsizetype(std::size(kCounts))
                              ? Text::tr(kCounts[outside - 2])
                              : QString::number(outside);
    return Text::tr("%1 tests are outside what chance usually gives (1 in 500 runs of a fair "
                    "draw does this for each test): run again")
        .arg(count);
}

QStringList PlainLines(const QList<JudgedTest>& tests) {
    bool twoPools = false;
    for (const JudgedTest& judged : tests)
        twoPools = twoPools || (judged.kind != TestKind::Serial && judged.pool > 0);
    QStringList lines;
    for (const JudgedTest& judged : tests) {
        if (!judged.test.Testable())
            lines << Text::tr("%1: could not be tested, every line is alike").arg(judged.name);
        else
            lines << Text::tr("%1: %2").arg(Finding(judged, twoPools), Figures(judged.test));
    }
    return lines;
}

QString DurationText(qint64 milliseconds) {
    if (milliseconds < 1000)
        return milliseconds == 1 ? Text::tr("in 1 millisecond")
                                 : Text::tr("in %1 milliseconds").arg(milliseconds);
    return Text::tr("in %1 seconds")
        .arg(QLocale(QLocale::English).toString(double(milliseconds) / 1000.0, 'f', 1));
}

QString Report(const RunHeading& heading, const DrawCounts& counts) {
    QStringList lines{
        Text::tr("Fairness Check"),
        Text::tr("Lottery: %1 (%2)").arg(heading.lottery, heading.pools),
        Text::tr("Draws: %1").arg(Thousands(counts.draws)),
        Text::tr("Date: %1").arg(heading.date.toString(Qt::ISODate)),
    };
    const QList<JudgedTest> tests = JudgeCounts(counts);
    lines << Headline(tests);
    for (const JudgedTest& judged : tests)
        lines << ResultLine(judged);
    QString text;
    for (const QString& line : std::as_const(lines))
        text += QStringLiteral("# ") + line + QLatin1Char('\n');
    return text + CountsCsv(counts);
}

} // namespace Fairness

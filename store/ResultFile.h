#pragma once

#include "store/DrawPrizes.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The result files lotteries publish, and the plain one this program writes. Each is known
// by its header line.
enum class ResultLayout {
    Unknown,
    UkLotto,        // DrawDate,Ball 1..6,Bonus Ball,Ball Set,Machine,Raffles,DrawNumber
    UkEuroMillions, // DrawDate,Ball 1..5,Lucky Star 1,Lucky Star 2,UK Millionaire Maker,...
    UkThunderball,  // DrawDate,Ball 1..5,Thunderball,Ball Set,Machine,DrawNumber
    NyPowerball,    // Draw Date,Winning Numbers,Multiplier (the sixth number: the Powerball)
    NyMegaMillions, // Draw Date,Winning Numbers,Mega Ball,Multiplier
    NyLotto,        // Draw Date,Winning Numbers,Bonus #,Extra #
    BclcLotto649,   // PRODUCT,DRAW NUMBER,SEQUENCE NUMBER,DRAW DATE,NUMBER DRAWN 1..6,BONUS NUMBER
    Plain,          // date,main1..,extra1..,bonus
    Chosen,         // any other layout, read through the columns the user chose
};

// The game family a layout's rows belong to (the era is chosen by date when they are
// imported); empty for the plain layout, whose game the user names.
QString LayoutFamily(ResultLayout layout);
QString LayoutName(ResultLayout layout);

// One row as the file gives it, numbers in the order they stand (the order of the draw
// where the file keeps it).
struct ResultRow {
    int line = 0; // where the row starts, counting from 1
    QDate date;
    std::optional<qint64> drawNumber;
    // 0 for the main draw of a date; 1, 2, ... for the extra draws a lottery holds on the
    // same date under the same draw number.
    int sequence = 0;
    QList<int> main;
    QList<int> extra;
    std::optional<int> bonus;
    QString game; // the family or game the row names, for files that hold several; else empty
    QList<TierPrize> prizes; // what the file says each tier paid, where it says
};

struct RowProblem {
    int line = 0;
    QString reason;
};

struct ResultFileContents {
    ResultLayout layout = ResultLayout::Unknown;
    QList<ResultRow> rows;
    QList<RowProblem> problems; // rows that could not be read, with why
    QString error;              // why the file as a whole could not be read; empty otherwise
    QString encoding;           // how its text was written ("UTF-8", "UTF-16LE"...)
};

// Reads the bytes of a result file, in any encoding DecodeText knows. A row that cannot be read is
// listed with its line and reason and the rest are read on; an unknown header or a broken quote
// fails the file.
ResultFileContents ReadResultFile(const QByteArray& bytes);

// The plain layout for a game's draws, as ReadResultFile reads it back.
QByteArray PlainResultHeader(int mainCount, int extraCount, bool bonus);
QByteArray PlainResultLine(const QDate& date, const QList<int>& main, const QList<int>& extra,
                           const std::optional<int>& bonus);

#pragma once

#include "store/CsvRows.h"
#include "store/DrawPrizes.h"
#include "store/TextEncoding.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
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

// Reads a result file given in pieces, in the encoding EncodingGuess chose for it, and
// hands over each row as it is read: a file of any length is read in the memory of about
// one piece and one row. ReadResultFile reads a whole file the same way.
class ResultFileStream {
public:
    // Each false stops the reading.
    struct Handlers {
        std::function<bool(ResultLayout)> layout; // once, when the header has been read
        std::function<bool(const ResultRow&)> row;
        std::function<bool(const RowProblem&)> problem; // a row that cannot be read
    };
    ResultFileStream(TextEncoding encoding, qsizetype markSize, Handlers handlers);
    ~ResultFileStream();
    ResultFileStream(const ResultFileStream&) = delete;
    ResultFileStream& operator=(const ResultFileStream&) = delete;

    // False once the file cannot be read on (Error()) or a handler stopped it (Stopped()).
    bool Add(QByteArrayView bytes);
    // The end of the file; false, as Add, or when the file as a whole is not a result file.
    bool Finish();

    ResultLayout Layout() const { return m_Layout; }
    // About how many bytes of the file are behind the row being handed over.
    qint64 Position() const;
    QString Error() const;
    bool Stopped() const;

private:
    struct Columns;
    bool Take(const CsvRows& csv, const CsvRows::Row& row);

    PieceDecoder m_Decoder;
    QByteArray m_Decoded;
    qint64 m_Given = 0;        // bytes of the file before the current piece
    qsizetype m_PieceSize = 0; // of the current piece, and as UTF-8
    qsizetype m_DecodedSize = 0;
    Handlers m_Handlers;
    std::unique_ptr<CsvStream> m_Csv;
    std::unique_ptr<Columns> m_Columns;
    ResultLayout m_Layout = ResultLayout::Unknown;
    bool m_HeaderRead = false;
    QString m_HeaderError;
};

// The plain layout for a game's draws, as ReadResultFile reads it back.
QByteArray PlainResultHeader(int mainCount, int extraCount, bool bonus);
QByteArray PlainResultLine(const QDate& date, const QList<int>& main, const QList<int>& extra,
                           const std::optional<int>& bonus);

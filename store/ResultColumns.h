#pragma once

#include "store/ResultFile.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Which columns of a result file hold what, for the files whose header this program does
// not know. A column is named by its place, counting from 1 ("5"), by the name its header
// gives it ("boule_1"), or, where several are meant, by a range of either ("5-9",
// "boule_1-boule_5").
struct ColumnChoice {
    QChar delimiter;    // ',', ';' or '\t'; null: guessed from the file
    bool header = true; // the first line names the columns rather than holding a draw
    QString date;
    QString dateFormat = QStringLiteral("dd/MM/yyyy"); // as QDate::fromString takes it
    // One column each, or one column holding them all ("3 14 27", "-3-14-27-", "3,14,27").
    QStringList main;
    QStringList second; // the second pool's numbers, in the same ways
    QString bonus;      // optional: empty for none
    QString draw;       // optional: the draw number
    QString game;       // optional: the game each row names, for a file of several
    // Optional: the column of each tier's amount, in the order of the era's tiers; an empty
    // entry for a tier the file gives none for. A range gives a run of tiers.
    QStringList prizes;
    QString currency; // of the amounts whose text names none ("EUR"); empty for none

    bool operator==(const ColumnChoice&) const = default;
};

// The date formats a chooser offers, each with the shape of a date in it.
struct DateFormatPreset {
    QString format;
    QString example;
};
QList<DateFormatPreset> DateFormatPresets();

// A short name for a common format ("iso", "uk", "us", "european") as its format; any other
// text as it stands.
QString DateFormatNamed(const QString& nameOrFormat);

// The delimiter of CSV text: of comma, semicolon and tab, the one every one of its first
// lines holds the most of (a comma where none is found).
QChar GuessDelimiter(QByteArrayView utf8);

// The first rows of a file split into fields, for a chooser to show.
struct FilePreview {
    QString encoding;
    QChar delimiter;
    QList<QStringList> rows;
    QString error; // why the file cannot be read at all
};
FilePreview PreviewFile(const QByteArray& bytes, QChar delimiter, int rowCount);

// Whether a first line names columns rather than holding a draw: a draw has numbers in it,
// a header none.
bool LooksLikeHeader(const QStringList& firstFields);

// The first line of a file's text, as it stands, to know a file of the same shape again.
QString FirstLine(const QByteArray& bytes);

// Reads a result file through a choice of columns: layout Chosen, each row that cannot be
// read listed with its line and reason, as ReadResultFile does. A choice that does not fit
// the file (a column it does not have, a name its header does not give) fails the file.
ResultFileContents ReadWithColumns(const QByteArray& bytes, const ColumnChoice& choice);

// Reads a file of no known layout through a choice of columns as it is given in pieces,
// as ResultFileStream reads the known ones, handing over each row as it is read. The first
// row tells where the chosen columns stand; the delimiter, unless chosen, is guessed from the
// first lines, which are held until enough of them are in.
class ColumnsFileStream {
public:
    ColumnsFileStream(const ColumnChoice& choice, TextEncoding encoding, qsizetype markSize,
                      ResultFileStream::Handlers handlers);
    ~ColumnsFileStream();
    ColumnsFileStream(const ColumnsFileStream&) = delete;
    ColumnsFileStream& operator=(const ColumnsFileStream&) = delete;

    bool Add(QByteArrayView bytes);
    bool Finish();

    ResultLayout Layout() const { return m_Layout; }
    qint64 Position() const;
    QString Error() const;
    bool Stopped() const;

    // The text looked through for the delimiter: far more than the few lines it is told by.
    static constexpr qsizetype kDelimiterLook = 64 * 1024;

private:
    struct Found;
    bool Start();
    bool Parse(QByteArrayView utf8, qint64 from, qsizetype size);
    bool Take(const CsvRows& csv, const CsvRows::Row& row);

    const ColumnChoice m_Choice;
    PieceDecoder m_Decoder;
    QByteArray m_Decoded;
    QByteArray m_Held;     // the first text, until the delimiter is known
    qint64 m_Given = 0;    // bytes of the file before the piece being parsed
    qint64 m_Read = 0;     // bytes of the file added so far
    qint64 m_HeldFrom = 0; // where the held text begins in the file
    qsizetype m_PieceSize = 0;
    qsizetype m_DecodedSize = 0;
    ResultFileStream::Handlers m_Handlers;
    std::unique_ptr<CsvStream> m_Csv;
    std::unique_ptr<Found> m_Columns;
    ResultLayout m_Layout = ResultLayout::Unknown;
    bool m_FirstRead = false;
    bool m_Finished = false;
    QString m_HeaderError; // the choice does not fit the file, or there is no file
};

// The choice the terminal's options give: `columns` as "date=1,main=5-9,second=10-11,
// bonus=12,draw=2,game=3,prizes=20,23,,29,currency=EUR" (a bare item after a key adds to
// that key: "main=5,6,7"; an empty one among prizes skips a tier),
// `delimiter` as ",", ";", "tab" (or its name, or empty to guess). Nullopt with the reason
// for text that cannot be a choice.
std::optional<ColumnChoice> ParseColumnChoice(const QString& columns, const QString& dateFormat,
                                              const QString& delimiter, bool header,
                                              QString* error);

// The columns of a choice as ParseColumnChoice reads them back ("date=4,main=29-33,...").
QString ColumnsText(const ColumnChoice& choice);
// A delimiter as ParseColumnChoice reads it back: ",", ";", "tab", or empty for a guess.
QString DelimiterText(QChar delimiter);

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The rows of a CSV text as libcsv splits them, each with the line it started on, for the
// readers of result files. The fields are kept as the text's UTF-8 bytes, one after another,
// and made text only when a row is read: a published row has columns nobody reads (the ball
// set, the machine, the raffle codes, the prizes).
struct CsvRows {
    struct Row {
        qsizetype firstField = 0;
        qsizetype fieldCount = 0;
        int line = 0;
    };
    QByteArray text;
    qsizetype used = 0;
    std::vector<qsizetype> fieldEnds; // where each field ends in `text`
    std::vector<Row> rows;
    int line = 1;
    int rowLine = 0;
    int lastRowEndLine = 0;

    // The bytes of a row's field, untrimmed; empty where the row has no such column.
    QByteArrayView Field(const Row& row, int column) const;
    // A field as text, without blanks around it.
    QString Text(const Row& row, int column) const;
    // Every field of a row as text.
    QStringList Texts(const Row& row) const;

    static void AddField(void* data, size_t size, void* self);
    static void EndRow(int, void* self);
    static std::size_t RowStart(const CsvRows& rows);
};

// Splits CSV text given in pieces, one row at a time, for a file too large to hold: each
// row is handed over as it ends and then forgotten. A piece may end anywhere, inside a
// character, a field or a line break.
class CsvStream {
public:
    // False from the handler stops the reading; the stream then takes no more.
    using RowHandler = std::function<bool(const CsvRows& csv, const CsvRows::Row& row)>;

    // No handler: every row is kept in Rows(), as ParseCsv keeps them.
    CsvStream(char delimiter, RowHandler handler);
    ~CsvStream();
    CsvStream(const CsvStream&) = delete;
    CsvStream& operator=(const CsvStream&) = delete;

    // False when the text is broken (Error() says where) or the handler stopped it.
    bool Add(QByteArrayView utf8);
    // The end of the text, which ends its last row.
    bool Finish();
    QString Error() const { return m_Error; }
    bool Stopped() const { return m_Stopped; }
    // The rows kept, without a handler.
    CsvRows& Rows() { return m_Rows; }
    // How far into the bytes of the current Add() the reading has come, for a handler.
    qsizetype Offset() const { return m_Offset; }

    // A field longer than this is no result's and can only be a quote left open, swallowing
    // the rest of the file; it is refused before it takes the memory of the whole file.
    static constexpr qsizetype kLongestField = 1024 * 1024;

private:
    bool Parse(QByteArrayView bytes);
    bool Fail();
    static void AddField(void* data, size_t size, void* self);
    static void EndRow(int, void* self);

    struct Parser;
    std::unique_ptr<Parser> m_Parser;
    RowHandler m_Handler;
    CsvRows m_Rows;
    QString m_Error;
    qsizetype m_Offset = 0;
    bool m_AfterCr = false; // the last piece ended in a CR, whose LF may begin the next
    bool m_Failed = false;
    bool m_Stopped = false;
};

// Parses RFC 4180 text (UTF-8, without a byte order mark) whose fields are separated by
// `delimiter`; nullopt with the reason when a quote is left open.
std::optional<CsvRows> ParseCsv(const QByteArray& utf8, char delimiter, QString& error);

// Reads one row's numbers; the reason, the first one only, when one of them is not a whole
// number.
class RowReader {
public:
    RowReader(const CsvRows& csv, const CsvRows::Row& row, QString& problem)
        : m_Csv(csv), m_Row(row), m_Problem(problem) {}

    QString Text(int column) const { return m_Csv.Text(m_Row, column); }

    std::optional<int> Number(int column);
    QList<int> Numbers(const QList<int>& columns);
    // "11 21 27 36 62 24": the numbers of one field, separated by blanks.
    QList<int> Spaced(int column);
    // The numbers of one field, separated by any of `separators` (blanks, dashes, commas),
    // with empty parts skipped: "-20-21-29-30-35-" is five numbers.
    QList<int> Split(int column, QStringView separators);
    // A number, or nullopt without a problem when the field is empty.
    std::optional<int> Optional(int column);
    std::optional<qint64> OptionalLong(int column);

private:
    std::optional<int> FromText(const QString& text);

    const CsvRows& m_Csv;
    const CsvRows::Row& m_Row;
    QString& m_Problem;
};

// Where each named column stands; names are compared without regard to case or blanks.
class HeaderColumns {
public:
    explicit HeaderColumns(const QStringList& header) {
        for (int i = 0; i < header.size(); ++i)
            m_Index.insert(Key(header[i]), i);
    }
    bool Has(const QString& name) const { return m_Index.contains(Key(name)); }
    int At(const QString& name) const { return m_Index.value(Key(name), -1); }
    // "Ball 1", "Ball 2"... while they are there.
    QList<int> Numbered(const QString& prefix) const {
        QList<int> columns;
        for (int n = 1; Has(prefix + QString::number(n)); ++n)
            columns << At(prefix + QString::number(n));
        return columns;
    }

private:
    static QString Key(const QString& name) { return name.simplified().toLower(); }
    QHash<QString, int> m_Index;
};

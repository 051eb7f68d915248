#include "store/CsvRows.h"

#include <csv.h>

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("ResultFile", text);
}

// Two to nine plain digits, as published numbers are: read here without making them text
// first. Nullopt for anything else, which is read the long way.
std::optional<int> QuickNumber(QByteArrayView field) {
    if (field.isEmpty() || field.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A field as a message shows it: at most 20 characters, a NUL written as \0.
QString Shown(const QString& text) {
    QString shown = text.left(20);
    shown.replace(QChar(u'\0'), QStringLiteral("\\0"));
    return shown;
}

} // namespace

QByteArrayView CsvRows::Field(const Row& row, int column) const {
    if (column < 0 || column >= row.fieldCount)
        return {};
    const auto index = std::size_t(row.firstField + column);
    const qsizetype start = index == 0 ? 0 : fieldEnds[index - 1];
    return QByteArrayView(text.constData() + start, fieldEnds[index] - start);
}

QString CsvRows::Text(const Row& row, int column) const {
    const QByteArrayView field = Field(row, column);
    return field.isEmpty() ? QString() : QString::fromUtf8(field).trimmed();
}

QStringList CsvRows::Texts(const Row& row) const {
    QStringList texts;
    texts.reserve(row.fieldCount);
    for (int column = 0; column < row.fieldCount; ++column)
        texts << Text(row, column);
    return texts;
}

void CsvRows::AddField(void* data, size_t size, void* self) {
    auto* rows = static_cast<CsvRows*>(self);
    if (rows->fieldEnds.size() == RowStart(*rows))
        rows->rowLine = rows->line;
    // `text` is sized for the whole file where it is held whole, which unquoting only
    // shortens; a row at a time, it grows to the longest row.
    const auto length = static_cast<qsizetype>(size);
    if (rows->used + length > rows->text.size())
        rows->text.resize(std::max(rows->used + length, 2 * rows->text.size()));
    if (length > 0)
        std::memcpy(rows->text.data() + rows->used, data, size);
    rows->used += length;
    rows->fieldEnds.push_back(rows->used);
}

void CsvRows::EndRow(int, void* self) {
    auto* rows = static_cast<CsvRows*>(self);
    const std::size_t first = RowStart(*rows);
    rows->rows.push_back(
        {qsizetype(first), qsizetype(rows->fieldEnds.size() - first), rows->rowLine});
    rows->lastRowEndLine = rows->line;
}

std::size_t CsvRows::RowStart(const CsvRows& rows) {
    return rows.rows.empty()
               ? 0
               : std::size_t(rows.rows.back().firstField + rows.rows.back().fieldCount);
}

struct CsvStream::Parser {
    csv_parser csv;
    bool ready = false;
};

CsvStream::CsvStream(char delimiter, RowHandler handler)
    : m_Parser(std::make_unique<Parser>()), m_Handler(std::move(handler)) {
    m_Parser->ready = csv_init(&m_Parser->csv, CSV_STRICT | CSV_STRICT_FINI) == 0;
    if (!m_Parser->ready) {
        m_Error = Tr("the file could not be read");
        m_Failed = true;
        return;
    }
    csv_set_delim(&m_Parser->csv, static_cast<unsigned char>(delimiter));
}

CsvStream::~CsvStream() {
    if (m_Parser->ready)
        csv_free(&m_Parser->csv);
}

void CsvStream::AddField(void* data, size_t size, void* self) {
    auto* stream = static_cast<CsvStream*>(self);
    if (!stream->m_Stopped)
        CsvRows::AddField(data, size, &stream->m_Rows);
}

void CsvStream::EndRow(int end, void* self) {
    auto* stream = static_cast<CsvStream*>(self);
    if (stream->m_Stopped)
        return;
    CsvRows& rows = stream->m_Rows;
    CsvRows::EndRow(end, &rows);
    if (!stream->m_Handler)
        return;
    stream->m_Stopped = !stream->m_Handler(rows, rows.rows.back());
    // The row is done with: its room is taken by the next one, so the text held never
    // grows past the longest row.
    rows.used = 0;
    rows.fieldEnds.clear();
    rows.rows.clear();
}

bool CsvStream::Fail() {
    m_Failed = true;
    // An open quote swallows the rest of the file, so the row after the last whole one is
    // where it opened.
    m_Error = Tr("line %1: a quoted field is not closed properly").arg(m_Rows.lastRowEndLine + 1);
    return false;
}

bool CsvStream::Parse(QByteArrayView bytes) {
    const auto length = static_cast<size_t>(bytes.size());
    if (csv_parse(&m_Parser->csv, bytes.data(), length, AddField, EndRow, this) != length)
        return Fail();
    if (m_Stopped)
        return false;
    if (m_Handler && m_Parser->csv.entry_pos > size_t(kLongestField)) {
        if (m_Parser->csv.quoted)
            return Fail();
        m_Failed = true;
        m_Error = Tr("line %1: a field is longer than %2 MB")
                      .arg(m_Rows.lastRowEndLine + 1)
                      .arg(kLongestField / (1024 * 1024));
        return false;
    }
    return true;
}

bool CsvStream::Add(QByteArrayView bytes) {
    if (m_Failed || m_Stopped)
        return false;
    qsizetype start = 0;
    // The LF of a CRLF cut between two pieces ends no line of its own.
    if (m_AfterCr && !bytes.isEmpty()) {
        m_AfterCr = false;
        if (bytes[0] == '\n') {
            m_Offset = 1;
            if (!Parse(bytes.first(1)))
                return false;
            start = 1;
        }
    }
    // Fed a line at a time, so that every row knows the line it starts on even when a
    // quoted field holds line breaks.
    while (start < bytes.size()) {
        // CR, LF and CRLF all end a line, as they end a row.
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        const bool lineBreak = end < bytes.size();
        if (lineBreak) {
            if (bytes[end] == '\r' && end + 1 == bytes.size())
                m_AfterCr = true;
            end += bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1;
        }
        m_Offset = end;
        if (!Parse(bytes.sliced(start, end - start)))
            return false;
        // A last line without a line break is still the line its fields are on when the
        // parser is finished.
        if (lineBreak)
            ++m_Rows.line;
        start = end;
    }
    return true;
}

bool CsvStream::Finish() {
    if (m_Failed || m_Stopped)
        return false;
    if (csv_fini(&m_Parser->csv, AddField, EndRow, this) != 0)
        return Fail();
    return !m_Stopped;
}

std::optional<CsvRows> ParseCsv(const QByteArray& bytes, char delimiter, QString& error) {
    CsvStream stream(delimiter, {});
    CsvRows& rows = stream.Rows();
    // `text` is sized for the whole file, which unquoting only shortens.
    rows.text.resize(bytes.size());
    rows.fieldEnds.reserve(std::size_t(bytes.size() / 4));
    if (!stream.Add(bytes) || !stream.Finish()) {
        error = stream.Error();
        return std::nullopt;
    }
    return std::move(rows);
}

std::optional<int> RowReader::FromText(const QString& text) {
    // Qt reads digits up to a NUL and stops there without a complaint, so "12\03" would
    // pass for 12.
    bool ok = !text.contains(QChar(u'\0'));
    const int number = ok ? text.toInt(&ok) : 0;
    if (!ok && m_Problem.isEmpty())
        m_Problem = text.isEmpty() ? Tr("a number is missing")
                                   : Tr("\"%1\" is not a whole number").arg(Shown(text));
    return ok ? std::optional<int>(number) : std::nullopt;
}

std::optional<int> RowReader::Number(int column) {
    if (const std::optional<int> quick = QuickNumber(m_Csv.Field(m_Row, column)))
        return quick;
    return FromText(Text(column));
}

QList<int> RowReader::Numbers(const QList<int>& columns) {
    QList<int> numbers;
    numbers.reserve(columns.size());
    for (int column : columns)
        if (const std::optional<int> number = Number(column))
            numbers << *number;
    return numbers;
}

QList<int> RowReader::Spaced(int column) {
    return Split(column, u" ");
}

QList<int> RowReader::Split(int column, QStringView separators) {
    QList<int> numbers;
    const QString text = Text(column);
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !separators.contains(text[i]))
            continue;
        if (i > start)
            if (const std::optional<int> number = FromText(text.mid(start, i - start)))
                numbers << *number;
        start = i + 1;
    }
    return numbers;
}

std::optional<int> RowReader::Optional(int column) {
    if (QuickNumber(m_Csv.Field(m_Row, column)))
        return Number(column);
    if (Text(column).isEmpty())
        return std::nullopt;
    return Number(column);
}

std::optional<qint64> RowReader::OptionalLong(int column) {
    const QString text = Text(column);
    if (text.isEmpty())
        return std::nullopt;
    bool ok = !text.contains(QChar(u'\0'));
    const qint64 number = ok ? text.toLongLong(&ok) : 0;
    if (!ok && m_Problem.isEmpty())
        m_Problem = Tr("\"%1\" is not a whole number").arg(Shown(text));
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

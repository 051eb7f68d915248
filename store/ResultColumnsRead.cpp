/*
 * Reads the draws of a result file through a ColumnChoice, either from all its bytes at once or in
 * pieces as they arrive. Both ways settle the delimiter, split the text into CSV rows, and use the
 * first row to turn the chosen names and numbers into column indexes; after that, ChosenRow makes
 * a ResultRow or a problem of each row. The stream is fed by Add and closed by one call of Finish,
 * which a short file depends on: until enough text is held, nothing is parsed. A choice that does
 * not fit the file fails the whole file, while a bad row is reported and the reading goes on.
 */
#include "store/ResultColumns.h"

#include "store/CsvRows.h"
#include "store/ResultColumnsDetail.h"
#include "store/TextEncoding.h"

#include <QLocale>

#include <algorithm>
#include <utility>

using namespace ResultColumns::detail;

namespace {

// What may stand between the numbers of a column that holds several.
constexpr QStringView kNumberSeparators = u" -,;\t";

// At most six digits are taken, so toInt cannot overflow. Longer runs of digits and text with any
// other character are left to be looked up as names. Zero passes here and is refused by One.
std::optional<int> ColumnNumber(const QString& text) {
    if (text.isEmpty() || text.size() > 6 ||
        !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    return text.toInt();
}

// Where the columns of a choice stand in one file, counting from 0.
class ColumnFinder {
public:
    ColumnFinder(const std::optional<HeaderColumns>& header, int columnCount)
        : m_Header(header), m_ColumnCount(columnCount) {}

    // The columns `reference` names; nullopt with the reason in `error` when it names none.
    std::optional<QList<int>> Find(const QString& reference, QString& error) const {
        // `error` must be empty on entry, since text left in it would be taken for a failure of
        // this lookup. The whole text is tried before any range, so a header named "boule-1" is
        // found as one column.
        const QString text = reference.trimmed();
        if (const std::optional<int> single = One(text, error))
            return QList<int>{*single};
        if (!error.isEmpty())
            return std::nullopt;
        // A range: the first dash that has a column on either side of it, so that names
        // with dashes of their own still count.
        for (qsizetype dash = text.indexOf(u'-'); dash > 0; dash = text.indexOf(u'-', dash + 1)) {
            QString firstError;
            QString lastError;
            const std::optional<int> first = One(text.left(dash).trimmed(), firstError);
            const std::optional<int> last = One(text.mid(dash + 1).trimmed(), lastError);
            // Both ends are columns, one of them beyond the file's last.
            if ((first || !firstError.isEmpty()) && (last || !lastError.isEmpty()) &&
                (!first || !last)) {
                // "30-40" in a file of 33 columns is told as having no column 40, which says more
                // than the general message below.
                error = firstError.isEmpty() ? lastError : firstError;
                return std::nullopt;
            }
            if (!first || !last)
                continue;
            // Equal ends are allowed, so "5-5" is one column.
            if (*first > *last) {
                error = Tr("the columns \"%1\" run backwards").arg(text);
                return std::nullopt;
            }
            QList<int> columns;
            for (int column = *first; column <= *last; ++column)
                columns << column;
            return columns;
        }
        error = m_Header ? Tr("the header has no column \"%1\"").arg(text)
                         : Tr("\"%1\" is not a column number, and the file has no header to "
                              "name columns")
                               .arg(text);
        return std::nullopt;
    }

private:
    // One column by its number or its name; nullopt with `error` empty when the text is
    // neither.
    std::optional<int> One(const QString& text, QString& error) const {
        // Digits are read as a place before the header is asked, so a column whose header is "7"
        // is not found by that name: "7" means the seventh column.
        if (const std::optional<int> number = ColumnNumber(text)) {
            // In a file of 12 columns "12" gives index 11, while "0" and "13" are refused with a
            // reason. That filled `error` is how Find tells a number out of range from text that
            // is no column.
            if (*number >= 1 && *number <= m_ColumnCount)
                return *number - 1;
            error = Tr("there is no column %1: the file has %2").arg(*number).arg(m_ColumnCount);
            return std::nullopt;
        }
        if (m_Header && m_Header->Has(text))
            return m_Header->At(text);
        return std::nullopt;
    }

    // Held by reference, so the header must outlive the finder; both callers keep it as a local
    // declared before the finder.
    const std::optional<HeaderColumns>& m_Header;
    int m_ColumnCount = 0;
};

// The choice's columns found in one file, counting from 0; -1 for an optional one not
// chosen.
struct FoundColumns {
    int date = -1;
    QList<int> main;
    QList<int> second;
    int bonus = -1;
    int draw = -1;
    int game = -1;
    QList<int> prizes; // by tier; -1 for a tier whose amount is not read
};

std::optional<FoundColumns> FindColumns(const ColumnChoice& choice, const ColumnFinder& finder,
                                        QString& error) {
    FoundColumns found;
    // Adds the columns in the order of the choice, a range giving several at once, and stops at
    // the first reference that cannot be found.
    const auto list = [&](const QStringList& references, QList<int>& columns) {
        for (const QString& reference : references) {
            const std::optional<QList<int>> places = finder.Find(reference, error);
            if (!places)
                return false;
            columns << *places;
        }
        return true;
    };
    // A blank reference succeeds and leaves the column at -1. One that names several columns, such
    // as "5-6", is an error, because these parts hold one value.
    const auto single = [&](const QString& reference, const QString& what, int& column) {
        if (reference.trimmed().isEmpty())
            return true;
        const std::optional<QList<int>> places = finder.Find(reference, error);
        if (places && places->size() != 1)
            error = Tr("the %1 is one column, not \"%2\"").arg(what, reference.trimmed());
        if (!places || places->size() != 1)
            return false;
        column = places->front();
        return true;
    };
    // Checked here as well as in ParseColumnChoice, since a ColumnChoice can be filled in directly
    // and starts with both empty.
    if (choice.date.trimmed().isEmpty()) {
        error = Tr("choose the column of the date");
        return std::nullopt;
    }
    if (choice.main.isEmpty()) {
        error = Tr("choose the columns of the main numbers");
        return std::nullopt;
    }
    // The chain ends at the first failure, which keeps that reason in `error` and means each Find
    // starts with it empty.
    if (!single(choice.date, Tr("date"), found.date) || !list(choice.main, found.main) ||
        !list(choice.second, found.second) || !single(choice.bonus, Tr("bonus"), found.bonus) ||
        !single(choice.draw, Tr("draw number"), found.draw) ||
        !single(choice.game, Tr("game"), found.game))
        return std::nullopt;
    // The place in this list is the tier, so a skipped tier must still take an entry. The choice
    // "20-22", "", "29" gives 19, 20, 21, -1 and 28, and column 29 is read as tier 4 counting from
    // 0; without the -1 it would be taken for tier 3.
    for (const QString& reference : choice.prizes) {
        if (reference.trimmed().isEmpty()) {
            found.prizes << -1;
            continue;
        }
        const std::optional<QList<int>> places = finder.Find(reference, error);
        if (!places)
            return std::nullopt;
        found.prizes << *places;
    }
    return found;
}

// One row of the file read through the columns found for the choice; `problem` says why
// it is no draw. The whole file and the stream read their rows alike through this.
ResultRow ChosenRow(const CsvRows& csv, const CsvRows::Row& csvRow, const FoundColumns& columns,
                    const ColumnChoice& choice, QString& problem) {
    ResultRow row;
    row.line = csvRow.line;
    RowReader read(csv, csvRow, problem);
    const QString dateText = read.Text(columns.date);
    // The C locale reads month names in English whatever the system's language, matching the
    // examples of DateFormatPresets.
    row.date = QLocale::c().toDate(dateText, choice.dateFormat);
    if (!row.date.isValid())
        problem = dateText.isEmpty() ? Tr("the date is missing")
                                     : Tr("the date \"%1\" is not of the form %2")
                                           .arg(dateText.left(20), choice.dateFormat);
    if (columns.draw >= 0)
        row.drawNumber = read.OptionalLong(columns.draw);
    // A column may hold one number or several, and all are appended in the order of the chosen
    // columns. An empty result is a problem of its own only when none is noted yet, so a bad date
    // is not replaced by a missing number.
    for (int column : columns.main) {
        const QList<int> numbers = read.Split(column, kNumberSeparators);
        if (numbers.isEmpty() && problem.isEmpty())
            problem = Tr("a main number is missing");
        row.main << numbers;
    }
    for (int column : columns.second) {
        const QList<int> numbers = read.Split(column, kNumberSeparators);
        if (numbers.isEmpty() && problem.isEmpty())
            problem = Tr("a second-pool number is missing");
        row.extra << numbers;
    }
    // Bonus and game, like the draw number, are read only if chosen; otherwise the row keeps its
    // default for them.
    if (columns.bonus >= 0)
        row.bonus = read.Optional(columns.bonus);
    if (columns.game >= 0)
        row.game = read.Text(columns.game);
    // An amount that cannot be read is kept as not known with why; the draw stands.
    for (qsizetype tier = 0; tier < columns.prizes.size(); ++tier)
        if (const int column = columns.prizes[tier]; column >= 0)
            row.prizes << PrizeFromText(int(tier), read.Text(column), choice.currency);
    return row;
}

} // namespace

// On failure the reason is in `error`, there are no rows, and the layout is not set to Chosen.
ResultFileContents ReadWithColumns(const QByteArray& bytes, const ColumnChoice& choice) {
    ResultFileContents contents;
    const DecodedText decoded = DecodeText(bytes);
    contents.encoding = decoded.encoding;
    const QChar delimiter =
        choice.delimiter.isNull() ? GuessDelimiter(decoded.utf8) : choice.delimiter;
    std::optional<CsvRows> csv = ParseCsv(decoded.utf8, DelimiterByte(delimiter), contents.error);
    if (!csv)
        return contents;
    // The first row is needed below for the header and the number of columns, so a file without
    // rows has to end here.
    if (csv->rows.empty()) {
        contents.error = Tr("the file is empty");
        return contents;
    }
    std::optional<HeaderColumns> header;
    if (choice.header)
        header.emplace(csv->Texts(csv->rows.front()));
    // The chosen columns are checked against the width of the first row alone, whether it is a
    // header or a draw.
    const ColumnFinder finder(header, int(csv->rows.front().fieldCount));
    const std::optional<FoundColumns> columns = FindColumns(choice, finder, contents.error);
    if (!columns)
        return contents;
    contents.layout = ResultLayout::Chosen;

    // Without a header the first row is a draw too. As there is at least one row, the subtraction
    // cannot go below zero.
    const std::size_t first = choice.header ? 1 : 0;
    contents.rows.reserve(qsizetype(csv->rows.size() - first));
    for (std::size_t r = first; r < csv->rows.size(); ++r) {
        QString problem;
        ResultRow row = ChosenRow(*csv, csv->rows[r], *columns, choice, problem);
        if (problem.isEmpty())
            contents.rows << std::move(row);
        else
            contents.problems << RowProblem{row.line, problem};
    }
    return contents;
}

// The header can only declare this type, because FoundColumns is local to this file; the struct
// carries it across.
struct ColumnsFileStream::Found {
    FoundColumns columns;
};

ColumnsFileStream::ColumnsFileStream(const ColumnChoice& choice, TextEncoding encoding,
                                     qsizetype markSize, ResultFileStream::Handlers handlers)
    : m_Choice(choice), m_Decoder(encoding, markSize), m_Handlers(std::move(handlers)) {}

// Defined here, where Found is complete, as the unique_ptr needs the whole type to delete it.
ColumnsFileStream::~ColumnsFileStream() = default;

// m_Read counts bytes of the file, while the held text is measured after decoding, so the two can
// differ. Once the parser exists, each piece goes straight to it.
bool ColumnsFileStream::Add(QByteArrayView bytes) {
    const qint64 from = m_Read;
    m_Read += bytes.size();
    const QByteArrayView utf8 = m_Decoder.Decode(bytes, m_Decoded);
    if (m_Csv)
        return Parse(utf8, from, bytes.size());
    m_Held += utf8;
    // True while less than 64 KiB is held, even if the delimiter was chosen. With plain ASCII in
    // pieces of 16 KiB, the fourth piece starts the parsing.
    return m_Held.size() < kDelimiterLook || Start();
}

// Runs once, from Add when enough text is held or from Finish for a shorter file. The parser's
// callback keeps `this`, which stays valid because the class cannot be copied or moved.
bool ColumnsFileStream::Start() {
    const QChar delimiter =
        m_Choice.delimiter.isNull() ? GuessDelimiter(m_Held) : m_Choice.delimiter;
    m_Csv = std::make_unique<CsvStream>(
        DelimiterByte(delimiter),
        [this](const CsvRows& csv, const CsvRows::Row& row) { return Take(csv, row); });
    // The text is moved to a local, so it lives through the parse and the member no longer holds
    // it afterwards.
    const QByteArray held = std::exchange(m_Held, {});
    return Parse(held, m_HeldFrom, qsizetype(m_Read - m_HeldFrom));
}

// The place and the sizes are set before the parser runs, so that Position is right for a handler
// that asks while rows are handed over.
bool ColumnsFileStream::Parse(QByteArrayView utf8, qint64 from, qsizetype size) {
    m_Given = from;
    m_PieceSize = size;
    m_DecodedSize = utf8.size();
    return m_Csv->Add(utf8);
}

// Scales the parser's offset in the decoded text back to bytes of the file. A piece of 200 bytes
// beginning at 1000 that decoded to 100 bytes gives 1100 at offset 50. This is an estimate where
// characters change size unevenly. The test for an empty piece also prevents a division by zero.
qint64 ColumnsFileStream::Position() const {
    if (!m_Csv || m_DecodedSize == 0)
        return m_Given;
    return m_Given + qint64(m_Csv->Offset()) * m_PieceSize / m_DecodedSize;
}

// m_Finished is set first so that Error can give the header's reason even if a step below returns
// early. The parser is finished before the test for an empty file, as it may still hand over the
// last row.
bool ColumnsFileStream::Finish() {
    m_Finished = true;
    if (!m_Csv && !Start())
        return false;
    if (!m_Csv->Finish())
        return false;
    if (!m_FirstRead) {
        m_HeaderError = Tr("the file is empty");
        m_FirstRead = true;
    }
    return m_HeaderError.isEmpty();
}

// An error of the parser comes before a choice that does not fit, as in ReadWithColumns, which
// parses before it looks for columns.
QString ColumnsFileStream::Error() const {
    if (m_Csv && !m_Csv->Error().isEmpty())
        return m_Csv->Error();
    // Only the end tells whether a quote was left open, which would be said instead.
    return m_Finished ? m_HeaderError : QString();
}

// False while the text is still held, since no row has been handed over by then.
bool ColumnsFileStream::Stopped() const {
    return m_Csv && m_Csv->Stopped();
}

// Called by the parser for each row; returning false ends the reading. m_FirstRead is set before
// the lookup, so a choice that failed is not tried again on the second row.
bool ColumnsFileStream::Take(const CsvRows& csv, const CsvRows::Row& row) {
    if (!m_FirstRead) {
        m_FirstRead = true;
        std::optional<HeaderColumns> header;
        if (m_Choice.header)
            header.emplace(csv.Texts(row));
        const ColumnFinder finder(header, int(row.fieldCount));
        std::optional<FoundColumns> found = FindColumns(m_Choice, finder, m_HeaderError);
        // Read on when the choice does not fit: a quote left open further down is what the
        // file is told by, as when it is read whole.
        if (!found)
            return true;
        // The columns and the layout are stored before the handler is told, so Layout already
        // answers Chosen within it. A header row ends here; without one, the same row goes on
        // below to be read as a draw.
        m_Columns = std::make_unique<Found>(Found{std::move(*found)});
        m_Layout = ResultLayout::Chosen;
        if (m_Handlers.layout && !m_Handlers.layout(m_Layout))
            return false;
        if (m_Choice.header)
            return true;
    }
    // No columns were found, so the remaining rows are passed over and Finish reports why.
    if (!m_Columns)
        return true;
    QString problem;
    ResultRow read = ChosenRow(csv, row, m_Columns->columns, m_Choice, problem);
    // A handler that was not given counts as agreeing to go on.
    if (problem.isEmpty())
        return !m_Handlers.row || m_Handlers.row(read);
    return !m_Handlers.problem || m_Handlers.problem(RowProblem{read.line, problem});
}

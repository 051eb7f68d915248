/*
 * Turns the typed or offered description of a result file's columns into a ColumnChoice and back
 * into text, and looks at a file's bytes to suggest how it is laid out. The looking functions
 * decode the bytes to UTF-8 first; the preview then guesses a delimiter, unless it is given one,
 * and parses the text. ParseColumnChoice checks the delimiter, then the date format, then the
 * column list, and stops at the first fault with its reason. It does not see the file, so whether
 * the columns exist is found out when the file is read. ColumnsText and DelimiterText write the
 * forms that ParseColumnChoice takes.
 */
#include "store/ResultColumns.h"

#include "store/CsvRows.h"
#include "store/ResultColumnsDetail.h"
#include "store/TextEncoding.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <array>
#include <utility>

namespace ResultColumns::detail {

QString Tr(const char* text) {
    return QCoreApplication::translate("ResultColumns", text);
}

// A null or unexpected delimiter falls to the comma, so the CSV reader gets one of three bytes
// whatever is passed.
char DelimiterByte(QChar delimiter) {
    return delimiter == u';' ? ';' : delimiter == u'\t' ? '\t' : ',';
}

} // namespace ResultColumns::detail

using namespace ResultColumns::detail;

// The sample, 5 July 2024, has a one-digit day and month that differ, so the examples tell the
// formats apart: 05/07/2024, 5/7/2024, 07/05/2024 and 7/5/2024. The C locale keeps the month's
// name English ("05-Jul-2024") on any system, as the reading of dates does.
QList<DateFormatPreset> DateFormatPresets() {
    const QDate sample(2024, 7, 5);
    QList<DateFormatPreset> presets;
    for (const char* format : {"dd/MM/yyyy", "d/M/yyyy", "MM/dd/yyyy", "M/d/yyyy", "yyyy-MM-dd",
                               "yyyy.MM.dd.", "dd.MM.yyyy", "dd-MMM-yyyy", "yyyyMMdd"}) {
        const QString text = QLatin1String(format);
        presets << DateFormatPreset{text, QLocale::c().toString(sample, text)};
    }
    return presets;
}

// The name is compared without regard to case but with its spaces, so a caller trims first. Other
// text is passed on unchecked; ParseColumnChoice tests the result.
QString DateFormatNamed(const QString& nameOrFormat) {
    static const std::array<std::pair<const char*, const char*>, 4> Named{{
        {"iso", "yyyy-MM-dd"},
        {"uk", "dd-MMM-yyyy"},
        {"us", "M/d/yyyy"},
        {"european", "d/M/yyyy"},
    }};
    for (const auto& [name, format] : Named)
        if (nameOrFormat.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QLatin1String(format);
    return nameOrFormat;
}

// One field that is wholly an integer makes the line a draw: "date,boule_1" is a header,
// "05/07/2024,3,14" is not, because of the 3. A line without fields is no header.
bool LooksLikeHeader(const QStringList& firstFields) {
    for (const QString& field : firstFields) {
        bool number = false;
        field.trimmed().toInt(&number);
        if (number)
            return false;
    }
    return !firstFields.isEmpty();
}

QChar GuessDelimiter(QByteArrayView utf8) {
    constexpr std::array<char, 3> Candidates{',', ';', '\t'};
    constexpr int kLines = 5;
    std::array<int, 3> fewest{-1, -1, -1}; // the fewest of each on any line so far
    std::array<int, 3> firstLine{0, 0, 0};
    std::array<int, 3> counts{0, 0, 0};
    int lines = 0;
    bool quoted = false;
    bool blank = true;
    const auto endLine = [&] {
        // Blank lines are passed over, as their counts of 0 would pull every minimum down to 0.
        // This also makes "\r\n" end one line rather than two: at the "\n" the line is blank
        // again.
        if (!blank) {
            for (std::size_t i = 0; i < Candidates.size(); ++i) {
                fewest[i] = fewest[i] < 0 ? counts[i] : std::min(fewest[i], counts[i]);
                if (lines == 0)
                    firstLine[i] = counts[i];
            }
            ++lines;
        }
        counts = {0, 0, 0};
        blank = true;
    };
    for (qsizetype i = 0; i < utf8.size() && lines < kLines; ++i) {
        const char c = utf8[i];
        // Delimiters and line breaks within quotes belong to a field and are not counted. A
        // doubled quote flips the state twice and so leaves it as it was.
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            endLine();
        else if (!quoted)
            for (std::size_t k = 0; k < Candidates.size(); ++k)
                counts[k] += c == Candidates[k] ? 1 : 0;
        if (c != '\n' && c != '\r')
            blank = false;
    }
    // The last line may have no line break after it, so it is closed here; if nothing is pending
    // the line is blank and adds nothing.
    if (lines < kLines)
        endLine();
    // Every line holds as many of the right one, so the fewest on any line decides; a
    // comma in a prize amount on some lines does not. The first line breaks a tie of none.
    std::size_t best = 0;
    // For "a;b;c" and then "1;2;3,5" the minimums are comma 0, semicolon 2, tab 0, so the
    // semicolon wins. If a later line holds no delimiter at all, the minimums are all 0 and the
    // two semicolons of the first line decide. Equal counts above 0 stay with the earlier
    // candidate.
    for (std::size_t k = 1; k < Candidates.size(); ++k)
        if (fewest[k] > fewest[best] ||
            (fewest[k] == fewest[best] && fewest[k] <= 0 && firstLine[k] > firstLine[best]))
            best = k;
    return fewest[best] > 0 || firstLine[best] > 0 ? QChar(Candidates[best]) : QChar(u',');
}

// A null delimiter asks for a guess. When the text cannot be parsed, the encoding and delimiter
// are still filled in beside the error, and the rows stay empty.
FilePreview PreviewFile(const QByteArray& bytes, QChar delimiter, int rowCount) {
    FilePreview preview;
    const DecodedText decoded = DecodeText(bytes);
    preview.encoding = decoded.encoding;
    preview.delimiter = delimiter.isNull() ? GuessDelimiter(decoded.utf8) : delimiter;
    const std::optional<CsvRows> csv =
        ParseCsv(decoded.utf8, DelimiterByte(preview.delimiter), preview.error);
    if (!csv)
        return preview;
    for (std::size_t r = 0; r < csv->rows.size() && preview.rows.size() < rowCount; ++r)
        preview.rows << csv->Texts(csv->rows[r]);
    return preview;
}

// Stops at the first CR or LF, even one within quotes. Both are single bytes in UTF-8, so the cut
// cannot split a character. An empty file gives an empty line.
QString FirstLine(const QByteArray& bytes) {
    const DecodedText decoded = DecodeText(bytes);
    qsizetype end = 0;
    while (end < decoded.utf8.size() && decoded.utf8[end] != '\n' && decoded.utf8[end] != '\r')
        ++end;
    return QString::fromUtf8(decoded.utf8.left(end));
}

// `error` must point to a string: it is written without a check on failure, and left alone on
// success.
std::optional<ColumnChoice> ParseColumnChoice(const QString& columns, const QString& dateFormat,
                                              const QString& delimiter, bool header,
                                              QString* error) {
    ColumnChoice choice;
    choice.header = header;
    const QString named = delimiter.trimmed().toLower();
    if (named.isEmpty() || named == QLatin1String("guess"))
        choice.delimiter = QChar();
    else if (named == QLatin1String(",") || named == QLatin1String("comma"))
        choice.delimiter = u',';
    else if (named == QLatin1String(";") || named == QLatin1String("semicolon"))
        choice.delimiter = u';';
    else if (delimiter == QLatin1String("\t") || named == QLatin1String("\\t") ||
             named == QLatin1String("tab"))
        choice.delimiter = u'\t';
    else {
        *error = Tr("the delimiter \"%1\" is none of comma, semicolon or tab").arg(delimiter);
        return std::nullopt;
    }

    // An empty format keeps the choice's default, dd/MM/yyyy. Short names are replaced before the
    // check, so "iso" passes as yyyy-MM-dd. The letters are matched by case: "dd/mm/yyyy" is
    // refused, as it has no M.
    if (!dateFormat.trimmed().isEmpty()) {
        choice.dateFormat = DateFormatNamed(dateFormat.trimmed());
        // A format without a year, a month and a day reads no date at all.
        if (!choice.dateFormat.contains(u'y') || !choice.dateFormat.contains(u'M') ||
            !choice.dateFormat.contains(u'd')) {
            *error = Tr("the date format \"%1\" needs a year (yyyy), a month (MM) and a day "
                        "(dd)")
                         .arg(dateFormat);
            return std::nullopt;
        }
    }

    QStringList seen;
    QStringList* list = nullptr; // the key a bare item adds to
    // Commas part both the keys and the items of a list. "date=1,main=5,6,prizes=20,,29" comes as
    // six items: the bare 6 joins main, and the empty item and 29 join prizes, giving "20", "" and
    // "29".
    for (const QString& item : columns.split(u',')) {
        const qsizetype equals = item.indexOf(u'=');
        const QString value = (equals < 0 ? item : item.mid(equals + 1)).trimmed();
        if (equals < 0) {
            if (list == &choice.prizes) {
                *list << value;
                continue;
            }
            // A bare item needs an open list, so "date=1,2" fails at the 2, as does an empty
            // `columns`.
            if (!list || value.isEmpty()) {
                *error = Tr("\"%1\" in --columns names no part of the draw: give it as "
                            "date=, main=, second=, bonus=, draw=, game=, prizes= or currency=")
                             .arg(item.trimmed());
                return std::nullopt;
            }
            *list << value;
            continue;
        }
        const QString key = item.left(equals).trimmed().toLower();
        if (seen.contains(key)) {
            *error = Tr("--columns gives %1 twice").arg(key);
            return std::nullopt;
        }
        // Only prizes may begin empty: "prizes=,23" skips the first tier.
        if (value.isEmpty() && key != QLatin1String("prizes")) {
            *error = Tr("--columns gives no column for %1").arg(key);
            return std::nullopt;
        }
        seen << key;
        // Any new key closes the list before it; without this, a bare item after "date=4" would
        // still be added to main.
        list = nullptr;
        if (key == QLatin1String("main"))
            (list = &choice.main)->append(value);
        else if (key == QLatin1String("second"))
            (list = &choice.second)->append(value);
        else if (key == QLatin1String("date"))
            choice.date = value;
        else if (key == QLatin1String("bonus"))
            choice.bonus = value;
        else if (key == QLatin1String("draw"))
            choice.draw = value;
        else if (key == QLatin1String("game"))
            choice.game = value;
        else if (key == QLatin1String("prizes"))
            (list = &choice.prizes)->append(value);
        else if (key == QLatin1String("currency")) {
            choice.currency = CurrencyOfText(value);
            if (choice.currency.isEmpty()) {
                *error = Tr("--columns gives \"%1\" as the currency, which is not a currency's "
                            "code such as EUR")
                             .arg(value);
                return std::nullopt;
            }
        } else {
            *error = Tr("--columns has no part \"%1\": it takes date, main, second, bonus, "
                        "draw, game, prizes and currency")
                         .arg(key);
            return std::nullopt;
        }
    }
    // The keys may come in any order, so the two required ones can be checked only after the last
    // item.
    if (choice.date.isEmpty()) {
        *error = Tr("--columns needs the date's column (date=)");
        return std::nullopt;
    }
    if (choice.main.isEmpty()) {
        *error = Tr("--columns needs the main numbers' columns (main=)");
        return std::nullopt;
    }
    return choice;
}

// The header flag, delimiter and date format are not in this text and must be kept separately.
// Optional parts that are empty are left out, since ParseColumnChoice refuses a key without a
// value.
QString ColumnsText(const ColumnChoice& choice) {
    QStringList parts{QStringLiteral("date=") + choice.date};
    if (!choice.main.isEmpty())
        parts << QStringLiteral("main=") + choice.main.join(u',');
    if (!choice.second.isEmpty())
        parts << QStringLiteral("second=") + choice.second.join(u',');
    for (const auto& [key, value] :
         {std::pair{"bonus", &choice.bonus}, std::pair{"draw", &choice.draw},
          std::pair{"game", &choice.game}})
        if (!value->isEmpty())
            parts << QLatin1String(key) + u'=' + *value;
    // Last of the lists, as its empty entries run on to the end.
    if (!choice.currency.isEmpty())
        parts << QStringLiteral("currency=") + choice.currency;
    if (!choice.prizes.isEmpty())
        parts << QStringLiteral("prizes=") + choice.prizes.join(u',');
    return parts.join(u',');
}

// Tab is written as a word that ParseColumnChoice knows, and a null delimiter as empty text, which
// it takes as a guess.
QString DelimiterText(QChar delimiter) {
    if (delimiter == u'\t')
        return QStringLiteral("tab");
    return delimiter.isNull() ? QString() : QString(delimiter);
}

#include "store/ResultFile.h"

#include "store/CsvRows.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

#include <array>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("ResultFile", text);
}

ResultLayout Recognise(const HeaderColumns& columns) {
    const auto has = [&columns](std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (!columns.Has(QLatin1String(name)))
                return false;
        return true;
    };
    if (has({"DrawDate", "Ball 1", "Ball 6", "Bonus Ball"}))
        return ResultLayout::UkLotto;
    if (has({"DrawDate", "Ball 1", "Ball 5", "Lucky Star 1", "Lucky Star 2"}))
        return ResultLayout::UkEuroMillions;
    if (has({"DrawDate", "Ball 1", "Ball 5", "Thunderball"}))
        return ResultLayout::UkThunderball;
    if (has({"Draw Date", "Winning Numbers", "Mega Ball"}))
        return ResultLayout::NyMegaMillions;
    if (has({"Draw Date", "Winning Numbers", "Bonus #"}))
        return ResultLayout::NyLotto;
    if (has({"Draw Date", "Winning Numbers", "Multiplier"}))
        return ResultLayout::NyPowerball;
    if (has({"PRODUCT", "DRAW DATE", "NUMBER DRAWN 1", "BONUS NUMBER"}))
        return ResultLayout::BclcLotto649;
    if (has({"date", "main1"}))
        return ResultLayout::Plain;
    return ResultLayout::Unknown;
}

// Two or four digits at `at`; -1 where one is not a digit.
int Digits(QStringView text, qsizetype at, int count) {
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The published dates in the shape they always have ("13-Sep-2017", "09/26/2020"), read
// without a locale's date parser, which costs more than the rest of a row. Nullopt for any
// other shape, which then goes the long way with the same result.
std::optional<QDate> QuickDate(ResultLayout layout, QStringView text) {
    static constexpr std::array<char16_t[4], 12> Months = {u"Jan", u"Feb", u"Mar", u"Apr",
                                                           u"May", u"Jun", u"Jul", u"Aug",
                                                           u"Sep", u"Oct", u"Nov", u"Dec"};
    switch (layout) {
    case ResultLayout::UkLotto:
    case ResultLayout::UkEuroMillions:
    case ResultLayout::UkThunderball: {
        if (text.size() != 11 || text[2] != u'-' || text[6] != u'-')
            return std::nullopt;
        const int day = Digits(text, 0, 2);
        const int year = Digits(text, 7, 4);
        const QStringView name = text.mid(3, 3);
        for (std::size_t month = 0; month < Months.size(); ++month)
            if (day >= 0 && year >= 0 && name == QStringView(Months[month], 3))
                return QDate(year, int(month) + 1, day);
        return std::nullopt;
    }
    case ResultLayout::NyPowerball:
    case ResultLayout::NyMegaMillions:
    case ResultLayout::NyLotto: {
        if (text.size() != 10 || text[2] != u'/' || text[5] != u'/')
            return std::nullopt;
        const int month = Digits(text, 0, 2);
        const int day = Digits(text, 3, 2);
        const int year = Digits(text, 6, 4);
        if (month < 0 || day < 0 || year < 0)
            return std::nullopt;
        return QDate(year, month, day);
    }
    default:
        return std::nullopt;
    }
}

QDate ReadDate(ResultLayout layout, const QString& text) {
    if (const std::optional<QDate> date = QuickDate(layout, text))
        return *date;
    const QLocale c = QLocale::c();
    switch (layout) {
    case ResultLayout::UkLotto:
    case ResultLayout::UkEuroMillions:
    case ResultLayout::UkThunderball:
        return c.toDate(text, QStringLiteral("dd-MMM-yyyy"));
    case ResultLayout::NyPowerball:
    case ResultLayout::NyMegaMillions:
    case ResultLayout::NyLotto:
        return c.toDate(text, QStringLiteral("MM/dd/yyyy"));
    default:
        return QDate::fromString(text, Qt::ISODate);
    }
}

} // namespace

QString LayoutFamily(ResultLayout layout) {
    switch (layout) {
    case ResultLayout::UkLotto:
        return QStringLiteral("uk-lotto");
    case ResultLayout::UkEuroMillions:
        return QStringLiteral("euromillions");
    case ResultLayout::UkThunderball:
        return QStringLiteral("thunderball");
    case ResultLayout::NyPowerball:
        return QStringLiteral("powerball");
    case ResultLayout::NyMegaMillions:
        return QStringLiteral("mega-millions");
    case ResultLayout::NyLotto:
        return QStringLiteral("ny-lotto");
    case ResultLayout::BclcLotto649:
        return QStringLiteral("lotto-649");
    case ResultLayout::Plain:
    case ResultLayout::Chosen:
    case ResultLayout::Unknown:
        break;
    }
    return {};
}

QString LayoutName(ResultLayout layout) {
    switch (layout) {
    case ResultLayout::UkLotto:
        return Tr("UK Lotto draw history");
    case ResultLayout::UkEuroMillions:
        return Tr("UK EuroMillions draw history");
    case ResultLayout::UkThunderball:
        return Tr("UK Thunderball draw history");
    case ResultLayout::NyPowerball:
        return Tr("New York Powerball results");
    case ResultLayout::NyMegaMillions:
        return Tr("New York Mega Millions results");
    case ResultLayout::NyLotto:
        return Tr("New York Lotto results");
    case ResultLayout::BclcLotto649:
        return Tr("BCLC Lotto 6/49 results");
    case ResultLayout::Plain:
        return Tr("plain results");
    case ResultLayout::Chosen:
        return Tr("results in chosen columns");
    case ResultLayout::Unknown:
        break;
    }
    return Tr("unknown");
}

// Where a layout keeps each thing a row holds, looked up once from the header for all the
// rows.
struct ResultFileStream::Columns {
    explicit Columns(ResultLayout of, const HeaderColumns& columns) : layout(of) {
        const bool uk = layout == ResultLayout::UkLotto || layout == ResultLayout::UkEuroMillions ||
                        layout == ResultLayout::UkThunderball;
        const bool ny = layout == ResultLayout::NyPowerball ||
                        layout == ResultLayout::NyMegaMillions || layout == ResultLayout::NyLotto;
        date = uk                                     ? columns.At(QStringLiteral("DrawDate"))
               : ny                                   ? columns.At(QStringLiteral("Draw Date"))
               : layout == ResultLayout::BclcLotto649 ? columns.At(QStringLiteral("DRAW DATE"))
                                                      : columns.At(QStringLiteral("date"));
        number = layout == ResultLayout::BclcLotto649 ? columns.At(QStringLiteral("DRAW NUMBER"))
                                                      : columns.At(QStringLiteral("DrawNumber"));
        sequence = layout == ResultLayout::BclcLotto649
                       ? columns.At(QStringLiteral("SEQUENCE NUMBER"))
                       : -1;
        // BCLC publishes its other lotteries in the same layout, each row naming its product.
        product = layout == ResultLayout::BclcLotto649 ? columns.At(QStringLiteral("PRODUCT")) : -1;
        balls = columns.Numbered(QStringLiteral("Ball "));
        stars = columns.Numbered(QStringLiteral("Lucky Star "));
        drawn = columns.Numbered(QStringLiteral("NUMBER DRAWN "));
        plainMain = columns.Numbered(QStringLiteral("main"));
        plainExtra = columns.Numbered(QStringLiteral("extra"));
        winning = columns.At(QStringLiteral("Winning Numbers"));
        bonus = columns.At(layout == ResultLayout::UkLotto        ? QStringLiteral("Bonus Ball")
                           : layout == ResultLayout::NyLotto      ? QStringLiteral("Bonus #")
                           : layout == ResultLayout::BclcLotto649 ? QStringLiteral("BONUS NUMBER")
                                                                  : QStringLiteral("bonus"));
        thunderball = columns.At(QStringLiteral("Thunderball"));
        megaBall = columns.At(QStringLiteral("Mega Ball"));
    }

    // The row, or with `problem` set why it cannot be read.
    ResultRow Read(const CsvRows& csv, const CsvRows::Row& csvRow, QString& problem) const {
        ResultRow row;
        row.line = csvRow.line;
        RowReader read(csv, csvRow, problem);
        const QString dateText = read.Text(date);
        row.date = ReadDate(layout, dateText);
        if (!row.date.isValid())
            problem = Tr("the date \"%1\" cannot be read").arg(dateText.left(20));
        if (number >= 0)
            if (const std::optional<int> drawNumber = read.Optional(number))
                row.drawNumber = *drawNumber;

        switch (layout) {
        case ResultLayout::UkLotto:
            row.main = read.Numbers(balls);
            row.bonus = read.Number(bonus);
            break;
        case ResultLayout::UkEuroMillions:
            row.main = read.Numbers(balls);
            row.extra = read.Numbers(stars);
            break;
        case ResultLayout::UkThunderball:
            row.main = read.Numbers(balls);
            row.extra = read.Numbers({thunderball});
            break;
        case ResultLayout::NyPowerball:
            row.main = read.Spaced(winning);
            // The sixth number of the field is the Powerball.
            if (row.main.size() == 6)
                row.extra = {row.main.takeLast()};
            break;
        case ResultLayout::NyMegaMillions:
            row.main = read.Spaced(winning);
            row.extra = read.Numbers({megaBall});
            break;
        case ResultLayout::NyLotto:
            row.main = read.Spaced(winning);
            row.bonus = read.Number(bonus);
            break;
        case ResultLayout::BclcLotto649:
            row.main = read.Numbers(drawn);
            row.bonus = read.Number(bonus);
            if (sequence >= 0)
                if (const std::optional<int> value = read.Optional(sequence))
                    row.sequence = *value;
            if (product >= 0) {
                const QString name = read.Text(product).trimmed();
                if (name != QLatin1String("649") && problem.isEmpty())
                    problem = Tr("the row is of the product \"%1\", not of Lotto 6/49")
                                  .arg(name.left(20));
            }
            break;
        case ResultLayout::Plain:
            row.main = read.Numbers(plainMain);
            row.extra = read.Numbers(plainExtra);
            row.bonus = read.Optional(bonus);
            break;
        case ResultLayout::Chosen:
        case ResultLayout::Unknown:
            break;
        }
        return row;
    }

    ResultLayout layout;
    int date = -1;
    int number = -1;
    int sequence = -1;
    int product = -1;
    QList<int> balls;
    QList<int> stars;
    QList<int> drawn;
    QList<int> plainMain;
    QList<int> plainExtra;
    int winning = -1;
    int bonus = -1;
    int thunderball = -1;
    int megaBall = -1;
};

ResultFileStream::ResultFileStream(TextEncoding encoding, qsizetype markSize, Handlers handlers)
    : m_Decoder(encoding, markSize), m_Handlers(std::move(handlers)),
      m_Csv(std::make_unique<CsvStream>(
          ',', [this](const CsvRows& csv, const CsvRows::Row& row) { return Take(csv, row); })) {}

ResultFileStream::~ResultFileStream() = default;

bool ResultFileStream::Take(const CsvRows& csv, const CsvRows::Row& row) {
    if (!m_HeaderRead) {
        m_HeaderRead = true;
        const HeaderColumns header(csv.Texts(row));
        m_Layout = Recognise(header);
        if (m_Layout == ResultLayout::Unknown) {
            m_HeaderError = Tr("the first line is not the header of a known result file");
            return true; // read on: a quote left open later is the first thing to say
        }
        m_Columns = std::make_unique<Columns>(m_Layout, header);
        return !m_Handlers.layout || m_Handlers.layout(m_Layout);
    }
    if (!m_Columns)
        return true;
    QString problem;
    ResultRow read = m_Columns->Read(csv, row, problem);
    if (problem.isEmpty())
        return !m_Handlers.row || m_Handlers.row(read);
    return !m_Handlers.problem || m_Handlers.problem(RowProblem{read.line, problem});
}

bool ResultFileStream::Add(QByteArrayView bytes) {
    m_Given += m_PieceSize;
    const QByteArrayView utf8 = m_Decoder.Decode(bytes, m_Decoded);
    m_PieceSize = bytes.size();
    m_DecodedSize = utf8.size();
    return m_Csv->Add(utf8);
}

qint64 ResultFileStream::Position() const {
    if (m_DecodedSize == 0)
        return m_Given;
    return m_Given + qint64(m_Csv->Offset()) * m_PieceSize / m_DecodedSize;
}

bool ResultFileStream::Finish() {
    if (!m_Csv->Finish())
        return false;
    if (!m_HeaderRead) {
        m_HeaderError = Tr("the file is empty");
        m_HeaderRead = true;
    }
    return m_HeaderError.isEmpty();
}

QString ResultFileStream::Error() const {
    return m_Csv->Error().isEmpty() ? m_HeaderError : m_Csv->Error();
}

bool ResultFileStream::Stopped() const {
    return m_Csv->Stopped();
}

ResultFileContents ReadResultFile(const QByteArray& bytes) {
    ResultFileContents contents;
    EncodingGuess guess;
    guess.Add(bytes);
    const TextEncoding encoding = guess.Result();
    contents.encoding = EncodingName(encoding);
    ResultFileStream::Handlers handlers;
    handlers.row = [&contents](const ResultRow& row) {
        contents.rows << row;
        return true;
    };
    handlers.problem = [&contents](const RowProblem& problem) {
        contents.problems << problem;
        return true;
    };
    ResultFileStream stream(encoding, guess.MarkSize(), std::move(handlers));
    if (!stream.Add(bytes) || !stream.Finish()) {
        contents.error = stream.Error();
        contents.rows.clear();
        contents.problems.clear();
        return contents;
    }
    contents.layout = stream.Layout();
    return contents;
}

QByteArray PlainResultHeader(int mainCount, int extraCount, bool bonus) {
    QByteArray header = "date";
    for (int i = 1; i <= mainCount; ++i)
        header += ",main" + QByteArray::number(i);
    for (int i = 1; i <= extraCount; ++i)
        header += ",extra" + QByteArray::number(i);
    if (bonus)
        header += ",bonus";
    return header + "\r\n";
}

QByteArray PlainResultLine(const QDate& date, const QList<int>& main, const QList<int>& extra,
                           const std::optional<int>& bonus) {
    QByteArray line = date.toString(Qt::ISODate).toLatin1();
    for (int number : main)
        line += ',' + QByteArray::number(number);
    for (int number : extra)
        line += ',' + QByteArray::number(number);
    if (bonus)
        line += ',' + QByteArray::number(*bonus);
    return line + "\r\n";
}

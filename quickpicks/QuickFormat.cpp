#include "quickpicks/QuickFormat.h"

namespace QuickFormat {

namespace {

constexpr qsizetype kPieceSize = 64 * 1024;

// QByteArray::number goes through a general conversion; lines are only small whole
// numbers, and a million lines of them are written at the pace of the draw.
void AppendNumber(QByteArray& out, qint64 value) {
    if (value < 0) {
        out += '-';
        value = -value;
    }
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (count > 0)
        out += digits[--count];
}

void AppendJoined(QByteArray& out, std::span<const qint16> numbers, const char* separator) {
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            out += separator;
        AppendNumber(out, numbers[i]);
    }
}

void AppendTextLine(QByteArray& out, std::span<const qint16> main, std::span<const qint16> extra) {
    AppendJoined(out, main, ", ");
    if (!extra.empty()) {
        out += " + ";
        AppendJoined(out, extra, ", ");
    }
}

void AppendHeader(QByteArray& out, const QuickLines& lines, Format format) {
    if (format == Format::Csv) {
        out += "line";
        for (int i = 1; i <= lines.MainCount(); ++i) {
            out += ",main";
            AppendNumber(out, i);
        }
        for (int i = 1; i <= lines.ExtraCount(); ++i) {
            out += ",extra";
            AppendNumber(out, i);
        }
        out += '\n';
    } else if (format == Format::Json) {
        out += "{\n  \"lines\": [";
    }
}

void AppendLine(QByteArray& out, const QuickLines& lines, qsizetype line, Format format) {
    switch (format) {
    case Format::Text:
        AppendTextLine(out, lines.Main(line), lines.Extra(line));
        out += '\n';
        break;
    case Format::Csv:
        AppendNumber(out, line + 1);
        out += ',';
        AppendJoined(out, lines.Main(line), ",");
        if (lines.ExtraCount() > 0) {
            out += ',';
            AppendJoined(out, lines.Extra(line), ",");
        }
        out += '\n';
        break;
    case Format::Json:
        out += line > 0 ? ",\n    {\"main\": [" : "\n    {\"main\": [";
        AppendJoined(out, lines.Main(line), ", ");
        out += "], \"extra\": [";
        AppendJoined(out, lines.Extra(line), ", ");
        out += "]}";
        break;
    }
}

void AppendFooter(QByteArray& out, const QuickLines& lines, Format format) {
    if (format == Format::Json)
        out += lines.Count() > 0 ? "\n  ]\n}\n" : "]\n}\n";
}

} // namespace

std::optional<Format> FormatNamed(QStringView name) {
    if (name.compare(u"text", Qt::CaseInsensitive) == 0)
        return Format::Text;
    if (name.compare(u"csv", Qt::CaseInsensitive) == 0)
        return Format::Csv;
    if (name.compare(u"json", Qt::CaseInsensitive) == 0)
        return Format::Json;
    return std::nullopt;
}

bool WriteLines(const QuickLines& lines, Format format, const Sink& sink) {
    QByteArray piece;
    piece.reserve(kPieceSize + 256);
    AppendHeader(piece, lines, format);
    for (qsizetype line = 0; line < lines.Count(); ++line) {
        AppendLine(piece, lines, line, format);
        if (piece.size() >= kPieceSize) {
            if (!sink(piece))
                return false;
            piece.resize(0);
        }
    }
    AppendFooter(piece, lines, format);
    return sink(piece);
}

QByteArray FormatLines(const QuickLines& lines, Format format) {
    QByteArray all;
    WriteLines(lines, format, [&all](QByteArrayView piece) {
        all.append(piece);
        return true;
    });
    return all;
}

QString TextLine(std::span<const qint16> main, std::span<const qint16> extra) {
    QByteArray line;
    AppendTextLine(line, main, extra);
    return QString::fromLatin1(line);
}

} // namespace QuickFormat

#include "settings/IniEncoding.h"

#include <QStringDecoder>

namespace Ini {

namespace {
constexpr char Utf8Mark[] = "\xEF\xBB\xBF";
constexpr char Utf16LittleEndianMark[] = "\xFF\xFE";
constexpr char Utf16BigEndianMark[] = "\xFE\xFF";
} // namespace

// Windows-1252 bytes 0x80..0x9F. The five bytes the code page leaves undefined map to the
// control characters of the same number, as Windows maps them, so every byte reads and
// writes back as itself.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString DecodeWindows1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text[i] = QChar(byte >= 0x80 && byte < 0xA0 ? Windows1252High[byte - 0x80] : byte);
    }
    return text;
}

bool EncodeWindows1252(const QString& text, QByteArray& bytes) {
    bytes.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int byte = -1;
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            byte = c;
        } else {
            for (int j = 0; j < 32; ++j)
                if (Windows1252High[j] == c)
                    byte = 0x80 + j;
        }
        if (byte < 0)
            return false;
        bytes[i] = static_cast<char>(byte);
    }
    return true;
}

QString DecodeUtf16(const QByteArray& bytes, bool bigEndian) {
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = QChar(bigEndian ? (first << 8 | second) : (second << 8 | first));
    }
    return text;
}

QByteArray EncodeUtf16(const QString& text, bool bigEndian) {
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char high = static_cast<char>(c >> 8);
        const char low = static_cast<char>(c & 0xFF);
        bytes[2 * i] = bigEndian ? high : low;
        bytes[2 * i + 1] = bigEndian ? low : high;
    }
    return bytes;
}

bool HoldsLoneSurrogate(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

// The bytes of the text in the file's encoding; false when the encoding cannot hold it
// exactly (a lone surrogate in UTF-8, a character outside the code page in Windows-1252).
bool Encode(const QString& text, Encoding encoding, QByteArray& bytes) {
    switch (encoding) {
    case Encoding::Utf8:
        if (HoldsLoneSurrogate(text))
            return false;
        bytes = text.toUtf8();
        return true;
    case Encoding::Windows1252:
        return EncodeWindows1252(text, bytes);
    case Encoding::Utf16LittleEndian:
    case Encoding::Utf16BigEndian:
        bytes = EncodeUtf16(text, encoding == Encoding::Utf16BigEndian);
        return true;
    }
    return false;
}

// Decodes the whole file at once, so only a mark at its very start counts as one.
// Decoding must be exact for every byte, since a write keeps every other line's bytes:
// a text that is not valid UTF-8 is taken as Windows-1252, which maps each byte to one
// character and back.
// A UTF-16 file stays UTF-16 whatever its length, so no write can change how it reads.
QString DecodeFile(const QByteArray& bytes, QByteArray& mark, Encoding& encoding,
                   QByteArray& tail) {
    if (bytes.startsWith(Utf16LittleEndianMark) || bytes.startsWith(Utf16BigEndianMark)) {
        mark = bytes.left(2);
        encoding = bytes.startsWith(Utf16BigEndianMark) ? Encoding::Utf16BigEndian
                                                        : Encoding::Utf16LittleEndian;
        tail = bytes.size() % 2 == 1 ? bytes.right(1) : QByteArray();
        return DecodeUtf16(bytes.mid(2, bytes.size() - 2 - tail.size()),
                           encoding == Encoding::Utf16BigEndian);
    }
    mark = bytes.startsWith(Utf8Mark) ? QByteArray(Utf8Mark) : QByteArray();
    const QByteArray body = bytes.mid(mark.size());
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8(body);
    if (text.toUtf8() == body) {
        encoding = Encoding::Utf8;
        return text;
    }
    encoding = Encoding::Windows1252;
    return DecodeWindows1252(body);
}

} // namespace Ini

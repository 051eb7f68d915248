#include "store/TextEncoding.h"

#include <algorithm>

namespace {

// UTF-16 without a byte order mark: a file of mostly ASCII text has a NUL in one half of
// every pair. Three quarters of the pairs are asked for, so that text with letters beyond
// Latin-1 still counts, and none on the other side, so that a stray NUL in UTF-8 does not.
std::optional<TextEncoding> Utf16WithoutMark(qint64 size, qint64 evenNuls, qint64 oddNuls) {
    if (size < 2 || size % 2 != 0)
        return std::nullopt;
    const qint64 pairs = size / 2;
    if (evenNuls == 0 && oddNuls * 4 >= pairs * 3)
        return TextEncoding::Utf16LE;
    if (oddNuls == 0 && evenNuls * 4 >= pairs * 3)
        return TextEncoding::Utf16BE;
    return std::nullopt;
}

// Where the UTF-8 sequence cut off by the end of `bytes` begins, or the size where none is.
qsizetype CutSequence(QByteArrayView bytes) {
    for (qsizetype back = 1; back <= 4 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: the lead is further back
        const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? bytes.size() - back : bytes.size();
    }
    return bytes.size();
}

} // namespace

QString EncodingName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case TextEncoding::Utf8WithBom:
        return QStringLiteral("UTF-8 with BOM");
    case TextEncoding::Utf16LE:
        return QStringLiteral("UTF-16LE");
    case TextEncoding::Utf16BE:
        return QStringLiteral("UTF-16BE");
    case TextEncoding::Windows1252:
        return QStringLiteral("windows-1252");
    case TextEncoding::Latin1:
        break;
    }
    return QStringLiteral("ISO-8859-1");
}

void EncodingGuess::Add(QByteArrayView piece) {
    if (m_Head.size() < 3)
        m_Head += piece.first(std::min<qsizetype>(3 - m_Head.size(), piece.size()));
    if (Known())
        return;
    for (qsizetype i = 0; i < piece.size(); ++i)
        if (piece[i] == '\0')
            ++((m_Size + i) % 2 == 0 ? m_EvenNuls : m_OddNuls);
    m_Size += piece.size();
    if (!m_ValidUtf8)
        return;
    // Qt's own check, on whole sequences only: the one cut at the end waits for the next
    // piece. A copy is made only when a piece ended inside a character.
    QByteArray joined;
    if (!m_Carry.isEmpty()) {
        joined = m_Carry + piece.toByteArray();
        piece = joined;
    }
    const qsizetype cut = CutSequence(piece);
    m_ValidUtf8 = piece.first(cut).isValidUtf8();
    m_Carry = piece.sliced(cut).toByteArray();
}

std::optional<TextEncoding> EncodingGuess::Known() const {
    if (m_Head.startsWith("\xEF\xBB\xBF"))
        return TextEncoding::Utf8WithBom;
    // A lone byte order mark of UTF-16 starts the file either way round.
    if (m_Head.startsWith("\xFF\xFE"))
        return TextEncoding::Utf16LE;
    if (m_Head.startsWith("\xFE\xFF"))
        return TextEncoding::Utf16BE;
    return std::nullopt;
}

qsizetype EncodingGuess::MarkSize() const {
    const std::optional<TextEncoding> marked = Known();
    if (!marked)
        return 0;
    return *marked == TextEncoding::Utf8WithBom ? 3 : 2;
}

TextEncoding EncodingGuess::Result() const {
    if (const std::optional<TextEncoding> marked = Known())
        return *marked;
    if (const std::optional<TextEncoding> utf16 = Utf16WithoutMark(m_Size, m_EvenNuls, m_OddNuls))
        return *utf16;
    if (m_ValidUtf8 && QByteArrayView(m_Carry).isValidUtf8())
        return TextEncoding::Utf8;
    // Every byte is a character of the Western code page, so nothing is lost or refused;
    // only its 0x80..0x9F (the euro sign, curly quotes) differ from Latin-1.
    return QStringDecoder("windows-1252").isValid() ? TextEncoding::Windows1252
                                                    : TextEncoding::Latin1;
}

PieceDecoder::PieceDecoder(TextEncoding encoding, qsizetype markSize) : m_Skip(markSize) {
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithBom:
        break;
    case TextEncoding::Utf16LE:
        m_Decoder.emplace(QStringConverter::Utf16LE);
        break;
    case TextEncoding::Utf16BE:
        m_Decoder.emplace(QStringConverter::Utf16BE);
        break;
    case TextEncoding::Windows1252:
        m_Decoder.emplace("windows-1252");
        break;
    case TextEncoding::Latin1:
        m_Decoder.emplace(QStringConverter::Latin1);
        break;
    }
}

QByteArrayView PieceDecoder::Decode(QByteArrayView piece, QByteArray& buffer) {
    const qsizetype skipped = std::min(m_Skip, piece.size());
    piece = piece.sliced(skipped);
    m_Skip -= skipped;
    if (!m_Decoder)
        return piece;
    // The decoder keeps the half of a character a piece ends in for the next one.
    buffer = QString(m_Decoder->decode(piece)).toUtf8();
    return buffer;
}

DecodedText DecodeText(const QByteArray& bytes) {
    EncodingGuess guess;
    guess.Add(bytes);
    const TextEncoding encoding = guess.Result();
    const QString name = EncodingName(encoding);
    if (encoding == TextEncoding::Utf8)
        return {bytes, name};
    if (encoding == TextEncoding::Utf8WithBom)
        return {bytes.sliced(3), name};
    PieceDecoder decoder(encoding, guess.MarkSize());
    QByteArray utf8;
    decoder.Decode(bytes, utf8);
    return {utf8, name};
}

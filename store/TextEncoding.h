#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <optional>

// The bytes of a text file as UTF-8, whatever the program that wrote it used: result files
// come from spreadsheets saved in UTF-16 or in a Windows code page as often as in UTF-8.
struct DecodedText {
    QByteArray utf8;  // without a byte order mark
    QString encoding; // "UTF-8", "UTF-8 with BOM", "UTF-16LE", "UTF-16BE", "windows-1252"...
};

// UTF-8 with or without a byte order mark; UTF-16 LE or BE with one, or without one when
// the text is plainly UTF-16 (a NUL beside nearly every character, and never on the other
// side); otherwise, when the bytes are not UTF-8, the Windows Western code page (Latin-1
// where this build of Qt has no such code page). UTF-8 input is returned without a copy.
DecodedText DecodeText(const QByteArray& bytes);

enum class TextEncoding { Utf8, Utf8WithBom, Utf16LE, Utf16BE, Windows1252, Latin1 };

QString EncodingName(TextEncoding encoding);

// Chooses the encoding of a text given in pieces, as DecodeText chooses it for the whole:
// a file too large to hold is looked through once before it is read.
class EncodingGuess {
public:
    void Add(QByteArrayView piece);
    // The encoding of everything added. A byte order mark says so from the first bytes
    // (Known()); without one, only the whole text does.
    TextEncoding Result() const;
    std::optional<TextEncoding> Known() const;
    // The bytes of the byte order mark the text starts with, which are no part of it.
    qsizetype MarkSize() const;

private:
    QByteArray m_Head;  // the first bytes, for a byte order mark
    QByteArray m_Carry; // a UTF-8 sequence cut at the end of the last piece
    qint64 m_Size = 0;
    qint64 m_EvenNuls = 0;
    qint64 m_OddNuls = 0;
    bool m_ValidUtf8 = true;
};

// Turns the pieces of a text in a known encoding into UTF-8 one after another. A character
// cut between two pieces comes out whole with the later one.
class PieceDecoder {
public:
    PieceDecoder(TextEncoding encoding, qsizetype markSize);
    // The piece as UTF-8: the piece itself where it is that already, else `buffer` filled
    // with it. A character cut short by the end of the text is dropped, as DecodeText drops
    // it.
    QByteArrayView Decode(QByteArrayView piece, QByteArray& buffer);

private:
    qsizetype m_Skip = 0; // bytes of the byte order mark still to drop
    std::optional<QStringDecoder> m_Decoder;
};

#pragma once

#include <QByteArray>
#include <QString>

// The profile file's text encodings: how its bytes become text and back, exactly, for every
// byte, so that a write keeps each line it does not change.
namespace Ini {

enum class Encoding { Utf8, Windows1252, Utf16LittleEndian, Utf16BigEndian };

QString DecodeWindows1252(const QByteArray& bytes);
// False when the text holds a character outside the code page.
bool EncodeWindows1252(const QString& text, QByteArray& bytes);
QString DecodeUtf16(const QByteArray& bytes, bool bigEndian);
QByteArray EncodeUtf16(const QString& text, bool bigEndian);
bool HoldsLoneSurrogate(const QString& text);

// The bytes of the text in the file's encoding; false when the encoding cannot hold it
// exactly (a lone surrogate in UTF-8, a character outside the code page in Windows-1252).
bool Encode(const QString& text, Encoding encoding, QByteArray& bytes);

// The whole file's text, with the byte-order mark it started with, its encoding, and the odd
// last byte of a UTF-16 file.
QString DecodeFile(const QByteArray& bytes, QByteArray& mark, Encoding& encoding, QByteArray& tail);

} // namespace Ini

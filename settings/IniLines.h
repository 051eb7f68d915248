#pragma once

#include "settings/IniEncoding.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

// The profile file as lines: reading names and values as modCommon_INI.h states the rules,
// and changing one value while every other line keeps its text and its line ending.
namespace Ini {

// A value reads back cut to this many characters (a surrogate pair counts as one).
constexpr qsizetype kMaxValueLength = 254;

bool IsBlank(QChar c);
bool IsQuote(QChar c);
QStringView TrimBlanks(QStringView text);

// One line of the file: its text and the characters that ended it ("" for a last line
// without a line ending).
struct Line {
    QString text;
    QString ending;
};

// The file as lines of text, with what is needed to give its bytes back unchanged: the
// byte-order mark it started with and its encoding.
struct Profile {
    QByteArray mark;
    Encoding encoding = Encoding::Utf8;
    QList<Line> lines;
    QByteArray tail; // the odd last byte of a UTF-16 file, kept where it is
};

Profile Split(const QByteArray& bytes);
// False when the file's encoding cannot hold the text exactly.
bool Join(const Profile& profile, QByteArray& bytes);

enum class Kind { Blank, Other, Section, Key };

// The name is a view into the line's text, which every caller keeps alive.
struct ParsedLine {
    Kind kind = Kind::Other;
    QStringView name;
    qsizetype valueStart = 0; // where a key's value begins in the line's text
};

ParsedLine Parse(QStringView text);
bool SameName(QStringView a, QStringView b);

// Where a key stands in the file: the first section of that name, the first key of that
// name within it, and the section's last non-blank line (its header when it is empty).
struct Place {
    qsizetype section = -1;
    qsizetype key = -1;
    qsizetype lastContent = -1;
    qsizetype valueStart = 0;
};

Place Find(const Profile& profile, QStringView section, QStringView key);

QString CutToMaxLength(const QString& value);
// A value as the reader gives it back: blanks trimmed, one pair of matching quotes removed.
QString DecodeValue(const QString& raw);
// A value as it is written, quoted where the reader would not give it back as it stands.
QString EncodeValue(const QString& value);
bool HoldsLineBreak(const QString& text);
bool IsWritableSection(const QString& name);
bool IsWritableKey(const QString& name);

// Puts one value into the profile: in place when the key is there, else after the last
// non-blank line of its section, else in a new section at the end.
void SetValue(Profile& profile, const QString& sectionName, const QString& keyName,
              const QString& value);

} // namespace Ini

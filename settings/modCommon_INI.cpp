#include "settings/modCommon_INI.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

constexpr qsizetype MaxValueLength = 254;
constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char NewLine[] = "\r\n";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

bool IsBlank(QChar c) {
    return c.unicode() < 0x80 && IsBlank(static_cast<char>(c.unicode()));
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

bool IsQuote(QChar c) {
    return c == u'"' || c == u'\'';
}

// Works on the raw bytes of a line and on the decoded text alike.
template <typename Text> Text TrimBlanks(const Text& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// One line of the file: its text and the bytes that ended it ("" for a last line without
// a line ending).
struct Line {
    QByteArray text;
    QByteArray ending;
};

// The file's lines, split at CR, LF and CRLF, so that joining them gives the bytes back.
struct Profile {
    bool byteOrderMark = false;
    QList<Line> lines;
};

Profile Split(const QByteArray& bytes) {
    Profile profile;
    qsizetype start = 0;
    if (bytes.startsWith(ByteOrderMark)) {
        profile.byteOrderMark = true;
        start = 3;
    }
    const qsizetype size = bytes.size();
    qsizetype i = start;
    while (i < size) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        const qsizetype endingLength = (c == '\r' && i + 1 < size && bytes[i + 1] == '\n') ? 2 : 1;
        profile.lines.append({bytes.mid(start, i - start), bytes.mid(i, endingLength)});
        i += endingLength;
        start = i;
    }
    if (start < size)
        profile.lines.append({bytes.mid(start), {}});
    return profile;
}

QByteArray Join(const Profile& profile) {
    QByteArray bytes;
    if (profile.byteOrderMark)
        bytes += ByteOrderMark;
    for (const Line& line : profile.lines)
        bytes += line.text + line.ending;
    return bytes;
}

enum class Kind { Blank, Other, Section, Key };

struct ParsedLine {
    Kind kind = Kind::Other;
    QString name;
    qsizetype valueStart = 0; // where a key's value begins in the line's text
};

ParsedLine Parse(const QByteArray& text) {
    qsizetype begin = 0;
    while (begin < text.size() && IsBlank(text[begin]))
        ++begin;
    if (begin == text.size())
        return {Kind::Blank, {}, 0};
    const char first = text[begin];
    if (first == '[') {
        const qsizetype close = text.indexOf(']', begin + 1);
        if (close < 0)
            return {};
        return {Kind::Section,
                QString::fromUtf8(TrimBlanks(text.mid(begin + 1, close - begin - 1))), 0};
    }
    if (first == ';' || first == '#')
        return {};
    const qsizetype equals = text.indexOf('=', begin);
    if (equals < 0)
        return {};
    const QString name = QString::fromUtf8(TrimBlanks(text.mid(begin, equals - begin)));
    if (name.isEmpty())
        return {};
    qsizetype valueStart = equals + 1;
    while (valueStart < text.size() && IsBlank(text[valueStart]))
        ++valueStart;
    return {Kind::Key, name, valueStart};
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a key stands in the file: the first section of that name, the first key of that
// name within it, and the section's last non-blank line (its header when it is empty).
struct Place {
    qsizetype section = -1;
    qsizetype key = -1;
    qsizetype lastContent = -1;
    qsizetype valueStart = 0;
};

Place Find(const Profile& profile, const QString& section, const QString& key) {
    Place place;
    for (qsizetype i = 0; i < profile.lines.size(); ++i) {
        const ParsedLine line = Parse(profile.lines[i].text);
        if (place.section < 0) {
            if (line.kind == Kind::Section && SameName(line.name, section)) {
                place.section = i;
                place.lastContent = i;
            }
            continue;
        }
        if (line.kind == Kind::Section)
            break;
        if (line.kind != Kind::Blank)
            place.lastContent = i;
        if (line.kind == Kind::Key && SameName(line.name, key)) {
            place.key = i;
            place.valueStart = line.valueStart;
            break;
        }
    }
    return place;
}

QString CutToMaxLength(const QString& value) {
    qsizetype characters = 0;
    qsizetype i = 0;
    while (i < value.size() && characters < MaxValueLength) {
        const bool pair =
            value[i].isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate();
        i += pair ? 2 : 1;
        ++characters;
    }
    return value.left(i);
}

QString DecodeValue(const QByteArray& raw) {
    QByteArray value = TrimBlanks(raw);
    if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return CutToMaxLength(QString::fromUtf8(value));
}

bool NeedsQuotes(const QString& value) {
    if (value.isEmpty())
        return false;
    if (IsBlank(value.front()) || IsBlank(value.back()))
        return true;
    return value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front();
}

QByteArray EncodeValue(const QString& value) {
    const QByteArray bytes = value.toUtf8();
    return NeedsQuotes(value) ? '"' + bytes + '"' : bytes;
}

bool HoldsLineBreak(const QString& text) {
    return text.contains(u'\r') || text.contains(u'\n');
}

bool IsWritableSection(const QString& name) {
    return !name.isEmpty() && !HoldsLineBreak(name) && !name.contains(u']');
}

// A key that would read back as a header, a comment or another key's name would be added
// again on every write.
bool IsWritableKey(const QString& name) {
    if (name.isEmpty() || HoldsLineBreak(name) || name.contains(u'='))
        return false;
    const QChar first = name.front();
    return first != u'[' && first != u';' && first != u'#';
}

// The file's bytes; false when it exists but cannot be read whole, since replacing it
// would lose what it holds.
bool ReadExisting(const QString& filePath, QByteArray& bytes, QString& error) {
    const QFileInfo info(filePath);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!info.isFile()) {
        error = QStringLiteral("It is not a regular file.");
        return false;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    return true;
}

// Qt 6.4's QSaveFile::commit() renames a buffered file over the old one even when the
// last flush ran out of room, so the file is written unbuffered, where a short write shows
// at once, and synced before the rename.
bool SyncToDisk(QSaveFile& file) {
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return file.flush();
#endif
}

bool ReplaceFile(const QString& filePath, const QByteArray& bytes, QString& error) {
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size() || !SyncToDisk(file)) {
        error = file.error() != QFileDevice::NoError ? file.errorString()
                                                     : QStringLiteral("The disk is full.");
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

// Writes one value; false with the reason when the file does not hold it afterwards.
bool WriteProfileString(const QString& section, const QString& key, const QString& value,
                        const QString& filePath, QString& error) {
    const QString sectionName = TrimBlanks(section);
    const QString keyName = TrimBlanks(key);
    if (!IsWritableSection(sectionName) || !IsWritableKey(keyName) || HoldsLineBreak(value)) {
        error = QStringLiteral("The name or value cannot be stored in a profile file.");
        return false;
    }

    QByteArray old;
    if (!ReadExisting(filePath, old, error))
        return false;
    Profile profile = Split(old);
    const Place place = Find(profile, sectionName, keyName);
    const QByteArray encoded = EncodeValue(value);

    if (place.key >= 0) {
        Line& line = profile.lines[place.key];
        line.text = line.text.left(place.valueStart) + encoded;
    } else {
        const Line entry{keyName.toUtf8() + '=' + encoded, NewLine};
        if (place.section >= 0) {
            Line& previous = profile.lines[place.lastContent];
            if (previous.ending.isEmpty())
                previous.ending = NewLine;
            profile.lines.insert(place.lastContent + 1, entry);
        } else {
            if (!profile.lines.isEmpty() && profile.lines.back().ending.isEmpty())
                profile.lines.back().ending = NewLine;
            profile.lines.append({'[' + sectionName.toUtf8() + ']', NewLine});
            profile.lines.append(entry);
        }
    }

    const QByteArray updated = Join(profile);
    return updated == old || ReplaceFile(filePath, updated, error);
}

} // namespace

namespace modCommon_INI {

QString ReadINI(const QString& section, const QString& key, const QString& filePath) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const Profile profile = Split(file.readAll());
    const Place place = Find(profile, TrimBlanks(section), TrimBlanks(key));
    if (place.key < 0)
        return {};
    return DecodeValue(profile.lines[place.key].text.mid(place.valueStart));
}

bool WriteINI(const QString& section, const QString& key, const QString& value,
              const QString& filePath, QString* error) {
    QString reason;
    const bool written = WriteProfileString(section, key, value, filePath, reason);
    if (error)
        *error = written ? QString() : reason;
    return written;
}

} // namespace modCommon_INI

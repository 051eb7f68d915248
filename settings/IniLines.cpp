#include "settings/IniLines.h"

namespace Ini {

namespace {
const QString NewLine = QStringLiteral("\r\n");

// Ctrl-Z counts as a blank because some editors still end a file with it.
bool IsBlankCode(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == u'\x1a';
}

bool NeedsQuotes(const QString& value) {
    if (value.isEmpty())
        return false;
    if (IsBlank(value.front()) || IsBlank(value.back()))
        return true;
    return value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front();
}

// A name with a lone surrogate has no exact form in UTF-8: it would be written as another
// name and then added again on every write.
bool IsUsableName(const QString& name) {
    return !name.isEmpty() && !HoldsLineBreak(name) && !HoldsLoneSurrogate(name);
}
} // namespace

bool IsBlank(QChar c) {
    return IsBlankCode(c.unicode());
}

bool IsQuote(QChar c) {
    return c == u'"' || c == u'\'';
}

QStringView TrimBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

Profile Split(const QByteArray& bytes) {
    Profile profile;
    const QString text = DecodeFile(bytes, profile.mark, profile.encoding, profile.tail);
    const qsizetype size = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < size) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            ++i;
            continue;
        }
        const qsizetype endingLength = (c == u'\r' && i + 1 < size && text[i + 1] == u'\n') ? 2 : 1;
        profile.lines.append({text.mid(start, i - start), text.mid(i, endingLength)});
        i += endingLength;
        start = i;
    }
    if (start < size)
        profile.lines.append({text.mid(start), {}});
    return profile;
}

bool Join(const Profile& profile, QByteArray& bytes) {
    QString text;
    for (const Line& line : profile.lines)
        text += line.text + line.ending;
    QByteArray body;
    if (!Encode(text, profile.encoding, body))
        return false;
    bytes = profile.mark + body + profile.tail;
    return true;
}

ParsedLine Parse(QStringView text) {
    qsizetype begin = 0;
    while (begin < text.size() && IsBlank(text[begin]))
        ++begin;
    if (begin == text.size())
        return {Kind::Blank, {}, 0};
    const QChar first = text[begin];
    if (first == u'[') {
        const qsizetype close = text.indexOf(u']', begin + 1);
        if (close < 0)
            return {};
        return {Kind::Section, TrimBlanks(text.mid(begin + 1, close - begin - 1)), 0};
    }
    if (first == u';' || first == u'#')
        return {};
    const qsizetype equals = text.indexOf(u'=', begin);
    if (equals < 0)
        return {};
    const QStringView name = TrimBlanks(text.mid(begin, equals - begin));
    if (name.isEmpty())
        return {};
    qsizetype valueStart = equals + 1;
    while (valueStart < text.size() && IsBlank(text[valueStart]))
        ++valueStart;
    return {Kind::Key, name, valueStart};
}

bool SameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

Place Find(const Profile& profile, QStringView section, QStringView key) {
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
    while (i < value.size() && characters < kMaxValueLength) {
        const bool pair =
            value[i].isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate();
        i += pair ? 2 : 1;
        ++characters;
    }
    return value.left(i);
}

QString DecodeValue(const QString& raw) {
    QString value = TrimBlanks(raw).toString();
    if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return CutToMaxLength(value);
}

QString EncodeValue(const QString& value) {
    return NeedsQuotes(value) ? u'"' + value + u'"' : value;
}

bool HoldsLineBreak(const QString& text) {
    return text.contains(u'\r') || text.contains(u'\n');
}

bool IsWritableSection(const QString& name) {
    return IsUsableName(name) && !name.contains(u']');
}

// A key that would read back as a header, a comment or another key's name would be added
// again on every write.
bool IsWritableKey(const QString& name) {
    if (!IsUsableName(name) || name.contains(u'='))
        return false;
    const QChar first = name.front();
    return first != u'[' && first != u';' && first != u'#';
}

void SetValue(Profile& profile, const QString& sectionName, const QString& keyName,
              const QString& value) {
    const Place place = Find(profile, sectionName, keyName);
    const QString encoded = EncodeValue(value);
    if (place.key >= 0) {
        Line& line = profile.lines[place.key];
        line.text = line.text.left(place.valueStart) + encoded;
        return;
    }
    const Line entry{keyName + u'=' + encoded, NewLine};
    if (place.section >= 0) {
        Line& previous = profile.lines[place.lastContent];
        if (previous.ending.isEmpty())
            previous.ending = NewLine;
        profile.lines.insert(place.lastContent + 1, entry);
    } else {
        if (!profile.lines.isEmpty() && profile.lines.back().ending.isEmpty())
            profile.lines.back().ending = NewLine;
        profile.lines.append({u'[' + sectionName + u']', NewLine});
        profile.lines.append(entry);
    }
}

} // namespace Ini

// Any file, then one write of any section, key and value, then read back. The write
// either stores the value, which then reads back (cut to 254 characters), or is one of the
// refusals the profile module documents and leaves the file as it was. Every line but the
// written one keeps its bytes, and the same write a second time changes nothing.
#include "fuzz/FuzzFile.h"
#include "settings/modCommon_INI.h"

#include <QList>
#include <QRegularExpression>
#include <QStringDecoder>

using modCommon_INI::ReadINI;
using modCommon_INI::WriteINI;

namespace {

// The oracle answers each question another way than the module does, so that a fault the
// two shared would still show: the blanks as a pattern, surrogates by a trip through UTF-8.
QString Trim(const QString& text) {
    static const QRegularExpression blanks(
        QStringLiteral("\\A[ \\t\\x{0b}\\f\\x{1a}]+|[ \\t\\x{0b}\\f\\x{1a}]+\\z"));
    return QString(text).remove(blanks);
}

// UTF-8 has no form for a lone surrogate: the toolkit writes a replacement character. The
// decoder keeps a leading U+FEFF, which is a character of a name here, not a mark.
bool HasLoneSurrogate(const QString& text) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return QString(utf8(text.toUtf8())) != text;
}

bool HasLineBreak(const QString& text) {
    return text.contains(u'\r') || text.contains(u'\n');
}

// The refusals every file shares: names and values that cannot stand in a profile file.
bool MustRefuse(const QString& section, const QString& key, const QString& value) {
    const QString s = Trim(section);
    const QString k = Trim(key);
    if (s.isEmpty() || k.isEmpty() || HasLineBreak(s) || HasLineBreak(k) || HasLineBreak(value))
        return true;
    if (HasLoneSurrogate(s) || HasLoneSurrogate(k) || s.contains(u']') || k.contains(u'='))
        return true;
    return k.front() == u'[' || k.front() == u';' || k.front() == u'#';
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Strict UTF-8, written out from the table of well-formed sequences.
bool IsUtf8(const QByteArray& bytes) {
    qsizetype i = 0;
    const auto at = [&](qsizetype j) { return static_cast<unsigned char>(bytes[j]); };
    while (i < bytes.size()) {
        const unsigned char b = at(i);
        qsizetype length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (b < 0x80)
            length = 1;
        else if (b >= 0xC2 && b <= 0xDF)
            length = 2;
        else if (b == 0xE0)
            length = 3, low = 0xA0;
        else if (b == 0xED)
            length = 3, high = 0x9F;
        else if (b >= 0xE1 && b <= 0xEF)
            length = 3;
        else if (b == 0xF0)
            length = 4, low = 0x90;
        else if (b == 0xF4)
            length = 4, high = 0x8F;
        else if (b >= 0xF1 && b <= 0xF3)
            length = 4;
        else
            return false;
        if (i + length > bytes.size())
            return false;
        if (length > 1 && (at(i + 1) < low || at(i + 1) > high))
            return false;
        for (qsizetype j = 2; j < length; ++j)
            if (!IsContinuation(at(i + j)))
                return false;
        i += length;
    }
    return true;
}

// A file with a UTF-16 mark is read in two-byte units; an odd last byte is no unit.
int UnitSize(const QByteArray& file) {
    return file.startsWith("\xFF\xFE") || file.startsWith("\xFE\xFF") ? 2 : 1;
}

QByteArray OddByte(const QByteArray& file) {
    return UnitSize(file) == 2 && file.size() % 2 == 1 ? file.right(1) : QByteArray();
}

QByteArray Mark(const QByteArray& file) {
    if (UnitSize(file) == 2)
        return file.left(2);
    return file.startsWith("\xEF\xBB\xBF") ? file.left(3) : QByteArray();
}

// Refusals that depend on what the file's encoding can hold.
bool MayRefuse(const QByteArray& file, const QString& section, const QString& key,
               const QString& value) {
    if (UnitSize(file) == 2)
        return false;
    const QByteArray body = file.startsWith("\xEF\xBB\xBF") ? file.mid(3) : file;
    if (IsUtf8(body))
        return HasLoneSurrogate(value);
    for (const QString& text : {section, key, value})
        for (const QChar c : text)
            if (c.unicode() >= 0x80)
                return true;
    return false;
}

// The file's lines, each with its own ending; a last line without one is given CR LF, so
// that adding a line after it does not count as a change to it.
QList<QByteArray> Lines(const QByteArray& whole) {
    const int unit = UnitSize(whole);
    const qsizetype markSize = Mark(whole).size();
    const QByteArray file = whole.mid(markSize, whole.size() - markSize - OddByte(whole).size());
    const bool bigEndian = unit == 2 && whole.startsWith("\xFE\xFF");
    const auto codeAt = [&](qsizetype i) {
        if (unit == 1)
            return static_cast<unsigned>(static_cast<unsigned char>(file[i]));
        const auto first = static_cast<unsigned char>(file[i]);
        const auto second = static_cast<unsigned char>(file[i + 1]);
        return bigEndian ? unsigned(first << 8 | second) : unsigned(second << 8 | first);
    };
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < file.size(); i += unit) {
        const unsigned c = codeAt(i);
        if (c != '\r' && c != '\n')
            continue;
        if (c == '\r' && i + unit < file.size() && codeAt(i + unit) == '\n')
            i += unit;
        lines.append(file.mid(start, i + unit - start));
        start = i + unit;
    }
    if (start < file.size()) {
        QByteArray last = file.mid(start);
        last += unit == 1 ? QByteArray("\r\n")
                          : (bigEndian ? QByteArray("\0\r\0\n", 4) : QByteArray("\r\0\n\0", 4));
        lines.append(last);
    }
    return lines;
}

// The mark and a UTF-16 file's odd last byte kept; only one line replaced, or up to two lines (a
// key, or a section and its key) added.
bool OnlyTheWrittenLineChanged(const QByteArray& before, const QByteArray& after) {
    if (Mark(before) != Mark(after) || OddByte(before) != OddByte(after))
        return false;
    const QList<QByteArray> old = Lines(before);
    const QList<QByteArray> now = Lines(after);
    qsizetype head = 0;
    while (head < old.size() && head < now.size() && old[head] == now[head])
        ++head;
    qsizetype tail = 0;
    while (tail < old.size() - head && tail < now.size() - head &&
           old[old.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    const qsizetype removed = old.size() - head - tail;
    const qsizetype added = now.size() - head - tail;
    return removed == 0 ? added <= 2 : removed == 1 && added == 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider data(bytes, size);
    const bool rawUnits = data.ConsumeBool();
    const QString section = FuzzFile::ConsumeText(data, rawUnits, 64);
    const QString key = FuzzFile::ConsumeText(data, rawUnits, 64);
    const QString value = FuzzFile::ConsumeText(data, rawUnits, 600);
    const std::string rest = data.ConsumeRemainingBytesAsString();
    const QByteArray file(rest.data(), static_cast<qsizetype>(rest.size()));
    const QString path = FuzzFile::ScratchPath();
    FuzzFile::Store(path, file);

    QString error;
    const bool written = WriteINI(section, key, value, path, &error);
    const QByteArray after = FuzzFile::Load(path);
    if (!written) {
        if (!MustRefuse(section, key, value) && !MayRefuse(file, section, key, value))
            FuzzFile::Fail("a write refused without a documented reason");
        if (error.isEmpty())
            FuzzFile::Fail("a refusal without a reason");
        if (after != file)
            FuzzFile::Fail("a refused write changed the file");
        return 0;
    }
    if (MustRefuse(section, key, value))
        FuzzFile::Fail("a name or value stored that must be refused");
    if (ReadINI(section, key, path) != FuzzFile::Cut(value))
        FuzzFile::Fail("the value written does not read back");
    if (!OnlyTheWrittenLineChanged(file, after))
        FuzzFile::Fail("a line other than the written one changed");
    if (!WriteINI(section, key, value, path) || FuzzFile::Load(path) != after)
        FuzzFile::Fail("the same write a second time changed the file");
    return 0;
}

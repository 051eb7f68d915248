#include "settings/modCommon_INI.h"

#include "settings/IniFileReplace.h"
#include "settings/IniLines.h"
#include "settings/SettingsLog.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

using namespace Ini;

QString Tr(const char* text) {
    return QCoreApplication::translate("modCommon_INI", text);
}

// Writes all values in one replace of the file; false with the reason when the file does
// not hold every one of them afterwards, and then the file is as it was.
bool WriteProfileStrings(QList<modCommon_INI::Entry> entries, const QString& filePath,
                         QString& error) {
    for (modCommon_INI::Entry& entry : entries) {
        entry.section = TrimBlanks(entry.section).toString();
        entry.key = TrimBlanks(entry.key).toString();
        if (!IsWritableSection(entry.section) || !IsWritableKey(entry.key) ||
            HoldsLineBreak(entry.value)) {
            error = Tr("The name or value cannot be stored in a profile file.");
            return false;
        }
    }
    IgnoreFileSizeSignal();

    QString target;
    if (!ResolveLinks(filePath, target, error))
        return false;
    QByteArray old;
    FileFacts facts;
    if (ReadRegularFile(target, old, error, facts) == Existing::Failed)
        return false;
    if (facts.exists && !IsWritable(target)) {
        error = Tr("The file is read-only.");
        return false;
    }

    // One after the other, as that many single writes would place them.
    Profile profile = Split(old);
    for (const modCommon_INI::Entry& entry : entries)
        SetValue(profile, entry.section, entry.key, entry.value);

    QByteArray updated;
    if (!Join(profile, updated)) {
        error = Tr("The name or value cannot be stored in the file's character encoding.");
        return false;
    }
    // Replacing the only bytes that were not UTF-8 can turn a Windows-1252 file into
    // valid UTF-8, which would read the new values as other characters. A key given twice
    // holds its last value.
    const Profile written = Split(updated);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const auto sameKey = [&](const modCommon_INI::Entry& later) {
            return SameName(later.section, entries[i].section) &&
                   SameName(later.key, entries[i].key);
        };
        if (std::any_of(entries.begin() + i + 1, entries.end(), sameKey))
            continue;
        const Place check = Find(written, entries[i].section, entries[i].key);
        if (check.key < 0 || DecodeValue(written.lines[check.key].text.mid(check.valueStart)) !=
                                 CutToMaxLength(entries[i].value)) {
            error = Tr("The value would change how the file's character encoding is "
                       "recognised.");
            return false;
        }
    }
    return updated == old || ReplaceFile(target, updated, facts, error);
}

} // namespace

namespace modCommon_INI {

QString ReadINI(const QString& section, const QString& key, const QString& filePath) {
    QByteArray bytes;
    QString error;
    FileFacts facts;
    const Existing read = ReadRegularFile(filePath, bytes, error, facts);
    if (read == Existing::Failed)
        qCInfo(lcSettings) << "reading as empty a file that could not be read:" << filePath
                           << error;
    if (read != Existing::Read)
        return {};
    const Profile profile = Split(bytes);
    const Place place = Find(profile, TrimBlanks(section), TrimBlanks(key));
    if (place.key < 0)
        return {};
    return DecodeValue(profile.lines[place.key].text.mid(place.valueStart));
}

bool WriteINI(const QString& section, const QString& key, const QString& value,
              const QString& filePath, QString* error) {
    return WriteINIValues({{section, key, value}}, filePath, error);
}

bool WriteINIValues(const QList<Entry>& entries, const QString& filePath, QString* error) {
    QString reason;
    const bool written = WriteProfileStrings(entries, filePath, reason);
    if (error)
        *error = written ? QString() : reason;
    return written;
}

} // namespace modCommon_INI

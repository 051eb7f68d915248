#pragma once

#include <QByteArray>
#include <QString>

#ifdef Q_OS_UNIX
#include <sys/types.h>
#endif

// Reading the profile file without waiting on what is not a regular file, and replacing it
// in one step, so that a crash, a full disk or a read-only folder leaves the old file whole
// (modCommon_INI.h states what is kept and what is refused).
namespace Ini {

enum class Existing { Missing, Read, Failed };

// What a replacement must keep of the file it replaces.
struct FileFacts {
    bool exists = false;
#ifdef Q_OS_UNIX
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
#endif
};

// Reads the file at `filePath` when it is a regular file: Missing for none (or one that is
// not a regular file), Failed with the reason in `error`.
Existing ReadRegularFile(const QString& filePath, QByteArray& bytes, QString& error,
                         FileFacts& facts);
// A file size limit below the new file's size must fail the write, not end the program.
void IgnoreFileSizeSignal();
// The file a write must replace: links followed to their end, also one that does not exist.
bool ResolveLinks(const QString& filePath, QString& target, QString& error);
bool IsWritable(const QString& filePath);
// Writes `bytes` as the new file at `target`, keeping the old one's owner, group and mode.
bool ReplaceFile(const QString& target, const QByteArray& bytes, const FileFacts& facts,
                 QString& error);

} // namespace Ini

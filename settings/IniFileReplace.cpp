#include "settings/IniFileReplace.h"

#ifdef Q_OS_UNIX
#include "runtime/PosixIo.h"
#endif

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QSaveFile>
#endif

// The crash-safety test builds its own copy of this file with ORV_INI_SAVE_STEPS defined
// and supplies this function, so that its writer can stop a save at each step and be
// killed there. The program has no such hook: without the definition every call below is
// an empty inline function.
#ifdef ORV_INI_SAVE_STEPS
void OrvIniSaveStep(const char* step);
#else
inline void OrvIniSaveStep(const char*) {}
#endif

namespace Ini {

namespace {

// Temporary files are named "<file name>" + TempMarker + 8 hex digits, so a later save can
// tell the ones a crashed save left behind from anything else in the folder.
const QString TempMarker = QStringLiteral(".orvsave-");
constexpr qsizetype TempSuffixLength = 8;

// Link chains longer than this are loops, as the system itself counts them.
constexpr int MaxLinkHops = 40;

QString Tr(const char* text) {
    return QCoreApplication::translate("modCommon_INI", text);
}

} // namespace

#ifdef Q_OS_UNIX

namespace {
QString SystemError(int error) {
    return qt_error_string(error);
}
} // namespace

// Without blocking on a named pipe or a device: opened without waiting for a writer, and
// read only when it turns out to be a regular file.
Existing ReadRegularFile(const QString& filePath, QByteArray& bytes, QString& error,
                         FileFacts& facts) {
    const QByteArray path = QFile::encodeName(filePath);
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return Existing::Missing;
        error = SystemError(errno);
        return Existing::Failed;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        error = Tr("It is not a regular file.");
        return Existing::Failed;
    }
    facts = {true, status.st_uid, status.st_gid, status.st_mode & 07777};
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        error = file.errorString();
        return Existing::Failed;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return Existing::Failed;
    }
    return Existing::Read;
}

// A file size limit below the new file's size must fail the write, not end the program;
// a handler the program installed itself is left alone.
void IgnoreFileSizeSignal() {
    static const bool once = [] {
        struct sigaction current {};
        if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    Q_UNUSED(once);
}

// The file a write must replace: links are followed to their end, also when that end does
// not exist yet, so the link stays a link.
bool ResolveLinks(const QString& filePath, QString& target, QString& error) {
    target = filePath;
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        const QByteArray path = QFile::encodeName(target);
        QByteArray link(4096, Qt::Uninitialized);
        const ssize_t length =
            ::readlink(path.constData(), link.data(), static_cast<size_t>(link.size()));
        if (length < 0)
            return true; // not a link (or missing): the path itself
        link.truncate(static_cast<qsizetype>(length));
        target = QDir(QFileInfo(target).absolutePath()).filePath(QFile::decodeName(link));
    }
    error = SystemError(ELOOP);
    return false;
}

// The superuser may write a read-only file; everyone else may not.
bool IsWritable(const QString& filePath) {
    const QByteArray path = QFile::encodeName(filePath);
    return ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0;
}

namespace {
// A temporary file is locked for as long as its save runs; one that can be locked was
// left by a save that died, so it goes.
void RemoveStaleTemporaries(const QString& folder, const QString& fileName) {
    const QString prefix = fileName + TempMarker;
    const auto isTemporary = [&](const QString& entry) {
        if (!entry.startsWith(prefix) || entry.size() != prefix.size() + TempSuffixLength)
            return false;
        for (qsizetype i = prefix.size(); i < entry.size(); ++i)
            if (!QStringView(u"0123456789abcdef").contains(entry[i]))
                return false;
        return true;
    };
    const QStringList entries =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& entry : entries) {
        if (!isTemporary(entry))
            continue;
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(entry));
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat status {};
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
}
} // namespace

namespace {
// A new file in the same folder, locked and still linked (a cleaner of another save may
// have removed it between its creation and the lock); -1 with the reason otherwise.
int CreateTemporary(const QString& folder, const QString& fileName, bool existing,
                    QByteArray& tempPath, QString& error) {
    // A new file gets the usual permissions less the umask; one that replaces another gets
    // the old one's below, and must not be readable by others before that.
    const mode_t mode = existing ? 0600 : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString suffix = QStringLiteral("%1").arg(QRandomGenerator::global()->generate(),
                                                        TempSuffixLength, 16, QChar(u'0'));
        tempPath = QFile::encodeName(QDir(folder).filePath(fileName + TempMarker + suffix));
        const int fd = ::open(tempPath.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            error = SystemError(errno);
            return -1;
        }
        // A file system without locks still saves; its cleaners cannot lock either, so
        // they leave the file alone.
        const bool lockTaken = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        const bool lockHeldByCleaner = !lockTaken && errno == EWOULDBLOCK;
        struct stat status {};
        if (!lockHeldByCleaner && ::fstat(fd, &status) == 0 && status.st_nlink > 0)
            return fd;
        ::close(fd);
    }
    error = Tr("No temporary file could be made beside it.");
    return -1;
}
} // namespace

namespace {
void SyncFolder(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

// Written, synced and given the old file's owner, group and mode before the rename, so
// the name points at the whole old file or the whole new one, whatever happens.
bool ReplaceFile(const QString& target, const QByteArray& bytes, const FileFacts& facts,
                 QString& error) {
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    const QString fileName = info.fileName();
    QByteArray tempPath;
    const int fd = CreateTemporary(folder, fileName, facts.exists, tempPath, error);
    if (fd < 0)
        return false;
    OrvIniSaveStep("temporary-created");
    const auto fail = [&](const QString& reason) {
        error = reason;
        ::unlink(tempPath.constData());
        ::close(fd);
        return false;
    };
    if (!WriteAll(fd, bytes))
        return fail(errno == ENOSPC || errno == EFBIG ? Tr("The disk is full.")
                                                      : SystemError(errno));
    OrvIniSaveStep("contents-written");
    if (::fsync(fd) != 0)
        return fail(SystemError(errno));
    OrvIniSaveStep("contents-synced");
    if (facts.exists) {
        struct stat status {};
        if (::fstat(fd, &status) != 0)
            return fail(SystemError(errno));
        if ((status.st_uid != facts.owner || status.st_gid != facts.group) &&
            ::fchown(fd, facts.owner, facts.group) != 0)
            return fail(Tr("Its owner or group could not be kept."));
        if (::fchmod(fd, facts.mode) != 0)
            return fail(SystemError(errno));
    }
    OrvIniSaveStep("owner-and-mode-set");
    const QByteArray targetPath = QFile::encodeName(target);
    OrvIniSaveStep("before-rename");
    if (::rename(tempPath.constData(), targetPath.constData()) != 0)
        return fail(SystemError(errno));
    OrvIniSaveStep("after-rename");
    ::close(fd);
    SyncFolder(folder);
    RemoveStaleTemporaries(folder, fileName);
    return true;
}

#else

Existing ReadRegularFile(const QString& filePath, QByteArray& bytes, QString& error,
                         FileFacts& facts) {
    const QFileInfo info(filePath);
    if (!info.exists())
        return Existing::Missing;
    if (!info.isFile()) {
        error = Tr("It is not a regular file.");
        return Existing::Failed;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return Existing::Failed;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return Existing::Failed;
    }
    facts.exists = true;
    return Existing::Read;
}

void IgnoreFileSizeSignal() {}

bool IsWritable(const QString& filePath) {
    return QFileInfo(filePath).isWritable();
}

bool ResolveLinks(const QString& filePath, QString& target, QString&) {
    target = filePath;
    return true;
}

bool ReplaceFile(const QString& target, const QByteArray& bytes, const FileFacts&, QString& error) {
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        file.write(bytes) != bytes.size() || !file.commit()) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

#endif

} // namespace Ini

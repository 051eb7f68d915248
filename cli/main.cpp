#include "cli/PickCommand.h"

#include <QCoreApplication>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

// Writes everything or reports why not; errno tells which failure it was.
bool WriteAll(int fd, QByteArrayView bytes) {
    const char* at = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        at += written;
        left -= written;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    // A reader that stops early (a pager, "head") closes the pipe: the write then fails with
    // EPIPE and the program stops quietly instead of being killed mid-line.
    std::signal(SIGPIPE, SIG_IGN);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvanta-pick"));

    int writeError = 0;
    PickCommand command(
        [&writeError](QByteArrayView bytes) {
            if (WriteAll(STDOUT_FILENO, bytes))
                return true;
            writeError = errno;
            return false;
        },
        [](const QString& message) {
            const QByteArray line = message.toUtf8() + '\n';
            WriteAll(STDERR_FILENO, line);
        });
    const int status = command.Run(QCoreApplication::arguments());
    if (status != PickCommand::kOutputFailed)
        return status;
    if (writeError == EPIPE)
        return PickCommand::kSuccess;
    const QByteArray message = QByteArrayLiteral("orvanta-pick: ") +
                               QCoreApplication::translate("main", "cannot write the output: %1")
                                   .arg(QString::fromLocal8Bit(std::strerror(writeError)))
                                   .toUtf8() +
                               '\n';
    WriteAll(STDERR_FILENO, message);
    return PickCommand::kOutputFailed;
}

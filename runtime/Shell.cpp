#include "runtime/Shell.h"

#include <QFileInfo>
#include <QProcess>

bool StartProgram(const QString& path) {
    if (path.isEmpty())
        return false;
    return QProcess::startDetached(path, {});
}

bool FileExists(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

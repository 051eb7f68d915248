#include "store/StorePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("TicketStore", text);
}

StorePlace Refused(const QString& problem) {
    StorePlace place;
    place.problem = problem;
    return place;
}

} // namespace

StorePlace InspectStorePath(const QString& path, bool makeFolder) {
    if (path.isEmpty())
        return Refused(Tr("No tickets and results file was named. Choose one."));
    // SQLite reads ":memory:" and names beginning with "file:" as instructions, and the
    // toolkit reads ":" as its resources; a file of such a name is still reached as "./name".
    if (path.startsWith(u':') || path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return Refused(Tr("The tickets and results file %1 is not a plain file name: names "
                          "beginning with \":\" or \"file:\" are not taken as files. Give a "
                          "path, such as ./%1."));

    const QFileInfo file(path);
    StorePlace place;
    place.folder = QDir::toNativeSeparators(file.absolutePath());
    if (file.exists()) {
        if (file.isDir())
            return Refused(Tr("The tickets and results file %1 is a folder, not a file. Name a "
                              "file in it, or choose another file."));
        if (!file.isFile())
            return Refused(Tr("The tickets and results file %1 is not a regular file (it is a "
                              "device, a pipe or a socket). Choose another file."));
        place.kind = StorePlace::Kind::Existing;
        place.size = file.size();
        place.fileWritable = file.isWritable();
        place.folderWritable = QFileInfo(file.absolutePath()).isWritable();
        return place;
    }
    if (file.isSymLink())
        return Refused(Tr("The tickets and results file %1 is a link to a file that does not "
                          "exist. Choose another file."));

    const QFileInfo folder(file.absolutePath());
    if (!folder.exists() && makeFolder)
        QDir().mkpath(folder.absoluteFilePath());
    if (!folder.isDir())
        return Refused(Tr("The tickets and results file %1 cannot be created: its folder %2 "
                          "does not exist. Choose another file.")
                           .arg(QStringLiteral("%1"), place.folder));
    if (!folder.isWritable())
        return Refused(Tr("The tickets and results file %1 cannot be created: the folder %2 is "
                          "read-only. Choose another file.")
                           .arg(QStringLiteral("%1"), place.folder));
    place.kind = StorePlace::Kind::New;
    place.folderWritable = true;
    return place;
}

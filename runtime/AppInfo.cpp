#include "runtime/AppInfo.h"

#include "runtime/VersionInfo.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace App {

QString ProductName() {
    return QStringLiteral("Lottery Orvanta");
}

QString Title() {
    return QStringLiteral("ORV");
}

int Major() {
    return ORV_VERSION_MAJOR;
}

int Minor() {
    return ORV_VERSION_MINOR;
}

int Revision() {
    return ORV_VERSION_REVISION;
}

QString CompanyName() {
    return QStringLiteral(ORV_MAKER_HOST);
}

QString Comments() {
    return QCoreApplication::translate(
        "App", "Lottery Orvanta is a tool that generates random numbers for use with lotteries. "
               "No claim is made, and no promise is given, that any numbers it produces will win "
               "a cash prize or any other prize.\r\n\r\n"
               "The tips and promotions shown in this program have nothing to do with its function "
               "as a random number generator.");
}

QString Path() {
    return QCoreApplication::applicationDirPath();
}

bool KeepsFilesBesideProgram(const QString& programFolder) {
    return QFileInfo(programFolder).isWritable() &&
           !QFileInfo(programFolder + QStringLiteral("/../share/orvanta")).isDir();
}

QString VersionCaption() {
    return QCoreApplication::translate("App", "Version %1.%2 (build %3)")
        .arg(Major())
        .arg(Minor())
        .arg(Revision());
}

} // namespace App

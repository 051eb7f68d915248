#include "promo/modCommon_Internet.h"

#include "runtime/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace {

// A one-letter "scheme" is a drive letter ("C:\..."), so the target is a file.
bool IsWebAddress(const QUrl& url) {
    return url.isValid() && url.scheme().size() > 1;
}

} // namespace

namespace modCommon_Internet {

bool OpenLink(const QString& target, int showMode) {
    Q_UNUSED(showMode)
    const QUrl address(target);
    if (IsWebAddress(address))
        return QDesktopServices::openUrl(address);
    if (target.isEmpty())
        return false;
    // The desktop's file handlers do not know our working directory, so the name is made
    // absolute here; a missing page is refused without bothering the desktop, which would
    // otherwise show its own error.
    const QString path = QDir::current().absoluteFilePath(target);
    if (!FileExists(path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace modCommon_Internet

#include "settings/ClaimPeriodSettings.h"

#include "settings/PoolSettings.h"
#include "settings/modCommon_INI.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

const QString Section = QStringLiteral("claimperiods");

} // namespace

namespace ClaimPeriodSettings {

std::optional<int> OwnDays(const QString& family, const QString& filePath) {
    if (family.isEmpty() || filePath.isEmpty())
        return std::nullopt;
    bool whole = false;
    const int days = modCommon_INI::ReadINI(Section, family, filePath).toInt(&whole);
    if (!whole || days < 1 || days > kLongestDays)
        return std::nullopt;
    return days;
}

std::optional<int> OwnDays(const QString& family) {
    return OwnDays(family, CurrentSettingsFiles().read);
}

QMap<QString, int> Own(const QStringList& families, const QString& filePath) {
    QMap<QString, int> periods;
    for (const QString& family : families)
        if (const std::optional<int> days = OwnDays(family, filePath))
            periods.insert(family, *days);
    return periods;
}

QMap<QString, int> Own(const QStringList& families) {
    return Own(families, CurrentSettingsFiles().read);
}

bool SetOwnDays(const QString& family, std::optional<int> days, const QString& filePath,
                QString* message) {
    QString reason;
    if (filePath.isEmpty())
        reason = QCoreApplication::translate("PoolSettings",
                                             "There is no folder to keep the settings in.");
    else if (days && (*days < 1 || *days > kLongestDays))
        reason = QCoreApplication::translate("PoolSettings",
                                             "A claim period is from 1 to %1 days, not %2.")
                     .arg(kLongestDays)
                     .arg(*days);
    else if (const QString folder = QFileInfo(filePath).absolutePath();
             !QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        reason = QCoreApplication::translate("PoolSettings", "The folder %1 could not be created.")
                     .arg(QDir::toNativeSeparators(folder));
    // An empty value reads as none set: the profile file keeps no way to take a key out.
    else if (modCommon_INI::WriteINI(Section, family, days ? QString::number(*days) : QString(),
                                     filePath, &reason))
        return true;
    if (message)
        *message =
            QCoreApplication::translate(
                "PoolSettings", "The claim period could not be saved.\n\nFile: %1\nReason: %2")
                .arg(QDir::toNativeSeparators(filePath), reason);
    return false;
}

bool SetOwnDays(const QString& family, std::optional<int> days, QString* message) {
    return SetOwnDays(family, days, SettingsFilePath(), message);
}

} // namespace ClaimPeriodSettings

#include "settings/PoolSettings.h"

#include "runtime/AppInfo.h"
#include "runtime/Conversions.h"
#include "settings/SettingsLog.h"
#include "settings/modCommon_INI.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using modCommon_INI::ReadINI;
using modCommon_INI::WriteINIValues;

namespace {

const QString ExtraPool = QStringLiteral("extrapool");
const QString MainPool = QStringLiteral("mainpool");

// The box knows only 0, 1 and 2; anything else a hand-edited file may hold (a large
// number, a negative one, a word) must not keep the program from starting.
int PowerballFromText(const QString& text) {
    const std::optional<qint16> value = ToInt16(Val(text));
    if (!value || *value < 0 || *value > 2) {
        if (!text.isEmpty())
            qCInfo(lcSettings) << "the Powerball box's value" << text << "taken as unticked";
        return 0;
    }
    return *value;
}

QString FileIn(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("orv.ini"));
}

// A first save in the user's folder finds no folder yet.
bool MakeFolderFor(const QString& filePath, QString& reason) {
    const QString folder = QFileInfo(filePath).absolutePath();
    if (QFileInfo(folder).isDir() || QDir().mkpath(folder))
        return true;
    reason = QCoreApplication::translate("PoolSettings", "The folder %1 could not be created.")
                 .arg(QDir::toNativeSeparators(folder));
    return false;
}

QString SaveFailureMessage(const QString& filePath, const QString& reason) {
    return QCoreApplication::translate("PoolSettings",
                                       "Your entries could not be saved.\n\nFile: %1\nReason: %2")
        .arg(QDir::toNativeSeparators(filePath), reason);
}

} // namespace

SettingsFiles ChooseSettingsFiles(const QString& programFolder, bool programFolderWritable,
                                  const QString& userFolder) {
    const QString beside = FileIn(programFolder);
    if (programFolderWritable)
        return {beside, beside};
    // Without a user folder there is nowhere to write; a relative name would land in
    // whatever folder the program was started from.
    const QString own = userFolder.isEmpty() ? QString() : FileIn(userFolder);
    if (QFileInfo::exists(own) || !QFileInfo::exists(beside)) {
        qCInfo(lcSettings) << "the program's folder is not writable; settings kept in" << own;
        return {own, own};
    }
    qCInfo(lcSettings) << "settings read from" << beside << "until the first save into" << own;
    return {beside, own};
}

QString UserSettingsFolder() {
    // Built from the generic folder rather than the application's own so that the place
    // does not depend on the name the executable was started under.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config.isEmpty() ? QString() : config + QStringLiteral("/orvanta");
}

SettingsFiles CurrentSettingsFiles() {
    const QString programFolder = App::Path();
    return ChooseSettingsFiles(programFolder, App::KeepsFilesBesideProgram(programFolder),
                               UserSettingsFolder());
}

QString SettingsFilePath() {
    return CurrentSettingsFiles().write;
}

void LoadSettings(SettingsForm& form) {
    LoadSettings(form, [] { return CurrentSettingsFiles().read; });
}

bool SaveSettings(const SettingsForm& form, QString* message) {
    return SaveSettings(form, SettingsFilePath, message);
}

void LoadSettings(SettingsForm& form, const std::function<QString()>& filePath) {
    form.ShowTip();
    form.SetPowerballValue(
        PowerballFromText(ReadINI(ExtraPool, QStringLiteral("powerball"), filePath())));
    form.SetEntryText(SettingsField::KExtra,
                      ReadINI(ExtraPool, QStringLiteral("drawn"), filePath()));
    form.SetEntryText(SettingsField::NExtra,
                      ReadINI(ExtraPool, QStringLiteral("balls"), filePath()));
    form.SetEntryText(SettingsField::K, ReadINI(MainPool, QStringLiteral("mdrawn"), filePath()));
    form.SetEntryText(SettingsField::N, ReadINI(MainPool, QStringLiteral("mballs"), filePath()));
}

bool SaveSettings(const SettingsForm& form, const std::function<QString()>& filePath,
                  QString* message) {
    const QString path = filePath();
    QString reason;
    if (path.isEmpty())
        reason = QCoreApplication::translate("PoolSettings",
                                             "There is no folder to keep the settings in.");
    // One replace of the file, so a crash leaves the five all old or all new.
    else if (MakeFolderFor(path, reason) &&
             WriteINIValues(
                 {{ExtraPool, QStringLiteral("powerball"), QString::number(form.PowerballValue())},
                  {ExtraPool, QStringLiteral("drawn"), form.EntryText(SettingsField::KExtra)},
                  {ExtraPool, QStringLiteral("balls"), form.EntryText(SettingsField::NExtra)},
                  {MainPool, QStringLiteral("mdrawn"), form.EntryText(SettingsField::K)},
                  {MainPool, QStringLiteral("mballs"), form.EntryText(SettingsField::N)}},
                 path, &reason))
        return true;
    if (message)
        *message = SaveFailureMessage(path, reason);
    return false;
}

#include "settings/PoolSettings.h"

#include "runtime/AppInfo.h"
#include "runtime/Conversions.h"
#include "settings/modCommon_INI.h"

using modCommon_INI::ReadINI;
using modCommon_INI::WriteINI;

namespace {

const QString ExtraPool = QStringLiteral("extrapool");
const QString MainPool = QStringLiteral("mainpool");

// The box knows only 0, 1 and 2; anything else a hand-edited file may hold (a large
// number, a negative one, a word) must not keep the program from starting.
int PowerballFromText(const QString& text) {
    const std::optional<qint16> value = ToInt16(Val(text));
    if (!value || *value < 0 || *value > 2)
        return 0;
    return *value;
}

} // namespace

QString SettingsFilePath() {
    return App::Path() + QStringLiteral("/orv.ini");
}

void LoadSettings(SettingsForm& form) {
    LoadSettings(form, SettingsFilePath);
}

void SaveSettings(const SettingsForm& form) {
    SaveSettings(form, SettingsFilePath);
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

void SaveSettings(const SettingsForm& form, const std::function<QString()>& filePath) {
    WriteINI(ExtraPool, QStringLiteral("powerball"), QString::number(form.PowerballValue()),
             filePath());
    WriteINI(ExtraPool, QStringLiteral("drawn"), form.EntryText(SettingsField::KExtra), filePath());
    WriteINI(ExtraPool, QStringLiteral("balls"), form.EntryText(SettingsField::NExtra), filePath());
    WriteINI(MainPool, QStringLiteral("mdrawn"), form.EntryText(SettingsField::K), filePath());
    WriteINI(MainPool, QStringLiteral("mballs"), form.EntryText(SettingsField::N), filePath());
}

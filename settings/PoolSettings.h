#pragma once

#include <QString>

#include <functional>

// The five pool settings kept in "orv.ini" next to the program. The main window
// implements SettingsForm; tests use a fake.

enum class SettingsField { KExtra, NExtra, K, N };

class SettingsForm {
public:
    virtual ~SettingsForm() = default;
    // Puts a tip on display before anything is read.
    virtual void ShowTip() = 0;
    // The Powerball box: 0 unticked, 1 ticked, 2 greyed. Setting a new value must act as
    // a change of the box does, so that a stored 1 switches the Powerball pool on.
    virtual int PowerballValue() const = 0;
    virtual void SetPowerballValue(int value) = 0;
    virtual QString EntryText(SettingsField field) const = 0;
    virtual void SetEntryText(SettingsField field, const QString& text) = 0;
};

// The settings file in the program's folder, formed afresh on every call so that every
// read and write follows the folder the program is in.
QString SettingsFilePath();

// Reads the five settings into the form. Every field is replaced, with the empty text for
// a missing key; a stored box value other than 0, 1 or 2 leaves the box unticked.
void LoadSettings(SettingsForm& form);

// Writes the five settings as the form holds them, unchecked.
void SaveSettings(const SettingsForm& form);

// The same against another file; the path is asked for again before every read or write.
void LoadSettings(SettingsForm& form, const std::function<QString()>& filePath);
void SaveSettings(const SettingsForm& form, const std::function<QString()>& filePath);

#pragma once

#include <QString>

#include <functional>

// The five pool settings kept in "orv.ini". The main window implements SettingsForm; tests
// use a fake.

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

// The file the settings are read from and the one they are written to.
struct SettingsFiles {
    QString read;
    QString write;
};

// Where "orv.ini" lives. A program whose folder can be written to (the build folder, a
// portable copy) keeps it beside itself. An installed one keeps it in the user's folder;
// until the user has one, a file beside the program serves as read-only defaults, so that
// a system-wide installation can ship preset entries.
SettingsFiles ChooseSettingsFiles(const QString& programFolder, bool programFolderWritable,
                                  const QString& userFolder);

// The user's configuration folder for this program (~/.config/orvanta).
QString UserSettingsFolder();

// The choice for the running program, formed afresh on every call so that every read and
// write follows the folders as they are at that moment.
SettingsFiles CurrentSettingsFiles();
QString SettingsFilePath(); // the file saves go to

// Reads the five settings into the form. Every field is replaced, with the empty text for
// a missing key; a stored box value other than 0, 1 or 2 leaves the box unticked.
void LoadSettings(SettingsForm& form);

// Writes the five settings as the form holds them, unchecked, in one replace of the file,
// creating the file's folder when it is missing. When they cannot be written none is, and
// it returns false with a message for the user naming the file and the reason in *message.
bool SaveSettings(const SettingsForm& form, QString* message = nullptr);

// The same against one file for both; the path is asked for again before every read and
// once for the save.
void LoadSettings(SettingsForm& form, const std::function<QString()>& filePath);
bool SaveSettings(const SettingsForm& form, const std::function<QString()>& filePath,
                  QString* message = nullptr);

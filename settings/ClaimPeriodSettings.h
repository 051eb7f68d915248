#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The player's own claim periods, by family, kept in "orv.ini" beside the pool settings as
// "[claimperiods] uk-lotto=180". Where a lottery's claim period differs by state or country,
// its game file gives one place's rule (the era's claimRule says whose); a player elsewhere
// sets their own here, and every claim-by date of that family follows it.
namespace ClaimPeriodSettings {

// The longest period taken: ten years. More is a typing mistake, not a lottery's rule.
constexpr int kLongestDays = 3650;

// The player's period for the family in days; nullopt where none is set, or where the file
// holds something other than a whole number from 1 to kLongestDays.
std::optional<int> OwnDays(const QString& family, const QString& filePath);
std::optional<int> OwnDays(const QString& family); // the running program's settings

// The families among those given that have a period of the player's own, with it.
QMap<QString, int> Own(const QStringList& families, const QString& filePath);
QMap<QString, int> Own(const QStringList& families);

// Sets the player's period for the family, or (nullopt) goes back to the game files'.
// False with a message for the user naming the file and the reason when it cannot be saved.
bool SetOwnDays(const QString& family, std::optional<int> days, const QString& filePath,
                QString* message = nullptr);
bool SetOwnDays(const QString& family, std::optional<int> days, QString* message = nullptr);

} // namespace ClaimPeriodSettings

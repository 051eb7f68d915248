#pragma once

#include <QtGlobal>

#include <span>

// The built-in catalogue as plain data: one row per lottery, one row per prize tier.
// LoadLotteries turns the rows into records; nothing else reads them.
namespace CatalogueTables {

// Nine lotteries have no description of their own and show their name with a full stop.
enum class Described { AsText, ByName };

struct LotteryRow {
    const char* key;
    const char* country;
    const char* name;
    const char* logo;
    const char* picture;
    qint16 mainBalls;
    qint16 mainLower;
    qint16 mainUpper;
    qint16 extraBalls; // 0: no extra pool, and its bounds stay 0
    qint16 extraLower;
    qint16 extraUpper;
    bool mainDuplicate;
    bool sortBalls;
    const char* oddsOverall;
    Described described;
    const char* description; // used only when described is AsText
    const char* rules;
};

struct TierRow {
    const char* key;
    int tier; // 1 is the top prize
    const char* match;
    const char* odds;
};

// The lotteries in the order the program lists them.
std::span<const LotteryRow> Lotteries();

// Every lottery's used tiers, lotteries in catalogue order, tiers ascending.
std::span<const TierRow> Tiers();

} // namespace CatalogueTables

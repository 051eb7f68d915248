#pragma once

#include "games/Game.h"
#include "games/GameFile.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The one list of games the pickers offer, in the order a player looks for them: "My pools"
// (the caller's own pools), today's game of each lottery by country, then the older eras of
// the lotteries and the built-in catalogue of 2002 (undated, so never an era of a family).
//
// A family is one lottery across its eras ("powerball"): its games, each with the dates its
// rules were in force. Each era runs to the day before the next one begins unless its file
// says it ended sooner. Wherever a key is looked up, a family's name means its era in force
// on the date in question (today unless one is given); an era's own id names that era alone.
// Keys stay stable: "mypools", each built-in lottery's Key (a key that is also a family's
// name gets "-2002-rules" after it), each file's id.
class GameList {
public:
    enum class Origin { MyPools, BuiltIn, File };

    struct Entry {
        QString key;
        QString title;
        Origin origin = Origin::MyPools;
        std::optional<Game> game; // none for "My pools": the caller supplies those pools
        bool current = true;      // false for the older eras and the catalogue, listed last
        // The family of an era, or the one a catalogue record stands at the start of.
        QString family;
    };

    static QString MyPoolsKey() { return QStringLiteral("mypools"); }

    // `today` decides which era of a family is today's; a test may fix it.
    GameList(const QList<Game>& builtIn, const QList<Game>& files,
             const QDate& today = QDate::currentDate());

    // The running program's list: the built-in catalogue (LoadLotteries must have run) and
    // every game file of its folders. Problems() lists the files left out.
    static GameList ForProgram();

    const QList<Entry>& Entries() const { return m_entries; }

    // The entry whose key matches without regard to case, a family's name giving its era in
    // force on `date` (today when null); nullptr for none, or for a family with no era then.
    const Entry* Find(QStringView key, const QDate& date = {}) const;

    bool IsFamily(QStringView key) const;

    // The keys of the games whose pools are those stated (the same counts, each pool from 1,
    // no second pool where `extraDrawn` is 0), in the list's order; an era that has ended
    // before `today` is left out, as no coming draw is played under it.
    QStringList KeysWithPools(int drawn, int size, int extraDrawn, int extraSize,
                              const QDate& today) const;
    // The family's eras, oldest first; empty for a key that names no family.
    QList<const Entry*> ErasOf(QStringView family) const;
    // The family of a key: a family's name, an era's id, or the catalogue record the family
    // grew from ("uklotto"); empty for a game on its own.
    QString FamilyOf(QStringView key) const;

    // The game files left out, and why; for a dialog that lists them once.
    const QList<GameFile::Problem>& Problems() const { return m_problems; }

    // The family a built-in catalogue record stands at the start of, so that what was
    // filed under the record can find its era: "uklotto" -> "uk-lotto".
    static QString FamilyOfCatalogueKey(QStringView key);

private:
    QList<Entry> m_entries;
    QList<GameFile::Problem> m_problems;
};

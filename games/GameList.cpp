#include "games/GameList.h"

#include "games/BuiltInGames.h"
#include "games/GameFolders.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("GameList", text);
}

bool ByTitle(const GameList::Entry& a, const GameList::Entry& b) {
    return a.title.compare(b.title, Qt::CaseInsensitive) < 0;
}

// Today's games by country, then by name, as a player scans for their own lottery.
bool ByCountryThenTitle(const GameList::Entry& a, const GameList::Entry& b) {
    const int country = a.game->country.compare(b.game->country, Qt::CaseInsensitive);
    return country != 0 ? country < 0 : ByTitle(a, b);
}

// An older era after its family's later ones, so that each lottery reads back in time.
bool ByTitleThenNewest(const GameList::Entry& a, const GameList::Entry& b) {
    const int family = a.game->Title().compare(b.game->Title(), Qt::CaseInsensitive);
    return family != 0 ? family < 0 : a.game->validFrom > b.game->validFrom;
}

// The eras of one family in date order, each ending the day before the next begins where
// its file gives no end; an overlap or a gap no file means is a problem.
QList<GameFile::Problem> SettleEras(QList<Game*>& eras) {
    QList<GameFile::Problem> problems;
    std::stable_sort(eras.begin(), eras.end(),
                     [](const Game* a, const Game* b) { return a->validFrom < b->validFrom; });
    const auto problem = [&](const Game& in, const char* field, const QString& message) {
        problems.append({in.file, 0, 0, QString::fromLatin1(field), message});
    };
    for (qsizetype i = 0; i + 1 < eras.size(); ++i) {
        Game& era = *eras[i];
        const Game& next = *eras[i + 1];
        const QDate dayBefore = next.validFrom.addDays(-1);
        const QString from = next.validFrom.toString(Qt::ISODate);
        // Each file of a clash is told, so that checking either one finds it.
        if (next.validFrom == era.validFrom) {
            const char* text = QT_TRANSLATE_NOOP("GameList", "begins on %1, as %2 of the same "
                                                             "family does; one of them must "
                                                             "begin later");
            problem(next, "valid_from", Tr(text).arg(from, era.id));
            problem(era, "valid_from", Tr(text).arg(from, next.id));
        } else if (era.validTo.isValid() && era.validTo >= next.validFrom) {
            const QString to = era.validTo.toString(Qt::ISODate);
            problem(next, "valid_from",
                    Tr("begins on %1, while %2 of the same family is still in force (to %3)")
                        .arg(from, era.id, to));
            problem(
                era, "valid_to",
                Tr("runs to %1, after %2 of the same family begins on %3").arg(to, next.id, from));
        } else if (era.validTo.isValid() && era.validTo < dayBefore && !era.gapAfter) {
            problem(era, "valid_to",
                    Tr("ends on %1, but %2 of the same family begins only on %3; write "
                       "\"gap_after\": true if no draws were held in between")
                        .arg(era.validTo.toString(Qt::ISODate), next.id, from));
        }
        if (!era.validTo.isValid() || era.validTo > dayBefore)
            era.validTo = dayBefore;
    }
    return problems;
}

// The era shown as today's: the one in force today, or else the latest begun, or else the
// first to come.
const Game* TodaysEra(const QList<Game*>& eras, const QDate& today) {
    const Game* begun = nullptr;
    for (const Game* era : eras) {
        if (era->InForceOn(today))
            return era;
        if (era->validFrom <= today)
            begun = era;
    }
    return begun ? begun : eras.front();
}

} // namespace

QString GameList::FamilyOfCatalogueKey(QStringView key) {
    static const std::array<std::pair<const char*, const char*>, 7> families = {{
        {"uklotto", "uk-lotto"},
        {"euromillions", "euromillions"},
        {"thunderball", "thunderball"},
        {"powerball", "powerball"},
        {"megamillions", "mega-millions"},
        {"newyork", "ny-lotto"},
        {"649", "lotto-649"},
    }};
    for (const auto& [record, family] : families)
        if (key.compare(QLatin1String(record), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(family);
    return {};
}

GameList::GameList(const QList<Game>& builtIn, const QList<Game>& files, const QDate& today) {
    QSet<QString> taken{MyPoolsKey()};
    for (const Game& game : builtIn)
        taken.insert(game.id.toLower());

    QList<Game> kept;
    QSet<QString> keptIds;
    for (const Game& game : files) {
        const QString id = game.id.toLower();
        if (taken.contains(id) || keptIds.contains(id)) {
            const char* why =
                id == MyPoolsKey()
                    ? QT_TRANSLATE_NOOP("GameList", "\"%1\" stands for My pools, so this game is "
                                                    "left out; give it an id of its own")
                : keptIds.contains(id)
                    ? QT_TRANSLATE_NOOP("GameList", "\"%1\" is the id of another game file, so "
                                                    "this game is left out; give it an id of "
                                                    "its own")
                    : QT_TRANSLATE_NOOP("GameList",
                                        "\"%1\" is the key of a built-in lottery, so this game is "
                                        "left out; give it an id of its own");
            m_problems.append({game.file, 0, 0, QStringLiteral("id"), Tr(why).arg(game.id)});
            continue;
        }
        keptIds.insert(id);
        kept << game;
    }

    QHash<QString, QList<Game*>> families;
    for (Game& game : kept)
        if (!game.family.isEmpty())
            families[game.family.toLower()] << &game;
    QSet<const Game*> todays;
    for (auto it = families.begin(); it != families.end(); ++it) {
        m_problems << SettleEras(it.value());
        todays.insert(TodaysEra(it.value(), today));
    }

    QList<Entry> current;
    QList<Entry> older;
    for (const Game& game : kept) {
        const bool isToday = game.family.isEmpty() ? game.validTo.isNull() || game.validTo >= today
                                                   : todays.contains(&game);
        Entry entry{game.id, game.Title(), Origin::File, game, isToday, game.family};
        if (!isToday && !game.validFrom.isNull())
            entry.title = Tr("%1 (%2)").arg(game.Title(), game.DatesText());
        (isToday ? current : older) << entry;
    }
    std::stable_sort(current.begin(), current.end(), ByCountryThenTitle);
    std::stable_sort(older.begin(), older.end(), ByTitleThenNewest);

    QList<Entry> catalogue;
    for (const Game& game : builtIn) {
        Entry entry{game.id, game.Title(), Origin::BuiltIn,
                    game,    false,        FamilyOfCatalogueKey(game.id)};
        // A family's name means the family; the record it grew from keeps a key of its own.
        if (families.contains(game.id.toLower())) {
            entry.key = game.id + QStringLiteral("-2002-rules");
            entry.game->id = entry.key;
        }
        catalogue << entry;
    }
    std::stable_sort(catalogue.begin(), catalogue.end(), ByTitle);

    m_entries.append({MyPoolsKey(), Tr("My pools"), Origin::MyPools, std::nullopt, true, {}});
    m_entries << current << older << catalogue;
}

GameList GameList::ForProgram() {
    const GameFolders::Loaded loaded = GameFolders::LoadForProgram();
    GameList list(BuiltInGames::All(), loaded.games);
    list.m_problems = loaded.problems + list.m_problems;
    return list;
}

QStringList GameList::KeysWithPools(int drawn, int size, int extraDrawn, int extraSize,
                                    const QDate& today) const {
    const auto poolIs = [](const GamePool& pool, int count, int numbers) {
        return pool.drawn == count && pool.size == numbers && pool.lowest == 1 && !pool.repeats;
    };
    QStringList keys;
    for (const Entry& entry : m_entries) {
        if (!entry.game)
            continue;
        const Game& game = *entry.game;
        if (game.validTo.isValid() && game.validTo < today)
            continue;
        const bool second =
            extraDrawn > 0 ? poolIs(game.second, extraDrawn, extraSize) : !game.second.IsUsed();
        if (poolIs(game.main, drawn, size) && second)
            keys << entry.key;
    }
    return keys;
}

bool GameList::IsFamily(QStringView key) const {
    return !ErasOf(key).isEmpty();
}

QList<const GameList::Entry*> GameList::ErasOf(QStringView family) const {
    QList<const Entry*> eras;
    for (const Entry& entry : m_entries)
        if (entry.origin == Origin::File && !family.isEmpty() &&
            entry.family.compare(family, Qt::CaseInsensitive) == 0)
            eras << &entry;
    std::sort(eras.begin(), eras.end(), [](const Entry* a, const Entry* b) {
        return a->game->validFrom < b->game->validFrom;
    });
    return eras;
}

QString GameList::FamilyOf(QStringView key) const {
    if (IsFamily(key))
        return key.toString().toLower();
    for (const Entry& entry : m_entries)
        if (entry.key.compare(key, Qt::CaseInsensitive) == 0)
            return entry.family;
    return {};
}

const GameList::Entry* GameList::Find(QStringView key, const QDate& date) const {
    const QList<const Entry*> eras = ErasOf(key);
    if (!eras.isEmpty()) {
        for (const Entry* era : eras)
            if (date.isNull() ? era->current : era->game->InForceOn(date))
                return era;
        return nullptr;
    }
    for (const Entry& entry : m_entries) {
        if (entry.key.compare(key, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

#pragma once

#include "games/Game.h"
#include "games/GameFolders.h"
#include "store/TicketStore.h"

#include <QTest>

// A small record of tickets and draws whose ledger is worked out by hand, for the ledger's
// tests and its window's. The target defines ORV_SHIPPED_GAMES_DIR.
namespace LedgerRecord {

inline const QString kLotto = QStringLiteral("uk-lotto-2015");

inline Game ShippedLotto() {
    for (const Game& game : GameFolders::Load({QStringLiteral(ORV_SHIPPED_GAMES_DIR)}).games)
        if (game.id == kLotto)
            return game;
    qFatal("the shipped UK Lotto game is missing");
}

inline StoredDraw LottoDraw(QDate date, QList<int> main, int bonus, int sequence = 0) {
    StoredDraw draw;
    draw.game = kLotto;
    draw.date = date;
    draw.sequence = sequence;
    draw.main = std::move(main);
    draw.bonus = bonus;
    draw.source = QStringLiteral("typed");
    return draw;
}

inline StoredTicket LottoTicket(QList<int> main, QDate first = {}, QDate last = {}) {
    StoredTicket ticket;
    ticket.game = kLotto;
    ticket.main = std::move(main);
    ticket.firstDate = first;
    ticket.lastDate = last;
    return ticket;
}

// A hand-worked record of UK Lotto at £2 a play (Match 2 a free play, Match 3 £30, Match 5 +
// Bonus £1,000,000, Match 6 shared):
//   2023-09-02  1 2 3 4 5 6, bonus 7
//   2024-06-12  59 40 13 42 41 51, bonus 5
//   2024-08-31  10 20 30 40 50 59, bonus 1 (and an extra draw that day, which tickets of
//               the main draw do not play)
// A  1 2 3 10 20 30, every draw: Match 3, nothing, Match 3
// B  1 2 3 4 5 7, 2023-09-02 alone: Match 5 + Bonus
// C  13 40 41 42 51 59, June 2024: Match 6, of unknown amount
// D  7 8 9 11 40 59, from 2024-06-12: Match 2 twice, a free play each
// and one line that does not fit the game (60 is outside its pool), which is not valued.
inline void FillRecord(TicketStore& store) {
    QVERIFY(store.AddDraws({LottoDraw({2023, 9, 2}, {1, 2, 3, 4, 5, 6}, 7),
                            LottoDraw({2024, 6, 12}, {59, 40, 13, 42, 41, 51}, 5),
                            LottoDraw({2024, 8, 31}, {10, 20, 30, 40, 50, 59}, 1),
                            LottoDraw({2024, 8, 31}, {1, 2, 3, 10, 20, 30}, 4, 1)}));
    QVERIFY(store.AddTickets({LottoTicket({1, 2, 3, 10, 20, 30}),
                              LottoTicket({1, 2, 3, 4, 5, 7}, {2023, 9, 2}, {2023, 9, 2}),
                              LottoTicket({13, 40, 41, 42, 51, 59}, {2024, 6, 1}, {2024, 6, 30}),
                              LottoTicket({7, 8, 9, 11, 40, 59}, {2024, 6, 12}),
                              LottoTicket({1, 2, 3, 4, 5, 60})}));
}

} // namespace LedgerRecord

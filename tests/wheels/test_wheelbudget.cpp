/*
 * Checks the builder that spends a fixed number of tickets on meeting as many m-sets as it can.
 * Small cases are recounted by brute force over bit sets, so the builder's own figures are
 * compared with a count that shares none of its code. A greedy picker built on the same bit sets
 * gives the floor, and in the packing cases a score that must be beaten. Other cases expect a
 * whole wheel when the budget allows one, and an error without tickets when the request makes no
 * sense.
 */
#include "wheels/WheelBound.h"
#include "wheels/WheelBudget.h"
#include "wheels/WheelVerifier.h"

#include <QTest>

#include <algorithm>
#include <bit>

// Lets WheelParams travel in a QVariant, which the QTest columns need. It has to stand outside any
// namespace.
Q_DECLARE_METATYPE(WheelParams)

namespace {

// Every r-subset of 1..n as a bit set (bit i for number i + 1), in lexicographic order.
std::vector<quint32> Subsets(int n, int r) {
    // Needs r <= n, or the positions never reach their end values, and n <= 32 to fit the bit set.
    std::vector<quint32> sets;
    std::vector<int> at(static_cast<std::size_t>(r));
    for (int i = 0; i < r; ++i)
        at[std::size_t(i)] = i;
    while (true) {
        quint32 set = 0;
        for (const int i : at)
            set |= quint32{1} << i;
        sets.push_back(set);
        int i = r - 1;
        // Position i is spent at n - r + i. For n = 4, r = 2, {0,3} has its last position spent,
        // so the first moves to 1 and the next is reset to 2, giving {1,2}.
        while (i >= 0 && at[std::size_t(i)] == n - r + i)
            --i;
        if (i < 0)
            return sets;
        ++at[std::size_t(i)];
        for (int j = i + 1; j < r; ++j)
            at[std::size_t(j)] = at[std::size_t(j - 1)] + 1;
    }
}

// Uses the same bit layout as Subsets, so the popcount of an AND is the count of shared numbers.
// Numbers must lie in 1..32 for the shift to be valid.
quint32 Bits(const WheelTicket& ticket) {
    quint32 bits = 0;
    for (const int n : ticket)
        bits |= quint32{1} << (n - 1);
    return bits;
}

// The m-sets of 1..v that some ticket meets in t or more, by the definition.
qint64 MetByHand(const WheelParams& p, const WheelTickets& tickets) {
    qint64 met = 0;
    for (const quint32 set : Subsets(p.v, p.m)) {
        // any_of adds 0 or 1, so a set met by several tickets counts once.
        met += std::any_of(tickets.begin(), tickets.end(), [&](const WheelTicket& ticket) {
            return std::popcount(set & Bits(ticket)) >= p.t;
        });
    }
    return met;
}

// N tickets picked one at a time, each the ticket meeting the most m-sets still unmet (the
// first in order among equals); the m-sets they meet.
qint64 GreedyMet(const WheelParams& p, int count) {
    std::vector<quint32> unmet = Subsets(p.v, p.m);
    const std::vector<quint32> tickets = Subsets(p.v, p.k);
    qint64 met = 0;
    for (int i = 0; i < count && !unmet.empty(); ++i) {
        quint32 best = 0;
        // Starting below zero lets even a ticket with no gain be taken, and the strict comparison
        // below keeps the first of equals.
        qint64 most = -1;
        for (const quint32 ticket : tickets) {
            const qint64 gain = std::count_if(unmet.begin(), unmet.end(), [&](quint32 set) {
                return std::popcount(set & ticket) >= p.t;
            });
            if (gain > most) {
                most = gain;
                best = ticket;
            }
        }
        met += most;
        // Sets already met must go before the next pick, or later tickets would be credited with
        // them again.
        std::erase_if(unmet, [&](quint32 set) { return std::popcount(set & best) >= p.t; });
    }
    return met;
}

// Work is given as a move count with a fixed seed and one thread, so that a run does not hang on
// the machine's speed or on thread timing.
WheelOptions Counted(qint64 moves) {
    WheelOptions options;
    options.seconds = 0;
    options.moves = moves;
    options.seed = 11;
    options.threads = 1;
    return options;
}

} // namespace

// Qt Test runs each private slot as a test, once for each row that the slot of the same name
// ending in _data has added.
class TestWheelBudget : public QObject {
    Q_OBJECT

private slots:
    void meetsAtLeastAsManyAsGreedyTickets_data();
    void meetsAtLeastAsManyAsGreedyTickets();
    void meetsTheMostWhereGreedyTicketsFallShort_data();
    void meetsTheMostWhereGreedyTicketsFallShort();
    void enoughTicketsGiveAWholeWheel_data();
    void enoughTicketsGiveAWholeWheel();
    void refusesWhatIsNoBudget_data();
    void refusesWhatIsNoBudget();
};

void TestWheelBudget::meetsAtLeastAsManyAsGreedyTickets_data() {
    QTest::addColumn<WheelParams>("params");
    QTest::addColumn<int>("tickets");
    QTest::addRow("one ticket, 3 if 3 of 8") << WheelParams{8, 4, 3, 3} << 1;
    QTest::addRow("3 if 3 of 8, half a wheel") << WheelParams{8, 4, 3, 3} << 4;
    // Five tickets hold at most 5 * 10 = 50 of the 55 pairs, so this row cannot end in a whole
    // wheel.
    QTest::addRow("pairs of 11") << WheelParams{11, 5, 2, 2} << 5;
    QTest::addRow("3 if 4 of 10") << WheelParams{10, 5, 3, 4} << 4;
    QTest::addRow("2 if 3 of 16") << WheelParams{16, 5, 2, 3} << 3;
    QTest::addRow("4 if 4 of 15") << WheelParams{15, 6, 4, 4} << 10;
    QTest::addRow("3 if 4 of 14") << WheelParams{14, 6, 3, 4} << 6;
}

void TestWheelBudget::meetsAtLeastAsManyAsGreedyTickets() {
    QFETCH(WheelParams, params);
    QFETCH(int, tickets);
    const BudgetWheelResult result = BuildBudgetWheel(params, tickets, Counted(200'000));
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    QCOMPARE(result.tickets.size(), std::size_t(tickets));
    // Shape is checked before anything is recounted: a failed check leaves the test, so front()
    // and back() see a filled ticket and Bits() gets only numbers it can shift by.
    for (const WheelTicket& ticket : result.tickets) {
        QCOMPARE(int(ticket.size()), params.k);
        QVERIFY(std::is_sorted(ticket.begin(), ticket.end()));
        QVERIFY(std::adjacent_find(ticket.begin(), ticket.end()) == ticket.end());
        QVERIFY(ticket.front() >= 1 && ticket.back() <= params.v);
    }
    QCOMPARE(result.total, SubsetCount(params.v, params.m));
    // The reported count must be exact, not just high enough, or the comparison with greedy below
    // would prove nothing.
    QCOMPARE(result.met, MetByHand(params, result.tickets));
    // Fewer tickets than any whole wheel the search finds, so that the count is the
    // annealing's own.
    QVERIFY(!result.Full());
    const qint64 greedy = GreedyMet(params, tickets);
    QVERIFY2(result.met >= greedy,
             qPrintable(QStringLiteral("%1 met against %2 greedily").arg(result.met).arg(greedy)));
}

// No N tickets meet more than N times the sets one ticket meets, and N tickets sharing no t
// numbers do: here N blocks of a Steiner system, which greedy tickets miss by boxing themselves
// in. The annealing must find such a packing, not merely keep the greedy tickets.
void TestWheelBudget::meetsTheMostWhereGreedyTicketsFallShort_data() {
    QTest::addColumn<WheelParams>("params");
    QTest::addColumn<int>("tickets");
    QTest::addColumn<qint64>("most");
    // A triple holds 3 pairs, so 11 triples with no pair in common meet 33 of the 36. The LL
    // suffix matters: a row value must have exactly its column's type, here qint64.
    QTest::addRow("11 of the 12 triples on 9 numbers") << WheelParams{9, 3, 2, 2} << 11 << 33LL;
    QTest::addRow("24 of the 26 triples on 13 numbers") << WheelParams{13, 3, 2, 2} << 24 << 72LL;
    QTest::addRow("18 of the 20 lines of the plane of 16")
        << WheelParams{16, 4, 2, 2} << 18 << 108LL;
    // Here triples are met, not pairs: a ticket of 4 holds 4 of them, so 25 tickets meet at most
    // 100 of the 120, and two tickets may share two numbers but not three.
    QTest::addRow("25 of the 30 blocks on 10 numbers") << WheelParams{10, 4, 3, 3} << 25 << 100LL;
}

void TestWheelBudget::meetsTheMostWhereGreedyTicketsFallShort() {
    QFETCH(WheelParams, params);
    QFETCH(int, tickets);
    QFETCH(qint64, most);
    // Guards the row itself: if greedy tickets reached the most, the row would no longer show that
    // the search improves on them.
    QVERIFY(GreedyMet(params, tickets) < most);
    const BudgetWheelResult result = BuildBudgetWheel(params, tickets, Counted(2'000'000));
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    QCOMPARE(result.tickets.size(), std::size_t(tickets));
    QCOMPARE(result.met, most);
    QCOMPARE(MetByHand(params, result.tickets), most);
}

void TestWheelBudget::enoughTicketsGiveAWholeWheel_data() {
    QTest::addColumn<WheelParams>("params");
    QTest::addColumn<int>("tickets");
    QTest::addColumn<int>("wheelSize");
    // Wheels at their bound, so that no search can do better than the size given.
    QTest::addRow("7 numbers, tickets of 6, just enough") << WheelParams{7, 6, 3, 3} << 4 << 4;
    // Budget left over is not spent: 50 tickets are allowed, yet 4 must come back.
    QTest::addRow("7 numbers, tickets of 6, plenty") << WheelParams{7, 6, 3, 3} << 50 << 4;
    QTest::addRow("pairs of 7, the Fano plane") << WheelParams{7, 3, 2, 2} << 7 << 7;
    // At most two numbers may be on no ticket, so 18 must be placed, which takes three tickets of
    // 6.
    QTest::addRow("1 if 3 of 20") << WheelParams{20, 6, 1, 3} << 3 << 3;
    // All four numbers fit on one ticket, so the second goes unused.
    QTest::addRow("fewer numbers than a ticket") << WheelParams{4, 6, 2, 3} << 2 << 1;
}

void TestWheelBudget::enoughTicketsGiveAWholeWheel() {
    QFETCH(WheelParams, params);
    QFETCH(int, tickets);
    QFETCH(int, wheelSize);
    const BudgetWheelResult result = BuildBudgetWheel(params, tickets, Counted(2'000'000));
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    QVERIFY(result.Full());
    // QCOMPARE on doubles allows a tiny difference, so completeness rests on Full() above and on
    // the verifier below.
    QCOMPARE(result.Share(), 1.0);
    QCOMPARE(result.tickets.size(), std::size_t(wheelSize));
    QVERIFY(VerifyWheel(params, result.tickets).Holds());
}

// The words column holds a piece of the expected message, so a row fails if the request is refused
// for some other reason.
void TestWheelBudget::refusesWhatIsNoBudget_data() {
    QTest::addColumn<WheelParams>("params");
    QTest::addColumn<int>("tickets");
    QTest::addColumn<QString>("words");
    QTest::addRow("no tickets") << WheelParams{10, 5, 3, 4} << 0 << "at least one ticket";
    QTest::addRow("fewer than none") << WheelParams{10, 5, 3, 4} << -3 << "at least one ticket";
    // One past the limit, with counts that are otherwise valid, so only the budget can be at
    // fault.
    QTest::addRow("past any budget")
        << WheelParams{10, 5, 3, 4} << kMostBudgetTickets + 1 << "no budget";
    // Asks for 6 matches on tickets of 5.
    QTest::addRow("bad counts") << WheelParams{10, 5, 6, 4} << 5 << "numbers to match";
    // The counts are valid, but there are 13,983,816 six-sets of 49 numbers.
    QTest::addRow("too many sets to weigh") << WheelParams{49, 6, 3, 6} << 10 << "too many";
}

void TestWheelBudget::refusesWhatIsNoBudget() {
    QFETCH(WheelParams, params);
    QFETCH(int, tickets);
    QFETCH(QString, words);
    const BudgetWheelResult result = BuildBudgetWheel(params, tickets, Counted(1000));
    // Also fails when nothing was refused, since an empty error contains none of the words.
    QVERIFY2(result.error.contains(words), qPrintable(result.error));
    QVERIFY(result.tickets.empty());
}

// Runs without a GUI application. The .moc include after it is needed because the Q_OBJECT class
// is defined in a source file.
QTEST_GUILESS_MAIN(TestWheelBudget)
#include "test_wheelbudget.moc"

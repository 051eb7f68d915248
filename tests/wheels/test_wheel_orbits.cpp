#include "wheels/WheelConstructions.h"
#include "wheels/WheelOrbits.h"
#include "wheels/WheelVerifier.h"

#include <QTest>

#include <algorithm>
#include <numeric>
#include <set>

Q_DECLARE_METATYPE(WheelParams)

class TestWheelOrbits : public QObject {
    Q_OBJECT

private slots:
    void cyclicWheelsCoverAndTurnIntoThemselves_data();
    void cyclicWheelsCoverAndTurnIntoThemselves();
    void cyclicWheelRefusesWhatItCannotTurn_data();
    void cyclicWheelRefusesWhatItCannotTurn();
    void parallelTurnsNeedEqualRuns();
    void stoppedCyclicWheelGivesNothing();
    void constructedStartsAreTheSameOnMoreThreads();
    void constructedStartsAreWheels_data();
    void constructedStartsAreWheels();
};

void TestWheelOrbits::cyclicWheelsCoverAndTurnIntoThemselves_data() {
    QTest::addColumn<WheelParams>("params");
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("fixed");
    QTest::addRow("C(13,6,4), none fixed") << WheelParams{13, 6, 4, 4} << 1 << 0;
    QTest::addRow("C(15,6,4), 2 fixed") << WheelParams{15, 6, 4, 4} << 1 << 2;
    QTest::addRow("C(14,5,3), 1 fixed") << WheelParams{14, 5, 3, 3} << 1 << 1;
    QTest::addRow("C(16,5,3), 3 fixed") << WheelParams{16, 5, 3, 3} << 1 << 3;
    // A cycle as short as a ticket: every turn of a base ticket moves all its numbers.
    QTest::addRow("C(9,6,4), 3 fixed") << WheelParams{9, 6, 4, 4} << 1 << 3;
    // Two runs of 8 turned at once: a base ticket of four numbers from each run that the
    // turn by 4 keeps brings only four tickets.
    QTest::addRow("C(17,6,4), two runs, 1 fixed") << WheelParams{17, 6, 4, 4} << 2 << 1;
    QTest::addRow("C(14,5,3), two runs, 2 fixed") << WheelParams{14, 5, 3, 3} << 2 << 2;
}

void TestWheelOrbits::cyclicWheelsCoverAndTurnIntoThemselves() {
    QFETCH(WheelParams, params);
    QFETCH(int, runs);
    QFETCH(int, fixed);
    const NumberGroup group =
        runs == 1 ? CyclicTurns(params.v, fixed) : ParallelTurns(params.v, runs, fixed);
    QCOMPARE(qsizetype(group.size()), qsizetype((params.v - fixed) / runs));
    const WheelTickets wheel = runs == 1 ? CyclicWheel(params, fixed, 400'000, 11)
                                         : GroupWheel(params, group, 400'000, 11);
    QVERIFY(!wheel.empty());
    QVERIFY(VerifyWheel(params, wheel).Holds());
    QVERIFY(std::is_sorted(wheel.begin(), wheel.end()));
    QVERIFY(std::adjacent_find(wheel.begin(), wheel.end()) == wheel.end());
    const std::set<WheelTicket> all(wheel.begin(), wheel.end());
    for (const WheelTicket& ticket : wheel) {
        QCOMPARE(qsizetype(ticket.size()), qsizetype(params.k));
        QVERIFY(std::adjacent_find(ticket.begin(), ticket.end()) == ticket.end());
        for (const std::vector<int>& element : group) {
            WheelTicket turned;
            for (const int number : ticket)
                turned.push_back(element[std::size_t(number - 1)] + 1);
            std::sort(turned.begin(), turned.end());
            QVERIFY2(all.count(turned) == 1, "a turned ticket is missing");
        }
    }
}

void TestWheelOrbits::parallelTurnsNeedEqualRuns() {
    QVERIFY(ParallelTurns(17, 2, 0).empty());
    QVERIFY(ParallelTurns(17, 0, 1).empty());
    QVERIFY(ParallelTurns(17, 2, -1).empty());
    QVERIFY(GroupWheel({17, 6, 4, 4}, ParallelTurns(17, 2, 0), 1'000, 1).empty());
    // An element that is not a permutation of all the numbers is refused, not read past.
    QVERIFY(GroupWheel({17, 6, 4, 4}, {std::vector<int>(16, 0)}, 1'000, 1).empty());
    std::vector<int> repeats(17);
    std::iota(repeats.begin(), repeats.end(), 0);
    repeats[3] = 4;
    QVERIFY(GroupWheel({17, 6, 4, 4}, {repeats}, 1'000, 1).empty());
    repeats[3] = 17;
    QVERIFY(GroupWheel({17, 6, 4, 4}, {repeats}, 1'000, 1).empty());
}

void TestWheelOrbits::cyclicWheelRefusesWhatItCannotTurn_data() {
    QTest::addColumn<WheelParams>("params");
    QTest::addColumn<int>("fixed");
    QTest::addRow("cycle shorter than a ticket") << WheelParams{12, 6, 4, 4} << 7;
    QTest::addRow("negative fixed") << WheelParams{12, 6, 4, 4} << -1;
    QTest::addRow("lotto design") << WheelParams{12, 6, 3, 4} << 0;
    QTest::addRow("one ticket holds all") << WheelParams{6, 6, 4, 4} << 0;
}

void TestWheelOrbits::cyclicWheelRefusesWhatItCannotTurn() {
    QFETCH(WheelParams, params);
    QFETCH(int, fixed);
    QVERIFY(CyclicWheel(params, fixed, 100'000, 1).empty());
}

void TestWheelOrbits::stoppedCyclicWheelGivesNothing() {
    QVERIFY(CyclicWheel({15, 6, 4, 4}, 0, 1'000'000, 1, [] { return true; }).empty());
    // No design is near C(15,6,4) either, so a stopped construction gives no start at all.
    ConstructionBudget budget;
    budget.stopped = [] { return true; };
    for (const WheelTickets& start : ConstructedStarts({15, 6, 4, 4}, budget))
        QVERIFY(start.empty());
}

// A budget of moves is what makes a seeded search repeatable: the orbit wheels searched side
// by side must come out the same, in the same order, as one after another.
void TestWheelOrbits::constructedStartsAreTheSameOnMoreThreads() {
    ConstructionBudget budget;
    budget.orbitMoves = 100'000;
    const std::vector<WheelTickets> alone = ConstructedStarts({14, 5, 3, 3}, budget);
    budget.threads = 3;
    const std::vector<WheelTickets> together = ConstructedStarts({14, 5, 3, 3}, budget);
    QCOMPARE(together.size(), alone.size());
    QVERIFY(together == alone);
    QVERIFY(std::count_if(alone.begin(), alone.end(),
                          [](const WheelTickets& wheel) { return !wheel.empty(); }) >= 5);
}

// Whatever the constructions give the search must be a wheel: it starts from the smallest
// and only ever drops tickets from a valid one.
void TestWheelOrbits::constructedStartsAreWheels_data() {
    QTest::addColumn<WheelParams>("params");
    QTest::addColumn<qint64>("moves");
    QTest::addRow("C(15,6,4)") << WheelParams{15, 6, 4, 4} << qint64(100'000);
    QTest::addRow("C(14,5,3)") << WheelParams{14, 5, 3, 3} << qint64(100'000);
    QTest::addRow("C(21,6,3), a design a few numbers more")
        << WheelParams{21, 6, 3, 3} << qint64(100'000);
    QTest::addRow("C(13,7,4)") << WheelParams{13, 7, 4, 4} << qint64(100'000);
    // With the usual budget one of these searches comes to a base ticket that no orbit
    // needs, whose drop leaves every orbit met.
    QTest::addRow("C(16,6,4), usual budget")
        << WheelParams{16, 6, 4, 4} << ConstructionBudget{}.orbitMoves;
}

void TestWheelOrbits::constructedStartsAreWheels() {
    QFETCH(WheelParams, params);
    QFETCH(qint64, moves);
    ConstructionBudget budget;
    budget.orbitMoves = moves;
    // Side by side, as a search runs them, and a quarter of the time on the machines that have
    // the cores.
    budget.threads = 4;
    const std::vector<WheelTickets> starts = ConstructedStarts(params, budget);
    QVERIFY(std::any_of(starts.begin(), starts.end(),
                        [](const WheelTickets& start) { return !start.empty(); }));
    for (const WheelTickets& start : starts) {
        if (start.empty())
            continue;
        QVERIFY(VerifyWheel(params, start).Holds());
        for (const WheelTicket& ticket : start)
            QCOMPARE(qsizetype(ticket.size()), qsizetype(params.k));
    }
}

QTEST_GUILESS_MAIN(TestWheelOrbits)
#include "test_wheel_orbits.moc"

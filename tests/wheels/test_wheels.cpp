#include "runtime/Chances.h"
#include "wheels/WheelBound.h"
#include "wheels/WheelConstructions.h"
#include "wheels/WheelFile.h"
#include "wheels/WheelFormat.h"
#include "wheels/WheelSearch.h"
#include "wheels/WheelVerifier.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <random>
#include <set>

Q_DECLARE_METATYPE(WheelParams)
Q_DECLARE_METATYPE(WheelTickets)

namespace {

// The seven lines of the Fano plane: every pair of 1..7 lies on exactly one.
const WheelTickets kFano = {{1, 2, 4}, {2, 3, 5}, {3, 4, 6}, {4, 5, 7},
                            {1, 5, 6}, {2, 6, 7}, {1, 3, 7}};

// The definition itself, one m-set and one ticket at a time.
qint64 UnmetByHand(const WheelParams& p, const WheelTickets& tickets) {
    qint64 unmet = 0;
    std::vector<int> set(std::size_t(p.m));
    for (int i = 0; i < p.m; ++i)
        set[std::size_t(i)] = i + 1;
    while (true) {
        const bool met = std::any_of(tickets.begin(), tickets.end(), [&](const WheelTicket& t) {
            int shared = 0;
            for (const int n : t)
                shared += std::count(set.begin(), set.end(), n) > 0;
            return shared >= p.t;
        });
        unmet += !met;
        int i = p.m - 1;
        while (i >= 0 && set[std::size_t(i)] == p.v - p.m + i + 1)
            --i;
        if (i < 0)
            return unmet;
        ++set[std::size_t(i)];
        for (int j = i + 1; j < p.m; ++j)
            set[std::size_t(j)] = set[std::size_t(j - 1)] + 1;
    }
}

// What is wrong with a built wheel's tickets; empty when nothing is.
QString TicketFault(const WheelParams& p, const WheelTickets& tickets) {
    for (const WheelTicket& ticket : tickets) {
        if (int(ticket.size()) != p.TicketWidth())
            return QStringLiteral("ticket of %1 numbers").arg(ticket.size());
        if (!std::is_sorted(ticket.begin(), ticket.end()) ||
            std::adjacent_find(ticket.begin(), ticket.end()) != ticket.end())
            return QStringLiteral("ticket not ascending and distinct");
        if (ticket.front() < 1 || ticket.back() > p.v)
            return QStringLiteral("number outside 1..v");
    }
    if (!std::is_sorted(tickets.begin(), tickets.end()))
        return QStringLiteral("tickets out of order");
    return {};
}

WheelOptions Budget(qint64 moves, quint64 seed = 7) {
    WheelOptions options;
    options.seconds = 0;
    options.moves = moves;
    options.seed = seed;
    options.threads = 1;
    return options;
}

QString WriteFile(const QTemporaryDir& dir, const char* name, const QByteArray& text) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return {};
    return path;
}

} // namespace

class TestWheels : public QObject {
    Q_OBJECT

private slots:
    void verifierCountsUnmetSets_data();
    void verifierCountsUnmetSets();
    void verifierAgreesWithTheDefinition();
    void coverageNeverReadsWholeWhenASetIsUnmet();

    void boundsMatchPublishedValues_data();
    void boundsMatchPublishedValues();

    void refusesBadParameters_data();
    void refusesBadParameters();
    void builtWheelsVerify_data();
    void builtWheelsVerify();
    void smallOptimumIsReachedAndStops();
    void designsMeetTheBound_data();
    void designsMeetTheBound();
    void designsStartTheSearch();
    void designsWithSmallerTicketsGrowIntoCoverings_data();
    void designsWithSmallerTicketsGrowIntoCoverings();
    void joinsTakeTheCheapestGroupSizes();
    void turanTriplesMakeThreeIfFourWheels();
    void sixteenPointPlanesHoldEveryTripleOnce();
    void halvesDealtInTriplesMakeLargeCoverings();
    void cancelFromProgressStopsAtOnce();
    void sameSeedAndBudgetGiveTheSameWheel();
    void deadlineEndsACountedSearch();
    void wheelMapsOntoChosenNumbersSorted();

    void formatsWriteTheSameTickets();
    void readsTicketFiles_data();
    void readsTicketFiles();
    void checksTicketFilesWithExitStatus();
};

void TestWheels::verifierCountsUnmetSets_data() {
    QTest::addColumn<WheelParams>("params");
    QTest::addColumn<WheelTickets>("tickets");
    QTest::addColumn<qint64>("unmet");
    QTest::addColumn<qint64>("total");

    WheelTickets shortOne = kFano;
    shortOne.pop_back();
    WheelTickets repeated = kFano;
    repeated.back() = repeated.front();
    QTest::addRow("Fano plane covers all pairs") << WheelParams{7, 3, 2, 2} << kFano << 0LL << 21LL;
    // {1,3,7} gone: its three pairs are met by no other line.
    QTest::addRow("one ticket short") << WheelParams{7, 3, 2, 2} << shortOne << 3LL << 21LL;
    QTest::addRow("a ticket repeated") << WheelParams{7, 3, 2, 2} << repeated << 3LL << 21LL;
    // Any 3 of 1..6 put two in one half.
    QTest::addRow("halves, 2 if 3")
        << WheelParams{6, 3, 2, 3} << WheelTickets{{1, 2, 3}, {4, 5, 6}} << 0LL << 20LL;
    // With one half only, the 3-sets with at most one number in it: 1 + 3 * 3.
    QTest::addRow("one half, 2 if 3")
        << WheelParams{6, 3, 2, 3} << WheelTickets{{1, 2, 3}} << 10LL << 20LL;
    QTest::addRow("1 if 2, five numbers")
        << WheelParams{5, 2, 1, 2} << WheelTickets{{1, 2}, {3, 4}} << 0LL << 10LL;
    QTest::addRow("1 if 2, pairs of 3,4,5 unmet")
        << WheelParams{5, 2, 1, 2} << WheelTickets{{1, 2}} << 3LL << 10LL;
    WheelTicket low;
    WheelTicket high;
    for (int n = 1; n <= 35; ++n) {
        low.push_back(n);
        high.push_back(n + 35);
    }
    QTest::addRow("numbers past 64")
        << WheelParams{70, 35, 1, 1} << WheelTickets{low, high} << 0LL << 70LL;
    QTest::addRow("numbers past 64 unmet")
        << WheelParams{70, 35, 1, 1} << WheelTickets{low} << 35LL << 70LL;
}

void TestWheels::verifierCountsUnmetSets() {
    QFETCH(WheelParams, params);
    QFETCH(WheelTickets, tickets);
    QFETCH(qint64, unmet);
    QFETCH(qint64, total);
    const WheelVerdict verdict = VerifyWheel(params, tickets);
    QCOMPARE(verdict.unmet, unmet);
    QCOMPARE(verdict.total, total);
    QCOMPARE(verdict.Holds(), unmet == 0);
}

void TestWheels::verifierAgreesWithTheDefinition() {
    // Random tickets, so that partial covers of every shape are counted both ways.
    std::mt19937 rng(20);
    const WheelParams cases[] = {{9, 4, 2, 2},  {10, 5, 3, 3}, {11, 5, 2, 4},
                                 {12, 6, 3, 5}, {8, 4, 1, 3},  {66, 3, 2, 2}};
    for (const WheelParams& p : cases) {
        for (int count = 1; count <= 6; ++count) {
            WheelTickets tickets;
            for (int i = 0; i < count; ++i) {
                std::set<int> ticket;
                while (int(ticket.size()) < p.k)
                    ticket.insert(int(rng() % unsigned(p.v)) + 1);
                tickets.emplace_back(ticket.begin(), ticket.end());
            }
            QCOMPARE(VerifyWheel(p, tickets).unmet, UnmetByHand(p, tickets));
        }
    }
}

void TestWheels::coverageNeverReadsWholeWhenASetIsUnmet() {
    QCOMPARE(WheelFormat::CoveragePercent({0, 495}), QStringLiteral("100"));
    QCOMPARE(WheelFormat::CoveragePercent({1, 13983816}), QStringLiteral("99.9999"));
    QCOMPARE(WheelFormat::CoveragePercent({1, 3}), QStringLiteral("66.6666"));
    QCOMPARE(WheelFormat::CoveragePercent({10, 20}), QStringLiteral("50"));
}

void TestWheels::boundsMatchPublishedValues_data() {
    QTest::addColumn<WheelParams>("params");
    QTest::addColumn<qint64>("bound");
    // Schönheim's bound worked by hand, L(v,k,t) = ceil(v/k L(v-1,k-1,t-1)); for triples
    // covering pairs it is the covering number itself (published as C(n,3,2): 7, 12, 67, 100,
    // 150 for n = 7, 9, 20, 25, 30).
    QTest::addRow("C(7,3,2)") << WheelParams{7, 3, 2, 2} << 7LL;
    QTest::addRow("C(9,3,2)") << WheelParams{9, 3, 2, 2} << 12LL;
    QTest::addRow("C(20,3,2)") << WheelParams{20, 3, 2, 2} << 67LL;
    QTest::addRow("C(25,3,2)") << WheelParams{25, 3, 2, 2} << 100LL;
    QTest::addRow("C(30,3,2)") << WheelParams{30, 3, 2, 2} << 150LL;
    QTest::addRow("C(13,4,2) projective plane") << WheelParams{13, 4, 2, 2} << 13LL;
    // ceil(10/6 ceil(9/5 ceil(8/4))) = ceil(10/6 * 4) = 7
    QTest::addRow("C(10,6,3)") << WheelParams{10, 6, 3, 3} << 7LL;
    // ceil(12/6 ceil(11/5 ceil(10/4))) = 2 * 7 = 14
    QTest::addRow("C(12,6,3)") << WheelParams{12, 6, 3, 3} << 14LL;
    // ceil(10/6 ceil(9/5 ceil(8/4 ceil(7/3)))) = ceil(10/6 * 11) = 19
    QTest::addRow("C(10,6,4)") << WheelParams{10, 6, 4, 4} << 19LL;
    QTest::addRow("C(12,5,3)") << WheelParams{12, 5, 3, 3} << 27LL;
    // ceil(49/6 ceil(48/5 ceil(47/4))) = ceil(49/6 * 116) = 948
    QTest::addRow("C(49,6,3)") << WheelParams{49, 6, 3, 3} << 948LL;
    // Pairs of 13 by tickets of 5: every number is on 3 tickets (12 partners, 4 a ticket), and
    // ceil(13 * 3 / 5) = 8 tickets have 40 places, so one number is on 4 and meets some partner
    // twice, while that partner, on 3, meets every number once; so 9. Inside C(17,9,6) that
    // gives ceil(14/6 * 9) = 21, 45, 90 and ceil(17/9 * 90) = 170, not 155.
    QTest::addRow("C(13,5,2) one more") << WheelParams{13, 5, 2, 2} << 9LL;
    QTest::addRow("C(17,9,6) one more inside") << WheelParams{17, 9, 6, 6} << 170LL;
    QTest::addRow("one ticket holds all") << WheelParams{5, 6, 2, 3} << 1LL;
    // Lotto designs. 2 if 3 of six numbers: 20 three-sets, a ticket meets 10; the halves
    // reach it.
    QTest::addRow("L 2 if 3 of 6") << WheelParams{6, 3, 2, 3} << 2LL;
    // 1 if 4 of ten numbers by tickets of three: 7 numbers must be on tickets.
    QTest::addRow("L 1 if 4 of 10") << WheelParams{10, 3, 1, 4} << 3LL;
    // 3 if 6 of 49: a ticket meets 260,624 of the 13,983,816 six-sets (54 tickets); the
    // triples every six-set must hold number at least 1,666 by averaging (84 tickets of 20)
    // and 44/47 * 18,424 / 10 > 1,724 by de Caen's bound (87 tickets).
    QTest::addRow("L 3 if 6 of 49") << WheelParams{49, 6, 3, 6} << 87LL;
    // 2 if 6 of 59: the held pairs must give every number as many partners as five disjoint
    // cliques would; 11 + 11 + 11 + 11 + 15 ask least, 4 * 11 * 2 + 15 * 3 = 133 places on
    // tickets of 6, so 23 tickets (27 is the fewest possible). Of 49 numbers, 6 + 10 + 11 + 11
    // + 11: 6 + 86 = 92 places, 16 tickets.
    QTest::addRow("L 2 if 6 of 59") << WheelParams{59, 6, 2, 6} << 23LL;
    QTest::addRow("L 2 if 6 of 49") << WheelParams{49, 6, 2, 6} << 16LL;
}

void TestWheels::boundsMatchPublishedValues() {
    QFETCH(WheelParams, params);
    QFETCH(qint64, bound);
    QCOMPARE(WheelLowerBound(params), bound);
}

void TestWheels::refusesBadParameters_data() {
    QTest::addColumn<WheelParams>("params");
    QTest::addRow("no numbers") << WheelParams{0, 6, 3, 3};
    QTest::addRow("100 numbers") << WheelParams{100, 6, 3, 3};
    QTest::addRow("t above k") << WheelParams{12, 3, 4, 4};
    QTest::addRow("m below t") << WheelParams{12, 6, 3, 2};
    QTest::addRow("m above k") << WheelParams{12, 6, 3, 7};
    QTest::addRow("m above v") << WheelParams{4, 6, 3, 5};
    QTest::addRow("t zero") << WheelParams{12, 6, 0, 3};
    // 71 million five-sets: more than the search holds.
    QTest::addRow("too large") << WheelParams{99, 10, 5, 5};
}

void TestWheels::refusesBadParameters() {
    QFETCH(WheelParams, params);
    const WheelResult result = BuildWheel(params, Budget(1000));
    QVERIFY(!result.error.isEmpty());
    QVERIFY(result.tickets.empty());
}

void TestWheels::builtWheelsVerify_data() {
    QTest::addColumn<WheelParams>("params");
    QTest::addColumn<qint64>("moves");
    QTest::addRow("C(8,4,3)") << WheelParams{8, 4, 3, 3} << 20000LL;
    QTest::addRow("C(11,5,2)") << WheelParams{11, 5, 2, 2} << 20000LL;
    QTest::addRow("L 3 if 4 of 10") << WheelParams{10, 5, 3, 4} << 20000LL;
    QTest::addRow("L 2 if 3 of 12") << WheelParams{12, 6, 2, 3} << 20000LL;
    QTest::addRow("1 if 3 of 20") << WheelParams{20, 6, 1, 3} << 0LL;
    QTest::addRow("1 if 2 past 64") << WheelParams{80, 10, 1, 2} << 0LL;
    QTest::addRow("fewer numbers than a ticket") << WheelParams{4, 6, 2, 3} << 0LL;
    QTest::addRow("as many numbers as a ticket") << WheelParams{6, 6, 3, 3} << 0LL;
    // 14 million six-sets: built as a join of two group coverings.
    QTest::addRow("L 3 if 6 of 49 joined") << WheelParams{49, 6, 3, 6} << 2000LL;
}

void TestWheels::builtWheelsVerify() {
    QFETCH(WheelParams, params);
    QFETCH(qint64, moves);
    const WheelResult result = BuildWheel(params, Budget(moves));
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    QVERIFY(!result.tickets.empty());
    QCOMPARE(TicketFault(params, result.tickets), QString());
    QCOMPARE(result.verdict.unmet, 0);
    QVERIFY(VerifyWheel(params, result.tickets).Holds());
    QVERIFY(qint64(result.tickets.size()) >= result.lowerBound);
}

void TestWheels::smallOptimumIsReachedAndStops() {
    // Seven tickets are the bound for pairs of seven numbers, and the Fano plane reaches it.
    const WheelResult result = BuildWheel({7, 3, 2, 2}, Budget(10'000'000));
    QCOMPARE(result.tickets.size(), std::size_t(7));
    QCOMPARE(result.stop, WheelStop::ReachedBound);
    QVERIFY(result.moves < 10'000'000);
}

void TestWheels::designsMeetTheBound_data() {
    QTest::addColumn<WheelParams>("params");
    QTest::addColumn<int>("size");
    QTest::addRow("Golay octads, 5 if 5 of 24") << WheelParams{24, 8, 5, 5} << 759;
    QTest::addRow("4 if 4 of 23") << WheelParams{23, 7, 4, 4} << 253;
    QTest::addRow("3 if 3 of 22") << WheelParams{22, 6, 3, 3} << 77;
    QTest::addRow("inversive plane of order 3") << WheelParams{10, 4, 3, 3} << 30;
    QTest::addRow("inversive plane of order 5") << WheelParams{26, 6, 3, 3} << 130;
    QTest::addRow("inversive plane of order 7") << WheelParams{50, 8, 3, 3} << 350;
    QTest::addRow("projective plane of order 2") << WheelParams{7, 3, 2, 2} << 7;
    QTest::addRow("projective plane of order 7") << WheelParams{57, 8, 2, 2} << 57;
    QTest::addRow("affine plane of order 7") << WheelParams{49, 7, 2, 2} << 56;
}

void TestWheels::designsMeetTheBound() {
    // Every t-set met at the Schönheim bound: each lies in exactly one ticket.
    QFETCH(WheelParams, params);
    QFETCH(int, size);
    const WheelTickets design = SteinerWheel(params);
    QCOMPARE(int(design.size()), size);
    QCOMPARE(SchoenheimBound(params.v, params.k, params.t), qint64(size));
    QCOMPARE(TicketFault(params, design), QString());
    QCOMPARE(VerifyWheel(params, design).unmet, 0);
}

void TestWheels::designsStartTheSearch() {
    // A design is the answer at once; a few numbers fewer or more, it is a start to improve on.
    const WheelResult exact = BuildWheel({22, 6, 3, 3}, Budget(1000));
    QCOMPARE(exact.tickets.size(), std::size_t(77));
    QCOMPARE(exact.stop, WheelStop::ReachedBound);
    QCOMPARE(exact.moves, 0);

    const WheelParams fewer{20, 6, 3, 3};
    const WheelTickets seed = WheelFromLargerDesign(fewer);
    QVERIFY(!seed.empty() && seed.size() <= 77);
    QCOMPARE(TicketFault(fewer, seed), QString());
    QCOMPARE(VerifyWheel(fewer, seed).unmet, 0);
    const WheelResult built = BuildWheel(fewer, Budget(1000));
    QVERIFY(built.tickets.size() <= seed.size());
    QVERIFY(built.verdict.Holds());

    // One number more than the design: its 77 tickets and, for the new number, a covering of
    // the pairs of the other 22 in tickets of 5 make 104, which is the bound.
    const WheelResult grown = BuildWheel({23, 6, 3, 3}, Budget(1000));
    QCOMPARE(grown.tickets.size(), std::size_t(104));
    QCOMPARE(grown.stop, WheelStop::ReachedBound);
    QVERIFY(grown.verdict.Holds());

    // "3 if 6" of 49: the designs on 22 and 22 numbers and 21 tickets holding the other 5.
    const WheelResult joined = BuildWheel({49, 6, 3, 6}, Budget(1000));
    QCOMPARE(joined.tickets.size(), std::size_t(175));
    // Its groups are at their bounds long before any limit, the whole is not.
    QCOMPARE(joined.stop, WheelStop::Exhausted);
    QCOMPARE(TicketFault(joined.params, joined.tickets), QString());
    QVERIFY(joined.verdict.Holds());

    // "3 if 6" of 44: six drawn numbers put 3 among 22 of them or 4 among the other 22, so the
    // design on 22 stands beside a "3 if 4" wheel of 22. Joins of coverings alone come to
    // about 150 tickets.
    const WheelResult mixed = BuildWheel({44, 6, 3, 6}, Budget(1000));
    QVERIFY2(mixed.tickets.size() <= 77 + 56, QByteArray::number(qsizetype(mixed.tickets.size())));
    QVERIFY(mixed.verdict.Holds());
    // The budget counts moves of the whole wheel; a move of the "3 if 4" group costs about
    // 500 times less, so its share of 1,000 buys it hundreds of thousands of its own.
    QVERIFY2(mixed.moves > 100'000, QByteArray::number(mixed.moves));

    QVERIFY(SteinerWheel({22, 6, 3, 4}).empty());
    QVERIFY(WheelFromLargerDesign({18, 6, 3, 3}).empty());
}

void TestWheels::designsWithSmallerTicketsGrowIntoCoverings_data() {
    QTest::addColumn<WheelParams>("params");
    // One row for each kind of design; the lines of an affine plane come unsorted.
    QTest::newRow("projective plane of order 3") << WheelParams{13, 5, 3, 3};
    QTest::newRow("affine plane of order 5") << WheelParams{25, 6, 3, 3};
    QTest::newRow("Golay design on 22") << WheelParams{22, 7, 4, 4};
}

void TestWheels::designsWithSmallerTicketsGrowIntoCoverings() {
    QFETCH(WheelParams, params);
    const WheelTickets wheel = WheelFromSmallerTickets(params);
    QVERIFY(!wheel.empty());
    QCOMPARE(TicketFault(params, wheel), QString());
    QCOMPARE(VerifyWheel(params, wheel).unmet, 0);
    QVERIFY(WheelFromSmallerTickets({20, 9, 6, 6}).empty());
}

void TestWheels::joinsTakeTheCheapestGroupSizes() {
    // "2 if 6" of 59 numbers: any five groups hold 2 of the 6 drawn numbers in one. Split
    // evenly (12 + 12 + 12 + 12 + 11) the groups' pair coverings take 30 tickets; 9 numbers
    // take 3 and 13 or 14 take 7, so 9 + 9 + 13 + 14 + 14 take 27, which is proved to be the
    // fewest any wheel can have.
    const WheelResult result = BuildWheel({59, 6, 2, 6}, Budget(1000));
    QCOMPARE(result.tickets.size(), std::size_t(27));
    QCOMPARE(TicketFault(result.params, result.tickets), QString());
    QVERIFY(result.verdict.Holds());
}

void TestWheels::turanTriplesMakeThreeIfFourWheels() {
    // The triples themselves as tickets of three: every four numbers must hold one, with the
    // parts even or not, and they must be far from all triples.
    for (const int v : {4, 7, 11, 12}) {
        WheelTickets triples;
        for (int a = 1; a <= v; ++a) {
            for (int b = a + 1; b <= v; ++b) {
                for (int c = b + 1; c <= v; ++c) {
                    NumberMask set;
                    set.Add(a - 1);
                    set.Add(b - 1);
                    set.Add(c - 1);
                    if (InTuranTriples(v, set))
                        triples.push_back({a, b, c});
                }
            }
        }
        QCOMPARE(VerifyWheel({v, 3, 3, 4}, triples).unmet, 0);
        QVERIFY(quint64(triples.size()) * 2 < *Chances::Binomial(v, 3));
    }

    // "3 if 4" of 40 numbers with tickets of six, on this budget: 444 tickets searched over all
    // 4-sets alone; with Turán's triples covered, 374 from a greedy start and 322 from pair
    // coverings of each part beside the pairs of the next.
    const WheelResult result = BuildWheel({40, 6, 3, 4}, Budget(20000));
    QVERIFY2(result.tickets.size() <= 350, QByteArray::number(qsizetype(result.tickets.size())));
    QCOMPARE(TicketFault(result.params, result.tickets), QString());
    QVERIFY(result.verdict.Holds());

    // Of 48 numbers, the affine planes of each part of 16 beside the pairs of the next give
    // 480 tickets; pair coverings shuffled afresh give 594 on this budget.
    const WheelResult planes = BuildWheel({48, 6, 3, 4}, Budget(1000));
    QVERIFY2(planes.tickets.size() <= 480, QByteArray::number(qsizetype(planes.tickets.size())));
    QVERIFY(planes.verdict.Holds());
}

void TestWheels::sixteenPointPlanesHoldEveryTripleOnce() {
    // 20 lines hold the 120 pairs and 140 lines the 560 triples, so if every one is held, each
    // is held once.
    const std::vector<WheelTickets> planes = SixteenPointAffinePlanes();
    QCOMPARE(planes.size(), std::size_t(7));
    WheelTickets lines;
    for (const WheelTickets& plane : planes) {
        QCOMPARE(plane.size(), std::size_t(20));
        WheelTickets numbered;
        for (WheelTicket line : plane) {
            for (int& point : line)
                ++point;
            numbered.push_back(line);
        }
        QCOMPARE(VerifyWheel({16, 4, 2, 2}, numbered).unmet, 0);
        lines.insert(lines.end(), numbered.begin(), numbered.end());
    }
    QCOMPARE(VerifyWheel({16, 4, 3, 3}, lines).unmet, 0);
}

void TestWheels::halvesDealtInTriplesMakeLargeCoverings() {
    // Every dealing puts each point in a triple, and the dealings together hold every pair:
    // with n a multiple of 3 or not, where the last triple is filled up with dealt points.
    // Four points need two dealings, and a point may be dealt twice in one of them.
    for (const auto& [n, classes] : {std::pair{4, 2}, std::pair{24, 13}, std::pair{25, 13}}) {
        const std::vector<WheelTickets> dealings =
            ResolvableTriples(n, classes, 1, [] { return false; });
        QCOMPARE(int(dealings.size()), classes);
        WheelTickets triples;
        for (const WheelTickets& dealing : dealings) {
            std::set<int> dealt;
            for (WheelTicket triple : dealing) {
                for (int& point : triple) {
                    dealt.insert(point);
                    ++point;
                }
                triples.push_back(triple);
            }
            QCOMPARE(int(dealt.size()), n);
            QCOMPARE(int(dealing.size()), (n + 2) / 3);
        }
        std::sort(triples.begin(), triples.end());
        QCOMPARE(TicketFault({n, 3, 2, 2}, triples), QString());
        QCOMPARE(VerifyWheel({n, 3, 2, 2}, triples).unmet, 0);
    }
    QVERIFY(ResolvableTriples(24, 13, 1, [] { return true; }).empty());

    // "3 if 3" of 49 numbers with tickets of six, on this budget: 1,370 tickets from the
    // greedy wheel; about 1,190 from the dealings of halves of 24 and 25 numbers beside each
    // other and a covering of each half.
    const WheelResult halves = BuildWheel({49, 6, 3, 3}, Budget(1000));
    QVERIFY2(halves.tickets.size() <= 1250, QByteArray::number(qsizetype(halves.tickets.size())));
    QCOMPARE(TicketFault(halves.params, halves.tickets), QString());
    QVERIFY(halves.verdict.Holds());
}

void TestWheels::cancelFromProgressStopsAtOnce() {
    // A cancel at the first report with a wheel (the greedy one) must end the search before
    // its first move and leave that wheel; a cancel at a report made while the greedy wheel is
    // still being built leaves none. No report may follow a cancel. "3 if 4" starts with a
    // covering of Turán's triples, with searches of its own.
    for (const WheelParams& params : {WheelParams{12, 6, 3, 3}, WheelParams{30, 6, 3, 4}}) {
        for (const bool atFirstWheel : {true, false}) {
            std::atomic_bool cancel{false};
            int cancelledAt = -1;
            int late = 0;
            WheelOptions options = Budget(10'000'000);
            options.cancel = &cancel;
            options.progress = [&](const WheelProgress& progress) {
                if (cancel) {
                    ++late;
                } else if (!atFirstWheel || progress.bestSize > 0) {
                    cancelledAt = progress.bestSize;
                    cancel = true;
                }
            };
            const WheelResult result = BuildWheel(params, options);
            QCOMPARE(result.stop, WheelStop::Cancelled);
            QCOMPARE(result.moves, 0);
            QCOMPARE(late, 0);
            QCOMPARE(int(result.tickets.size()), cancelledAt);
            if (atFirstWheel)
                QVERIFY(VerifyWheel(result.params, result.tickets).Holds());
            else
                QCOMPARE(cancelledAt, 0);
        }
    }
}

void TestWheels::sameSeedAndBudgetGiveTheSameWheel() {
    const WheelResult first = BuildWheel({13, 5, 3, 4}, Budget(30000, 99));
    const WheelResult second = BuildWheel({13, 5, 3, 4}, Budget(30000, 99));
    QVERIFY(!first.tickets.empty());
    QCOMPARE(first.tickets, second.tickets);
    QCOMPARE(first.moves, second.moves);
}

void TestWheels::deadlineEndsACountedSearch() {
    // A move budget no search gets through, on a wheel that never reaches its bound: only the
    // deadline can end it, and it must leave the best wheel so far.
    WheelOptions options = Budget(qint64(1) << 50);
    options.deadline = 0.3;
    const WheelResult result = BuildWheel({17, 9, 6, 6}, options);
    QCOMPARE(result.stop, WheelStop::Limit);
    QVERIFY(!result.tickets.empty());
    QVERIFY(result.verdict.Holds());
}

void TestWheels::wheelMapsOntoChosenNumbersSorted() {
    const WheelTickets tickets = {{1, 3, 4}, {1, 2, 4}};
    const QList<QList<int>> mapped = MapWheelOnto(tickets, {40, 7, 22, 13});
    // 7, 13, 22, 40 in order: 1,3,4 -> 7,22,40 and 1,2,4 -> 7,13,40.
    QCOMPARE(mapped, (QList<QList<int>>{{7, 13, 40}, {7, 22, 40}}));
}

void TestWheels::formatsWriteTheSameTickets() {
    WheelResult result;
    result.params = {4, 3, 2, 2};
    result.lowerBound = 3;
    result.seconds = 1.234;
    result.verdict = {0, 6};
    const QList<QList<int>> tickets = {{3, 8, 15}, {3, 8, 21}, {3, 15, 21}, {8, 15, 21}};
    QCOMPARE(WheelFormat::FormatWheel(result, tickets, WheelFormat::Format::Text),
             QByteArray("3, 8, 15\n3, 8, 21\n3, 15, 21\n8, 15, 21\n"));
    QCOMPARE(WheelFormat::FormatWheel(result, tickets, WheelFormat::Format::Csv),
             QByteArray("ticket,n1,n2,n3\n1,3,8,15\n2,3,8,21\n3,3,15,21\n4,8,15,21\n"));
    QCOMPARE(WheelFormat::FormatWheel(result, tickets, WheelFormat::Format::Json),
             QByteArray("{\"v\":4,\"k\":3,\"t\":2,\"m\":2,\"tickets\":[[3,8,15],[3,8,21],[3,15,"
                        "21],[8,15,21]],\"lower_bound\":3,\"unmet\":0,\"seconds\":1.23}\n"));
    QCOMPARE(WheelFormat::FormatNamed(u"JSON"), WheelFormat::Format::Json);
    QVERIFY(!WheelFormat::FormatNamed(u"xml"));
    QCOMPARE(WheelFormat::SizeText(15, 15),
             QStringLiteral("15 tickets; no wheel can have fewer than 15"));
    QCOMPARE(WheelFormat::SizeText(163, 87), QStringLiteral("163 tickets; at least 87 are needed"));
    QCOMPARE(WheelFormat::SizeText(1, 1),
             QStringLiteral("1 ticket; no wheel can have fewer than 1"));
    QCOMPARE(WheelFormat::SizeText(2, 1), QStringLiteral("2 tickets; at least 1 is needed"));
}

void TestWheels::readsTicketFiles_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("numbers");
    QTest::addRow("blanks, commas, blank lines and CRLF")
        << QByteArray("3 8 15\r\n\r\n3,8, 21\n  3 ,15\t21\n") << QString() << 4;
    QTest::addRow("not a number") << QByteArray("3 8 15\n3 8 x\n")
                                  << QStringLiteral("line 2: \"x\" is not a number from 0 to 9999.")
                                  << 0;
    QTest::addRow("short ticket") << QByteArray("3 8\n")
                                  << QStringLiteral("line 1: 2 numbers, but a ticket holds 3.")
                                  << 0;
    QTest::addRow("repeated number")
        << QByteArray("\n3 8 3\n") << QStringLiteral("line 2: 3 appears twice on the ticket.") << 0;
    QTest::addRow("empty") << QByteArray(" \n\n")
                           << QStringLiteral("There are no tickets to check.") << 0;
}

void TestWheels::readsTicketFiles() {
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    QFETCH(int, numbers);
    const WheelFileTickets read = ReadWheelText(text, 3);
    QCOMPARE(read.error, error);
    QCOMPARE(read.numbers.size(), numbers);
    if (error.isEmpty()) {
        QCOMPARE(read.numbers, (QList<int>{3, 8, 15, 21}));
        QCOMPARE(read.tickets, (WheelTickets{{1, 2, 3}, {1, 2, 4}, {1, 3, 4}}));
    }
}

void TestWheels::checksTicketFilesWithExitStatus() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString whole = WriteFile(dir, "whole.txt", "3 8 15\n3 8 21\n3 15 21\n8 15 21\n");
    const QString missing = WriteFile(dir, "missing.txt", "3 8 15\n3 8 21\n3 15 21\n");
    const QString bad = WriteFile(dir, "bad.txt", "3 8 15 21\n");

    WheelFileCheck check = CheckWheelFile(whole, 3, 2, 2);
    QCOMPARE(check.exitCode, 0);
    QCOMPARE(check.output, QStringLiteral("unmet: 0 of 6\ncoverage: 100%\n"));
    // Without 8 15 21, that three-set alone of the four is unmet.
    check = CheckWheelFile(missing, 3, 3, 3);
    QCOMPARE(check.exitCode, 1);
    QCOMPARE(check.output, QStringLiteral("unmet: 1 of 4\ncoverage: 75%\n"));
    check = CheckWheelFile(bad, 3, 2, 2);
    QCOMPARE(check.exitCode, 2);
    QVERIFY(check.output.isEmpty());
    QVERIFY(check.error.startsWith(QStringLiteral("line 1: ")));
    check = CheckWheelFile(dir.filePath(QStringLiteral("none.txt")), 3, 2, 2);
    QCOMPARE(check.exitCode, 2);
    QVERIFY(!check.error.isEmpty());
    check = CheckWheelFile(whole, 3, 2, 4);
    QCOMPARE(check.exitCode, 2);
    QVERIFY(!check.error.isEmpty());
}

QTEST_GUILESS_MAIN(TestWheels)
#include "test_wheels.moc"

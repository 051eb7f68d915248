#include "wheels/WheelProof.h"
#include "wheels/WheelVerifier.h"

#include <QTest>

#include <atomic>
#include <functional>

Q_DECLARE_METATYPE(WheelParams)

namespace {

// Every ticket of k numbers from 1..v, in order.
WheelTickets EveryTicket(int v, int k) {
    WheelTickets all;
    WheelTicket ticket;
    const std::function<void(int)> grow = [&](int next) {
        if (int(ticket.size()) == k) {
            all.push_back(ticket);
            return;
        }
        for (int n = next; n <= v; ++n) {
            ticket.push_back(n);
            grow(n + 1);
            ticket.pop_back();
        }
    };
    grow(1);
    return all;
}

// Whether some `size` of `all` make a wheel, trying every choice.
bool AnyWheelOf(const WheelParams& p, const WheelTickets& all, int size) {
    WheelTickets chosen;
    const std::function<bool(std::size_t)> pick = [&](std::size_t from) {
        if (int(chosen.size()) == size)
            return VerifyWheel(p, chosen).Holds();
        for (std::size_t i = from; i < all.size(); ++i) {
            chosen.push_back(all[i]);
            if (pick(i + 1))
                return true;
            chosen.pop_back();
        }
        return false;
    };
    return pick(0);
}

} // namespace

class TestWheelProof : public QObject {
    Q_OBJECT

private slots:
    void provesPublishedMinima_data();
    void provesPublishedMinima();
    void agreesWithTryingEveryWheel_data();
    void agreesWithTryingEveryWheel();
    void budgetThatRunsOutClaimsNothing();
    void ignoresAKnownWheelThatIsNotOne();
    void cancelStopsBeforeClaiming();
    void refusesWhatItCannotSearch();
};

void TestWheelProof::provesPublishedMinima_data() {
    QTest::addColumn<WheelParams>("params");
    QTest::addColumn<bool>("fromEveryTicket");
    QTest::addColumn<int>("smallest");
    QTest::addColumn<QString>("text");
    // The Fano plane and C(8,4,3) meet the bound; the rest need a size below the first wheel
    // ruled out: C(8,5,3) = 8 and C(9,6,4) = 12 (the bound says 7 and 11), and
    // "3 if 4" of ten numbers with tickets of six.
    QTest::addRow("C(7,3,2)") << WheelParams{7, 3, 2, 2} << false << 7
                              << "7 numbers, 2 if 2: 7 tickets; no wheel can have fewer";
    QTest::addRow("C(8,4,3)") << WheelParams{8, 4, 3, 3} << false << 14
                              << "8 numbers, 3 if 3: 14 tickets; no wheel can have fewer";
    QTest::addRow("C(8,5,3)") << WheelParams{8, 5, 3, 3} << false << 8
                              << "8 numbers, 3 if 3: 8 tickets; no wheel can have fewer";
    QTest::addRow("C(9,6,4)") << WheelParams{9, 6, 4, 4} << false << 12
                              << "9 numbers, 4 if 4: 12 tickets; no wheel can have fewer";
    QTest::addRow("L(10,6,4,3)") << WheelParams{10, 6, 3, 4} << false << 4
                                 << "10 numbers, 3 if 4: 4 tickets; no wheel can have fewer";
    // Started from every ticket there is, the search itself has to come down to the least.
    QTest::addRow("C(7,3,2) from every ticket")
        << WheelParams{7, 3, 2, 2} << true << 7
        << "7 numbers, 2 if 2: 7 tickets; no wheel can have fewer";
    QTest::addRow("C(8,5,3) from every ticket")
        << WheelParams{8, 5, 3, 3} << true << 8
        << "8 numbers, 3 if 3: 8 tickets; no wheel can have fewer";
    QTest::addRow("one ticket holds all") << WheelParams{5, 6, 3, 3} << false << 1
                                          << "5 numbers, 3 if 3: 1 ticket; no wheel can have fewer";
}

void TestWheelProof::provesPublishedMinima() {
    QFETCH(WheelParams, params);
    QFETCH(bool, fromEveryTicket);
    QFETCH(int, smallest);
    QFETCH(QString, text);
    WheelProofOptions options;
    if (fromEveryTicket)
        options.known = EveryTicket(params.v, params.k);
    const WheelProofResult result = ProveSmallestWheel(params, options);
    QVERIFY(result.Proved());
    QCOMPARE(qsizetype(result.tickets.size()), qsizetype(smallest));
    QCOMPARE(result.atLeast, qint64(smallest));
    QVERIFY(VerifyWheel(params, result.tickets).Holds());
    for (const WheelTicket& ticket : result.tickets)
        QCOMPARE(qsizetype(ticket.size()), qsizetype(params.k));
    QCOMPARE(WheelProofText(result), text);
}

// Small enough that every choice of one ticket fewer can be tried: none may be a wheel.
void TestWheelProof::agreesWithTryingEveryWheel_data() {
    QTest::addColumn<WheelParams>("params");
    QTest::addRow("C(6,3,2)") << WheelParams{6, 3, 2, 2};
    QTest::addRow("C(6,4,3)") << WheelParams{6, 4, 3, 3};
    QTest::addRow("C(7,5,3)") << WheelParams{7, 5, 3, 3};
    QTest::addRow("L(7,3,3,2)") << WheelParams{7, 3, 2, 3};
    QTest::addRow("L(7,4,4,3)") << WheelParams{7, 4, 3, 4};
    QTest::addRow("L(8,3,3,2)") << WheelParams{8, 3, 2, 3};
}

void TestWheelProof::agreesWithTryingEveryWheel() {
    QFETCH(WheelParams, params);
    const WheelProofResult result = ProveSmallestWheel(params);
    QVERIFY(result.Proved());
    const int size = int(result.tickets.size());
    QVERIFY(VerifyWheel(params, result.tickets).Holds());
    QVERIFY(!AnyWheelOf(params, EveryTicket(params.v, params.k), size - 1));
}

void TestWheelProof::budgetThatRunsOutClaimsNothing() {
    // C(10,5,3) is 17, the bound 14: a few thousand nodes cannot rule out 16.
    const WheelParams params{10, 5, 3, 3};
    WheelProofOptions options;
    options.nodes = 5000;
    const WheelProofResult result = ProveSmallestWheel(params, options);
    QCOMPARE(result.outcome, WheelProofOutcome::Unfinished);
    QVERIFY(VerifyWheel(params, result.tickets).Holds());
    QCOMPARE(result.atLeast, qint64(14));
    QVERIFY(qint64(result.tickets.size()) > result.atLeast);
    const QString text = WheelProofText(result);
    QVERIFY2(!text.contains(QStringLiteral("no wheel can have fewer;")), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("no wheel can have fewer than 14, and the search for a "
                                          "smaller one ran out of its budget")),
             qPrintable(text));
}

void TestWheelProof::ignoresAKnownWheelThatIsNotOne() {
    // Tickets of all eight numbers meet everything but are no wheel of tickets of five; nor
    // is a wheel that leaves sets unmet.
    WheelProofOptions wide;
    wide.known = {{1, 2, 3, 4, 5, 6, 7, 8}};
    WheelProofOptions unmet;
    unmet.known = {{1, 2, 3, 4, 5}};
    for (const WheelProofOptions& options : {wide, unmet}) {
        const WheelProofResult result = ProveSmallestWheel({8, 5, 3, 3}, options);
        QVERIFY(result.Proved());
        QCOMPARE(qsizetype(result.tickets.size()), qsizetype(8));
        QVERIFY(VerifyWheel({8, 5, 3, 3}, result.tickets).Holds());
    }
}

void TestWheelProof::cancelStopsBeforeClaiming() {
    std::atomic_bool cancel{true};
    WheelProofOptions options;
    options.cancel = &cancel;
    options.known = EveryTicket(8, 5);
    const WheelProofResult result = ProveSmallestWheel({8, 5, 3, 3}, options);
    QCOMPARE(result.outcome, WheelProofOutcome::Cancelled);
    QVERIFY(WheelProofText(result).contains(QStringLiteral("stopped before")));
}

void TestWheelProof::refusesWhatItCannotSearch() {
    const WheelProofResult large = ProveSmallestWheel({20, 6, 4, 4});
    QCOMPARE(large.outcome, WheelProofOutcome::TooLarge);
    QVERIFY(large.tickets.empty());
    QVERIFY(WheelProofText(large).contains(QStringLiteral("a smaller one may exist")));
    const WheelProofResult bad = ProveSmallestWheel({10, 6, 7, 7});
    QCOMPARE(bad.outcome, WheelProofOutcome::TooLarge);
    QVERIFY(!WheelProofText(bad).isEmpty());
}

QTEST_GUILESS_MAIN(TestWheelProof)
#include "test_wheel_proof.moc"

#include "dialogs/BackgroundRun.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

// The worker thread of a window: the job runs off the window's thread, its result comes back
// on it, Cancel reaches a job that asks, and a run whose owner ends hands nothing back.
class TestBackgroundRun : public QObject {
    Q_OBJECT

    struct Outcome {
        bool offTheOwnersThread = false;
        bool cancelled = false;
        int reports = 0;
    };

    // A job that reports ten steps and stops early once its run is cancelled.
    static std::function<Outcome(BackgroundRun::Step&)> TenSteps(QThread* owner) {
        return [owner](BackgroundRun::Step& step) {
            Outcome outcome;
            outcome.offTheOwnersThread = QThread::currentThread() != owner;
            for (int done = 1; done <= 10; ++done) {
                ++outcome.reports;
                if (!step.Progress(done, 10)) {
                    outcome.cancelled = true;
                    break;
                }
            }
            return outcome;
        };
    }

private slots:
    void resultComesBackOnTheOwnersThread_data() {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("reports");
        QTest::addRow("run to its end") << false << 10;
        QTest::addRow("cancelled at the third step") << true << 3;
    }
    void resultComesBackOnTheOwnersThread() {
        QFETCH(bool, cancel);
        QFETCH(int, reports);
        BackgroundRun run;
        run.HoldAtProgress(3);
        QSignalSpy held(&run, &BackgroundRun::Held);
        QSignalSpy finished(&run, &BackgroundRun::Finished);
        QSignalSpy progressed(&run, &BackgroundRun::Progressed);
        std::optional<Outcome> got;
        bool doneOnOwner = false;
        QVERIFY(run.Start(TenSteps(QThread::currentThread()),
                          std::function<void(Outcome &&)>([&](Outcome&& outcome) {
                              doneOnOwner = QThread::currentThread() == thread();
                              got = outcome;
                          })));
        QVERIFY(run.Running());
        QVERIFY(!run.Start(TenSteps(QThread::currentThread()),
                           std::function<void(Outcome &&)>([](Outcome&&) {}))); // one at a time
        QVERIFY(held.wait(120000));
        // The report the worker waits in has reached this thread.
        QVERIFY(!progressed.isEmpty());
        QCOMPARE(progressed.last().at(0).toLongLong(), 3);
        QVERIFY(!got);
        if (cancel)
            run.Cancel();
        else
            run.Release();
        QVERIFY(finished.wait(120000));
        QVERIFY(got.has_value());
        QVERIFY(doneOnOwner);
        QVERIFY(got->offTheOwnersThread);
        QCOMPARE(got->cancelled, cancel);
        QCOMPARE(got->reports, reports);
        QVERIFY(!run.Running());
        QCOMPARE(progressed.last().at(0).toLongLong(), qint64(reports));
    }

    // The end of the owner cancels the job, waits for it and hands nothing back.
    void endingTheOwnerCancelsAndHandsNothingBack() {
        std::atomic<bool> jobEnded = false;
        bool handedBack = false;
        {
            BackgroundRun run;
            run.HoldAtProgress(1);
            QSignalSpy held(&run, &BackgroundRun::Held);
            QVERIFY(run.Start(
                std::function<bool(BackgroundRun::Step&)>([&jobEnded](BackgroundRun::Step& step) {
                    const bool went = step.Progress(1, 2);
                    jobEnded = true;
                    return went;
                }),
                std::function<void(bool&&)>([&handedBack](bool&&) { handedBack = true; })));
            QVERIFY(held.wait(120000));
        }
        QVERIFY(jobEnded);
        QCoreApplication::processEvents();
        QVERIFY(!handedBack);
    }
};

QTEST_MAIN(TestBackgroundRun)
#include "test_backgroundrun.moc"

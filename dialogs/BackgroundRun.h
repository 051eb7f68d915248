#pragma once

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QThread;

// One job at a time on a worker thread of its own, for a window that must stay responsive
// while it runs: progress comes back as a signal, Cancel asks the job to stop, and the result
// is handed to the window on the window's own thread. The end of this object (the window
// closing) cancels the job and waits for it, and then hands nothing back.
//
// The job must share nothing with the window that is not safe across threads: it opens its
// own database connections and works on copies.
class BackgroundRun : public QObject {
    Q_OBJECT

public:
    // What a job sees of its run, on the worker thread.
    class Step {
    public:
        // Tells the window how far the job has come; false once the run is cancelled, and the
        // job should then stop and keep nothing.
        bool Progress(qint64 done, qint64 total);
        bool Cancelled() const;
        // The flag Cancelled() reads, for a job whose own loop watches an atomic flag.
        const std::atomic<bool>& CancelFlag() const;

    private:
        friend class BackgroundRun;
        explicit Step(BackgroundRun& run) : m_Run(run) {}
        BackgroundRun& m_Run;
    };

    explicit BackgroundRun(QObject* parent = nullptr);
    ~BackgroundRun() override;

    // Starts `job` on a worker thread unless one is running (false then). `done` receives the
    // job's result on this object's thread, cancelled or not, after the last Progressed.
    template <class Result>
    bool Start(std::function<Result(Step&)> job, std::function<void(Result&&)> done) {
        auto result = std::make_shared<std::optional<Result>>();
        return StartJob([job = std::move(job), result](Step& step) { result->emplace(job(step)); },
                        [done = std::move(done), result] { done(std::move(**result)); });
    }

    bool Running() const { return m_Worker != nullptr; }
    // Asks the job to stop; its result still comes to `done`.
    void Cancel();
    // Asks the job to stop and waits for it: its result has come to `done` when this returns.
    // For a window that must show the outcome before it does anything else (Esc during a run).
    void Stop();
    bool CancelRequested() const { return m_Cancelled; }

    // A test seam: the worker waits inside its `count`-th report of progress, after that
    // report has reached the window, until Release() or Cancel(); Held() says it waits. So a
    // test sees the state of a run under way without depending on the machine's speed.
    void HoldAtProgress(int count) { m_HoldAt = count; }
    void Release();

signals:
    void Progressed(qint64 done, qint64 total);
    void Held();
    void Finished();

private:
    bool StartJob(std::function<void(Step&)> job, std::function<void()> done);
    bool Report(qint64 done, qint64 total);
    // Hands the ended job's result over, once: run by the worker's end, or by Stop().
    void Finish(quint64 run);

    std::unique_ptr<QThread> m_Worker;
    std::function<void()> m_PendingDone;
    // Counts the jobs started: the late end of a job Stop() has handed over already is not
    // taken for the end of the job after it.
    quint64 m_Runs = 0;
    std::atomic<bool> m_Cancelled = false;
    // The latest progress; a report already on its way to the window is not sent again, so a
    // fast job does not flood the window's event queue.
    std::atomic<qint64> m_LastDone = 0;
    std::atomic<qint64> m_LastTotal = 0;
    std::atomic<bool> m_ReportPending = false;
    int m_HoldAt = 0;
    int m_Reports = 0; // on the worker
    std::mutex m_HoldMutex;
    std::condition_variable m_HoldWake;
    bool m_Released = false;
};

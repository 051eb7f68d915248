#include "dialogs/BackgroundRun.h"

#include <QThread>

bool BackgroundRun::Step::Progress(qint64 done, qint64 total) {
    return m_Run.Report(done, total);
}

bool BackgroundRun::Step::Cancelled() const {
    return m_Run.m_Cancelled;
}

const std::atomic<bool>& BackgroundRun::Step::CancelFlag() const {
    return m_Run.m_Cancelled;
}

BackgroundRun::BackgroundRun(QObject* parent) : QObject(parent) {}

BackgroundRun::~BackgroundRun() {
    Cancel();
    if (m_Worker)
        m_Worker->wait();
}

bool BackgroundRun::StartJob(std::function<void(Step&)> job, std::function<void()> done) {
    if (m_Worker)
        return false;
    m_Cancelled = false;
    m_ReportPending = false;
    m_Reports = 0;
    {
        const std::lock_guard lock(m_HoldMutex);
        m_Released = false;
    }
    m_PendingDone = std::move(done);
    const quint64 run = ++m_Runs;
    m_Worker.reset(QThread::create([this, job = std::move(job)] {
        Step step(*this);
        job(step);
    }));
    // Queued to this object's thread; gone with this object, so a closed window gets nothing.
    connect(m_Worker.get(), &QThread::finished, this, [this, run] { Finish(run); });
    m_Worker->start();
    return true;
}

void BackgroundRun::Finish(quint64 run) {
    if (run != m_Runs || !m_Worker)
        return;
    m_Worker->wait();
    m_Worker.reset();
    const std::function<void()> done = std::move(m_PendingDone);
    m_PendingDone = nullptr;
    done();
    emit Finished();
}

void BackgroundRun::Stop() {
    if (!m_Worker)
        return;
    Cancel();
    Finish(m_Runs);
}

void BackgroundRun::Cancel() {
    m_Cancelled = true;
    const std::lock_guard lock(m_HoldMutex);
    m_HoldWake.notify_all();
}

void BackgroundRun::Release() {
    const std::lock_guard lock(m_HoldMutex);
    m_Released = true;
    m_HoldWake.notify_all();
}

bool BackgroundRun::Report(qint64 done, qint64 total) {
    m_LastDone = done;
    m_LastTotal = total;
    if (!m_ReportPending.exchange(true))
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_ReportPending = false;
                emit Progressed(m_LastDone, m_LastTotal);
            },
            Qt::QueuedConnection);
    if (m_HoldAt > 0 && ++m_Reports == m_HoldAt) {
        QMetaObject::invokeMethod(this, &BackgroundRun::Held, Qt::QueuedConnection);
        std::unique_lock lock(m_HoldMutex);
        m_HoldWake.wait(lock, [this] { return m_Released || m_Cancelled; });
    }
    return !m_Cancelled;
}

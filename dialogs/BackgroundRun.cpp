#include "dialogs/BackgroundRun.h"

#include <QThread>

bool BackgroundRun::Step::Progress(qint64 done, qint64 total) {
    return run.Report(done, total);
}

bool BackgroundRun::Step::Cancelled() const {
    return run.cancelled;
}

BackgroundRun::BackgroundRun(QObject* parent) : QObject(parent) {}

BackgroundRun::~BackgroundRun() {
    Cancel();
    if (worker)
        worker->wait();
}

bool BackgroundRun::StartJob(std::function<void(Step&)> job, std::function<void()> done) {
    if (worker)
        return false;
    cancelled = false;
    reportPending = false;
    reports = 0;
    {
        const std::lock_guard lock(holdMutex);
        released = false;
    }
    worker.reset(QThread::create([this, job = std::move(job)] {
        Step step(*this);
        job(step);
    }));
    // Queued to this object's thread; gone with this object, so a closed window gets nothing.
    connect(worker.get(), &QThread::finished, this, [this, done = std::move(done)] {
        worker->wait();
        worker.reset();
        done();
        emit Finished();
    });
    worker->start();
    return true;
}

void BackgroundRun::Cancel() {
    cancelled = true;
    const std::lock_guard lock(holdMutex);
    holdWake.notify_all();
}

void BackgroundRun::Release() {
    const std::lock_guard lock(holdMutex);
    released = true;
    holdWake.notify_all();
}

bool BackgroundRun::Report(qint64 done, qint64 total) {
    lastDone = done;
    lastTotal = total;
    if (!reportPending.exchange(true))
        QMetaObject::invokeMethod(
            this,
            [this] {
                reportPending = false;
                emit Progressed(lastDone, lastTotal);
            },
            Qt::QueuedConnection);
    if (holdAt > 0 && ++reports == holdAt) {
        QMetaObject::invokeMethod(this, &BackgroundRun::Held, Qt::QueuedConnection);
        std::unique_lock lock(holdMutex);
        holdWake.wait(lock, [this] { return released || cancelled; });
    }
    return !cancelled;
}

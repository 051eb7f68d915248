#pragma once

// The machinery every part of a wheel search shares: the threads, the clock and the budget.
// Internal to the wheels library.

#include "wheels/WheelAnnealer.h"
#include "wheels/WheelSearch.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

namespace WheelSearchInternal {

using Clock = std::chrono::steady_clock;

quint64 SplitMix(quint64 x);

// What every search thread shares: the stop, the clock and the one-at-a-time progress calls.
class SearchRun {
public:
    SearchRun(const WheelOptions& options, qint64 lowerBound)
        : options_(options), lowerBound_(lowerBound), start_(Clock::now()) {}

    double Elapsed() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

    // True once the search must end: a cancel or the clock.
    bool Stopped() {
        if (stop_.load(std::memory_order_relaxed))
            return true;
        if (options_.cancel != nullptr && options_.cancel->load(std::memory_order_relaxed)) {
            cancelled_ = true;
            stop_ = true;
        }
        return stop_.load(std::memory_order_relaxed);
    }
    void CheckClock() {
        const double limit = options_.seconds > 0 && options_.deadline > 0
                                 ? std::min(options_.seconds, options_.deadline)
                                 : std::max(options_.seconds, options_.deadline);
        if (limit > 0 && Elapsed() >= limit) {
            limited_ = true;
            stop_ = true;
        }
    }
    // A part of the search ended at its share of the time or the moves.
    void NoteLimit() { limited_ = true; }
    bool Limited() const { return limited_; }
    bool Cancelled() const { return cancelled_; }
    void AddMoves(qint64 moves) { moves_ += moves; }
    qint64 Moves() const { return moves_; }

    // `size` is the size of the whole wheel the caller now knows of.
    void Report(int size) {
        if (!options_.progress)
            return;
        std::lock_guard lock(mutex_);
        if (size > 0 && (best_ == 0 || size < best_))
            best_ = size;
        lastReport_ = Clock::now().time_since_epoch().count();
        options_.progress({best_, lowerBound_, Elapsed(), moves_.load()});
    }
    // A report when the last one is a quarter of a second old.
    void Heartbeat() {
        const Clock::duration since(Clock::now().time_since_epoch().count() - lastReport_);
        if (options_.progress && since > std::chrono::milliseconds(250))
            Report(0);
    }

private:
    const WheelOptions& options_;
    qint64 lowerBound_;
    Clock::time_point start_;
    std::atomic_bool stop_{false};
    std::atomic_bool cancelled_{false};
    std::atomic_bool limited_{false};
    std::atomic<qint64> moves_{0};
    std::mutex mutex_;
    int best_ = 0;
    // Read by the heartbeat without the lock, so a plain count of clock ticks.
    std::atomic<Clock::rep> lastReport_{0};
};

struct PartBudget {
    double seconds = 0; // 0: none
    qint64 moves = 0;   // per thread; 0: none
};

// Anneals one part (the whole wheel, or one group of a join) from a valid start down to
// `target` within the budget; `others` is the size of the rest of the wheel, added to every
// size reported.
WheelTickets AnnealPart(const WheelParams& params, const WheelTickets& start, qint64 target,
                        PartBudget budget, int threads, quint64 seed, int others, SearchRun& run,
                        const WheelAnnealer::Needed& needed = {});

// The options of a search run inside another to make a start.
WheelOptions SubSearchOptions(const WheelOptions& options, SearchRun& run, qint64 moves,
                              quint64 seed);

// Runs `work(0)` .. `work(threads - 1)`, each on a thread of its own (one thread: on this
// one), and returns once all have ended.
void OnThreads(int threads, const std::function<void(int index)>& work);

// Sorts the tickets, proves them (unless cancelled) and says why the search ended.
void Finish(WheelResult& result, const WheelOptions& options, SearchRun& run);

} // namespace WheelSearchInternal

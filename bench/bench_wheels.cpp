#include "BenchSupport.h"

#include "wheels/WheelAnnealer.h"
#include "wheels/WheelSearch.h"
#include "wheels/WheelVerifier.h"

#include <random>

namespace {

const WheelParams kLotto{49, 6, 3, 6};
const WheelParams kCovering{25, 6, 3, 3};

// The program's own "3 if 6" wheel of 49 numbers from a short search, built once.
const WheelTickets& LottoWheel() {
    static const WheelTickets wheel = [] {
        WheelOptions options;
        options.seconds = 0;
        options.moves = 200'000;
        options.seed = 1;
        options.threads = 1;
        return BuildWheel(kLotto, options).tickets;
    }();
    return wheel;
}

// Its first 163 tickets: no longer a wheel, so far more six-sets are walked and counted.
const WheelTickets& ThinnedWheel() {
    static const WheelTickets wheel(
        LottoWheel().begin(),
        LottoWheel().begin() + std::min<std::ptrdiff_t>(163, std::ptrdiff_t(LottoWheel().size())));
    return wheel;
}

// The plain check: every m-set built up a number at a time, every ticket tried until one
// shares t of its numbers.
qint64 UnmetPlainly(const WheelParams& p, const WheelTickets& tickets) {
    std::vector<NumberMask> masks;
    for (const WheelTicket& ticket : tickets) {
        NumberMask mask;
        for (const int n : ticket)
            mask.Add(n - 1);
        masks.push_back(mask);
    }
    qint64 unmet = 0;
    const auto walk = [&](const auto& self, NumberMask set, int from, int depth) -> void {
        if (depth == p.m) {
            for (const NumberMask& ticket : masks) {
                if (ticket.Meets(set) >= p.t)
                    return;
            }
            ++unmet;
            return;
        }
        for (int n = from; n <= p.v - (p.m - depth); ++n) {
            NumberMask next = set;
            next.Add(n);
            self(self, next, n + 1, depth + 1);
        }
    };
    walk(walk, NumberMask{}, 0, 0);
    return unmet;
}

void BM_VerifyPlain(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(UnmetPlainly(kLotto, LottoWheel()));
    state.counters["tickets"] = double(LottoWheel().size());
}
BENCHMARK(BM_VerifyPlain)->Unit(benchmark::kMillisecond);

void BM_Verify(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(VerifyWheel(kLotto, LottoWheel()).unmet);
    state.counters["tickets"] = double(LottoWheel().size());
    CompareWith(state, "BM_VerifyPlain", 0.5);
}
BENCHMARK(BM_Verify)->Unit(benchmark::kMillisecond);

void BM_VerifyThinPlain(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(UnmetPlainly(kLotto, ThinnedWheel()));
}
BENCHMARK(BM_VerifyThinPlain)->Unit(benchmark::kMillisecond);

void BM_VerifyThin(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(VerifyWheel(kLotto, ThinnedWheel()).unmet);
    CompareWith(state, "BM_VerifyThinPlain", 0.5);
}
BENCHMARK(BM_VerifyThin)->Unit(benchmark::kMillisecond);

// A covering one ticket short of what the greedy start reached, so that every move has an
// unmet triple to aim at.
WheelAnnealer ShortCovering() {
    WheelAnnealer annealer(kCovering, 3);
    annealer.CompleteGreedily([] { return false; });
    annealer.RemoveWeakestTicket();
    return annealer;
}

// The plain move: the same swap of one number in one ticket, with the unmet triples counted
// afresh over all tickets instead of only those the swap touches.
void BM_MovePlain(benchmark::State& state) {
    const WheelTickets start = ShortCovering().Tickets();
    std::vector<NumberMask> tickets;
    for (const WheelTicket& ticket : start) {
        NumberMask mask;
        for (const int n : ticket)
            mask.Add(n - 1);
        tickets.push_back(mask);
    }
    std::vector<NumberMask> triples;
    for (int a = 0; a < kCovering.v; ++a) {
        for (int b = a + 1; b < kCovering.v; ++b) {
            for (int c = b + 1; c < kCovering.v; ++c) {
                NumberMask triple;
                triple.Add(a);
                triple.Add(b);
                triple.Add(c);
                triples.push_back(triple);
            }
        }
    }
    std::mt19937_64 rng(5);
    for (auto _ : state) {
        NumberMask& ticket = tickets[rng() % tickets.size()];
        int out = 0;
        int in = 0;
        do {
            out = int(rng() % unsigned(kCovering.v));
        } while (!ticket.Has(out));
        do {
            in = int(rng() % unsigned(kCovering.v));
        } while (ticket.Has(in));
        ticket.Remove(out);
        ticket.Add(in);
        qint64 unmet = 0;
        for (const NumberMask& triple : triples) {
            bool met = false;
            for (const NumberMask& other : tickets) {
                if (other.Meets(triple) == 3) {
                    met = true;
                    break;
                }
            }
            unmet += !met;
        }
        benchmark::DoNotOptimize(unmet);
    }
}
BENCHMARK(BM_MovePlain)->Unit(benchmark::kMicrosecond);

void BM_Move(benchmark::State& state) {
    WheelAnnealer annealer = ShortCovering();
    for (auto _ : state) {
        if (annealer.Unmet() == 0)
            annealer.RemoveWeakestTicket();
        annealer.Move();
    }
    CompareWith(state, "BM_MovePlain", 0.1);
}
BENCHMARK(BM_Move)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

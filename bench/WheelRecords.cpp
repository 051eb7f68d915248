// How close the wheel search comes to published records: each case is built from nothing with
// a time limit, and its size, bound and time are printed beside the record. Not a Google
// Benchmark program: one long search a case is the measurement.
// Usage: wheel_records [seconds per case, default 60] [threads, default all] [case filter]

#include "wheels/WheelSearch.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

struct Case {
    WheelParams params;
    // 0 where no published value is at hand: the size is then read against the bound.
    int record;
    const char* source;
};

// Sources: [I] the values the wheels issue quotes from the La Jolla Covering Repository;
// [A] exact covering numbers C(n,k,k-1), OEIS A066010; [B] exact C(n,3,2), OEIS A011975;
// [N] La Jolla Covering Repository data as shown in its maintainer's published notebook
// (dmgordo/LJCR, coverings/covering_designs.ipynb); [S] a Steiner system with these
// parameters is known (the Witt designs, the inversive planes of orders 4 and 5, the
// projective plane of order 5 and the affine planes of orders 5 and 7), and meets the
// Schönheim bound, so it is the optimum; [L] proved the fewest by Cushing and Stewart,
// "Lottery designs" (2023); [-] none at hand.
const Case kCases[] = {
    {{10, 6, 3, 3}, 10, "I"},  {{12, 6, 3, 3}, 15, "I"},   {{10, 4, 3, 3}, 30, "A"},
    {{13, 4, 3, 3}, 78, "A"},  {{11, 5, 4, 4}, 66, "A"},   {{12, 5, 4, 4}, 113, "A"},
    {{20, 3, 2, 2}, 67, "B"},  {{30, 3, 2, 2}, 150, "B"},  {{21, 5, 2, 2}, 21, "S"},
    {{25, 5, 2, 2}, 30, "S"},  {{31, 6, 2, 2}, 31, "S"},   {{49, 7, 2, 2}, 56, "S"},
    {{12, 6, 5, 5}, 132, "S"}, {{13, 6, 5, 5}, 245, "A"},  {{22, 6, 3, 3}, 77, "S"},
    {{26, 6, 3, 3}, 130, "S"}, {{23, 7, 4, 4}, 253, "S"},  {{20, 6, 3, 3}, 0, "-"},
    {{23, 6, 3, 3}, 0, "-"},   {{24, 6, 3, 3}, 0, "-"},    {{27, 6, 3, 3}, 0, "-"},
    {{28, 6, 3, 3}, 0, "-"},   {{30, 6, 3, 3}, 0, "-"},    {{24, 7, 4, 4}, 0, "-"},
    {{13, 9, 6, 6}, 39, "N"},  {{15, 9, 6, 6}, 99, "N"},   {{17, 9, 6, 6}, 242, "N"},
    {{20, 9, 6, 6}, 820, "N"}, {{24, 9, 6, 6}, 2476, "N"}, {{49, 6, 3, 3}, 1042, "I"},
    {{49, 6, 3, 6}, 163, "I"}, {{59, 6, 2, 6}, 27, "L"},
};

// "4 if 4" with tickets of six and "3 if 3" with tickets of five, every v up to 30: the wheels
// players use most, each measured against 10% over its record. Where no record is at hand the
// row is read against the bound, and counts neither way.
struct Record {
    int v;
    int size;
    const char* source;
};
// [P] proved the fewest by this program's exact search (WheelProof); [R] the La Jolla Covering
// Repository's final snapshot (March 2026, Zenodo 10.5281/zenodo.10779736) as quoted by a
// public covering-records project; [Z] its data of April 2026 (Zenodo
// 10.5281/zenodo.19735294) as quoted by a public lottery project comparing its own wheels
// with it; [C] its current tables as read on 3 October 2026 and quoted by a public
// covering-search project; [D] its entries for C(12,6,4) (40 to 41) and C(11,5,3) as quoted
// by a public project working on C(12,6,4); [I], [S] as above.
const Record kFourIfFour[] = {{7, 5, "P"},    {8, 7, "P"},   {9, 12, "P"},   {10, 20, "I"},
                              {12, 41, "D"},  {14, 80, "Z"}, {15, 117, "R"}, {16, 152, "Z"},
                              {17, 188, "C"}, {18, 236, "R"}};
const Record kThreeIfThree[] = {{6, 4, "P"},   {7, 5, "P"},   {8, 8, "P"},    {9, 12, "P"},
                                {11, 20, "D"}, {12, 29, "I"}, {14, 43, "R"},  {15, 55, "Z"},
                                {16, 65, "C"}, {17, 68, "S"}, {20, 133, "R"}, {25, 256, "R"}};

template <std::size_t N> const Record* Find(const Record (&records)[N], int v) {
    for (const Record& r : records) {
        if (r.v == v)
            return &r;
    }
    return nullptr;
}

std::vector<Case> AllCases() {
    std::vector<Case> cases(std::begin(kCases), std::end(kCases));
    for (int v = 7; v <= 30; ++v) {
        const Record* r = Find(kFourIfFour, v);
        cases.push_back({{v, 6, 4, 4}, r ? r->size : 0, r ? r->source : "-"});
    }
    for (int v = 6; v <= 30; ++v) {
        const Record* r = Find(kThreeIfThree, v);
        cases.push_back({{v, 5, 3, 3}, r ? r->size : 0, r ? r->source : "-"});
    }
    return cases;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60;
    const int threads = argc > 2 ? std::atoi(argv[2]) : 0;
    const char* filter = argc > 3 ? argv[3] : nullptr;
    std::printf("%-16s %7s %7s %7s %9s %9s %8s  %s\n", "case", "record", "reached", "bound", "over",
                "at (s)", "total", "verified, within 10%");
    // The rows of the two families above: within 10% of the record, of them those shown so
    // by the bound, and those that cannot be judged.
    int rows = 0;
    int within = 0;
    int byBound = 0;
    int unknown = 0;
    for (const Case& c : AllCases()) {
        char name[32];
        const WheelParams& p = c.params;
        if (p.IsCovering())
            std::snprintf(name, sizeof name, "C(%d,%d,%d)", p.v, p.k, p.t);
        else
            std::snprintf(name, sizeof name, "L(%d,%d,%d,%d)", p.v, p.k, p.m, p.t);
        if (filter != nullptr && std::strstr(name, filter) == nullptr)
            continue;
        double bestAt = 0;
        int best = 0;
        WheelOptions options;
        options.seconds = seconds;
        options.threads = threads;
        options.seed = 2026;
        options.progress = [&](const WheelProgress& progress) {
            if (progress.bestSize > 0 && progress.bestSize != best) {
                best = progress.bestSize;
                bestAt = progress.seconds;
            }
        };
        const WheelResult result = BuildWheel(p, options);
        const qsizetype size = qsizetype(result.tickets.size());
        // Against the record where there is one, else against the bound.
        const qint64 against = c.record > 0 ? c.record : result.lowerBound;
        char record[16] = "-";
        if (c.record > 0)
            std::snprintf(record, sizeof record, "%d", c.record);
        // For the two families: within 10% of the record (10 size <= 11 record, in integers so
        // that a row exactly at 10% counts), or with no record at hand within 10% of the bound
        // and so of any record, which the bound is below; else over, or not to be judged.
        const char* verdict = "";
        const bool family = (p.k == 6 && p.t == 4) || (p.k == 5 && p.t == 3);
        if (family && p.IsCovering()) {
            ++rows;
            if (c.record > 0 && 10 * size <= 11 * qsizetype(c.record)) {
                ++within;
                verdict = ", within 10%";
            } else if (c.record == 0 && 10 * size <= 11 * result.lowerBound) {
                ++within;
                ++byBound;
                verdict = ", within 10% (by the bound)";
            } else if (c.record > 0) {
                verdict = ", more than 10% over the record";
            } else {
                ++unknown;
                verdict = ", no record at hand and more than 10% over the bound";
            }
        }
        std::printf("%-16s %7s %7lld %7lld %8.1f%% %9.1f %8.1f  %s [%s]%s\n", name, record,
                    static_cast<long long>(size), static_cast<long long>(result.lowerBound),
                    100.0 * double(size - against) / double(against), bestAt, result.seconds,
                    result.verdict.Holds() ? "yes" : "NO", c.source, verdict);
        std::fflush(stdout);
    }
    if (rows > 0)
        std::printf("C(v,6,4) and C(v,5,3): %d of %d within 10%% of the record (%d of them by the "
                    "bound alone); %d with no record at hand and more than 10%% over the bound\n",
                    within, rows, byBound, unknown);
    return 0;
}

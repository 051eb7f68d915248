// orvanta-pick's start-up against a bare QtCore program (bare_core.cpp) that prints one line:
// both run alternately, each with its output to the null device, and their medians compared.
// Processor time (user + system, from wait4) is the measure: a busy shared machine stretches
// wall time many times over but leaves the work a start-up does much as it is.
// Usage: pick_startup <orvanta-pick> <bare_core> [runs]   (default 30 runs of each)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// orvanta-pick links the store (SQLite, libcsv) and the results updates (QtNetwork, libzip and
// the libraries they bring: Kerberos, OpenSSL's crypto, brotli, libproxy), which the bare
// QtCore program does not: 2.2 ms of the loader's work. Measured on 2027-01-04: 2.01x (1.87x
// with SQLite loaded by hand as before). The limit is a figure it meets with room for a busy
// machine.
constexpr double kLimit = 2.4;

struct Times {
    double cpuMs = 0;
    double wallMs = 0;
};

Times RunOnce(const char* program) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::execl(program, program, "6", "49", static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "pick_startup: %s failed\n", program);
        std::exit(2);
    }
    const auto ms = [](const timeval& t) {
        return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
    };
    return {ms(usage.ru_utime) + ms(usage.ru_stime),
            std::chrono::duration<double, std::milli>(end - start).count()};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: pick_startup <orvanta-pick> <bare_core> [runs]\n");
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 30;
    std::vector<double> pickCpu, pickWall, bareCpu, bareWall;
    for (int i = 0; i < runs; ++i) {
        const Times pick = RunOnce(argv[1]);
        const Times bare = RunOnce(argv[2]);
        pickCpu.push_back(pick.cpuMs);
        pickWall.push_back(pick.wallMs);
        bareCpu.push_back(bare.cpuMs);
        bareWall.push_back(bare.wallMs);
    }
    const double ratio = Median(pickCpu) / Median(bareCpu);
    std::printf("orvanta-pick 6 49: %.2f ms cpu, %.2f ms wall (median of %d)\n", Median(pickCpu),
                Median(pickWall), runs);
    std::printf("bare QtCore program: %.2f ms cpu, %.2f ms wall\n", Median(bareCpu),
                Median(bareWall));
    std::printf("orvanta-pick / bare: %.2fx cpu, %.2fx wall (limit %.1fx cpu)%s\n", ratio,
                Median(pickWall) / Median(bareWall), kLimit,
                ratio > kLimit ? "  OVER THE LIMIT" : "");
    return ratio > kLimit ? 1 : 0;
}

#include "wheels/WheelGuarantees.h"

#include "wheels/WheelAnnealer.h"
#include "wheels/WheelSearch.h"

#include <QCoreApplication>

namespace {

// About a tenth of a second of moves on a modest core, and a clock that ends the search
// wherever it stands: an estimate is wanted for every guarantee on offer, at once.
constexpr qint64 kQuickWork = 4'000'000;
constexpr double kQuickDeadline = 0.3;

} // namespace

std::vector<WheelGuarantee> GuaranteesOnOffer(int v, int k) {
    std::vector<WheelGuarantee> offered;
    if (v <= k)
        return offered;
    for (int t = 2; t <= k; ++t) {
        for (int m = t; m <= k; ++m) {
            if (WheelParamsFault({v, k, t, m}).isEmpty())
                offered.push_back({t, m});
        }
    }
    return offered;
}

qint64 QuickWheelSize(const WheelParams& params, const std::atomic_bool* cancel) {
    WheelOptions options;
    options.seconds = 0;
    options.deadline = kQuickDeadline;
    options.moves = std::max<qint64>(1, kQuickWork / WheelAnnealer::MoveWork(params));
    // A fixed seed: the same numbers show the same estimate every time.
    options.seed = 1;
    options.threads = 1;
    options.prove = false;
    options.cancel = cancel;
    const WheelResult result = BuildWheel(params, options);
    if (!result.error.isEmpty() || result.stop == WheelStop::Cancelled)
        return 0;
    return qint64(result.tickets.size());
}

QString GuaranteeCostText(const WheelGuarantee& guarantee, qint64 lowerBound, qint64 about) {
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("WheelGuarantees", text);
    };
    const QString name = tr("%1 if %2").arg(guarantee.t).arg(guarantee.m);
    // A search that reaches the bound has found the size itself.
    if (about > 0 && about <= lowerBound)
        return about == 1 ? tr("%1: 1 ticket").arg(name)
                          : tr("%1: %2 tickets").arg(name).arg(about);
    if (about <= 0)
        return lowerBound == 1 ? tr("%1: at least 1 ticket").arg(name)
                               : tr("%1: at least %2 tickets").arg(name).arg(lowerBound);
    return tr("%1: at least %2, about %3 tickets").arg(name).arg(lowerBound).arg(about);
}

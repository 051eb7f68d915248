#include "catalogue/OddsCalculator.h"

#include "catalogue/Lotto.h"

#include <QtNumeric>

#include <algorithm>
#include <numeric>

namespace OddsCalculator {

PoolShape ShapeOf(const Lotto& record) {
    PoolShape shape;
    shape.mainDrawn = record.MainBalls();
    shape.mainPool = record.MainUpper() - record.MainLower() + 1;
    shape.mainRepeats = record.MainDuplicate();
    if (record.ExtraBalls() > 0) {
        shape.extraDrawn = record.ExtraBalls();
        shape.extraPool = record.ExtraUpper() - record.ExtraLower() + 1;
    }
    return shape;
}

std::optional<quint64> Combinations(int n, int k) {
    if (n < 0 || k < 0 || k > n)
        return std::nullopt;
    k = std::min(k, n - k);
    quint64 result = 1;
    for (int i = 0; i < k; ++i) {
        // result holds C(n, i), and C(n, i) * (n - i) is a multiple of i + 1. Dividing out
        // the common factor first keeps every step within C(n, i + 1), so a count that fits
        // is never lost to an intermediate product.
        const auto divisor = static_cast<quint64>(i + 1);
        const quint64 common = std::gcd(result, divisor);
        const quint64 factor = static_cast<quint64>(n - i) / (divisor / common);
        if (qMulOverflow(result / common, factor, &result))
            return std::nullopt;
    }
    return result;
}

namespace {

std::optional<quint64> Power(int base, int exponent) {
    if (base < 0 || exponent < 0)
        return std::nullopt;
    quint64 result = 1;
    for (int i = 0; i < exponent; ++i) {
        if (qMulOverflow(result, static_cast<quint64>(base), &result))
            return std::nullopt;
    }
    return result;
}

} // namespace

std::optional<quint64> TopPrizeOutcomes(const PoolShape& shape) {
    const std::optional<quint64> main = shape.mainRepeats
                                            ? Power(shape.mainPool, shape.mainDrawn)
                                            : Combinations(shape.mainPool, shape.mainDrawn);
    const std::optional<quint64> extra = Combinations(shape.extraPool, shape.extraDrawn);
    if (!main || !extra || *main == 0 || *extra == 0)
        return std::nullopt;
    quint64 outcomes = 0;
    if (qMulOverflow(*main, *extra, &outcomes))
        return std::nullopt;
    return outcomes;
}

QString OddsText(quint64 oneIn) {
    QString digits = QString::number(oneIn);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return QStringLiteral("1 in ") + digits;
}

} // namespace OddsCalculator

/*
 * Converts and rounds money through whole cents.
 */
#include "data/models/cents.h"

#include <cmath>

namespace Cents {

qint64 of(double amount)
{
    const double millionths = std::round(amount * 1e6);
    return static_cast<qint64>(std::llround(millionths / 1e4));
}

double amount(qint64 cents)
{
    return static_cast<double>(cents) / 100;
}

double rounded(double amount)
{
    return Cents::amount(of(amount));
}

qint64 share(qint64 cents, qint64 numerator, qint64 denominator)
{
    const qint64 product = cents * numerator;
    const qint64 half = denominator / 2;
    // Integer division truncates toward zero, so a negative product is rounded as its positive
    // twin: -5 × 1 / 2 gives -3, as 5 gives 3. The denominator must be positive.
    return product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
}

} // namespace Cents

#pragma once

#include <QtGlobal>

// Amounts of money as whole cents, so that the amounts a screen or an export shows add up to the
// total it shows, and a stored amount carries no binary noise (12.1 + 3.2 is 15.3, not
// 15.299999999999999).
namespace Cents {

// `amount` rounded to the nearest cent, halves away from zero. The noise a computation leaves
// below the millionth is dropped first, so 9.975 (held as 9.97499999…) gives 998.
qint64 of(double amount);
// The amount of `cents` ("12.5" for 1250).
double amount(qint64 cents);
// `amount` rounded to the cent: amount(of(amount)).
double rounded(double amount);
// `cents` × `numerator` / `denominator`, rounded to the nearest cent, halves away from zero.
qint64 share(qint64 cents, qint64 numerator, qint64 denominator);

} // namespace Cents

#pragma once

#include <QList>
#include <QString>

#include <optional>

class Bill;

// The numbering of new bills: the number proposed after the last one, and where the proposal
// starts when the server gives no last number.
namespace BillNumbering {

// The number that follows `text`, left-padded with "0" to `width` (a longer text is not cut).
// Empty text gives "1". A text ending in digits counts that run up by one, as text, so a run of
// any length never overflows and grows when it must ("099" -> "100", "999" -> "1000"). A text
// ending in an ASCII letter moves that letter one on ("Z" -> "A", "z" -> "a", no carry). Any other
// last character leaves the text as it is.
QString incrementBillNo(const QString& text, int width);

// The highest of the bills' numbers, each read as a decimal integer (an absent number, or one
// that is not an integer, counts as 0), written in decimal; "0" without bills.
QString startValue(const QList<Bill>& bills);

// The condition of the request for the tenant's newest bill that is not deleted.
QString latestBillCondition(int tenant);

// The condition of the request for a bill of the tenant, other than `exceptId`, that holds the
// sale or quote number `number` (a bill of a company side, or a quote) and is not deleted.
QString takenNumberCondition(int tenant, const QString& number, std::optional<int> exceptId);

// How many numbers after a taken one are tried before the proposal gives up.
constexpr int freeNumberTries = 20;

// The width of proposed numbers when the setting was never given.
constexpr int defaultWidth = 6;

} // namespace BillNumbering

#pragma once

#include <QList>
#include <QString>

class BillItem;

// A bill's subtotal, its two sales taxes and its total, each to the cent: every line's amount is
// rounded to the cent, each tax is taken on the taxable lines' sum and rounded to the cent, and
// the total is the sum of the three, so that the amounts shown add up to the total shown.
struct BillTotals
{
    static constexpr double tpsRate = 0.05;
    static constexpr double tvhRate = 0.09975;

    double subtotal = 0;
    double tps = 0;
    double tvh = 0;
    double total = 0;

    // Over the lines in their order; an unreadable line counts for nothing.
    static BillTotals of(const QList<BillItem>& lines);
};

// `amount` with exactly two decimals after a point, a space and "$" ("12.50 $"); an amount that
// rounds to zero is "0.00 $", never "-0.00 $".
QString moneyText(double amount);

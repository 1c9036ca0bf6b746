#pragma once

#include <QList>
#include <QString>

class BillItem;

// A bill's subtotal, its two sales taxes and its total, computed from its lines and never
// rounded: the amounts are rounded only when written as money.
struct BillTotals
{
    static constexpr double tpsRate = 0.05;
    static constexpr double tvhRate = 0.09975;

    double subtotal = 0;
    double tps = 0;
    double tvh = 0;
    double total = 0;

    // Over the lines in their order: every amount adds to the subtotal, a taxable line's amount
    // also to each tax (summed line by line); total = (subtotal + TPS) + TVH.
    static BillTotals of(const QList<BillItem>& lines);
};

// `amount` with exactly two decimals after a point, a space and "$" ("12.50 $"); an amount that
// rounds to zero is "0.00 $", never "-0.00 $".
QString moneyText(double amount);

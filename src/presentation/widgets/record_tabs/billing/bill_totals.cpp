/*
 * Adds up a bill's lines in whole cents, converting back to amounts only at the end so that no
 * binary fractions pile up, and writes amounts as text.
 */
#include "presentation/widgets/record_tabs/billing/bill_totals.h"

#include "data/models/bill_item.h"
#include "data/models/cents.h"

BillTotals BillTotals::of(const QList<BillItem>& lines)
{
    // The rates as whole fractions: 5 / 100 and 9.975 / 100 = 9975 / 100000.
    qint64 subtotal = 0;
    qint64 taxable = 0;
    for (const BillItem& line : lines) {
        if (line.unreadable)
            continue;
        const qint64 amount = Cents::of(line.amount());
        subtotal += amount;
        if (line.taxable)
            taxable += amount;
    }
    // Both taxes are taken on the same sum, not one on top of the other: 20000 taxable cents give
    // 1000 and 1995, for a total of 22995.
    const qint64 tps = Cents::share(taxable, 5, 100);
    const qint64 tvh = Cents::share(taxable, 9975, 100000);
    BillTotals totals;
    totals.subtotal = Cents::amount(subtotal);
    totals.tps = Cents::amount(tps);
    totals.tvh = Cents::amount(tvh);
    totals.total = Cents::amount(subtotal + tps + tvh);
    return totals;
}

QString moneyText(double amount)
{
    QString digits = QString::number(amount, 'f', 2);
    // A small negative amount such as -0.004 keeps its sign when formatted.
    if (digits == QLatin1String("-0.00"))
        digits = QStringLiteral("0.00");
    return digits + QStringLiteral(" $");
}

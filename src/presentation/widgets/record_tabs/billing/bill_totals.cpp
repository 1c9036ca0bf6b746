#include "presentation/widgets/record_tabs/billing/bill_totals.h"

#include "data/models/bill_item.h"

BillTotals BillTotals::of(const QList<BillItem>& lines)
{
    BillTotals totals;
    for (const BillItem& line : lines) {
        if (line.unreadable)
            continue;
        const double amount = line.amount();
        totals.subtotal += amount;
        if (line.taxable) {
            totals.tps += amount * tpsRate;
            totals.tvh += amount * tvhRate;
        }
    }
    totals.total = totals.subtotal + totals.tps + totals.tvh;
    return totals;
}

QString moneyText(double amount)
{
    QString digits = QString::number(amount, 'f', 2);
    if (digits == QLatin1String("-0.00"))
        digits = QStringLiteral("0.00");
    return digits + QStringLiteral(" $");
}

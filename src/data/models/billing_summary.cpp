#include "data/models/billing_summary.h"

#include "data/models/bill_owner.h"
#include "data/models/billing_period.h"
#include "data/models/pure_helper.h"

namespace {
// A bill's total in cents, as its row shows it: rounded to the cent the way money is written.
qint64 shownCents(const Bill& bill)
{
    return qRound64(QString::number(bill.total.value_or(0), 'f', 2).toDouble() * 100);
}
} // namespace

BillingSummary BillingSummary::of(const QList<Bill>& bills, const BillOwner& owner)
{
    BillingSummary summary;
    // Summed in whole cents, so that a card reads the sum of the amounts its rows show.
    qint64 salesCents = 0;
    qint64 expensesCents = 0;
    for (const Bill& bill : bills) {
        if (owner.sellsIn(bill)) {
            summary.sales.append(bill);
            salesCents += shownCents(bill);
        }
        if (owner.buysIn(bill)) {
            summary.expenses.append(bill);
            expensesCents += shownCents(bill);
        }
    }
    summary.salesTotal = static_cast<double>(salesCents) / 100;
    summary.expensesTotal = static_cast<double>(expensesCents) / 100;
    return summary;
}

QString billsPageCondition(const BillOwner& owner, const BillingPeriod& period, int afterId)
{
    const QString id = QString::number(owner.id);
    const QString start = PureHelper::getStringFromDatetime(period.start);
    const QString end = PureHelper::getStringFromDatetime(period.end);
    return QStringLiteral("((id_company = ") + id + QStringLiteral(" and resource_company = '")
        + owner.kind + QStringLiteral("') OR (id_customer = ") + id
        + QStringLiteral(" and resource = '") + owner.kind
        + QStringLiteral("')) AND (date_billed >= '") + start
        + QStringLiteral("' AND date_billed <= '") + end
        + QStringLiteral("') AND is_deleted = 0 AND id > ") + QString::number(afterId)
        + QStringLiteral(" ORDER BY id");
}

/*
 * Splits bills into an owner's sales and expenses with their totals, and writes the condition that
 * requests the owner's bills of a period in order of id.
 */
#include "presentation/widgets/record_tabs/billing/billing_summary.h"

#include "data/models/pure_helper.h"
#include "presentation/widgets/record_tabs/billing/bill_owner.h"
#include "presentation/widgets/record_tabs/billing/billing_period.h"

BillingSummary BillingSummary::of(const QList<Bill>& bills, const BillOwner& owner)
{
    BillingSummary summary;
    for (const Bill& bill : bills) {
        // The two tests are independent, so a bill that passes both is listed and counted on both
        // sides. A missing total adds 0.
        if (owner.sellsIn(bill)) {
            summary.sales.append(bill);
            summary.salesTotal += bill.total.value_or(0);
        }
        if (owner.buysIn(bill)) {
            summary.expenses.append(bill);
            summary.expensesTotal += bill.total.value_or(0);
        }
    }
    return summary;
}

QString billsPageCondition(const BillOwner& owner, const BillingPeriod& period, int afterId)
{
    const QString id = QString::number(owner.id);
    const QString start = PureHelper::getStringFromDatetime(period.start);
    const QString end = PureHelper::getStringFromDatetime(period.end);
    // The outer parentheses around the OR matter: AND binds tighter, so without them the date,
    // deletion and id tests would apply to the second alternative only. Both period ends are
    // included. Passing the last id received as `afterId` continues after it.
    return QStringLiteral("((id_company = ") + id + QStringLiteral(" and resource_company = '")
        + owner.kind + QStringLiteral("') OR (id_customer = ") + id
        + QStringLiteral(" and resource = '") + owner.kind
        + QStringLiteral("')) AND (date_billed >= '") + start
        + QStringLiteral("' AND date_billed <= '") + end
        + QStringLiteral("') AND is_deleted = 0 AND id > ") + QString::number(afterId)
        + QStringLiteral(" ORDER BY id");
}

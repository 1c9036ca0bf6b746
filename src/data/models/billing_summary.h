#pragma once

#include "data/models/bill.h"

#include <QList>

struct BillOwner;
struct BillingPeriod;

// A record's bills of a period as the billing tab shows them: its sales and its expenses (a bill
// in which it is both is in both), their totals and the balance. The totals add the bills' totals
// as their rows show them, each rounded to the cent (a bill without a total counts as 0), so that
// a card equals the sum of its rows; the stored totals are not changed.
struct BillingSummary
{
    QList<Bill> sales;
    QList<Bill> expenses;
    double salesTotal = 0;
    double expensesTotal = 0;

    double balance() const { return salesTotal - expensesTotal; }

    static BillingSummary of(const QList<Bill>& bills, const BillOwner& owner);
};

// The condition of one page of the record's bills of `period` that are not deleted: those whose
// id is above `afterId`, by id.
QString billsPageCondition(const BillOwner& owner, const BillingPeriod& period, int afterId);

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The periods the billing tab lists bills for, in the order of its choice.
enum class BillingDateFilter {
    monthToDate,
    previousMonth,
    last3Months,
    yearToDate,
    previousYear,
    custom
};

// The first and last moments of a period (a date alone stands for 00:00 of that day).
struct BillingPeriod
{
    QDateTime start;
    QDateTime end;

    // The period of `filter` at `now`; the custom period's ends default to now.
    static BillingPeriod of(BillingDateFilter filter, const QDateTime& now,
        const std::optional<QDateTime>& customStart = std::nullopt,
        const std::optional<QDateTime>& customEnd = std::nullopt);
};

// The day the custom period's pickers open on: the custom start, else today; then the custom
// end when it is not before the chosen `start`, else the later of `start` and today.
QDate customPeriodStartShown(
    const std::optional<QDateTime>& customStart, const QDate& today = QDate::currentDate());
QDate customPeriodEndShown(const std::optional<QDateTime>& customEnd, const QDate& start,
    const QDate& today = QDate::currentDate());

// The label shown in the choice of period ("Depuis le début du mois"...).
QString billingFilterLabel(BillingDateFilter filter);
// Every filter, in the choice's order.
QList<BillingDateFilter> billingFilters();

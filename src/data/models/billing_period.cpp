/*
 * Turns a chosen filter and a given moment into the start and end of a period, and supplies the
 * filters, their labels and the days the custom pickers open on. The current time is always passed
 * in by the caller, so one moment gives both ends of a period.
 */
#include "data/models/billing_period.h"

#include <algorithm>

namespace {

QDateTime billingMidnight(const QDate& day, const QDateTime& like)
{
    // Takes the time spec of `like`, so that a midnight bound is expressed in the same kind of
    // time as now.
    return QDateTime(day, QTime(0, 0), like.timeSpec());
}

} // namespace

BillingPeriod BillingPeriod::of(BillingDateFilter filter, const QDateTime& now,
    const std::optional<QDateTime>& customStart, const std::optional<QDateTime>& customEnd)
{
    const QDate today = now.date();
    const QDate firstOfMonth(today.year(), today.month(), 1);
    switch (filter) {
    case BillingDateFilter::monthToDate:
        return { billingMidnight(firstOfMonth, now), now };
    case BillingDateFilter::previousMonth:
        // Stepping back one day from the 1st finds the last day whatever the month's length: on 15
        // March 2024 the period runs from 1 February to 29 February, both at 00:00.
        return { billingMidnight(firstOfMonth.addMonths(-1), now),
            billingMidnight(firstOfMonth.addDays(-1), now) };
    case BillingDateFilter::last3Months:
        // Counts 90 days, not calendar months, and keeps the time of day: 31 March 2023 gives 31
        // December 2022.
        return { now.addDays(-90), now };
    case BillingDateFilter::yearToDate:
        return { billingMidnight(QDate(today.year(), 1, 1), now), now };
    case BillingDateFilter::previousYear:
        return { billingMidnight(QDate(today.year() - 1, 1, 1), now),
            billingMidnight(QDate(today.year() - 1, 12, 31), now) };
    case BillingDateFilter::custom:
        return { customStart.value_or(now), customEnd.value_or(now) };
    }
    return { now, now };
}

QDate customPeriodStartShown(const std::optional<QDateTime>& customStart, const QDate& today)
{
    if (!customStart)
        return today;
    return customStart->date();
}

QDate customPeriodEndShown(
    const std::optional<QDateTime>& customEnd, const QDate& start, const QDate& today)
{
    if (customEnd && customEnd->date() >= start)
        return customEnd->date();
    // Never earlier than the start: with start 10 May, custom end 3 May and today 6 May, this
    // gives 10 May.
    return std::max(start, today);
}

QString billingFilterLabel(BillingDateFilter filter)
{
    switch (filter) {
    case BillingDateFilter::monthToDate:
        return QStringLiteral("Depuis le début du mois");
    case BillingDateFilter::previousMonth:
        return QStringLiteral("Le précédent mois");
    case BillingDateFilter::last3Months:
        return QStringLiteral("Les 3 derniers mois");
    case BillingDateFilter::yearToDate:
        return QStringLiteral("Depuis début année");
    case BillingDateFilter::previousYear:
        return QStringLiteral("L'année précédente");
    case BillingDateFilter::custom:
        return QStringLiteral("Dates personnalisées...");
    }
    return {};
}

QList<BillingDateFilter> billingFilters()
{
    // Written by hand, so a new filter must be added here as well as in both switches above.
    return { BillingDateFilter::monthToDate, BillingDateFilter::previousMonth,
        BillingDateFilter::last3Months, BillingDateFilter::yearToDate,
        BillingDateFilter::previousYear, BillingDateFilter::custom };
}

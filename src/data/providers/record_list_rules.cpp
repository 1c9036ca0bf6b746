/*
 * Works out which rows a record list shows: the date window, the condition sent to the server, and
 * the tests and order for rows already loaded. Both window functions count back through
 * monthsBefore.
 */
#include "data/providers/record_list_rules.h"

#include "data/models/company.h"
#include "data/models/contact.h"
#include "data/models/pure_helper.h"

namespace RecordListRules {

QString kindCode(const MotherObject& record)
{
    if (dynamic_cast<const Contact*>(&record))
        return QStringLiteral("person");
    if (dynamic_cast<const Company*>(&record))
        return QStringLiteral("company");
    return QStringLiteral("product");
}

QDate monthsBefore(const QDate& day, int months)
{
    // Month arithmetic on a zero-based count, then the day added on top of the first of that
    // month, so that the days the month lacks carry over.
    const int monthIndex = day.year() * 12 + (day.month() - 1) - months;
    // Division truncates toward zero, so a negative index is shifted by 11 to round down: -1 gives
    // year -1, month 12.
    const int year = monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
    const int month = monthIndex - year * 12 + 1;
    // 31 March 2024 less one month is 1 February plus 30 days, so 2 March.
    return QDate(year, month, 1).addDays(day.day() - 1);
}

RecordListWindow startWindow(const QDate& today, int months)
{
    return { QDateTime(monthsBefore(today, months), QTime(0, 0)), QDateTime(today, QTime(0, 0)) };
}

RecordListWindow clearedWindow(const QDateTime& now)
{
    return { QDateTime(monthsBefore(now.date(), defaultMonthsBack), QTime(0, 0)), now };
}

QString condition(const QString& kind, int recordId, const RecordListWindow& window,
    const QString& column, bool inactive, const QString& suffix)
{
    const QString start = PureHelper::getStringFromDatetime(window.start);
    // The end day is included: an end of 10 May 00:00 gives an upper bound of 11 May 00:00.
    const QString upper = PureHelper::getStringFromDatetime(window.end.addDays(1));
    return QStringLiteral("(resource='") + kind + QStringLiteral("' and id_resource=")
        + QString::number(recordId) + QStringLiteral(") and (") + column + QStringLiteral(" >= '")
        + start + QStringLiteral("' and ") + column + QStringLiteral(" <= '") + upper
        + QStringLiteral("') and is_deleted=") + (inactive ? QLatin1Char('1') : QLatin1Char('0'))
        + suffix;
}

bool withinWindow(const std::optional<QDateTime>& day, const RecordListWindow& window)
{
    if (!day || !day->isValid())
        return true;
    return *day > window.start.addDays(-1) && *day < window.end.addDays(1);
}

bool keeps(const MotherObject& row, const RecordListWindow& window, bool inactive)
{
    // A missing isDeleted counts as deleted. With inactive on, active rows pass here too; it is
    // the condition's is_deleted=1 that leaves them out.
    if (!inactive && row.isDeleted.value_or(1) != 0)
        return false;
    return withinWindow(row.createDate, window);
}

bool newerFirst(const MotherObject& a, const MotherObject& b)
{
    // Dated rows come before undated ones; two undated rows compare as equal, as a sort's ordering
    // needs.
    if (!a.createDate || !b.createDate)
        return a.createDate.has_value() && !b.createDate.has_value();
    return *a.createDate > *b.createDate;
}

} // namespace RecordListRules

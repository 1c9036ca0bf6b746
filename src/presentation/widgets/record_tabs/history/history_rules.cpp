/*
 * Computes the first date range, the table conditions of a load and the range's label. The bounds
 * go into the conditions as day texts, without their times, so two ranges over the same days ask
 * for the same rows.
 */
#include "presentation/widgets/record_tabs/history/history_rules.h"

#include "data/models/pure_helper.h"
#include "data/providers/record_list_rules.h"

namespace HistoryRules {

HistoryRange initialRange(const QDateTime& now)
{
    // At 2025-03-10 14:30 this gives 2024-03-10 00:00 to 2026-03-10 14:30: only the start is set
    // to midnight.
    return { QDateTime(RecordListRules::monthsBefore(now.date(), 12), QTime(0, 0)),
        now.addDays(365) };
}

QList<HistoryRequest> requests(
    const QString& kind, int id, bool withAppointments, const HistoryRange& range)
{
    const QString s = PureHelper::getStringFromDatetime(range.start);
    // For a range ending on 10 March the bound is '11 March', so a log entry of 10 March at 15:00
    // is still included.
    const QString e = PureHelper::getStringFromDatetime(range.end.addDays(1));
    const QString recordId = QString::number(id);
    QList<HistoryRequest> list;
    if (withAppointments)
        list.append({ QStringLiteral("agenda.rdv"),
            QStringLiteral("id_customer = ") + recordId + QStringLiteral(" AND date_rdv >= '") + s
                + QStringLiteral("' AND date_rdv <= '") + e + u'\'' });
    list.append({ QStringLiteral("public.reminder"),
        QStringLiteral("resource_concerned_type = '") + kind
            + QStringLiteral("' AND id_resource_concerned = ") + recordId
            + QStringLiteral(" AND reminderdate >= '") + s
            + QStringLiteral("' AND reminderdate <= '") + e + u'\'' });
    list.append({ QStringLiteral("public.log"),
        QStringLiteral("resource = '") + kind + QStringLiteral("' AND id_resource = ") + recordId
            + QStringLiteral(" AND create_date >= '") + s + QStringLiteral("' AND create_date <= '")
            + e + u'\'' });
    return list;
}

// Shows the range's own end, not the extra day that the requests add.
QString rangeText(const HistoryRange& range)
{
    return PureHelper::getStringFromDatetime(range.start) + QStringLiteral(" au ")
        + PureHelper::getStringFromDatetime(range.end);
}

} // namespace HistoryRules

/*
 * Logs dropped rows one by one, then sums them up in a single toast worded by their count.
 */
#include "data/services/unreadable_rows_notice.h"

#include "data/platform/toast_host.h"
#include "data/services/app_logger.h"

#include <chrono>

namespace UnreadableRowsNotice {

QString text(qsizetype count)
{
    // Zero would take the plural form, but tell returns before asking for it.
    if (count == 1)
        return QStringLiteral("1 ligne illisible ignorée");
    return QStringLiteral("%1 lignes illisibles ignorées").arg(count);
}

void tell(const QList<DroppedRow>& dropped)
{
    if (dropped.isEmpty())
        return;
    for (const DroppedRow& row : dropped)
        AppLogger::error(QStringLiteral("⚠️ Impossible de parser un objet : ") + row.logText());
    // With no host registered the toast is skipped; the log lines are already written.
    if (ToastHost* host = scaffoldMessengerKey().currentState())
        host->showToast(ToasterColor::orange, text(dropped.size()), std::chrono::seconds(6));
}

} // namespace UnreadableRowsNotice

/*
 * Keeps what the log needs to know about a row its reader refused.
 */
#include "data/models/dropped_row.h"

#include "data/models/json_readers.h"

DroppedRow DroppedRow::of(const QString& table, const Json& row, const std::exception& error)
{
    DroppedRow dropped;
    dropped.table = table;
    // An object or array as "id" is left out, like a missing one; only single values are turned
    // into text.
    if (const Json* id = JsonRead::find(row, "id"); id && !id->is_structured())
        dropped.id = JsonRead::textForm(*id);
    dropped.reason = QString::fromUtf8(error.what());
    return dropped;
}

QString DroppedRow::logText() const
{
    return table + QStringLiteral(" (id ") + id + QStringLiteral(") : ") + reason;
}

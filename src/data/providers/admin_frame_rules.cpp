/*
 * Stateless helpers that work on copies and hand back the result, so the caller's row or selection
 * is unchanged until it assigns the returned value.
 */
#include "data/providers/admin_frame_rules.h"

#include <nlohmann/json.hpp>

namespace AdminFrameRules {

QString nowText(const QDateTime& now)
{
    return now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool isDeleted(const std::optional<int>& flag)
{
    return flag.value_or(0) != 0;
}

bool isSystemRow(const std::optional<int>& idClient)
{
    return idClient.value_or(0) == 0;
}

Json softDeleteMap(Json row, bool deleted, const QDateTime& now)
{
    row["is_deleted"] = deleted ? 1 : 0;
    row["update_date"] = nowText(now).toStdString();
    return row;
}

QStringList toggled(QStringList selected, const QString& value, bool on)
{
    // Removal takes out each equal entry, and switching on a value already there leaves its place:
    // A, B with A on stays A, B.
    if (!on)
        selected.removeAll(value);
    else if (!selected.contains(value))
        selected.append(value);
    return selected;
}

QList<int> toggled(QList<int> selected, int value, bool on)
{
    if (!on)
        selected.removeAll(value);
    else if (!selected.contains(value))
        selected.append(value);
    return selected;
}

} // namespace AdminFrameRules

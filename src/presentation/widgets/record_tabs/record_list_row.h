#pragma once

#include <QColor>
#include <QString>

#include <optional>

// One row of a record list tab as the list shows it.
struct RecordListRow
{
    int id = 0;
    QString title;
    // Shown small and dimmed under the title; may hold a line break.
    QString subtitle;
    QString toolTip;
    // The dot before the title; none draws no dot.
    std::optional<QColor> dot;
    // Deactivated: a red bin and a struck-through title.
    bool deleted = false;
};

#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

// What one sub-record row of a section shows and does. An action left empty shows its button
// disabled.
struct SubRecordRowData
{
    // A round mark before the texts (the relations' sharing consent).
    struct Dot
    {
        QColor color;
        QString tooltip;
    };

    // The sub-record's is_deleted is not 0.
    bool inactive = false;
    QString title;
    // Shown under the title when not empty (always when `textsInert`).
    QString subtitle;
    // The texts do not react to a tap (only the pencil edits), the subtitle line shows even when
    // empty and keeps its look on an inactive row.
    bool textsInert = false;
    std::optional<Dot> leading;
    // A star before the texts (the product lines' favourite mark): filled amber when true,
    // outlined in the look's faint ink when false.
    std::optional<bool> leadingStar;
    std::optional<QString> trailing;
    std::function<void()> onEdit;
    // Deactivates an active row, restores an inactive one.
    std::function<void()> onToggle;
};

// Which rows a section lists.
using SubRecordRowRule = std::function<bool(const SubRecordRowData&)>;

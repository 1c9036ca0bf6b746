#pragma once

#include "data/models/json.h"

#include <QString>

// A row that the server confirmed saving or removing: its table, its id and, for a row that
// belongs to a record (an address, a phone, an information line, ...), that record's kind
// ("resource") and id. The views of that record follow it.
struct SavedRow
{
    QString table;
    int id = 0;
    QString resource;
    int idResource = 0;

    // The row of `table` as the server answered it, or as it was sent when the answer holds no
    // row. Keys that are missing or of another type read as empty.
    static SavedRow of(const QString& table, const Json& row);
};

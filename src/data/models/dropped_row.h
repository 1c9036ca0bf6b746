#pragma once

#include "data/models/json.h"

#include <QString>

#include <exception>

// A row that its reader refused and that was left out of the list or the record that carried it.
class DroppedRow
{
public:
    // The table or the child list ("lstCommunication") the row came from.
    QString table;
    // The text form of the row's "id", empty when it has none.
    QString id;
    // Why the row was refused.
    QString reason;

    // What can be told of `row` of `table`, refused for `error`.
    static DroppedRow of(const QString& table, const Json& row, const std::exception& error);
    // "<table> (id <id>) : <reason>", for the log.
    QString logText() const;
};

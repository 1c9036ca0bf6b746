#pragma once

#include "json_reading.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testserver {

// Refuses (RequestError 400, naming the key and the reason) a row that holds a key that its table
// has no column for (column_table.h), or a value of another type than its column's, whatever the
// value (a list or an object where a text or a number is kept is refused like a text where a
// number is). Null passes. The rows that a row carries (an appointment's participants, a record's
// child lists) are held to the columns of their own table.
void checkColumnTypes(const std::string& table, const Json& row);

// Calls `each` with the table and the row of every row that `row` of `table` carries (an
// appointment's participants, a bill line's entries): they are checked as rows of their own table.
void forEachCarriedRow(const std::string& table, const Json& row,
    const std::function<void(const std::string&, const Json&)>& each);

// Every text column of the tables' own (not those of every row, which the server writes), as its
// table and its name, table by table.
std::vector<std::pair<std::string, std::string>> textColumns();

} // namespace testserver

#pragma once

#include "json_reading.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testserver {

// The type of every column that the program reads back, by table, as a server with typed columns
// keeps them. A row that holds another type in one of them is refused (RequestError 400) with
// the column's name; null and the columns of no type pass. The types:
// - a whole number: a JSON integer that the program can hold (32 bits), or a text holding one,
//   as some rows are stored (an empty text stands for none);
// - a decimal: a JSON number, or a text holding one (amounts are sent as texts);
// - a text: a JSON text;
// - a list of whole numbers (a user's roles) or of texts (a role's rights): a JSON list of them,
//   or a text holding one;
// - a bill line's quantity and price: a JSON integer and a JSON number only.
// Every table's "is_deleted" and "userid_create" are whole numbers. The participants that an
// appointment carries ("lstRdvContacts") and the entries of a bill line ("lstExtraInfo") are
// typed as the rows of their own tables.
void checkColumnTypes(const std::string& table, const Json& row);

// Calls `each` with the table and the row of every row that `row` of `table` carries (an
// appointment's participants, a bill line's entries): they are checked as rows of their own table.
void forEachCarriedRow(const std::string& table, const Json& row,
    const std::function<void(const std::string&, const Json&)>& each);

// Every column typed as a text, as its table and its name, table by table.
std::vector<std::pair<std::string, std::string>> textColumns();

} // namespace testserver

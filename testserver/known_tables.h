#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testserver {

// The "schema.table" names the server stores. A request naming any other table is refused, so
// a table name never reaches SQL unless it is one of these.
const std::vector<std::string>& knownTables();
bool isKnownTable(std::string_view name);

} // namespace testserver

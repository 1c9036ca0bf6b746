/*
 * Reads a JSON row into a SavedRow leniently: a missing or mistyped key becomes 0 or an empty text
 * instead of an exception.
 */
#include "data/services/saved_row.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace {
int integerOf(const Json& row, const char* key)
{
    const auto found = row.find(key);
    if (found == row.end() || !found->is_number_integer())
        return 0;
    // Read as 64 bits first, so that an id too large for int gives 0 instead of wrapping:
    // 2147483648 gives 0, as does -5.
    const auto value = found->get<std::int64_t>();
    return value > 0 && value <= std::numeric_limits<int>::max() ? static_cast<int>(value) : 0;
}

QString textOf(const Json& row, const char* key)
{
    const auto found = row.find(key);
    return found != row.end() && found->is_string() ? toQString(found->get<std::string>())
                                                    : QString();
}
} // namespace

SavedRow SavedRow::of(const QString& table, const Json& row)
{
    SavedRow saved;
    saved.table = table;
    // Anything but an object keeps only the table name.
    if (!row.is_object())
        return saved;
    saved.id = integerOf(row, "id");
    saved.resource = textOf(row, "resource");
    saved.idResource = integerOf(row, "id_resource");
    return saved;
}

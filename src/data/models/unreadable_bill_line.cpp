/*
 * Salvages the id and product name from a refused bill line and records the reason, testing each
 * type first so that a malformed field does not raise a second error.
 */
#include "data/models/unreadable_bill_line.h"

#include <nlohmann/json.hpp>

UnreadableBillLine UnreadableBillLine::of(const Json& row, const std::exception& error)
{
    UnreadableBillLine line;
    const auto id = row.find("id");
    if (id != row.end() && id->is_number_integer()) {
        const auto value = id->get<std::int64_t>();
        // The range is tested before the cast, which would turn 4294967297 into 1, the id of
        // another row. Unlike a saved id, 0 is accepted.
        if (value >= 0 && value <= std::numeric_limits<int>::max())
            line.id = static_cast<int>(value);
    }
    const auto name = row.find("item_name");
    if (name != row.end() && name->is_string())
        line.itemName = QString::fromStdString(name->get<std::string>());
    // Copies the message, so the reason outlives the exception.
    line.reason = QString::fromUtf8(error.what());
    return line;
}

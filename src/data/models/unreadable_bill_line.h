#pragma once

#include "data/models/json.h"

#include <QString>

#include <optional>

// A stored line of a bill that its reader refused (a quantity that is not a whole number, a
// text where a number belongs): kept apart so that the bill is still listed and opens, with this
// line shown as unreadable and left out of the totals.
class UnreadableBillLine
{
public:
    // The stored row's id and product name, when those two can be read.
    std::optional<int> id;
    QString itemName;
    // Why the line was refused.
    QString reason;

    // What can be told of `row`, refused for `error`.
    static UnreadableBillLine of(const Json& row, const std::exception& error);
};

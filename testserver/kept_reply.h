#pragma once

#include "json_reading.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testserver {

// What a write's reply shows, by table and id rather than by value: the rows it wrote, from which
// its route builds the reply's body whenever it answers (see RouteRegistry::WriteRoute). So a
// write repeated under its Idempotency-Key is answered with those rows as they are stored then,
// and what is kept of it stays a few bytes whatever the rows hold (a document's content).
struct KeptReply
{
    int status = 200;
    // The table of the rows answered; empty when the reply shows none.
    std::string table;
    // The rows answered, in the reply's order.
    std::vector<std::int64_t> ids;
    // The rows written with the one row answered and shown inside it (a bill's lines, a product
    // line's information entries), in the order sent; their table is the route's to know.
    std::vector<std::int64_t> nestedIds;

    // {"status": 200, "table": "account.bill", "ids": [5], "nested": [7, 8]}.
    Json toJson() const;
    // std::nullopt when `json` is not what toJson writes.
    static std::optional<KeptReply> fromJson(const Json& json);
};

} // namespace testserver

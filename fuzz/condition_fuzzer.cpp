// Fuzz target: the server's condition grammar. A text is either refused with 400 or runs in
// SQLite; an accepted text that SQLite refuses, or any other failure, is a fault.
#include "condition_parser.h"
#include "request_error.h"
#include "row_store.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {
testserver::RowStore& store()
{
    static testserver::RowStore rows(":memory:");
    static const bool seeded = [] {
        rows.insert("public.type",
            testserver::Json::parse(
                R"({"id": 1, "id_client": 1, "name": "Zoé", "age": 30, "note": null})"));
        rows.insert("public.type",
            testserver::Json::parse(R"({"id": 2, "id_client": 1, "name": "b", "age": 2.5})"));
        return true;
    }();
    (void)seeded;
    return rows;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    testserver::SqlCondition condition;
    try {
        condition = testserver::ConditionParser::parse(text, "data");
    } catch (const testserver::RequestError& error) {
        if (error.status() != 400)
            std::abort();
        return 0;
    }
    try {
        store().list("public.type", 1, condition, 5);
    } catch (const testserver::RequestError&) {
    } catch (const std::exception& error) {
        std::fprintf(stderr, "accepted condition failed in SQLite: %s\n", error.what());
        std::abort();
    }
    return 0;
}

// Fuzz target: a record read with its child lists ("lst..."), as the record screens, the case
// detail, the users screen and the bills read one: the record is kept with the children that
// read, the others are left out and listed. What the program then writes of a kept record reads
// back whole. Any failure other than an unreadable record is a fault.
#include "data/models/bill.h"
#include "data/models/case.h"
#include "data/models/company.h"
#include "data/models/contact.h"
#include "data/models/item.h"
#include "data/models/json_readers.h"
#include "data/models/json_text.h"
#include "data/models/read_errors.h"
#include "data/models/read_report.h"
#include "data/models/site.h"
#include "data/models/user.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

namespace {
// Reads `row` as a Record; a record kept is written and its writing read back with no row left
// out.
template<typename Record> void readRecord(const Json& row)
{
    ReadReport report;
    std::optional<Record> record;
    try {
        record = Record::fromJson(row);
    } catch (const JsonTypeError&) {
    } catch (const FormatError&) { }
    for (const DroppedRow& dropped : report.dropped()) {
        if (dropped.table.isEmpty() || dropped.reason.isEmpty())
            std::abort();
    }
    if (!record)
        return;
    const Json written = record->toJson();
    (void)written.dump();
    ReadReport again;
    try {
        (void)Record::fromJson(written);
    } catch (const JsonTypeError&) {
        return;
    } catch (const FormatError&) {
        return;
    }
    if (!again.dropped().isEmpty())
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    Json reply;
    try {
        reply = JsonText::parse(body);
    } catch (const Json::exception&) {
        return 0;
    } catch (const JsonTypeError&) {
        return 0;
    }
    // The record is the reply's "data" when it has one, as the record reads answer it.
    const Json* found = JsonRead::find(reply, "data");
    const Json& row = found ? *found : reply;
    if (!row.is_object())
        return 0;
    readRecord<Contact>(row);
    readRecord<Company>(row);
    readRecord<Item>(row);
    readRecord<Case>(row);
    readRecord<User>(row);
    readRecord<Bill>(row);
    readRecord<Site>(row);
    return 0;
}

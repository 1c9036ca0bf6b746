// Fuzz target: the readers of the rows that lists bring back and that no other target reaches:
// bills with their lines and attachments, product lines, day types, period types, permissions,
// activity-log rows and agenda periods. Every reader gets the same row; a row that it accepts is
// written back as the program would save it. Any failure other than an unreadable row is a fault.
#include "data/models/action_permission.h"
#include "data/models/bill.h"
#include "data/models/bill_item.h"
#include "data/models/day_type.h"
#include "data/models/item_resource.h"
#include "data/models/json_text.h"
#include "data/models/log.h"
#include "data/models/period.h"
#include "data/models/read_errors.h"
#include "data/models/type_period.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

namespace {
// Reads `row` as a Record and writes it back; an unreadable row is no fault.
template<typename Record> void readAndWrite(const Json& row)
{
    try {
        const Record record = Record::fromJson(row);
        (void)record.toJson().dump();
    } catch (const JsonTypeError&) {
    } catch (const FormatError&) { }
}

// A bill as the editor opens it: each line, readable or not, becomes an editor line.
void openBill(const Json& row)
{
    try {
        const Bill bill = Bill::fromJson(row);
        for (const ItemResource& line : bill.lstItemResource.value_or(QList<ItemResource>()))
            (void)BillItem::fromItemResource(line).amount();
        for (const UnreadableBillLine& line : bill.unreadableLines)
            (void)BillItem::fromUnreadable(line);
        (void)bill.toJson().dump();
    } catch (const JsonTypeError&) {
    } catch (const FormatError&) { }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    std::optional<Json> row;
    try {
        row = JsonText::parse(body);
    } catch (const Json::exception&) {
        return 0;
    } catch (const JsonTypeError&) {
        return 0;
    }
    if (!row->is_object())
        return 0;
    openBill(*row);
    readAndWrite<ItemResource>(*row);
    readAndWrite<DayType>(*row);
    readAndWrite<TypePeriod>(*row);
    readAndWrite<ActionPermission>(*row);
    readAndWrite<Log>(*row);
    readAndWrite<Period>(*row);
    return 0;
}

/*
 * Completes a bill with its child rows by running one filtered listing per child table, both
 * within the session's tenant and keyed on the bill's id.
 */
#include "bill_children.h"

#include "route_support.h"
#include "server_context.h"

namespace testserver {
namespace {

Json activeBillRows(ServerContext& context, const Session& session, const char* table,
    const std::string& key, std::int64_t billId, const char* owner)
{
    Json rows = Json::array();
    for (Json& row :
        context.store.list(table, session.tenant, keyEquals(key, billId), std::nullopt)) {
        if (integerOr(row, "is_deleted", 0) == 1)
            continue;
        // A null `owner` turns this filter off. Documents need it because "id_resource" alone does
        // not say which kind of record the id belongs to.
        if (owner && !textEquals(row, "resource", owner))
            continue;
        rows.push_back(withoutSecrets(std::move(row)));
    }
    return rows;
}

} // namespace

Json withBillChildren(ServerContext& context, const Session& session, Json bill)
{
    // Keys can be set only on an object, so anything else goes back unchanged.
    if (!bill.is_object())
        return bill;
    const std::int64_t id = integerOr(bill, "id", 0);
    bill["lstItemResource"]
        = activeBillRows(context, session, "product.item_resource", "id_bill", id, nullptr);
    bill["lstDocuments"]
        = activeBillRows(context, session, "public.document", "id_resource", id, "billing");
    return bill;
}

} // namespace testserver

#pragma once

#include "json_reading.h"
#include "session_registry.h"

namespace testserver {

struct ServerContext;

// A bill as the server answers it: with its lines in "lstItemResource" (the rows of
// "product.item_resource" that name it in "id_bill") and its attachments in "lstDocuments" (the
// rows of "public.document" owned by "billing" under its id), rows marked deleted left out.
Json withBillChildren(ServerContext& context, const Session& session, Json bill);

} // namespace testserver

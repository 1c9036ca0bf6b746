#pragma once

#include "json_reading.h"
#include "session_registry.h"

namespace testserver {

struct ServerContext;

// Saves a bill ("account.bill") and the lines it carries in "lstItemResource" as one unit; run it
// inside the save's transaction, so that a refusal of the bill or of any line keeps none of them.
// - Each line is a row of "product.item_resource" that names the bill in "id_bill" (and as its
//   "billing" owner in "resource" and "id_resource"): a line without an id is added, a line with
//   the id of one of the bill's lines updates it (a line marked "is_deleted" 1 removes it), an id
//   of another bill's line is refused (400). The bill's stored lines that it does not carry stay.
//   A refused line is named in the reason by its description (else its product name, else its
//   position).
// - The bill's totals are those of its lines as stored once they are written, whatever it sent:
//   "totalht" the sum of quantity × price, "taxe1" 5 % and "taxe2" 9.975 % of the taxed lines'
//   amounts (summed line by line), "totaltx" their sum and "total" the whole.
// - The number ("billno") is stored without outer spaces. The number of a sale or a quote (a bill
//   of a company side, or "is_quote" 1) that is not deleted is no other such bill's in the tenant,
//   compared without outer spaces: a taken number is refused (409) with its reason. Expenses carry
//   the numbers of others, and a bill without number is not checked.
// Answers the bill as stored with its lines as written, in the order sent.
Json saveBill(ServerContext& context, const Session& session, Json bill);

} // namespace testserver

#pragma once

namespace testserver {

class RowStore;

// The demo tenant's billing: an account chart, and sales, an expense and a quote (with their
// lines) on the client Sophie Bernard (contact 10) and on the company Atelier Horizon (2), all
// dated today.
void seedDemoBilling(RowStore& store);

} // namespace testserver

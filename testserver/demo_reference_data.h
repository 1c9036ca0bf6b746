#pragma once

namespace testserver {

class TestServer;

// The reference rows that the administration screens show on the demo tenant (tenant 1), beside
// those the agenda and the record screens use: more day and period types (one deleted), shared
// system types, statuses and a category (tenant 0), a category tree of contacts with a picture,
// and a second site, not the default one, with its room.
void seedDemoReferenceData(TestServer& server);

} // namespace testserver

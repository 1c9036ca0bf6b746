#pragma once

namespace testserver {

class TestServer;

// The demo tenant's web forms: two templates of the category "Bilans" (a text field, a check box,
// a radio group, a drop-down list, a text area and a signature canvas each) and one form filled
// for the client Sophie Bernard.
void seedDemoForms(TestServer& server);

} // namespace testserver

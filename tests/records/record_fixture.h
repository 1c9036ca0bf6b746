#pragma once

#include "test_environment.h"
#include "test_server.h"

#include "data/models/company.h"
#include "data/models/contact.h"
#include "data/providers/app_tab.h"
#include "presentation/pdf/qt_pdf_pages.h"

#include <memory>

class InfoRow;
class ReferenceDataNotifier;

// The value of `key` in a stored row: a text as it is, anything else as its JSON ("null" when
// absent).
QString textOf(const Json& row, const char* key);

// Whether `row`'s value is drawn in the hue of `meant` (a status's colour), made to read at 4.5:1
// on the row's panel; a failure names the colours.
QString inkFault(const InfoRow* row, const QColor& meant);

// One case's world for the record views: the test environment (toasts and dialogs recorded), a
// fresh test server that the root container talks to, a user of tenant 7 signed in, and the
// reference data of that tenant (a site "Centre" with the rooms 31 and 32, a room 33 of another
// site kept only under its site, a status "actif" coloured #00FF00, the user 4 "claire"), and the
// PDF pages the program loads as a plugin, linked here.
class RecordFixture
{
public:
    static constexpr int tenant = 7;

    RecordFixture();
    ~RecordFixture();

    TestEnvironment& env() { return m_env; }
    testserver::TestServer& server() { return m_server; }
    AppContainer& container() { return m_env.container(); }

    // The same user signs in again after the server refused the token (the window is given back).
    void signInAgain();
    // Loads the reference data and waits for it.
    ReferenceDataNotifier& loadReferenceData();
    // Stores a contact row of the tenant (given keys over a plain one) and answers it as read.
    std::shared_ptr<const Contact> seedContact(int id, Json keys = Json::object());
    // Stores a company row of the tenant (given keys over a plain one) and answers it as read.
    std::shared_ptr<const Company> seedCompany(int id, Json keys = Json::object());
    // Opens the record tab "con_<id>" of `record` and answers it.
    AppTab openTab(std::shared_ptr<const Entity> record, TabType type = TabType::client);
    // The stored row of `table` with that id.
    std::optional<Json> storedRow(const std::string& table, int id);

private:
    // The server outlives the client's connections, which close with the environment's
    // container; it would otherwise wait for their keep-alive to run out.
    testserver::TestServer m_server;
    QtPdfPagesFactory m_pdfPages;
    TestEnvironment m_env;
};

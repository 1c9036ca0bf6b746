#pragma once

#include "test_environment.h"
#include "test_server.h"

#include "data/models/json.h"

#include <QDateTime>

class ReferenceDataNotifier;

// One case's world for the left sidebar: the test environment (toasts, dialogs and snack bars
// recorded, temporary folders), a fresh test server that the root container talks to, the user 4
// "claire" of tenant 7 signed in, and that tenant's lookups: the sites 3 "Centre" and 4 "Fermé"
// (deleted), the reminder types 21 "Appel" (English "Call") and 22 "Relance", a type of another
// kind, and the users 4 "claire" and 5 "marc". The panel's clock stands at now().
class SidebarFixture
{
public:
    static constexpr int tenant = 7;

    SidebarFixture();
    ~SidebarFixture();

    // The fixed moment of the cases: 15 June 2030 at 10:00, local time.
    static QDateTime now();
    // "yyyy-MM-dd" of now() moved by `days`.
    static QString day(int days);

    TestEnvironment& env() { return m_env; }
    testserver::TestServer& server() { return m_server; }
    AppContainer& container() { return m_env.container(); }

    // Loads the reference data and waits for it.
    ReferenceDataNotifier& loadReferenceData();
    // Stores a reminder of the tenant: `keys` over a plain one dated today at 09:00, to do, made
    // by user 4.
    void seedReminder(int id, Json keys = Json::object());
    // The toasts shown so far that carry a button (the snack bars), in order.
    QList<ToastRecorder::Toast> snackBars();
    // The stored row of `table` with that id.
    std::optional<Json> storedRow(const std::string& table, int id);

private:
    testserver::TestServer m_server;
    TestEnvironment m_env;
};

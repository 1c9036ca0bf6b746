#pragma once

#include "app/my_app.h"
#include "test_environment.h"
#include "test_server.h"

#include <QString>

#include <memory>

class AgendaDayView;
class HomePage;
class LoginPage;
class SessionLockPage;

// The whole window over a fresh test server, signed in through its login view as a user would:
// tenant 7 ("ACME") with two administrators, "ana" (user 11) and "bea" (user 12), and the
// contact "Sophie Bernard" (id 40). The server forgets sessions as after a restart
// (forgetSessions), so that the next call meets a refused token.
class SessionLockFixture
{
public:
    static constexpr int tenant = 7;
    static constexpr int anaId = 11;
    static constexpr int beaId = 12;
    static constexpr int contactId = 40;
    static constexpr const char* anaEmail = "ana@example.org";
    static constexpr const char* beaEmail = "bea@example.org";
    static constexpr const char* password = "s3cret";

    SessionLockFixture();
    ~SessionLockFixture();

    TestEnvironment& env() { return m_env; }
    AppContainer& container() { return m_env.container(); }
    testserver::TestServer& server() { return m_server; }
    MyApp& app() { return *m_app; }

    // The main view in front, or null (the login view or the lock in front).
    HomePage* home() const;
    // The plain login view in front, or null.
    LoginPage* login() const;
    // The lock's sign-in panel while locked, else null.
    SessionLockPage* lock() const;

    // Signs in through `view` with `email` and the password; true once the token is held and no
    // lock is left (the main view's reference data loaded when it was built afresh).
    bool signIn(LoginPage* view, const QString& email);
    // Types `email`, the password and the client code in `view` and asks to sign in.
    void submit(LoginPage* view, const QString& email);
    // Waits until the token is held, no lock is left and the main view is ready.
    bool awaitSignedIn();
    // The server forgets every session, as when it restarts.
    void forgetSessions();
    // Waits for the lock; false when it did not come.
    bool awaitLock();
    // Two professionals ("marc", user and contact 2, and "lise", 3), a site with a bookable room,
    // an appointment status and a day type; the main view's agenda shows today's day view with a
    // column for each professional (the second one's header holds its close button). Null when
    // it did not come.
    AgendaDayView* showTwoProfessionalsDay();

private:
    // Before the environment, so that the client's connections close before the server stops.
    testserver::TestServer m_server;
    TestEnvironment m_env;
    std::unique_ptr<MyApp> m_app;
};

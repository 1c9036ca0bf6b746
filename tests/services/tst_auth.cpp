#include "await_task.h"
#include "server_fixture.h"
#include "test_registry.h"

#include "data/models/ordered_text_map.h"
#include "data/models/user.h"
#include "data/platform/environment.h"
#include "data/platform/window_manager.h"
#include "data/providers/admin_providers.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/record_providers.h"
#include "data/providers/right_sidebar_collapsed.h"
#include "data/providers/session_lock.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/sidebar_providers.h"
#include "data/providers/signed_in_session.h"
#include "data/providers/tab_notifier.h"
#include "data/services/api_service.h"
#include "data/services/detached_task.h"
#include "utils/current_client_id.h"
#include "utils/helper.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

constexpr int authTenant = 7;
constexpr int authUserId = 5;

// A window of a fixed size; nothing else is asked of it here.
class SizedWindow : public WindowManager
{
public:
    // Copies the current seams and replaces only the window manager, so the other seams stay in
    // force. The environment holds a pointer to this object until the destructor puts the previous
    // seams back.
    explicit SizedWindow(QSize size)
        : m_size(size)
    {
        PlatformSeams seams = Environment::current().seams();
        seams.windowManager = this;
        m_previous = Environment::current().installSeams(seams);
    }
    ~SizedWindow() override { Environment::current().installSeams(m_previous); }

    bool isFullScreen() const override { return false; }
    void setFullScreen(bool) override { }
    bool isMaximized() const override { return false; }
    void unmaximize() override { }
    bool isMinimized() const override { return false; }
    void restore() override { }
    QSize size() const override { return m_size; }
    // A size set through the seam replaces the one given at construction, and size() reports it
    // from then on.
    void setSize(const QSize& size, bool) override { m_size = size; }
    QSize minimumSize() const override { return {}; }
    void setMinimumSize(const QSize&) override { }
    void center() override { }
    QString title() const override { return {}; }
    void setTitle(const QString&) override { }
    void setPreventClose(bool) override { }
    bool isPreventClose() const override { return false; }
    void show() override { }
    void focus() override { }
    bool isVisible() const override { return true; }
    void destroy() override { }

private:
    QSize m_size;
    PlatformSeams m_previous;
};

} // namespace

// The token holder's operations against the test server: publishing the token at sign-in,
// logging off, and renewing the token.
class TestAuth : public QObject
{
    Q_OBJECT

private:
    // Declared before the window, so that even without cleanup() the window would be destroyed
    // first and put its seams back while the fixture still exists.
    std::unique_ptr<ServerFixture> m_fixture;
    std::unique_ptr<SizedWindow> m_window;

    ServerFixture& fixture() { return *m_fixture; }
    AppContainer& container() { return fixture().container(); }
    AuthNotifier& auth() { return *container().authNotifierProvider(); }
    SettingsNotifier2& settings() { return *container().appSettingsProvider(); }

    // Opens a session for user 5 of tenant 7 whoever is connected locally; a test that signs in as
    // someone else with this token changes only the local user.
    QString sessionToken()
    {
        return QString::fromStdString(fixture().server().sessions().open(authTenant, authUserId));
    }

    // Sets only the local side of a sign-in: the connected user, with a key such as "user5", and
    // the client id. No token is involved, so login must follow.
    void signInAs(int id, int clientId)
    {
        User user;
        user.id = id;
        user.idClient = clientId;
        user.key = QStringLiteral("user%1").arg(id);
        SignedInSession* session = container().signedInSession();
        session->setConnectedUser(user);
        session->setClientId(clientId);
    }

    // The text of the user's one settings row on the server; empty unless there is exactly one.
    QString serverSettingsText()
    {
        const auto rows = fixture().server().store().list("public.settings", authTenant, {}, {});
        return rows.size() == 1 ? QString::fromStdString(rows.front().value("text", ""))
                                : QString();
    }

    // The texts of the preferences rows of user `id` on the server.
    QStringList preferencesTextsOf(int id)
    {
        QStringList texts;
        for (const auto& row :
            fixture().server().store().list("public.settings", authTenant, {}, {})) {
            // The tenant's rows are shared by its users, so both the resource and the owner must
            // match; a row without an owner counts as user 0.
            if (row.value("resource", "") == "properties" && row.value("id_user", 0) == id)
                texts.append(QString::fromStdString(row.value("text", "")));
        }
        return texts;
    }

    // What the login window does: the user, the user's preferences row, the token.
    void signInThroughTheLoginRoad(int id)
    {
        signInAs(id, authTenant);
        const QString token
            = QString::fromStdString(fixture().server().sessions().open(authTenant, id));
        // The token is passed by hand because login has not published it yet. Refreshing first
        // means the user's own settings are loaded before login starts its save of the window
        // size.
        awaitTask(settings().refreshSettingsFromServer(token));
        awaitTask(auth().login(token));
        // Login does not wait for its size save; the next step must not start while that write is
        // under way.
        QTRY_VERIFY(!settings().isWriting());
    }

    void changePreference(const QString& key, const QString& value)
    {
        // Waits for the writer as well as the call, so that the server's row can be read as soon
        // as this returns.
        awaitTask(settings().saveSettingsLocalServer(OrderedTextMap { { key, value } }));
        QTRY_VERIFY(!settings().isWriting());
    }

private slots:
    void init()
    {
        // The fixture must exist before signInAs reaches its container, and before the window
        // records the current seams; cleanup() undoes the two in reverse.
        m_fixture = std::make_unique<ServerFixture>();
        m_window = std::make_unique<SizedWindow>(QSize(400, 750));
        signInAs(authUserId, authTenant);
    }

    void cleanup()
    {
        m_window.reset();
        m_fixture.reset();
    }

    void loginPublishesTheTokenFirst()
    {
        const QString token = sessionToken();
        // A QCoro task starts running when it is called, so holding it without awaiting shows what
        // login does before its first suspension.
        QCoro::Task<> login = auth().login(token);
        // Published before anything is awaited: the root view switches at once.
        QCOMPARE(auth().state(), std::optional<QString>(token));
        awaitTask(std::move(login));
        QCOMPARE(awaitTask(fixture().api().getStoredAuthToken()), std::optional<QString>(token));
        // The window size is saved as the login window's, without being awaited.
        QTRY_COMPARE(settings().getSetting<QString>(QStringLiteral("loginPrefWidth"), QString()),
            QStringLiteral("400.0"));
        QCOMPARE(settings().getSetting<QString>(QStringLiteral("loginPrefHeight"), QString()),
            QStringLiteral("750.0"));
        // Width and height go out in a single save, not one each.
        QTRY_COMPARE(fixture().server().callCount("/object/save"), 1);
    }

    void loginWhileTheSettingsLoadWritesNoSize()
    {
        // With the settings still loading there is nothing to merge a size into; the token must be
        // published and kept all the same.
        settings().setState(AsyncValue<SettingsState2>::loading());
        const QString token = sessionToken();
        awaitTask(auth().login(token));
        QCOMPARE(auth().state(), std::optional<QString>(token));
        QCOMPARE(awaitTask(fixture().api().getStoredAuthToken()), std::optional<QString>(token));
        // A call that must not happen cannot be polled for, so the test gives a stray save 50 ms
        // to show itself.
        QTest::qWait(50);
        QVERIFY(settings().state().isLoading());
        QCOMPARE(fixture().server().callCount("/object/save"), 0);
    }

    void logoff_data()
    {
        QTest::addColumn<QString>("searchViewOpen");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("saves");
        // Here "false" becomes "true" and logoff adds a second save to login's one; in the other
        // row the setting is already "true" and the count stays at 1.
        QTest::newRow("collapsed sidebar is opened") << "false" << 350.0 << true;
        QTest::newRow("open sidebar stays open") << "true" << 550.0 << false;
    }
    void logoff()
    {
        QFETCH(QString, searchViewOpen);
        QFETCH(double, width);
        QFETCH(bool, saves);
        OrderedTextMap stored;
        stored.insert(QStringLiteral("searchViewOpen"), searchViewOpen);
        // Written to the local file only, so the server's count still starts at zero and login's
        // size save is the first call.
        awaitTask(settings().saveSettingsOnLocalFile(stored));
        const QString token = sessionToken();
        awaitTask(auth().login(token));
        // Login's own save must be counted before logoff, or the later totals of 1 and 2 would not
        // tell which step saved.
        QTRY_COMPARE(fixture().server().callCount("/object/save"), 1);
        SidebarProviders* sidebars = container().sidebars();
        sidebars->rightSidebarWidthProvider()->setState(width);

        // Returns without a task to await: the published state and the sidebars are checked at
        // once, the setting and the server's save by polling.
        auth().logoff();
        QVERIFY(!auth().state());
        QVERIFY(!sidebars->rightSidebarCollapsedProvider()->state());
        // Logoff puts the width back to 300 from either start, 350 or 550, whether or not the
        // panel had to be opened.
        QCOMPARE(sidebars->rightSidebarWidthProvider()->state(), 300.0);
        // The kept token is gone by now, while container().token() may still hold its copy for the
        // pending save.
        QCOMPARE(awaitTask(fixture().api().getStoredAuthToken()), std::nullopt);
        QTRY_COMPARE(settings().getSetting<QString>(QStringLiteral("searchViewOpen"), QString()),
            saves ? QStringLiteral("true") : searchViewOpen);
        // The sidebar's setting reaches the user's row on the server under the session's token;
        // the server access forgets the token after that save.
        QTRY_COMPARE(fixture().server().callCount("/object/save"), saves ? 2 : 1);
        QTRY_VERIFY(!container().token());
        // When the sidebar was already open no second save happens, so its "true" must have
        // travelled with login's size save.
        const QString serverText = serverSettingsText();
        QVERIFY2(serverText.contains(QStringLiteral(R"("searchViewOpen":"true")")),
            qPrintable(serverText));
        // The user and the authTenant stay until the next sign-in.
        QCOMPARE(Helper::connectedUser().id, std::optional<int>(authUserId));
        QCOMPARE(currentClientId(), authTenant);
    }

    // A sign-out while another settings change is still being written: that writer writes the
    // reopened panel's setting too, and the session's token stays until it has.
    void logoffDuringASettingsWrite()
    {
        OrderedTextMap stored;
        stored.insert(QStringLiteral("searchViewOpen"), QStringLiteral("false"));
        awaitTask(settings().saveSettingsOnLocalFile(stored));
        awaitTask(auth().login(sessionToken()));
        // Login's write has to end first; otherwise the isWriting() check below could be seeing
        // that one instead of the change.
        QTRY_VERIFY(!settings().isWriting());
        OrderedTextMap change;
        change.insert(QStringLiteral("loginPrefWidth"), QStringLiteral("512.0"));
        // Started detached so that logoff comes in the middle of the write, which the next check
        // confirms.
        runDetached(settings().saveSettingsLocalServer(change), QStringLiteral("test"));
        QVERIFY(settings().isWriting());

        auth().logoff();
        // The token is dropped only after the last save, so once it is gone the row can be read
        // without polling.
        QTRY_VERIFY(!container().token());
        const QString serverText = serverSettingsText();
        QVERIFY2(serverText.contains(QStringLiteral(R"("searchViewOpen":"true")")),
            qPrintable(serverText));
    }

    void anotherUsersSignInClearsThePreviousUsersState()
    {
        awaitTask(auth().login(sessionToken()));
        // A QPointer turns null when its object is deleted, which tells a rebuilt provider from a
        // kept one even if a new object reuses the old address.
        QPointer<RecordProviders> records(container().records());
        QPointer<AgendaProviders> agenda(container().agenda());
        QPointer<AdminProviders> administration(container().administration());
        QPointer<TabNotifier> tabs(container().tabProvider());

        // The same user again, as after an expired session: everything is kept.
        auth().logoff();
        awaitTask(auth().login(sessionToken()));
        // Objects given to deleteLater() go only when their deferred delete events are handled;
        // sending these now makes the pointer checks reliable.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(container().records(), records.data());
        QCOMPARE(container().agenda(), agenda.data());
        QCOMPARE(container().tabProvider(), tabs.data());

        // The same user after signing out: a fresh start.
        auth().signOut();
        awaitTask(auth().login(sessionToken()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(records.isNull());
        QVERIFY(tabs.isNull());
        // The old pointers are null after the sign-out, so the new objects are taken up for the
        // next comparison.
        records = container().records();
        tabs = container().tabProvider();

        // Another user of the same authTenant: built afresh.
        auth().logoff();
        // The new user is set between logoff and login, so that login finds a different user from
        // the one whose state is kept.
        signInAs(authUserId + 1, authTenant);
        awaitTask(auth().login(sessionToken()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(records.isNull());
        QVERIFY(agenda.isNull());
        QVERIFY(administration.isNull());
        QVERIFY(tabs.isNull());
        QVERIFY(container().records());
        QVERIFY(container().tabProvider());

        // The same user id in another authTenant is another user too.
        records = container().records();
        auth().logoff();
        // The id stays 6 and only the tenant moves from 7 to 8, so a comparison by id alone would
        // wrongly keep the records.
        signInAs(authUserId + 1, authTenant + 1);
        awaitTask(auth().login(sessionToken()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(records.isNull());
    }

    // Two users one after the other in one run: each one's preferences go to their own row, and
    // the second starts without the first one's row or picked professional.
    void aSecondSignInWritesItsOwnPreferencesRow()
    {
        constexpr int secondUserId = authUserId + 1;
        signInThroughTheLoginRoad(authUserId);
        // Only the first user picks a professional, so this key turning up for the second user
        // would show that settings had leaked across.
        changePreference(QStringLiteral("professionalId"), QStringLiteral("42"));
        changePreference(QStringLiteral("agenda.mode"), QStringLiteral("week"));

        auth().signOut();
        // The first user's last save runs under this token; waiting for it to go keeps that save
        // out of the second user's session.
        QTRY_VERIFY(!container().token());

        signInThroughTheLoginRoad(secondUserId);
        QCOMPARE(
            settings().getSetting<QString>(QStringLiteral("professionalId"), QString()), QString());
        changePreference(QStringLiteral("agenda.mode"), QStringLiteral("month"));

        // Both rows are read after the second user's change: "week" still standing in the first
        // shows that "month" did not overwrite it.
        const QStringList first = preferencesTextsOf(authUserId);
        const QStringList second = preferencesTextsOf(secondUserId);
        QCOMPARE(first.size(), 1);
        QCOMPARE(second.size(), 1);
        QVERIFY2(first.front().contains(QStringLiteral(R"("agenda.mode":"week")")),
            qPrintable(first.front()));
        QVERIFY2(first.front().contains(QStringLiteral(R"("professionalId":"42")")),
            qPrintable(first.front()));
        QVERIFY2(second.front().contains(QStringLiteral(R"("agenda.mode":"month")")),
            qPrintable(second.front()));
        // Looks for the key itself, not for "42", so that even an empty or changed value carried
        // over would fail.
        QVERIFY2(
            !second.front().contains(QStringLiteral("professionalId")), qPrintable(second.front()));
    }

    void refreshToken_data()
    {
        QTest::addColumn<int>("road"); // 0 renewed, 1 no token kept, 2 no new token, 3 status 500
        QTest::addColumn<bool>("renewed");
        QTest::newRow("renewed") << 0 << true;
        QTest::newRow("no token kept") << 1 << false;
        QTest::newRow("reply without access_token") << 2 << false;
        QTest::newRow("server error") << 3 << false;
    }
    void refreshToken()
    {
        QFETCH(int, road);
        QFETCH(bool, renewed);
        const QString token = sessionToken();
        awaitTask(auth().login(token));
        // 420 differs from the 300 that logoff sets, so an unchanged width proves that a refused
        // renewal did not take the logoff path.
        container().sidebars()->rightSidebarWidthProvider()->setState(420.0);
        const double widthBefore = container().sidebars()->rightSidebarWidthProvider()->state();
        // The obstacle is set up after login, since login keeps the token and would undo an
        // earlier clearing. Road 0 changes nothing and lets the test server answer.
        if (road == 1)
            fixture().api().clearStoredToken();
        else if (road == 2)
            fixture().server().replyNext("/auth/refresh",
                { 200, R"({"type":"refresh","success":true,"message":"ok","data":null})" });
        else if (road == 3)
            fixture().server().failNext("/auth/refresh", 500);

        QCOMPARE(awaitTask(auth().refreshToken()), renewed);
        if (renewed) {
            QVERIFY(auth().state());
            // A renewal must bring a different token, and the one published must be the one kept.
            QVERIFY(*auth().state() != token);
            QCOMPARE(awaitTask(fixture().api().getStoredAuthToken()), auth().state());
        } else {
            QVERIFY(!auth().state());
            // A refused renewal locks the window: the work waits for the same user's return,
            // the sidebars as they were.
            QVERIFY(container().sessionLock()->isLocked());
            QCOMPARE(container().sidebars()->rightSidebarWidthProvider()->state(), widthBefore);
        }
    }
};

AUMIRA_TEST(TestAuth)
#include "tst_auth.moc"

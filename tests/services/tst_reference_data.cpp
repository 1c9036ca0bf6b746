/*
 * Checks how the reference data (sites, rooms, statuses, users, forms and more) are fetched for a
 * window of days around today, kept in a holder and looked up by id or name. A test scripts a
 * reply for the exact path of the window, refreshes the holder, and then reads its state or its
 * lookups. The repository throws its failures to the caller, while the holder turns them into
 * state: a failed first fetch leaves nothing to look up, and a failed later one keeps the previous
 * bundle. The window depends on the current day, so paths are worked out when needed and only the
 * date arithmetic is tested with fixed dates.
 */
#include "outcome.h"
#include "server_fixture.h"
#include "test_registry.h"

#include "data/models/user.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/services/reference_data_repository.h"
#include "utils/helper.h"

#include <QTest>

#include <memory>

using testserver::Json;
using testserver::ScriptedReply;

namespace {
// The fields that most kinds of entries share; callers add what a kind needs besides, such as
// `key` for a user or `html` for a form.
Json named(int id, const char* name)
{
    return Json { { "id", id }, { "id_client", 7 }, { "name", name }, { "color", "#123456" } };
}

Json status(int id, const char* alias, const char* fr, const char* en)
{
    return Json { { "id", id }, { "id_client", 7 }, { "alias", alias }, { "name_fr", fr },
        { "name_en", en }, { "color", "#00FF00" } };
}

// A bundle in which room 12 is listed only under its site.
std::string bundleText()
{
    // The site lists rooms 11 and 12, the top-level list rooms 11 and 13. A lookup that reads only
    // one of the two lists therefore misses either 12 or 13.
    Json site = named(1, "Cabinet");
    site["lstLocals"] = Json::array({ named(11, "Salle 1"), named(12, "Salle cachée") });
    Json user = named(4, "claire");
    user["key"] = "claire";
    Json form = named(9, "Bilan");
    form["html"] = "<html></html>";
    // The statuses are chosen for the lookup by name: 1 and 2 share the English name "Confirmed",
    // and 3 has an empty alias.
    const Json data { { "lstSites", Json::array({ site }) },
        { "lstLocals", Json::array({ named(11, "Salle 1"), named(13, "Salle 3") }) },
        { "lstStatus",
            Json::array({ status(1, "conf", "Confirmé", "Confirmed"),
                status(2, "done", "Fait", "Confirmed"), status(3, "", "Vide", "Empty") }) },
        { "lstTypes",
            Json::array({ { { "id", 5 }, { "id_client", 7 }, { "name_fr", "Suivi" } } }) },
        { "lstCategories", Json::array({ named(6, "Bilans") }) },
        { "lstReminders",
            Json::array({ { { "id", 1 }, { "id_client", 7 }, { "subject", "Rappel" } } }) },
        { "lstUsers", Json::array({ user }) },
        { "lstPublicProducts", Json::array({ named(8, "Séance") }) },
        { "lstForms", Json::array({ form }) },
        { "company", Json::array({ named(1, "Cabinet Demo") }) } };
    return Json {
        { "type", "initialObjects" }, { "success", true }, { "message", "" }, { "data", data }
    }.dump();
}

std::string windowPath(int before, int after)
{
    // Uses the real clock, as the holder does for its own window. windowPath(30, 90) is the path
    // for settings that are absent or unusable.
    const QDateTime now = QDateTime::currentDateTime();
    return "/initialObjects/date1/"
        + Helper::getStringFromDatetime(now.addDays(-before)).toStdString() + "/date2/"
        + Helper::getStringFromDatetime(now.addDays(after)).toStdString();
}
} // namespace

// The reference-data repository and holder against the test server: the window from the
// settings, the lookups, a failed first fetch, invalidation and the reminders.
class TestReferenceData : public QObject
{
    Q_OBJECT

private:
    // The holder is given raw pointers to the container and the repository, so the members are
    // declared in the order of their dependence: destruction in reverse order removes the holder
    // first.
    std::unique_ptr<ServerFixture> m_fixture;
    std::unique_ptr<ReferenceDataRepository> m_repository;
    std::unique_ptr<ReferenceDataNotifier> m_holder;

    testserver::TestServer& server() { return m_fixture->server(); }
    ReferenceDataNotifier& holder() { return *m_holder; }

    void setSettings(OrderedTextMap values)
    {
        // Added to whatever the test passes, since the new settings replace the old ones as a
        // whole and would otherwise lack the server's address.
        values.insert(QStringLiteral("api.baseUrl"), QString::fromStdString(server().baseUrl()));
        SettingsState2 settings;
        settings.appSettings = AppSettings(AppTheme::dark, values);
        m_fixture->container().appSettingsProvider()->setState(
            AsyncValue<SettingsState2>::data(settings));
    }

    // Fetches the scripted bundle and waits for it.
    void loadBundle()
    {
        // The reply serves one request for the default window, so this helper works only while no
        // reminder setting moves the window. A later fetch gets the server's own answer unless it
        // is scripted again.
        server().replyNext(windowPath(30, 90), ScriptedReply { 200, bundleText() });
        awaitTask(holder().refresh());
        QVERIFY(holder().state().bundle);
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<ServerFixture>();
        // The repository refuses to send anything without a token and a user, so both are given
        // here; tests of the refusal take them away again.
        m_fixture->signIn(7);
        m_fixture->container().userProvider()->setState(User {});
        m_repository
            = std::make_unique<ReferenceDataRepository>(m_fixture->container().networkAccess());
        m_holder
            = std::make_unique<ReferenceDataNotifier>(&m_fixture->container(), m_repository.get());
    }

    void cleanup()
    {
        // The reverse of the order in init(): the holder goes before the repository and the
        // container it points to.
        m_holder.reset();
        m_repository.reset();
        m_fixture.reset();
    }

    void windowFromSettings_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // Counted from 2024-03-07. Thirty days back crosses the 29 days of February 2024 and gives
        // 6 February; ninety days on gives 5 June.
        QTest::newRow("defaults") << "30"
                                  << "90"
                                  << "2024-02-06"
                                  << "2024-06-05";
        // Text that is no number and an empty text each fall back to their own default, 30 before
        // and 90 after.
        QTest::newRow("not numbers") << "abc"
                                     << ""
                                     << "2024-02-06"
                                     << "2024-06-05";
        // Blanks around a number are ignored: " 2 " gives 9 March.
        QTest::newRow("given") << "1"
                               << " 2 "
                               << "2024-03-06"
                               << "2024-03-09";
        // "1.5" is not rounded but replaced by the default of 30. Zero is a valid value and ends
        // the window on the day itself.
        QTest::newRow("fraction") << "1.5"
                                  << "0"
                                  << "2024-02-06"
                                  << "2024-03-07";
    }

    void windowFromSettings()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, first);
        QFETCH(QString, last);
        const auto window
            = referenceWindow(QDateTime(QDate(2024, 3, 7), QTime(10, 0)), before, after);
        QCOMPARE(window.first, first);
        QCOMPARE(window.second, last);
    }

    // "abc" and an absent setting give today - 30 days to today + 90 days.
    void holderAsksForTheWindowOfItsSettings()
    {
        // One setting is unusable and the other absent, and both have to lead to the default path.
        setSettings({ { "reminder.nbrDayBefore", "abc" } });
        awaitTask(holder().refresh());
        QCOMPARE(server().callCount(windowPath(30, 90)), 1);
        QVERIFY(holder().state().bundle);
        setSettings({ { "reminder.nbrDayBefore", "2" }, { "reminder.nbrDayAfter", "3" } });
        awaitTask(holder().refresh());
        QCOMPARE(server().callCount(windowPath(2, 3)), 1);
    }

    void repositoryNeedsTokenAndUser()
    {
        const QString missing
            = QStringLiteral("Exception: Token ou ClientId manquant pour l'appel API.");
        // Through the holder the missing user does not throw: it ends up in the state, both as
        // text and as a failure that ends the session. No request may have gone out.
        m_fixture->container().userProvider()->setState(std::nullopt);
        awaitTask(holder().refresh());
        QVERIFY(holder().state().error.value_or(QString()).contains(missing));
        QVERIFY(holder().state().failure && holder().state().failure->endsSession());
        QCOMPARE(server().callCount(windowPath(30, 90)), 0);

        ReferenceDataRepository repository(m_fixture->container().networkAccess());
        // Called directly, the repository passes the failure to its caller, and a null container
        // gives the same message as a missing token or user.
        const auto noContainer = awaitOutcome(repository.fetchAllReferenceData(
            nullptr, QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31")));
        QCOMPARE(noContainer.error, missing);
        m_fixture->container().authNotifierProvider()->setState(std::nullopt);
        const auto noToken = awaitOutcome(repository.fetchAllReferenceData(
            &m_fixture->container(), QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31")));
        QCOMPARE(noToken.error, missing);
        QCOMPARE(server().callCount("/initialObjects/date1/2024-01-01/date2/2024-12-31"), 0);
    }

    void repositoryFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        // A 401 has a text of its own; the 503 stands for other failing statuses, whose number
        // goes into the message.
        QTest::newRow("401") << 401
                             << "Exception: Authentication error (401): Invalid or missing token.";
        QTest::newRow("503") << 503 << "Exception: Failed to load Initial Objects: HTTP status 503";
    }

    void repositoryFailures()
    {
        QFETCH(int, status);
        QFETCH(QString, error);
        server().failNext("/initialObjects/date1/2024-01-01/date2/2024-12-31", status);
        const auto reply = awaitOutcome(m_repository->fetchAllReferenceData(
            &m_fixture->container(), QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31")));
        QCOMPARE(reply.error, error);
        // The failure is logged as well as thrown, with the same text, and has to be the last line
        // written.
        QVERIFY(m_fixture->logLines().last().endsWith(
            QStringLiteral("Error fetching Initial Objects: ") + error));
    }

    void lookups()
    {
        loadBundle();
        QCOMPARE(holder().getLocalById(11)->name, QStringLiteral("Salle 1"));
        // Room 12 is not in the top-level list, so the lookup by id also goes through the rooms of
        // the sites. The lookup by name does not: the same room is not found by its name below.
        QCOMPARE(holder().getLocalById(12)->name, QStringLiteral("Salle cachée"));
        QVERIFY(!holder().getLocalById(99));
        QCOMPARE(holder().getLocalByName(QStringLiteral("Salle 3"))->id, 13);
        QVERIFY(!holder().getLocalByName(QStringLiteral("Salle cachée")));
        QCOMPARE(holder().getSiteById(1)->name, QStringLiteral("Cabinet"));
        QCOMPARE(holder().getTypeById(5)->name, QStringLiteral("Suivi"));
        QCOMPARE(holder().getCategoryById(6)->name, QStringLiteral("Bilans"));
        // Id 5 exists among the types but not among the categories: ids are unique only within
        // their own list.
        QVERIFY(!holder().getCategoryById(5));
        QCOMPARE(holder().getUserById(4)->key, QStringLiteral("claire"));
        QVERIFY(!holder().getUserById(5));
        QCOMPARE(holder().getFormById(9)->name, QStringLiteral("Bilan"));
        QVERIFY(!holder().getFormById(10));
        QCOMPARE(holder().getReferenceData()->company->name, QStringLiteral("Cabinet Demo"));
    }

    void statusByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("id");
        // A name is compared with the alias, the French name and the English name. "done" and
        // "Fait" both lead to status 2, through different fields.
        QTest::newRow("alias") << "done" << 2;
        QTest::newRow("French name") << "Fait" << 2;
        // Statuses 1 and 2 both match; the one that comes first in the list is taken.
        QTest::newRow("English name, first wins") << "Confirmed" << 1;
        // An empty name is not a special case: it equals the empty alias of status 3.
        QTest::newRow("empty alias") << "" << 3;
        QTest::newRow("case matters") << "confirmé" << -1;
    }

    void statusByName()
    {
        QFETCH(QString, name);
        QFETCH(int, id);
        loadBundle();
        const std::optional<Status> found = holder().getStatusByName(name);
        // Not found gives -1 and a status without an id gives 0, so the two cannot be confused.
        QCOMPARE(found ? found->id.value_or(0) : -1, id);
    }

    void defaultStatusIsNewEachTime()
    {
        // The first status is changed before the second is asked for. If both shared one object,
        // "changé" would show up in the second.
        Status first = ReferenceDataNotifier::getDefaultStatus();
        first.name = QStringLiteral("changé");
        const Status second = ReferenceDataNotifier::getDefaultStatus();
        QCOMPARE(second.name, QStringLiteral("S/O"));
        QCOMPARE(second.color, QStringLiteral("#FFFFFF"));
        QCOMPARE(second.id, 0);
        QVERIFY(!second.isDeleted);
    }

    void whileTheFirstFetchRuns()
    {
        // The delay keeps the first fetch open long enough for the checks in between. Meanwhile
        // the lookup of a status gives the default "S/O", so that a view has something to show,
        // while the lookup of a site gives none.
        server().delayNext(windowPath(30, 90), std::chrono::milliseconds(300));
        holder().start();
        QVERIFY(holder().state().isLoading);
        QVERIFY(!holder().getReferenceData());
        QVERIFY(!holder().getSiteById(1));
        QCOMPARE(holder().getStatusByName(QStringLiteral("Confirmé"))->name, QStringLiteral("S/O"));
        QTRY_VERIFY(!holder().state().isLoading);
        QVERIFY(holder().getReferenceData());
    }

    // The lookups answer none, and the failure stays visible through getReferenceData.
    void failedFirstFetch()
    {
        server().failNext(windowPath(30, 90), 500);
        awaitTask(holder().refresh());
        QVERIFY(holder().state().hasFailed());
        // Reading throws while the first fetch has failed and no bundle exists. It is read twice:
        // once to check the type of the exception, once more to look at its text.
        const auto read = [this] { return holder().getReferenceData(); };
        QVERIFY_THROWS_EXCEPTION(AppException, read());
        try {
            read();
        } catch (const AppException& error) {
            // Only the beginning is compared, because the text goes on after the status. The
            // holder's own sentence comes first, followed by the message of the repository.
            QVERIFY2(error.text().startsWith(QStringLiteral(
                         "Exception: Erreur de chargement des données de référence: "
                         "Exception: Failed to load Initial Objects: HTTP status 500 ")),
                qPrintable(error.text()));
        }
        QVERIFY(!holder().getSiteById(1));
        QVERIFY(!holder().getLocalById(11));
        QVERIFY(!holder().getLocalByName(QStringLiteral("Salle 1")));
        // After a failure there is no default status, unlike during the first fetch.
        QVERIFY(!holder().getStatusByName(QStringLiteral("Confirmé")));
        QVERIFY(!holder().getUserById(4));
        QVERIFY(!holder().getFormById(9));
        // Without a bundle there is nothing to put reminders into, and the call must not cover up
        // the failure.
        holder().updateReminders({});
        QVERIFY(holder().state().hasFailed());

        // Invalidating fetches again.
        loadBundle();
        QCOMPARE(holder().getSiteById(1)->name, QStringLiteral("Cabinet"));
    }

    void laterFetchKeepsThePreviousBundle()
    {
        loadBundle();
        server().delayNext(windowPath(30, 90), std::chrono::milliseconds(200));
        // The state becomes loading at once while the old bundle goes on answering, so views do
        // not go blank during a refresh.
        holder().invalidate();
        QVERIFY(holder().state().isLoading);
        QCOMPARE(holder().getSiteById(1)->name, QStringLiteral("Cabinet"));
        QTRY_VERIFY(!holder().state().isLoading);
        QCOMPARE(server().callCount(windowPath(30, 90)), 2);

        // The fetch above received the server's own answer instead of the scripted bundle, so the
        // bundle is loaded again before the next failure is tried.
        loadBundle();
        server().failNext(windowPath(30, 90), 500);
        awaitTask(holder().refresh());
        // Error and bundle stand side by side here. Since a bundle exists, getReferenceData
        // returns it and does not throw.
        QVERIFY(holder().state().error);
        QCOMPARE(holder().getReferenceData()->lstSites.size(), 1);
        QCOMPARE(holder().getSiteById(1)->name, QStringLiteral("Cabinet"));
    }

    void updateReminders()
    {
        Reminder reminder;
        reminder.id = 42;
        // Before the first fetch the reminders are dropped; no bundle is made up just to hold
        // them.
        holder().updateReminders({ reminder });
        QVERIFY(!holder().state().bundle);

        loadBundle();
        int changes = 0;
        connect(&holder(), &NotifierBase::changed, this, [&changes] { ++changes; });
        // The bundle's own reminder has id 1. The new list replaces it and is not added to it, so
        // one reminder with id 42 remains, announced by a single change signal.
        holder().updateReminders({ reminder });
        QCOMPARE(changes, 1);
        const ReferenceData bundle = *holder().getReferenceData();
        QCOMPARE(bundle.lstReminders.size(), 1);
        QCOMPARE(bundle.lstReminders.front().id, 42);
        // The remaining counts are those of bundleText(): replacing the reminders must not lose
        // any other list or the company.
        QCOMPARE(bundle.lstSites.size(), 1);
        QCOMPARE(bundle.lstLocals.size(), 2);
        QCOMPARE(bundle.lstStatus.size(), 3);
        QCOMPARE(bundle.lstUsers.size(), 1);
        QCOMPARE(bundle.lstPublicProducts.size(), 1);
        QCOMPARE(bundle.lstForms.size(), 1);
        QCOMPARE(bundle.company->name, QStringLiteral("Cabinet Demo"));
    }
};

AUMIRA_TEST(TestReferenceData)
#include "tst_reference_data.moc"

/*
 * Seeds the test server with the demo tenant and reads it back through the program's own clients
 * and models. One test signs the staff in over the login address and checks their roles, one
 * counts the rows that each model can read, and one loads the reference bundle and a week of
 * appointments. Every test seeds a fixture of its own before it sends anything, and the two that
 * read rows also sign in as client 1. The expected counts are tied to the seed, so a change of the
 * demo data has to be followed here.
 */
#include "await_task.h"
#include "server_fixture.h"
#include "test_registry.h"

#include "data/api_client/api_client.h"
#include "data/api_client/api_client_error.h"
#include "data/models/company.h"
#include "data/models/contact.h"
#include "data/models/item.h"
#include "data/models/rdv.h"
#include "data/models/user.h"
#include "data/providers/api_client_notifier.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/signed_in_session.h"
#include "data/services/agenda_api_service.h"
#include "data/services/api_service.h"
#include "data/services/reference_data_repository.h"
#include "demo_data.h"
#include "utils/helper.h"

#include <QTest>

#include <nlohmann/json.hpp>

namespace {
// Given both to the seed and to the sign-in request, so the two agree.
const std::string demoPassword = "demo-password-1";

// The parameters are taken by value because the coroutine suspends at the co_await: its frame then
// owns the client and both strings until the reply is in.
QCoro::Task<ApiClientReply> signIn(std::shared_ptr<ApiClient> client, QString url, QString email)
{
    Json credentials = Json::object();
    credentials["value"] = email.toStdString();
    credentials["password"] = demoPassword;
    credentials["client"] = "DEMO";
    co_return co_await client->post(url, credentials);
}

// Counts the rows that come back after `read` has turned them into T. Comparing that with the
// number of rows seeded shows whether one was lost on the way.
template<typename T, typename Reader>
int readableRows(ApiService& api, const char* table, Reader read)
{
    return int(awaitTask(api.getListObject<T>(QString::fromLatin1(table),
                             QStringLiteral("is_deleted = 0"), read, 1000))
                   .size());
}
} // namespace

// The demo tenant that the run command serves: its staff sign in, and every row it holds is one
// the program can read.
class TestDemoTenant : public QObject
{
    Q_OBJECT

private slots:
    // Each account must have its own role and lack the other one, so a mix-up fails on either
    // side.
    void staffSignInWithTheirRoles_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("professional");
        QTest::newRow("administrator") << "admin@demo.local" << true << false;
        QTest::newRow("professional") << "claire@demo.local" << false << true;
    }

    void staffSignInWithTheirRoles()
    {
        QFETCH(QString, email);
        ServerFixture fixture;
        testserver::seedDemo(fixture.server(), demoPassword);
        const QString url = QString::fromStdString(fixture.server().baseUrl()) + "/login";
        const ApiClientReply reply
            = awaitTask(signIn(fixture.container().apiClientProvider()->state(), url, email));
        // Has to precede the reading of the body: the reply is const, and the const operator[] of
        // nlohmann::json requires that the key exists, which a refused sign-in need not give.
        QCOMPARE(reply.statusCode, 200);
        const Json& entity = reply.data["data"]["entity"];
        User user = User::fromJson(entity["user"]);
        // The roles are decoded one by one from the nested "lstRoles" and set on the user before
        // isAdmin() and isProfessional() are asked.
        QList<Role> roles;
        for (const Json& role : entity["user"]["lstRoles"])
            roles << Role::fromJson(role);
        user.lstRoles = roles;
        const Contact contact = Contact::fromJson(entity["contact"]);
        QCOMPARE(user.email, email);
        QCOMPARE(user.idClient, 1);
        QVERIFY(!contact.firstname.value_or(QString()).isEmpty());
        // QTEST compares with the column of that name in the current data row.
        QTEST(user.isAdmin(), "admin");
        QTEST(user.isProfessional(), "professional");
    }

    void everyDemoRowReads()
    {
        ServerFixture fixture;
        testserver::seedDemo(fixture.server(), demoPassword);
        fixture.signIn(1);
        ApiService& api = fixture.api();
        QCOMPARE(readableRows<Contact>(api, "person.contact", &Contact::fromJson), 9);
        QCOMPARE(readableRows<Company>(api, "person.company", &Company::fromJson), 3);
        QCOMPARE(readableRows<Item>(api, "product.item", &Item::fromJson), 2);
        // Counted in the server's store instead of written as a number, so it follows the seed.
        // The check that it is above zero keeps an empty agenda from passing as 0 == 0.
        const int appointments
            = int(fixture.server().store().list("agenda.rdv", 1, {}, std::nullopt).size());
        QVERIFY(appointments > 0);
        QCOMPARE(readableRows<Rdv>(api, "agenda.rdv", &Rdv::fromJson), appointments);
    }

    // The reference bundle and this week's agenda of a professional read whole, as the main
    // window reads them after sign-in.
    void referenceDataAndAgendaRead()
    {
        ServerFixture fixture;
        testserver::seedDemo(fixture.server(), demoPassword);
        fixture.signIn(1);
        fixture.container().userProvider()->setState(User {});
        ReferenceDataRepository repository(fixture.container().networkAccess());
        ReferenceDataNotifier holder(&fixture.container(), &repository);
        awaitTask(holder.refresh());
        // Empty when the refresh failed; the check below then prints the holder's error and stops
        // before the bundle is dereferenced.
        const std::optional<ReferenceData> bundle = holder.getReferenceData();
        QVERIFY2(bundle, qPrintable(holder.state().error.value_or(QString())));
        QCOMPARE(bundle->lstSites.size(), 2);
        QCOMPARE(bundle->lstSites.front().lstLocals.size(), 3);
        QCOMPARE(bundle->lstStatus.size(), 6);
        QCOMPARE(bundle->lstUsers.size(), 5);
        // Three templates; the filled demo form is not one.
        QCOMPARE(bundle->lstForms.size(), 3);
        QCOMPARE(bundle->lstReminders.size(), 5);
        QCOMPARE(bundle->company->name, QStringLiteral("Cabinet Aumira Démo"));
        QCOMPARE(
            holder.getStatusByName(QStringLiteral("Confirmé"))->color, QStringLiteral("#43A047"));

        AgendaApiService agenda(&fixture.container(), fixture.container().networkAccess());
        // The week is the one that holds the date seven days from now: run on 6 March 2024, it is
        // the week around 13 March.
        const QMap<QString, QString> week
            = Helper::calculateWeekRange(QDate::currentDate().addDays(7));
        const AgendaRdvsResponse reply = awaitTask(agenda.fetchDayOrWeekRdvs(
            week.value(QStringLiteral("startDate")), week.value(QStringLiteral("endDate")), 2));
        // Stands before the comparisons because a failed QCOMPARE returns at once and would skip
        // it.
        fixture.container().signedInSession()->setClientId(0);
        QCOMPARE(reply.lstRdv.size(), 20);
        QCOMPARE(reply.defaultDay.name, QStringLiteral("Journée"));
    }
};

AUMIRA_TEST(TestDemoTenant)
#include "tst_demo_tenant.moc"

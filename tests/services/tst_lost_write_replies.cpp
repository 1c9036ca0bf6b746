#include "server_fixture.h"
#include "test_registry.h"

#include "data/models/bill.h"
#include "data/models/bill_item.h"
#include "data/models/period.h"
#include "data/models/rdv.h"
#include "data/models/reminder.h"
#include "data/models/response.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/record_changes.h"
#include "data/services/agenda_api_service.h"
#include "data/services/api_service.h"
#include "data/services/bill_save_service.h"
#include "data/services/request_failure.h"

#include "await_task.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <map>
#include <memory>

using testserver::Json;

namespace {

// How a write ended as the program reads it.
struct LostWriteEnding
{
    bool succeeded = false;
    std::optional<RequestFailure> failure;
};

QCoro::Task<LostWriteEnding> lostWriteEnding(QCoro::Task<Response> write)
{
    LostWriteEnding ending;
    try {
        const Response reply = co_await std::move(write);
        ending.succeeded = reply.success;
        if (!reply.success)
            ending.failure = RequestFailure::fromResponse(reply);
    } catch (const std::exception& error) {
        ending.failure = RequestFailure::fromException(error);
    }
    co_return ending;
}

// The rows of `table` the server holds, whatever their tenant.
std::int64_t lostWriteRows(ServerFixture& fixture, const std::string& table)
{
    return fixture.server().store().count(table, std::nullopt, {});
}

Period lostWritePeriod(int id = 0)
{
    Period row;
    row.id = id;
    row.idClient = 7;
    row.date = QStringLiteral("2024-03-04");
    row.startTime = QStringLiteral("09:00");
    row.endTime = QStringLiteral("10:00");
    return row;
}

// One way in which the program writes: the service's entry point, the route it reaches, and the
// rows that one write leaves in each table it touches.
struct LostWrite
{
    QString name;
    QString route;
    std::string path;
    std::function<void(ServerFixture&)> seed;
    std::function<QCoro::Task<LostWriteEnding>(ServerFixture&)> run;
    std::map<std::string, std::int64_t> rowsAfter;
};

// Every create and update of the program goes through one of these entry points of the services:
// the generic row save (a map or a record), the agenda's saves and removal, and the bill's save.
QList<LostWrite> everyLostWrite()
{
    return {
        { QStringLiteral("ApiService::saveMap, a new row"), QStringLiteral("POST /object/save"),
            "/object/save", [](ServerFixture&) {},
            [](ServerFixture& fixture) {
                Json row { { "id", 0 }, { "id_client", 7 }, { "subject", "Rappeler" },
                    { "reminderdate", "2024-03-04" } };
                return lostWriteEnding(fixture.api().saveMap(
                    std::move(row), 7, QStringLiteral("public.reminder"), WriteKey::oneOff()));
            },
            { { "public.reminder", 1 } } },
        { QStringLiteral("ApiService::saveObject, a change"), QStringLiteral("POST /object/save"),
            "/object/save",
            [](ServerFixture& fixture) {
                fixture.server().store().insert(
                    "public.reminder", { { "id", 3 }, { "id_client", 7 }, { "subject", "Avant" } });
            },
            [](ServerFixture& fixture) {
                Reminder reminder;
                reminder.id = 3;
                reminder.idClient = 7;
                reminder.isDeleted = 0;
                reminder.subject = QStringLiteral("Après");
                return lostWriteEnding(fixture.api().saveObject(reminder, WriteKey::oneOff()));
            },
            { { "public.reminder", 1 } } },
        { QStringLiteral("AgendaApiService::saveObject, a new appointment"),
            QStringLiteral("POST /object/save"), "/object/save", [](ServerFixture&) {},
            [](ServerFixture& fixture) {
                Rdv rdv;
                rdv.id = 0;
                rdv.idClient = 7;
                rdv.isDeleted = 0;
                rdv.dateRdv = QStringLiteral("2024-03-04");
                rdv.startTime = QStringLiteral("10:00");
                rdv.endTime = QStringLiteral("10:30");
                rdv.idProf = 1;
                return lostWriteEnding(fixture.container().agenda()->agendaApiService()->saveObject(
                    rdv, WriteKey::oneOff()));
            },
            { { "agenda.rdv", 1 } } },
        { QStringLiteral("AgendaApiService::saveObjects, new periods"),
            QStringLiteral("POST /objects/save"), "/objects/save", [](ServerFixture&) {},
            [](ServerFixture& fixture) {
                return lostWriteEnding(
                    fixture.container().agenda()->agendaApiService()->saveObjects(
                        { std::make_shared<Period>(lostWritePeriod()) }, WriteKey::oneOff()));
            },
            { { "agenda.periode", 1 } } },
        { QStringLiteral("AgendaApiService::deleteObject, a period"),
            QStringLiteral(R"(DELETE /object/([^/]+)/id/(-?\d+))"), "/object/agenda.periode/id/3",
            [](ServerFixture& fixture) {
                Json row { { "id", 3 }, { "id_client", 7 }, { "date", "2024-03-04" },
                    { "start_time", "09:00" }, { "end_time", "10:00" } };
                fixture.server().store().insert("agenda.periode", row);
            },
            [](ServerFixture& fixture) {
                return lostWriteEnding(
                    fixture.container().agenda()->agendaApiService()->deleteObject(
                        lostWritePeriod(3), WriteKey::oneOff()));
            },
            { { "agenda.periode", 0 } } },
        { QStringLiteral("BillSaveService::save, a new bill"), QStringLiteral("POST /object/save"),
            "/object/save", [](ServerFixture&) {},
            [](ServerFixture& fixture) -> QCoro::Task<LostWriteEnding> {
                BillSaveService saver(&fixture.api(), &fixture.container());
                BillSaveRequest request { .key = WriteKey::oneOff() };
                request.bill.id = 0;
                request.bill.idClient = 7;
                request.bill.isDeleted = 0;
                request.bill.billno = QStringLiteral("901202");
                BillItem line;
                line.name = QStringLiteral("Séance");
                line.unitPrice = 40;
                request.lines = { line };
                const BillSaveOutcome outcome = co_await saver.save(std::move(request));
                co_return LostWriteEnding { outcome.complete(), outcome.failure };
            },
            // The bill and its line are one write.
            { { "account.bill", 1 }, { "product.item_resource", 1 } } },
    };
}

// The routes that only read, or that sign in: no write reaches them.
const QStringList lostWriteReadRoutes { QStringLiteral("POST /objects"),
    QStringLiteral("POST /object"), QStringLiteral("POST /login"),
    QStringLiteral("POST /auth/refresh") };

} // namespace

// Every write of the program while the server stores it and the connection then closes before
// the reply ("the server wrote, the reply was lost"). The network layer sends such a request
// again on its own; with the Idempotency-Key of the action, that repeat stores nothing. Each
// write must end with exactly the rows of one write, as an unconfirmed save (never a success,
// nor a plain failure), and its views must be told to read the row again.
class TestLostWriteReplies : public QObject
{
    Q_OBJECT

private slots:
    // A write route of the server without its write here fails: a new one cannot be left out.
    void everyWriteRouteIsSwept()
    {
        ServerFixture fixture;
        QStringList swept;
        for (const LostWrite& write : everyLostWrite())
            swept.append(write.route);
        for (const std::string& served : fixture.server().context().routes) {
            const QString route = QString::fromStdString(served);
            if (route.startsWith(QLatin1String("GET ")) || lostWriteReadRoutes.contains(route))
                continue;
            QVERIFY2(swept.contains(route), qPrintable(route));
        }
    }

    void lostReplyStoresOnceAndIsUnconfirmed_data()
    {
        QTest::addColumn<int>("write");
        const QList<LostWrite> writes = everyLostWrite();
        for (int index = 0; index < writes.size(); ++index)
            QTest::addRow("%s", qPrintable(writes[index].name)) << index;
    }

    void lostReplyStoresOnceAndIsUnconfirmed()
    {
        QFETCH(int, write);
        ServerFixture fixture;
        fixture.signIn();
        const LostWrite made = everyLostWrite().at(write);
        made.seed(fixture);
        QSignalSpy records(fixture.container().recordChanges(), &RecordChanges::recordChanged);
        QSignalSpy agenda(fixture.container().recordChanges(), &RecordChanges::agendaChanged);
        QSignalSpy unconfirmed(&fixture.api(), &ApiService::rowUnconfirmed);
        QSignalSpy agendaUnconfirmed(
            fixture.container().agenda()->agendaApiService(), &AgendaApiService::rowUnconfirmed);
        // The first send and the network layer's own repeat both lose their reply.
        fixture.server().loseReplyAfterWriteNext(made.path, 2);

        const LostWriteEnding ending = awaitTask(made.run(fixture));

        QVERIFY2(!ending.succeeded, "an unconfirmed save passed for a success");
        QVERIFY(ending.failure);
        QVERIFY2(ending.failure->unconfirmed(), qPrintable(ending.failure->logText()));
        QVERIFY(!ending.failure->userText().isEmpty());
        QCOMPARE(fixture.server().callCount(made.path), 2);
        for (const auto& [table, count] : made.rowsAfter)
            QVERIFY2(lostWriteRows(fixture, table) == count, table.c_str());
        QCOMPARE(unconfirmed.size() + agendaUnconfirmed.size(), 1);
        if (!agendaUnconfirmed.isEmpty())
            QCOMPARE(agenda.size(), 1);
        Q_UNUSED(records);
    }

    // The user's retry of the action, under the same key, once the server answers again: the
    // first write's reply comes back and nothing more is stored.
    void retryWithTheSameKeyStoresNothingMore()
    {
        ServerFixture fixture;
        fixture.signIn();
        const WriteKey key = WriteKey::oneOff();
        const Json row { { "id", 0 }, { "id_client", 7 }, { "subject", "Rappeler" } };
        fixture.server().loseReplyAfterWriteNext("/object/save", 2);
        const Response lost
            = awaitTask(fixture.api().saveMap(row, 7, QStringLiteral("public.reminder"), key));
        QVERIFY(lost.unconfirmed);
        const Response retried
            = awaitTask(fixture.api().saveMap(row, 7, QStringLiteral("public.reminder"), key));
        QVERIFY(retried.success);
        QVERIFY(retried.data && (*retried.data)["id"].get<int>() > 0);
        QCOMPARE(lostWriteRows(fixture, "public.reminder"), std::int64_t(1));
        // Another action is another key: it stores its own row.
        QVERIFY(awaitTask(
            fixture.api().saveMap(row, 7, QStringLiteral("public.reminder"), WriteKey::oneOff()))
                    .success);
        QCOMPARE(lostWriteRows(fixture, "public.reminder"), std::int64_t(2));
    }

    // Every request that writes carries the action's key as it is, whatever it sends: the server
    // binds the key to the first request (another body under it is refused); reads carry none.
    void writesCarryTheKeyAndReadsDoNot()
    {
        ServerFixture fixture;
        fixture.signIn();
        const WriteKey action = WriteKey::oneOff();
        const auto save = [&](int id, const char* subject, const WriteKey& key) {
            awaitTask(fixture.api().saveMap(Json { { "id", id }, { "subject", subject } }, 7,
                QStringLiteral("public.reminder"), key));
            return fixture.server().lastCall("/object/save")->idempotencyKey.value_or("");
        };
        QCOMPARE(save(0, "x", action), action.text().toStdString());
        QCOMPARE(save(0, "x", action), action.text().toStdString());
        QCOMPARE(lostWriteRows(fixture, "public.reminder"), std::int64_t(1));
        awaitTask(fixture.api().getListObject<Reminder>(
            QStringLiteral("public.reminder"), QStringLiteral("id > 0"), &Reminder::fromJson));
        QCOMPARE(fixture.server().lastCall("/objects")->idempotencyKey, std::nullopt);
    }
};

AUMIRA_TEST(TestLostWriteReplies)

#include "tst_lost_write_replies.moc"

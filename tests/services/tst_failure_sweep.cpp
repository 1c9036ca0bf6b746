#include "server_fixture.h"
#include "test_registry.h"

#include "data/models/agenda_month_response.h"
#include "data/models/agenda_rdvs_response.h"
#include "data/models/case.h"
#include "data/models/contact.h"
#include "data/models/period.h"
#include "data/models/reference_data.h"
#include "data/models/response.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/record_providers.h"
#include "data/services/agenda_api_service.h"
#include "data/services/api_service.h"
#include "data/services/document_fetcher.h"
#include "data/services/entity_api_service.h"
#include "data/services/reference_data_repository.h"
#include "data/services/request_failure.h"

#include "await_task.h"

#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <set>

using testserver::Json;
using testserver::ScriptedReply;

namespace {

// How one call ended: a success, an answer that carries nothing (an empty list, no row), or a
// failure as the program reads it.
struct Ending
{
    bool succeeded = false;
    bool empty = false;
    std::optional<RequestFailure> failure;
};

// Runs `call` and reads how it ended: a throw and a save's unsuccessful reply are both failures.
template<typename T>
QCoro::Task<Ending> endingOf(QCoro::Task<T> call, std::function<bool(const T&)> isEmpty)
{
    Ending ending;
    try {
        const T answer = co_await std::move(call);
        ending.succeeded = true;
        ending.empty = isEmpty(answer);
    } catch (const std::exception& error) {
        ending.failure = RequestFailure::fromException(error);
    }
    co_return ending;
}

QCoro::Task<Ending> endingOfSave(QCoro::Task<Response> save)
{
    Ending ending;
    try {
        const Response reply = co_await std::move(save);
        ending.succeeded = reply.success;
        if (!reply.success)
            ending.failure = RequestFailure::fromResponse(reply);
    } catch (const std::exception& error) {
        ending.failure = RequestFailure::fromException(error);
    }
    co_return ending;
}

// One call that the program makes to the server, named by the route it reaches.
struct Call
{
    // The route as the server registers it: its method and its path pattern.
    QString route;
    // The path that the call reaches, for the server's scripted failures.
    std::function<std::string(ServerFixture&)> path;
    std::function<QCoro::Task<Ending>(ServerFixture&)> run;
    // Whether the reply is read as JSON: a document's file is taken as it comes.
    bool readsJson = true;
};

Period period(int id)
{
    Period row;
    row.id = id;
    row.idClient = 7;
    return row;
}

const QDate agendaDay(2024, 3, 4);

// Every server call of the program's services, one per route. The sign-in, the token renewal
// and the version check are the login window's own (and are tested there).
QList<Call> everyCall()
{
    const auto noRows = [](const auto& rows) { return rows.isEmpty(); };
    return {
        { QStringLiteral("POST /objects"), [](ServerFixture&) { return std::string("/objects"); },
            [noRows](ServerFixture& fixture) {
                return endingOf<QList<Contact>>(
                    fixture.api().getListObject<Contact>(QStringLiteral("person.contact"),
                        QStringLiteral("id > 0"), &Contact::fromJson),
                    noRows);
            } },
        { QStringLiteral("POST /object"), [](ServerFixture&) { return std::string("/object"); },
            [](ServerFixture& fixture) {
                return endingOf<std::optional<Contact>>(
                    fixture.api().getObjectFromCondition<Contact>(QStringLiteral("person.contact"),
                        QStringLiteral("id = 5"), &Contact::fromJson),
                    [](const std::optional<Contact>& row) { return !row.has_value(); });
            } },
        { QStringLiteral("POST /object/save"),
            [](ServerFixture&) { return std::string("/object/save"); },
            [](ServerFixture& fixture) {
                Json row { { "id", 5 }, { "firstname", "Refusé" } };
                return endingOfSave(fixture.api().saveMap(
                    std::move(row), 7, QStringLiteral("person.contact"), WriteKey::oneOff()));
            } },
        { QStringLiteral("POST /objects/save"),
            [](ServerFixture&) { return std::string("/objects/save"); },
            [](ServerFixture& fixture) {
                return endingOfSave(fixture.container().agenda()->agendaApiService()->saveObjects(
                    { std::make_shared<Period>(period(0)) }, WriteKey::oneOff()));
            } },
        { QStringLiteral(R"(DELETE /object/([^/]+)/id/(-?\d+))"),
            [](ServerFixture&) { return std::string("/object/agenda.periode/id/3"); },
            [](ServerFixture& fixture) {
                return endingOfSave(fixture.container().agenda()->agendaApiService()->deleteObject(
                    period(3), WriteKey::oneOff()));
            } },
        { QStringLiteral(
              R"(GET /agenda/client/(-?\d+)/prof/(-?\d+)/day1/([^/]+)/day2/([^/]+)/rdvs)"),
            [](ServerFixture&) {
                return std::string("/agenda/client/7/prof/1/day1/2024-03-04/day2/2024-03-04/rdvs");
            },
            [](ServerFixture& fixture) {
                return endingOf<AgendaRdvsResponse>(
                    fixture.container().agenda()->agendaApiService()->fetchDayOrWeekRdvs(
                        QStringLiteral("2024-03-04"), QStringLiteral("2024-03-04"), 1),
                    [](const AgendaRdvsResponse& reply) { return reply.lstRdv.isEmpty(); });
            } },
        { QStringLiteral(R"(GET /agenda/client/(-?\d+)/prof/(-?\d+)/day1/([^/]+)/month)"),
            [](ServerFixture&) {
                return std::string("/agenda/client/7/prof/1/day1/2024-03-04/month");
            },
            [](ServerFixture& fixture) {
                return endingOf<AgendaMonthResponse>(
                    fixture.container().agenda()->agendaApiService()->fetchMonthAgenda(
                        1, agendaDay),
                    [](const AgendaMonthResponse&) { return false; });
            } },
        { QStringLiteral(R"(GET /initialObjects/date1/([^/]+)/date2/([^/]+))"),
            [](ServerFixture&) {
                return std::string("/initialObjects/date1/2024-03-04/date2/2024-03-04");
            },
            [](ServerFixture& fixture) {
                return endingOf<ReferenceData>(
                    fixture.container()
                        .records()
                        ->referenceDataRepositoryProvider()
                        ->fetchAllReferenceData(&fixture.container(), QStringLiteral("2024-03-04"),
                            QStringLiteral("2024-03-04")),
                    [](const ReferenceData&) { return false; });
            } },
        { QStringLiteral(R"(GET /entity/([a-z]+)/criteria/(.+))"),
            [](ServerFixture&) { return std::string("/entity/person/criteria/Dupont"); },
            [noRows](ServerFixture& fixture) {
                return endingOf<QList<std::shared_ptr<Entity>>>(
                    fixture.container().records()->entityApiServiceProvider()->searchEntity(
                        QStringLiteral("Dupont"), QStringLiteral("person")),
                    noRows);
            } },
        { QStringLiteral(R"(GET /entity/([a-z]+)/(-?\d+))"),
            [](ServerFixture&) { return std::string("/entity/person/5"); },
            [](ServerFixture& fixture) {
                return endingOf<std::shared_ptr<Entity>>(
                    fixture.container().records()->entityApiServiceProvider()->fetchEntity(
                        QStringLiteral("person"), 5),
                    [](const std::shared_ptr<Entity>& record) { return !record; });
            } },
        { QStringLiteral(R"(GET /entity/case/detail/(-?\d+))"),
            [](ServerFixture&) { return std::string("/entity/case/detail/4"); },
            [](ServerFixture& fixture) {
                Case record;
                record.id = 4;
                return endingOf<Case>(
                    fixture.container().records()->entityApiServiceProvider()->readCaseDetail(
                        record),
                    [](const Case& read) { return read.lstCaseHistory.isEmpty(); });
            } },
        { QStringLiteral("GET /quorvel/api/file"),
            [](ServerFixture&) { return std::string("/quorvel/api/file"); },
            [](ServerFixture& fixture) {
                auto fetcher = std::make_shared<DocumentFetcher>(
                    fixture.container(), fixture.container().networkAccess());
                // As short as the other calls' deadline when a reply never ends.
                fetcher->setDeadline(std::chrono::milliseconds(1500));
                const QString url = fixture.container().baseUrl()
                    + QStringLiteral("/quorvel/api/file?path=contrat.pdf");
                return endingOf<QByteArray>(
                    [](std::shared_ptr<DocumentFetcher> kept,
                        QString address) -> QCoro::Task<QByteArray> {
                        co_return co_await kept->fetch(address, DocumentFetcher::Access::session);
                    }(fetcher, url),
                    [](const QByteArray& body) { return body.isEmpty(); });
            },
            false },
    };
}

// The routes that no call of the services reaches: the sign-in and the token renewal (the
// login client's, tested with the login window) and the version check (which only logs).
const QStringList signInRoutes { QStringLiteral("POST /login"),
    QStringLiteral("POST /auth/refresh"), QStringLiteral("GET /version") };

// How the server fails a call, and the reading that the program must give it.
enum class Fault { refusedToken, forbidden, serverError, unreadable, dropped, neverEnds, noServer };

// A reply that never ends is given up at this deadline, for the sweep to end soon.
constexpr std::chrono::milliseconds shortDeadline { 1500 };

// Every service of the calls gives up a request at `deadline`.
void shortenDeadlines(ServerFixture& fixture, std::chrono::milliseconds deadline)
{
    fixture.api().setOverallDeadline(deadline);
    fixture.container().agenda()->agendaApiService()->setOverallDeadline(deadline);
    fixture.container().records()->entityApiServiceProvider()->setOverallDeadline(deadline);
    fixture.container().records()->referenceDataRepositoryProvider()->setOverallDeadline(deadline);
}

const QString forbiddenReason = QStringLiteral("Droit insuffisant : Facturation");

void script(ServerFixture& fixture, Fault fault, const std::string& path)
{
    switch (fault) {
    case Fault::refusedToken:
        fixture.server().failNext(path, 401);
        break;
    case Fault::forbidden:
        fixture.server().refuseNext(path, 403, forbiddenReason.toStdString());
        break;
    case Fault::serverError:
        fixture.server().failNext(path, 500);
        break;
    case Fault::unreadable:
        fixture.server().replyNext(
            path, ScriptedReply { 200, "<html>Passerelle</html>", "text/html" });
        break;
    case Fault::dropped:
        // The network layer sends a call again once when its connection closes unanswered.
        fixture.server().dropNext(path, 2);
        break;
    case Fault::neverEnds:
        fixture.server().trickleNext(path, std::chrono::milliseconds(200));
        shortenDeadlines(fixture, shortDeadline);
        break;
    case Fault::noServer:
        fixture.server().stop();
        break;
    }
}

// The calls that write: sent and left without a reply, they may have been stored.
bool writes(const Call& call)
{
    return call.route.startsWith(QLatin1String("DELETE "))
        || call.route.endsWith(QLatin1String("/save"));
}

RequestFailure::Kind expectedKind(Fault fault, bool write)
{
    switch (fault) {
    case Fault::refusedToken:
        return RequestFailure::Kind::sessionExpired;
    case Fault::forbidden:
        return RequestFailure::Kind::forbidden;
    case Fault::serverError:
        return RequestFailure::Kind::serverError;
    case Fault::unreadable:
        return RequestFailure::Kind::unreadable;
    case Fault::dropped:
    case Fault::neverEnds:
        // A write that reached the server may have been stored: its outcome is unknown.
        return write ? RequestFailure::Kind::unconfirmed : RequestFailure::Kind::network;
    case Fault::noServer:
        return RequestFailure::Kind::network;
    }
    return RequestFailure::Kind::serverError;
}

} // namespace

// Every call that the program makes to the server, against every way in which a server fails:
// each ends in a failure, never in a success nor in an empty answer that a screen would show as
// "nothing there"; the program's one reading names the failure rightly (a refused token, a
// refusal with the server's reason, a server error, an unreadable reply, no server) and has words
// for it that a user reads. The table is the program's own list of calls, checked against the
// routes that the server serves: a new route without its call here fails the sweep.
class TestFailureSweep : public QObject
{
    Q_OBJECT

private slots:
    void everyRouteHasACall()
    {
        ServerFixture fixture;
        QStringList served;
        for (const std::string& route : fixture.server().context().routes)
            served.append(QString::fromStdString(route));
        QStringList listed = signInRoutes;
        for (const Call& call : everyCall())
            listed.append(call.route);
        served.sort();
        listed.sort();
        QCOMPARE(listed, served);
    }

    void everyCallFailsAsItShould_data()
    {
        QTest::addColumn<int>("call");
        QTest::addColumn<Fault>("fault");
        const QList<Call> calls = everyCall();
        const std::pair<const char*, Fault> faults[] = { { "401", Fault::refusedToken },
            { "403", Fault::forbidden }, { "500", Fault::serverError },
            { "unreadable", Fault::unreadable }, { "dropped", Fault::dropped },
            { "never ends", Fault::neverEnds }, { "no server", Fault::noServer } };
        for (int index = 0; index < calls.size(); ++index) {
            for (const auto& [name, fault] : faults) {
                if (fault == Fault::unreadable && !calls[index].readsJson)
                    continue;
                QTest::addRow("%s, %s", qPrintable(calls[index].route), name) << index << fault;
            }
        }
    }

    void everyCallFailsAsItShould()
    {
        QFETCH(int, call);
        QFETCH(Fault, fault);
        ServerFixture fixture;
        fixture.signIn();
        const Call made = everyCall().at(call);
        script(fixture, fault, made.path(fixture));
        const Ending ending = awaitTask(made.run(fixture));
        QVERIFY2(!ending.succeeded || !ending.empty, "a failure passed for an empty answer");
        QVERIFY2(!ending.succeeded, "a failure passed for a success");
        QVERIFY(ending.failure);
        const RequestFailure& failure = *ending.failure;
        QVERIFY2(
            failure.kind() == expectedKind(fault, writes(made)), qPrintable(failure.logText()));
        if (fault == Fault::forbidden)
            QCOMPARE(failure.userText(), forbiddenReason);
        const QString words = failure.notice(QStringLiteral("Erreur :"));
        for (const char* technical : { "Exception", "::", "HTTP", "Failed", "error" })
            QVERIFY2(!words.contains(QLatin1String(technical)), qPrintable(words));
    }
};

AUMIRA_TEST(TestFailureSweep)

#include "tst_failure_sweep.moc"

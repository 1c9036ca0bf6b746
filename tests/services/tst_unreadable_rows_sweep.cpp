#include "outcome.h"
#include "server_fixture.h"
#include "test_registry.h"
#include "toast_recorder.h"

#include "data/models/case.h"
#include "data/models/contact.h"
#include "data/models/role.h"
#include "data/models/user.h"
#include "data/services/agenda_api_service.h"
#include "data/services/api_service.h"
#include "data/services/entity_api_service.h"
#include "data/services/reference_data_repository.h"
#include "data/services/unreadable_rows_notice.h"

#include <QTest>

#include <memory>
#include <string>

using testserver::ScriptedReply;

namespace {
enum class RowReader { list, object, dayRange, month, search, entity, caseDetail, bundle };

std::string rowsEnvelope(const std::string& data)
{
    return R"({"type": "x", "success": true, "message": "", "data": )" + data + "}";
}

const std::string agendaHead = R"({"day1": "2024-03-04", "day2": "2024-03-04",
    "defaultDay": {"id": 1, "name": "Standard", "key": "08:00", "value": "18:00"},
    "defaultTypePeriod": {"id_client": 0, "name": "Libre"}, )";
} // namespace

Q_DECLARE_METATYPE(RowReader)

// Every way the program reads rows from the server (a list, one record with its child lists, the
// agenda's day range and month, the search, a record's read, a case's detail, the reference
// bundle), given a reply with rows of the wrong type among good ones: the read succeeds with the
// good rows, and the user is told once how many rows were left out.
class TestUnreadableRowsSweep : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ServerFixture> m_fixture;
    ToastRecorder m_toasts;

    // The number of rows that `reader` kept of the list under test; none when the read failed.
    std::optional<qsizetype> read(RowReader reader)
    {
        AppContainer* container = &m_fixture->container();
        EntityApiService entities(
            container, container->networkAccess(), container->apiServiceProvider());
        AgendaApiService agenda(container, container->networkAccess());
        ApiService& api = m_fixture->api();
        const auto sizeOf = [](const auto& outcome, auto size) -> std::optional<qsizetype> {
            if (outcome.error)
                return std::nullopt;
            return size(*outcome.value);
        };
        switch (reader) {
        case RowReader::list:
            return sizeOf(awaitOutcome(api.getListObject<Role>(
                              QStringLiteral("public.role"), QString(), &Role::fromJson)),
                [](const QList<Role>& rows) { return rows.size(); });
        case RowReader::object:
            return sizeOf(
                awaitOutcome(api.getObjectFromCondition<User>(QStringLiteral("public.users"),
                    QStringLiteral("id = 4"), [](const Json& row) { return User::fromJson(row); })),
                [](const std::optional<User>& user) { return user ? user->lstRoles->size() : -1; });
        case RowReader::dayRange:
            return sizeOf(awaitOutcome(agenda.fetchDayOrWeekRdvs(
                              QStringLiteral("2024-03-04"), QStringLiteral("2024-03-04"), 2)),
                [](const AgendaRdvsResponse& reply) { return reply.lstRdv.size(); });
        case RowReader::month:
            return sizeOf(awaitOutcome(agenda.fetchMonthAgenda(2, QDate(2024, 3, 7))),
                [](const AgendaMonthResponse& reply) { return reply.lstCountedRdvs.size(); });
        case RowReader::search:
            return sizeOf(awaitOutcome(entities.searchEntity(
                              QStringLiteral("Dupont"), QStringLiteral("person"))),
                [](const QList<std::shared_ptr<Entity>>& rows) { return rows.size(); });
        case RowReader::entity:
            return sizeOf(awaitOutcome(entities.fetchEntity(QStringLiteral("person"), 1)),
                [](const std::shared_ptr<Entity>& record) {
                    return record ? record->lstCommunication->size() : -1;
                });
        case RowReader::caseDetail: {
            Case given;
            given.id = 5;
            return sizeOf(awaitOutcome(entities.readCaseDetail(given)),
                [](const Case& detail) { return detail.lstCaseHistory.size(); });
        }
        case RowReader::bundle: {
            ReferenceDataRepository repository(container->networkAccess());
            return sizeOf(awaitOutcome(repository.fetchAllReferenceData(container,
                              QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"))),
                [](const ReferenceData& bundle) {
                    return bundle.lstSites.size() * 10 + bundle.lstSites.first().lstLocals.size();
                });
        }
        }
        return std::nullopt;
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<ServerFixture>();
        m_fixture->signIn(7);
        scaffoldMessengerKey().attach(&m_toasts);
        m_toasts.clear();
    }

    void cleanup()
    {
        scaffoldMessengerKey().detach(&m_toasts);
        m_fixture.reset();
    }

    void keepsTheGoodRowsAndTellsTheOthers_data()
    {
        QTest::addColumn<RowReader>("reader");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");
        QTest::addColumn<qsizetype>("kept");
        QTest::addColumn<int>("dropped");
        QTest::newRow("list") << RowReader::list << "/objects"
                              << QString::fromStdString(rowsEnvelope(R"([{"id": 1, "name": "Admin"},
                {"id": 2, "name": 5}, {"id": 3, "name": "Prof"}])"))
                              << qsizetype(2) << 1;
        QTest::newRow("record with its children")
            << RowReader::object << "/object"
            << QString::fromStdString(rowsEnvelope(R"({"id": 4, "id_client": 7,
                "lstRoles": [{"id": 1, "name": "Admin"}, {"id": 2, "name": [5]}]})"))
            << qsizetype(1) << 1;
        QTest::newRow("agenda day range")
            << RowReader::dayRange << "/agenda/client/7/prof/2/day1/2024-03-04/day2/2024-03-04/rdvs"
            << QString::fromStdString(agendaHead + R"("lstRdv": [
                {"id": 1, "id_client": 7, "time": 30, "date_rdv": "2024-03-04"},
                {"id": 2, "id_client": 7, "time": 30, "date_rdv": 20240304},
                {"id": 3, "id_client": 7, "time": 30, "date_rdv": "2024-03-04"}]})")
            << qsizetype(2) << 1;
        QTest::newRow("agenda month")
            << RowReader::month << "/agenda/client/7/prof/2/day1/2024-03-07/month"
            << R"({"lstCountedRdvs": [{"date_rdv": "2024-03-05", "nb_rdv": 3},
                {"date_rdv": "2024-03-06", "nb_rdv": {}}], "lstDayTemplate": [
                {"id": 1, "day": "2024-03-05", "lstRdv": [{"id_client": 7, "time": null}]}]})"
            << qsizetype(1) << 2;
        QTest::newRow("search") << RowReader::search << "/entity/person/criteria/Dupont"
                                << QString::fromStdString(rowsEnvelope(R"([
                {"id": 1, "id_client": 7, "firstname": "Marie"},
                {"id": "deux", "id_client": 7, "firstname": "Paul"},
                {"id": 3, "id_client": 7, "firstname": "Anne"}])"))
                                << qsizetype(2) << 1;
        QTest::newRow("record read") << RowReader::entity << "/entity/person/1"
                                     << QString::fromStdString(rowsEnvelope(R"({"id": 1,
                "id_client": 7, "firstname": "Marie", "lstCommunication": [
                {"id": 1, "id_client": 7, "key": "Téléphone", "value": "514"},
                {"id": 2, "id_client": 7, "key": 12, "value": "x"}],
                "lstAddress": [{"id": 1, "id_client": 7, "city": "Montréal"}]})"))
                                     << qsizetype(1) << 1;
        QTest::newRow("case detail")
            << RowReader::caseDetail << "/entity/case/detail/5"
            << QString::fromStdString(rowsEnvelope(R"({"id": 5, "id_client": 7,
                "lstCaseHistory": [{"id": 1, "id_client": 7}, {"id": 2, "id_client": "7"}]})"))
            << qsizetype(1) << 1;
        QTest::newRow("reference bundle")
            << RowReader::bundle << "/initialObjects/date1/2024-01-01/date2/2024-12-31"
            << QString::fromStdString(rowsEnvelope(R"({"lstSites": [
                {"id": 1, "id_client": 7, "name": "Centre",
                 "lstLocals": [{"id": 1, "name": "A"}, {"id": 2, "key": 1}]},
                {"id": 2, "id_client": 7, "shortname": 1}]})"))
            << qsizetype(11) << 2;
    }

    void keepsTheGoodRowsAndTellsTheOthers()
    {
        QFETCH(RowReader, reader);
        QFETCH(QString, path);
        QFETCH(QString, body);
        QFETCH(qsizetype, kept);
        QFETCH(int, dropped);
        m_fixture->server().replyNext(
            path.toStdString(), ScriptedReply { 200, body.toStdString() });

        QCOMPARE(read(reader), std::optional<qsizetype>(kept));
        QCOMPARE(m_toasts.messages(ToasterColor::orange),
            QStringList { UnreadableRowsNotice::text(dropped) });
        QVERIFY(m_toasts.messages(ToasterColor::red).isEmpty());
        const QStringList logged
            = m_fixture->logLines().filter(QStringLiteral("Impossible de parser un objet"));
        QCOMPARE(logged.size(), dropped);
    }

    void aReadWithoutOddRowsTellsNothing()
    {
        m_fixture->server().replyNext(
            "/objects", ScriptedReply { 200, rowsEnvelope(R"([{"id": 1, "name": "Admin"}])") });
        QCOMPARE(read(RowReader::list), std::optional<qsizetype>(1));
        QVERIFY(m_toasts.toasts().isEmpty());
    }

    void theNoticeCountsInFrench()
    {
        QCOMPARE(UnreadableRowsNotice::text(1), QStringLiteral("1 ligne illisible ignorée"));
        QCOMPARE(UnreadableRowsNotice::text(3), QStringLiteral("3 lignes illisibles ignorées"));
    }
};

AUMIRA_TEST(TestUnreadableRowsSweep)
#include "tst_unreadable_rows_sweep.moc"

/*
 * Checks that a saved change reaches the other places that show the same record, and that a saved
 * row is mapped to the right record. The first test opens contact 5 through search, history and a
 * tab, saves twice by different routes, and reads each place again from the container's state. The
 * second is table-driven and needs no view: it feeds rows to RecordChanges and compares the record
 * and the agenda flag it derives. A fresh fixture per data row keeps one run's saves out of the
 * next.
 */
#include "await_task.h"
#include "record_fixture.h"
#include "test_registry.h"

#include "data/models/communication.h"
#include "data/models/response.h"
#include "data/providers/record_changes.h"
#include "data/providers/search_notifier.h"
#include "data/providers/tab_notifier.h"
#include "data/services/api_service.h"
#include "presentation/pages/record/client_detail_view.h"
#include "presentation/widgets/record/general_tab_client.h"

#include <QTest>

#include <functional>
#include <memory>

namespace {
// What one view shows of contact 5, or none when it does not show it.
using ShownContact = std::function<std::shared_ptr<const Contact>(AppContainer&)>;

// The class name is tested along with the id, because a list can mix kinds of record and another
// kind may also carry id 5. Null entries are skipped, and a null result means the contact is not
// in the list.
std::shared_ptr<const Contact> contactIn(const SearchRecords& records)
{
    for (const auto& record : records) {
        if (record && record->className() == QLatin1String("Contact") && record->id == 5)
            return std::dynamic_pointer_cast<const Contact>(record);
    }
    return nullptr;
}

// A missing contact gives "(absent)" while a contact without a phone gives an empty string, so a
// failed comparison tells the two apart.
QString phoneOf(const std::shared_ptr<const Contact>& contact)
{
    return contact ? contact->phone.value_or(QString()) : QStringLiteral("(absent)");
}

// A null contact or one without a communication list gives an empty list; a line without a value
// still adds an empty string.
QStringList communicationValues(const std::shared_ptr<const Contact>& contact)
{
    QStringList values;
    if (contact && contact->lstCommunication) {
        for (const Communication& communication : *contact->lstCommunication)
            values << communication.value.value_or(QString());
    }
    return values;
}
} // namespace

// After a save of a record, whichever view saved it, every other open view of that record
// shows the saved values: the search results, the sidebar's history of opened records and the
// record's own tab.
class TestViewsFollowSaves : public QObject
{
    Q_OBJECT

private:
    // The view is built on the fixture's container, so the fixture must outlive it. Keep this
    // member declared before m_view, as members are destroyed in reverse order.
    std::unique_ptr<RecordFixture> m_fixture;
    std::unique_ptr<ClientDetailView> m_view;
    QString m_tabId;

    AppContainer& container() { return m_fixture->container(); }
    SearchNotifier& search() { return *container().sidebarSearchProvider(); }

    // Contact 5 found by the search, opened from it (so in the history) and shown in its tab.
    void openEverywhere()
    {
        m_fixture->loadReferenceData();
        m_fixture->seedContact(5, { { "phone", "0100000000" } });
        awaitTask(search().performSearch(QStringLiteral("Delorme"), SearchType::client));
        // The history entry and the tab below both start from this search result, so the contact
        // has to be seeded before the search runs.
        const std::shared_ptr<const Contact> found
            = contactIn(search().state().results.value(SearchType::client));
        QVERIFY(found);
        search().addToHistory(found);
        const AppTab tab = m_fixture->openTab(found);
        m_tabId = tab.id;
        // The downcast is unchecked and relies on the tab having been opened from a contact.
        m_view.reset(static_cast<ClientDetailView*>(RecordDetailView::create(&container(), tab)));
        m_view->resize(1200, 900);
        m_view->show();
        // Waits until the view's own load has reached the server, so that the saves start from an
        // opened record.
        QTRY_COMPARE(m_fixture->server().callCount("/entity/person/5"), 1);
    }

    // Looks the tab up by id on each call, so it reads the current state even if tabs have moved.
    // m_tabId must have been set by openEverywhere() first.
    std::shared_ptr<const Contact> inTab()
    {
        const TabState& state = container().tabProvider()->state();
        return std::dynamic_pointer_cast<const Contact>(
            state.openedTabs.value(state.indexOf(m_tabId)).entity);
    }

private slots:
    // Qt Test runs this before each data row, not just once per test function.
    void init() { m_fixture = std::make_unique<RecordFixture>(); }

    // Runs after a failed row too; the view goes first because it uses the fixture's container.
    void cleanup()
    {
        m_view.reset();
        m_fixture.reset();
    }

    void everyViewShowsTheSavedRecord_data()
    {
        // Each row carries a function rather than a contact, so QTRY_COMPARE reads the provider's
        // state afresh at each attempt.
        QTest::addColumn<ShownContact>("shown");
        QTest::newRow("search results") << ShownContact([](AppContainer& container) {
            return contactIn(
                container.sidebarSearchProvider()->state().results.value(SearchType::client));
        });
        QTest::newRow("history of opened records") << ShownContact([](AppContainer& container) {
            return contactIn(container.sidebarSearchProvider()->state().history);
        });
    }

    // The contact's phone saved through its general tab, then a phone line of the contact saved
    // as a row of its own: each view shows both.
    void everyViewShowsTheSavedRecord()
    {
        QFETCH(ShownContact, shown);
        openEverywhere();
        // Proves the place shows the contact with its old phone, so a later match can only come
        // from the save.
        QCOMPARE(phoneOf(shown(container())), QStringLiteral("0100000000"));

        Json keys = Json::object();
        keys["phone"] = "0611223344";
        QVERIFY(
            awaitTask(m_view->generalTabClient()->updateClient(std::move(keys), WriteAction())));
        // Compared without a retry: the tab must hold the new phone as soon as the save's task
        // ends, while the place under test may catch up a little later.
        QCOMPARE(phoneOf(inTab()), QStringLiteral("0611223344"));
        QTRY_COMPARE(phoneOf(shown(container())), QStringLiteral("0611223344"));

        // Resource "person" and idResource 5 tie this line to the contact. It is saved straight
        // through the API service, so no view takes part in the write.
        Communication line;
        line.idClient = RecordFixture::tenant;
        line.resource = QStringLiteral("person");
        line.idResource = 5;
        line.value = QStringLiteral("0799887766");
        line.isDeleted = 0;
        QVERIFY(awaitTask(
            container().apiServiceProvider()->saveMap(line.toJson(), RecordFixture::tenant,
                QStringLiteral("person.communication"), WriteKey::oneOff()))
                    .success);
        QTRY_VERIFY(communicationValues(shown(container())).contains(QStringLiteral("0799887766")));
        // The update caused by the second save must not bring back the old phone.
        QCOMPARE(phoneOf(shown(container())), QStringLiteral("0611223344"));
    }

    // Which record a saved row changes, and which rows change the agenda.
    void savedRowsNameTheirRecord_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("resource");
        // An empty kind means that the row is expected to name no record.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("agenda");
        QTest::newRow("contact") << "person.contact"
                                 << ""
                                 << "person" << false;
        QTest::newRow("company") << "person.company"
                                 << ""
                                 << "company" << false;
        QTest::newRow("product") << "product.item"
                                 << ""
                                 << "product" << false;
        QTest::newRow("phone of a contact") << "person.communication"
                                            << "person"
                                            << "person" << false;
        // The resource is not always the kind itself: "ex_company" has to come out as "company".
        QTest::newRow("information of a company") << "public.extra_info"
                                                  << "ex_company"
                                                  << "company" << false;
        QTest::newRow("product line of a contact") << "product.item_resource"
                                                   << "person"
                                                   << "person" << false;
        QTest::newRow("information of a product line") << "public.extra_info"
                                                       << "product_person"
                                                       << "" << false;
        // The resource alone does not decide: this row points at a person, as the phone row does,
        // yet names no record.
        QTest::newRow("activity row") << "public.log"
                                      << "person"
                                      << "" << false;
        QTest::newRow("preferences") << "public.settings"
                                     << "properties"
                                     << "" << false;
        QTest::newRow("appointment") << "agenda.rdv"
                                     << ""
                                     << "" << true;
        QTest::newRow("day message") << "agenda.day_template"
                                     << ""
                                     << "" << true;
    }
    void savedRowsNameTheirRecord()
    {
        QFETCH(QString, table);
        QFETCH(QString, resource);
        QFETCH(QString, kind);
        QFETCH(bool, agenda);
        // The row's own id, 12, differs from the linked id, 5, so taking one for the other fails
        // the comparison.
        const SavedRow row { table, 12, resource, 5 };
        const std::optional<RecordRef> record = RecordChanges::recordOf(row);
        QCOMPARE(record.has_value(), !kind.isEmpty());
        // Without a resource the row is itself the record: "product.item" gives product 12. With
        // one, the linked id counts: "person.communication" on "person" gives person 5.
        if (record)
            QCOMPARE(*record, (RecordRef { kind, resource.isEmpty() ? 12 : 5 }));
        QCOMPARE(RecordChanges::touchesAgenda(row), agenda);
    }
};

AUMIRA_TEST(TestViewsFollowSaves)
#include "tst_views_follow_saves.moc"

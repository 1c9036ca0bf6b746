// Times a contact's tab from the record reply to the tab laid out and painted: a contact with 20
// rows in each of its six sections (product lines, extra information, communications, addresses,
// relations, company links). Two roads: the tab opened (the record view built from the reply)
// and the open tab given a reloaded record (TabNotifier::updateTab). The tab is drawn under the
// program's dark theme (its palette, fonts and style sheet), as a user sees it. A first round,
// not counted, pays what only the first tab of a process pays (fonts, style caches, the
// window's first exposure). Build in Release and run by hand:
// QT_QPA_PLATFORM=offscreen ./bench/record_view_bench [counted rounds, 15 if not given]

#include "config/themes/visual_theme.h"
#include "data/models/contact.h"
#include "data/models/user.h"
#include "data/providers/app_container.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/signed_in_session.h"
#include "data/providers/tab_notifier.h"
#include "presentation/pages/record/record_detail_view.h"
#include "screen_bench.h"
#include "test_server.h"
#include "utils/local_time_zone.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using testserver::Json;

namespace {
constexpr int tenant = 2;
constexpr int contactId = 5;
constexpr int rowsPerSection = 20;
constexpr int defaultRuns = 15;

Json base(int id)
{
    return Json { { "id", id }, { "id_client", tenant }, { "is_deleted", 0 },
        { "create_date", "2024-03-01 09:00:00" }, { "update_date", "2024-03-02 10:00:00" },
        { "userid_create", 1 } };
}

Json withKeys(Json row, const Json& keys)
{
    for (const auto& [key, value] : keys.items())
        row[key] = value;
    return row;
}

// The contact as the record read answers it, in its envelope.
std::string reply()
{
    Json contact = withKeys(base(contactId),
        { { "firstname", "Aimé" }, { "lastname", "Delorme" }, { "status", "actif" },
            { "sex", "female" }, { "ddn", "1980-05-17" }, { "phone", "06 12 34 56 78" },
            { "email", "aime@exemple.fr" }, { "street", "12 rue des Lilas" }, { "city", "Lyon" },
            { "postal_code", "69003" }, { "province", "Rhône" }, { "country", "France" },
            { "id_site", 3 }, { "id_local", 31 },
            { "note", "Préfère les rendez-vous le matin." } });
    Json lines = Json::array(), infos = Json::array(), communications = Json::array(),
         addresses = Json::array(), relations = Json::array(), companies = Json::array();
    for (int i = 0; i < rowsPerSection; ++i) {
        const std::string n = std::to_string(i + 1);
        lines.push_back(withKeys(base(100 + i),
            { { "id_item", 7 }, { "resource", "person" }, { "id_resource", contactId },
                { "category", "Soins" }, { "item_name", "Séance " + n }, { "quantity", i + 1 },
                { "price", 45.5 }, { "total", 45.5 * (i + 1) }, { "tickler", i % 2 } }));
        infos.push_back(withKeys(base(200 + i),
            { { "resource", "person" }, { "id_resource", contactId }, { "description", "allergie" },
                { "value", "Valeur " + n }, { "note", "Note " + n } }));
        communications.push_back(withKeys(base(300 + i),
            { { "resource", "person" }, { "id_resource", contactId }, { "key", "mobile" },
                { "value", "06 00 00 00 " + n }, { "note", "Ligne " + n } }));
        addresses.push_back(withKeys(base(400 + i),
            { { "resource", "person" }, { "id_resource", contactId },
                { "street", n + " avenue Foch" }, { "city", "Lyon" }, { "postal_code", "69006" },
                { "province", "Rhône" } }));
        relations.push_back(withKeys(base(500 + i),
            { { "id_contact_a", contactId }, { "id_contact_b", 600 + i },
                { "contactb_name", "Parent " + n }, { "relation", "Parent" },
                { "autorized", i % 2 }, { "phone", "07 00 00 00 " + n } }));
        companies.push_back(withKeys(base(700 + i),
            { { "id_contact", contactId }, { "id_company", 800 + i },
                { "company_name", "Société " + n }, { "function", "Gérant" } }));
    }
    contact["lstItemResource"] = lines;
    contact["lstExtraInfo"] = infos;
    contact["lstCommunication"] = communications;
    contact["lstAddress"] = addresses;
    contact["lstRelation"] = relations;
    contact["lstContactCompany"] = companies;
    return Json {
        { "type", "entity" }, { "success", true }, { "message", "" }, { "data", contact }
    }.dump();
}

std::shared_ptr<const Contact> readReply(const std::string& bytes)
{
    const Json body = Json::parse(bytes);
    return std::make_shared<const Contact>(Contact::fromJson(body.at("data")));
}

} // namespace

int main(int argc, char* argv[])
{
    pinLocalTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : defaultRuns;
    visualThemeFor(AppTheme::dark).apply(app);
    const std::string bytes = reply();

    // The server answers the reload that each opened tab runs after its first frame.
    testserver::TestServerOptions options;
    options.passwordKey = "abcdefghijklmnop";
    testserver::TestServer server(options);
    Json stored = Json::parse(bytes).at("data");
    for (const char* list : { "lstItemResource", "lstExtraInfo", "lstCommunication", "lstAddress",
             "lstRelation", "lstContactCompany" })
        stored.erase(list);
    server.store().insert("person.contact", stored);
    server.start();

    AppContainer container;
    setAppContainerRef(&container);
    ScreenBench::signIn(container, server, tenant);
    ReferenceDataNotifier* referenceData = container.records()->referenceDataNotifierProvider();
    if (!QTest::qWaitFor([referenceData] { return !referenceData->state().isLoading; }, 5000))
        std::printf("the reference data did not load\n");

    QWidget window;
    window.resize(1200, 900);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::printf("the window was not shown\n");
    TabNotifier* tabs = container.tabProvider();
    std::vector<double> opened;
    std::vector<double> reloaded;
    for (int run = 0; run <= runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        AppTab tab;
        tab.id = QStringLiteral("con_5");
        tab.title = QStringLiteral("Aimé, Delorme");
        tab.type = TabType::client;
        tab.entity = readReply(bytes);
        tabs->addTab(tab);
        std::unique_ptr<RecordDetailView> view(RecordDetailView::create(&container, tab, &window));
        view->setGeometry(window.rect());
        view->show();
        ScreenBench::layOutAndPaint(&window);
        opened.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Let the reload after the first frame end before the next measure.
        QTest::qWait(100);

        timer.restart();
        tabs->updateTab(tab.id, readReply(bytes));
        ScreenBench::layOutAndPaint(&window);
        reloaded.push_back(double(timer.nsecsElapsed()) / 1e6);

        view.reset();
        tabs->removeTab(tabs->state().indexOf(tab.id));
        if (run == 0) {
            opened.clear();
            reloaded.clear();
        }
    }
    ScreenBench::report("reply → tab opened, laid out, painted", opened);
    ScreenBench::report("reply → open tab updated and painted", reloaded);
    std::printf(
        "reply: %zu bytes, %d rows in each of the six sections\n", bytes.size(), rowsPerSection);
    setAppContainerRef(nullptr);
    return 0;
}

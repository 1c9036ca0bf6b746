// Times the notes tab of a contact with 200 cases, the selected one holding 50 lines: the list
// reply read and shown, then the case's detail reply read and its lines shown, each until the tab
// is laid out and painted. The replies come from the test server on loopback, so the figures
// include the transfer and the server's own reading. The tab is drawn under the program's dark
// theme. A first round, not counted, pays what only the first round of a process pays. Run by
// hand: QT_QPA_PLATFORM=offscreen ./bench/case_tab_bench [counted rounds, 15 if not given]

#include "config/themes/visual_theme.h"
#include "data/models/user.h"
#include "data/providers/app_container.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/signed_in_session.h"
#include "presentation/widgets/record_tabs/cases/case_tab.h"
#include "presentation/widgets/record_tabs/cases/note_html.h"
#include "presentation/widgets/record_tabs/record_list_frame.h"
#include "screen_bench.h"
#include "test_server.h"
#include "utils/local_time_zone.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using testserver::Json;

namespace {
constexpr int benchTenant = 2;
constexpr int benchContact = 5;
constexpr int benchCases = 200;
constexpr int benchLines = 50;
constexpr int benchRuns = 15;
constexpr int benchSelected = 1;

std::string benchDay(int daysAgo)
{
    return QDate::currentDate()
        .addDays(-daysAgo)
        .toString(QStringLiteral("yyyy-MM-dd"))
        .toStdString();
}

void seedNotes(testserver::TestServer& server)
{
    for (int id = 1; id <= benchCases; ++id) {
        const std::string created = benchDay(id % 300) + " 09:00:00";
        server.store().insert("public.case",
            { { "id", id }, { "id_client", benchTenant }, { "is_deleted", 0 },
                { "create_date", created }, { "update_date", created }, { "userid_create", 1 },
                { "resource", "person" }, { "id_resource", benchContact },
                { "name", "Suivi " + std::to_string(id) }, { "description", "Suivi" },
                { "state", id % 3 ? "open" : "resolved" }, { "priority", "normal" },
                { "note", "Dossier de suivi" } });
    }
    const std::string note
        = NoteHtml::encode(QStringLiteral("<p>Séance <b>détaillée</b> avec des exercices.</p><ul>"
                                          "<li>Étirements</li><li>Gainage</li></ul>"))
              .toStdString();
    for (int id = 1; id <= benchLines; ++id) {
        const std::string day = benchDay(id) + " 10:00:00";
        server.store().insert("public.case_history",
            { { "id", id }, { "id_client", benchTenant }, { "is_deleted", 0 },
                { "create_date", day }, { "update_date", day }, { "userid_create", 1 },
                { "id_case", benchSelected }, { "resource", "person" },
                { "id_resource", benchContact }, { "resource_name", "admin" },
                { "description", "Séance " + std::to_string(id) }, { "note", note },
                { "date", day } });
    }
}

} // namespace

int main(int argc, char* argv[])
{
    pinLocalTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : benchRuns;
    visualThemeFor(AppTheme::dark).apply(app);

    testserver::TestServerOptions options;
    options.passwordKey = "abcdefghijklmnop";
    testserver::TestServer server(options);
    seedNotes(server);
    server.start();

    AppContainer container;
    setAppContainerRef(&container);
    ScreenBench::signIn(container, server, benchTenant);
    ReferenceDataNotifier* referenceData = container.records()->referenceDataNotifierProvider();
    if (!QTest::qWaitFor([referenceData] { return !referenceData->state().isLoading; }, 5000))
        std::printf("the reference data did not load\n");

    auto contact = std::make_shared<Contact>();
    contact->id = benchContact;
    contact->idClient = benchTenant;
    contact->firstname = QStringLiteral("Aimé");
    contact->lastname = QStringLiteral("Delorme");

    QWidget window;
    window.resize(1200, 900);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::printf("the window was not shown\n");
    std::vector<double> listed;
    std::vector<double> opened;
    int shownRows = 0;
    int shownLines = 0;
    for (int run = 0; run <= runs; ++run) {
        auto tab
            = std::make_unique<CaseTab>(&container, contact, QStringLiteral("case_con_5"), &window);
        tab->setGeometry(window.rect());
        tab->show();
        QSignalSpy loaded(tab.get(), &CaseTab::casesLoaded);
        if (!loaded.wait(5000))
            std::printf("the first load did not come\n");
        ScreenBench::layOutAndPaint(&window);

        // The refresh: the list reply to the tab painted.
        QElapsedTimer timer;
        timer.start();
        emit tab->frame()->reloadRequested();
        if (!loaded.wait(5000))
            std::printf("the list did not come\n");
        ScreenBench::layOutAndPaint(&window);
        listed.push_back(double(timer.nsecsElapsed()) / 1e6);

        // A tap on the case: its detail reply to its 50 lines painted.
        QSignalSpy selected(tab.get(), &CaseTab::selectionChanged);
        timer.restart();
        emit tab->frame()->rowActivated(benchSelected);
        if (!selected.wait(5000))
            std::printf("the case did not open\n");
        ScreenBench::layOutAndPaint(&window);
        opened.push_back(double(timer.nsecsElapsed()) / 1e6);

        shownRows = int(tab->frame()->rows().size());
        shownLines = tab->selectedCase() ? int(tab->selectedCase()->lstCaseHistory.size()) : 0;
        tab.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (run == 0) {
            listed.clear();
            opened.clear();
        }
    }
    ScreenBench::report("list reply (200 cases) → tab painted", listed);
    ScreenBench::report("case reply (50 lines) → tab painted", opened);
    std::printf(
        "rows listed: %d (the list asks for at most 50), lines shown: %d\n", shownRows, shownLines);
    setAppContainerRef(nullptr);
    return 0;
}

// Times the search panel showing 200 found contacts: from the search reply's bytes to the panel
// painted with them (reply read into records, results published in the search holder, the table
// filled, laid out and painted), against the same panel repainted with no change. Build in
// Release and run by hand (QT_QPA_PLATFORM=offscreen is set when no platform is chosen).

#include "data/models/contact.h"
#include "data/providers/app_container.h"
#include "data/providers/search_notifier.h"
#include "data/providers/search_rules.h"
#include "presentation/widgets/right_sidebar_content.h"
#include "presentation/widgets/search/search_table_view.h"
#include "screen_bench.h"
#include "utils/local_time_zone.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {
// Also the row count the table is checked against in each run.
constexpr int rows = 200;
// Being odd, it gives the report's median a true middle value: the eighth of the 15 sorted times.
constexpr int runs = 15;

std::string reply()
{
    Json data = Json::array();
    for (int i = 0; i < rows; ++i) {
        const std::string n = std::to_string(i);
        // Twelve of the rows, 0, 17, 34 and so on to 187, are marked deleted; the row check after
        // each run expects them in the table too.
        data.push_back(
            { { "id", 1000 + i }, { "id_client", 7 }, { "is_deleted", i % 17 == 0 ? 1 : 0 },
                { "firstname", "Prénom " + n }, { "lastname", "Dupont-Lefèvre " + n },
                { "phone", "06 12 34 56 " + n }, { "email", "personne" + n + "@exemple.fr" },
                { "local", "Salle " + std::to_string(i % 9) }, { "id_local", 30 + i % 9 },
                { "ddn", "1980-05-17" }, { "street", n + " rue des Lilas" }, { "city", "Lyon" },
                { "note", std::string(200, 'x') } });
    }
    return Json {
        { "type", "search" }, { "success", true }, { "message", "" }, { "data", data }
    }.dump();
}

// Takes only the data array of the body, in its order, and makes each row a shared, read-only
// contact. A body without data throws.
SearchRecords readReply(const std::string& bytes)
{
    const Json body = Json::parse(bytes);
    SearchRecords found;
    for (const Json& row : body.at("data"))
        found.append(std::make_shared<const Contact>(Contact::fromJson(row)));
    return found;
}

} // namespace

int main(int argc, char* argv[])
{
    pinLocalTimeZone();
    // Has to come before the QApplication, which picks its platform plugin as it is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string bytes = reply();

    AppContainer container;
    SearchNotifier* search = container.sidebarSearchProvider();
    RightSidebarContent panel(&container);
    panel.resize(350, 900);
    panel.show();
    QElapsedTimer waiting;
    waiting.start();
    // windowHandle() is null until the native window exists, so it is tested first. The wait ends
    // after about 5 seconds at the latest and the runs then go ahead anyway.
    while (!(panel.windowHandle() && panel.windowHandle()->isExposed()) && waiting.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ScreenBench::layOutAndPaint(&panel);

    std::vector<double> shown;
    std::vector<double> idle;
    for (int run = 0; run < runs; ++run) {
        // The reset and its paint stay outside the clock, so that each run starts from the initial
        // state and not from the results of the run before.
        search->setState(SearchRules::initial());
        ScreenBench::layOutAndPaint(&panel);
        QElapsedTimer timer;
        timer.start();
        const SearchRecords found = readReply(bytes);
        search->setState(SearchRules::withResults(
            search->state(), SearchType::client, QStringLiteral("Dup"), found));
        // This delivers pending layout requests and paints, but runs no event loop: work put off
        // to a timer would not be in the figure.
        ScreenBench::layOutAndPaint(&panel);
        shown.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (panel.resultsTable()->model()->rowCount() != rows)
            std::printf("the table shows %d rows\n", panel.resultsTable()->model()->rowCount());

        timer.restart();
        ScreenBench::layOutAndPaint(&panel);
        idle.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("%d contacts (%.1f kB reply)\n", rows, double(bytes.size()) / 1e3);
    ScreenBench::report("reply to painted", shown);
    ScreenBench::report("repaint alone", idle);
    return 0;
}

// Times a saved form from its choice in the forms tab to the page reporting that it is loaded,
// signed in on a loopback test server: the first form of the process (which starts the web
// engine), later forms in the same tab, and a form in a new tab, chosen as soon as the new tab is
// on screen (the user's click) and also counted from the tab's creation: with the page kept ready
// for a new tab (made while the program is idle, after a forms list has shown) and with none;
// against a plain web view loading the same text in a new view and in the same one, in interleaved
// rounds. Then measures the memory that the program and its web processes together add per open
// forms tab after the first, and what the page kept ready adds.
// Run by hand: QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 ./bench/form_page_bench
// [tabs, 5]
//   [rounds, 9]
#include "data/models/contact.h"
#include "data/models/user.h"
#include "data/platform/environment.h"
#include "data/providers/app_container.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/signed_in_session.h"
#include "presentation/web/form_page_scheme.h"
#include "presentation/web/spare_form_page.h"
#include "presentation/web/web_form_pages.h"
#include "presentation/widgets/record_tabs/forms/form_tab.h"
#include "test_server.h"
#include "utils/local_time_zone.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace {

// A template of a few dozen fields and a signature, and its saved values.
QString benchTemplate()
{
    QString fields;
    for (int i = 0; i < 40; ++i)
        fields += QStringLiteral("<label>Champ %1 <input name=\"champ%1\"></label>").arg(i);
    return QStringLiteral("<html><head><title>Bilan</title></head><body>") + fields
        + QStringLiteral("<canvas id=\"canvasClient\" name=\"canvasClient\" width=\"360\" "
                         "height=\"90\"></canvas></body></html>");
}

FormModel benchForm(int id)
{
    Json values = Json::object();
    for (int i = 0; i < 40; ++i)
        values["champ" + std::to_string(i)] = "Valeur " + std::to_string(i);
    FormModel form;
    form.id = id;
    form.idForm = 1;
    form.name = QStringLiteral("Bilan %1").arg(id);
    form.html = QString::fromStdString(values.dump());
    return form;
}

// The memory of this process and of every process started below it (the web engine's zygote,
// renderers and GPU process), summed.
struct FamilyMemory
{
    int processes = 0;
    // Resident: each process counts every page it maps, so the web engine's libraries, mapped by
    // each of its processes, count once per process.
    double residentMiB = 0;
    // Proportional: a page shared by n processes counts 1/n in each, so the sum is what the family
    // takes from the machine. This is the figure the goal is about.
    double proportionalMiB = 0;
};

// The parent of process `pid`, or 0 when it is gone.
int parentOf(int pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // "pid (name) state ppid ...": the name may hold spaces and brackets, so read after the last.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? fields.at(1).toInt() : 0;
}

// This process and its descendants, found through each process's parent: /proc's children lists
// hold only what one thread started, and the web engine may start processes from any thread.
std::vector<int> processFamily()
{
    std::multimap<int, int> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (number)
            children.emplace(parentOf(pid), pid);
    }
    std::vector<int> family { int(QCoreApplication::applicationPid()) };
    for (std::size_t i = 0; i < family.size(); ++i) {
        const auto [first, last] = children.equal_range(family[i]);
        for (auto child = first; child != last; ++child)
            family.push_back(child->second);
    }
    return family;
}

double kibField(const QByteArray& line, const char* name)
{
    return line.mid(int(qstrlen(name))).trimmed().split(' ').first().toDouble();
}

FamilyMemory familyMemory()
{
    FamilyMemory memory;
    for (int pid : processFamily()) {
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
        if (!rollup.open(QIODevice::ReadOnly))
            continue;
        ++memory.processes;
        for (const QByteArray& line : rollup.readAll().split('\n')) {
            if (line.startsWith("Rss:"))
                memory.residentMiB += kibField(line, "Rss:") / 1024.0;
            else if (line.startsWith("Pss:"))
                memory.proportionalMiB += kibField(line, "Pss:") / 1024.0;
        }
    }
    return memory;
}

// Opens `form` in `tab` and answers the milliseconds until its page reported it was loaded.
double openMs(FormTab& tab, const FormModel& form, const QString& templateHtml)
{
    QSignalSpy loaded(&tab, &FormTab::pageLoaded);
    QElapsedTimer timer;
    timer.start();
    tab.openForm(form, templateHtml);
    if (!loaded.wait(30000)) {
        std::fprintf(stderr, "the page did not load\n");
        std::exit(1);
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

// The floor: a plain web view of a profile of its own, shown as the tab shows its page, loading the
// same page text, timed to its load's end.
class PlainView
{
public:
    explicit PlainView(QWebEngineProfile* profile)
        : m_page(new QWebEnginePage(profile, &m_view))
    {
        m_view.setPage(m_page);
        m_view.resize(800, 800);
        m_view.show();
    }
    double openMs(const QString& pageText)
    {
        QSignalSpy loaded(m_page, &QWebEnginePage::loadFinished);
        QElapsedTimer timer;
        timer.start();
        m_page->setHtml(pageText, QUrl(QStringLiteral("https://form.invalid/")));
        if (!loaded.wait(30000)) {
            std::fprintf(stderr, "the plain page did not load\n");
            std::exit(1);
        }
        return double(timer.nsecsElapsed()) / 1e6;
    }

private:
    QWebEngineView m_view;
    QWebEnginePage* m_page;
};

// Waits until the page kept ready for a new tab has loaded.
void waitForSpare(WebFormPages& pages)
{
    if (!QTest::qWaitFor([&pages] { return pages.spare() && pages.spare()->isReady(); }, 30000)) {
        std::fprintf(stderr, "no page was made ready for a new tab\n");
        std::exit(1);
    }
}

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double bestOf(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

} // namespace

int main(int argc, char* argv[])
{
    pinLocalTimeZone();
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    FormPageScheme::registerScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const int tabs = argc > 1 ? std::max(2, std::atoi(argv[1])) : 5;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;

    WebFormPages pages;
    PlatformSeams seams;
    seams.formPages = &pages;
    Environment::current().installSeams(seams);
    {
        // A tenant signed in on a loopback server, as the tab runs in the program.
        testserver::TestServerOptions options;
        options.passwordKey = "abcdefghijklmnop";
        testserver::TestServer server(options);
        server.start();
        AppContainer container;
        setAppContainerRef(&container);
        SettingsState2 settings;
        settings.appSettings = AppSettings(AppTheme::dark,
            OrderedTextMap { { "api.baseUrl", QString::fromStdString(server.baseUrl()) } });
        container.appSettingsProvider()->setState(AsyncValue<SettingsState2>::data(settings));
        container.authNotifierProvider()->setState(
            QString::fromStdString(server.sessions().open(1, 1)));
        User user;
        user.id = 1;
        user.idClient = 1;
        container.userProvider()->setState(user);
        container.signedInSession()->setClientId(1);
        ReferenceDataNotifier* referenceData = container.records()->referenceDataNotifierProvider();
        if (!QTest::qWaitFor([referenceData] { return !referenceData->state().isLoading; }, 5000))
            std::printf("the reference data did not load\n");
        auto contact = std::make_shared<Contact>(
            Contact::fromJson({ { "id", 12 }, { "id_client", 1 }, { "lastname", "Bernard" } }));
        const QString templateHtml = benchTemplate();
        std::vector<std::unique_ptr<FormTab>> open;
        // A new forms tab, shown and painted: the earliest that the user can click a form in it.
        const auto addTab = [&] {
            auto tab = std::make_unique<FormTab>(&container, contact, QStringLiteral("Contact_12"),
                QStringLiteral("form_webview_Contact_12"));
            tab->resize(1200, 800);
            tab->show();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            tab->repaint();
            open.push_back(std::move(tab));
            return open.back().get();
        };

        FormTab* first = addTab();
        const double firstMs = openMs(*first, benchForm(1), templateHtml);
        // Warm-up: one form of each kind, not counted.
        openMs(*first, benchForm(2), templateHtml);
        QWebEngineProfile plainProfile;
        const QString plainText = templateHtml;
        PlainView(&plainProfile).openMs(plainText);

        // Interleaved rounds: a later form in the open tab, a form in a new tab, and the plain
        // view's floor for a new view and for a later page in the same view.
        std::vector<double> later;
        std::vector<double> spared;
        std::vector<double> sparedFromCreation;
        std::vector<double> cold;
        std::vector<double> coldFromCreation;
        std::vector<double> floorNew;
        std::vector<double> floorLater;
        PlainView plainKept(&plainProfile);
        plainKept.openMs(plainText);
        for (int round = 0; round < rounds; ++round) {
            later.push_back(openMs(*first, benchForm(10 + round), templateHtml));
            QTest::qWait(300);
            // A new tab as the user opens one, a while after the last: its page is ready.
            waitForSpare(pages);
            const auto newTab = [&](std::vector<double>& fromClick,
                                    std::vector<double>& fromCreation, int formId) {
                QElapsedTimer created;
                created.start();
                FormTab* fresh = addTab();
                const double shownMs = double(created.nsecsElapsed()) / 1e6;
                fromClick.push_back(openMs(*fresh, benchForm(formId), templateHtml));
                fromCreation.push_back(shownMs + fromClick.back());
                open.pop_back();
            };
            newTab(spared, sparedFromCreation, 100 + round);
            // And with none ready: the page and its renderer made at the tab's creation.
            QTest::qWait(300);
            pages.dropSpare();
            newTab(cold, coldFromCreation, 200 + round);
            {
                PlainView plainNew(&plainProfile);
                QTest::qWait(50);
                floorNew.push_back(plainNew.openMs(plainText));
            }
            floorLater.push_back(plainKept.openMs(plainText));
        }
        const double laterMedian = medianOf(later);
        const double floorNewMedian = medianOf(floorNew);
        std::printf("first form of the run: %.0f ms (goal <= 1500)\n", firstMs);
        std::printf(
            "medians (best) over %d interleaved rounds, to the page's report of its load:\n",
            rounds);
        std::printf("  a later form in the same tab: %.0f ms (%.0f) (goal <= 300)\n", laterMedian,
            bestOf(later));
        std::printf("  a form in a new tab, from the click: %.0f ms (%.0f); %.2f x a later form, "
                    "%.2f x the plain new view; from the tab's creation %.0f ms (%.0f)\n",
            medianOf(spared), bestOf(spared), medianOf(spared) / laterMedian,
            medianOf(spared) / floorNewMedian, medianOf(sparedFromCreation),
            bestOf(sparedFromCreation));
        std::printf(
            "  the same with no page ready: %.0f ms (%.0f); %.2f x the plain new view; from "
            "the tab's creation %.0f ms (%.0f)\n",
            medianOf(cold), bestOf(cold), medianOf(cold) / floorNewMedian,
            medianOf(coldFromCreation), bestOf(coldFromCreation));
        std::printf(
            "  floor, a plain web view, same page text, to its load's end: new view %.0f ms "
            "(%.0f), later page in the same view %.0f ms (%.0f)\n",
            floorNewMedian, bestOf(floorNew), medianOf(floorLater), bestOf(floorLater));

        // What the page kept ready adds, with one forms tab open.
        openMs(*first, benchForm(301), templateHtml);
        waitForSpare(pages);
        QTest::qWait(1500);
        const FamilyMemory withSpare = familyMemory();
        pages.dropSpare();
        QTest::qWait(1500);
        const FamilyMemory withOne = familyMemory();
        std::printf("the page kept ready for a new tab: %.1f MiB (proportional), %d process(es)\n",
            withSpare.proportionalMiB - withOne.proportionalMiB,
            withSpare.processes - withOne.processes);
        for (int i = 1; i < tabs; ++i)
            openMs(*addTab(), benchForm(400 + i), templateHtml);
        // The tabs alone, as with one above.
        pages.dropSpare();
        QTest::qWait(1500);
        const FamilyMemory withAll = familyMemory();
        const auto perTab = [tabs](double one, double all) { return (all - one) / (tabs - 1); };
        std::printf("processes: %d with one forms tab, %d with %d\n", withOne.processes,
            withAll.processes, tabs);
        std::printf("memory added per forms tab after the first, program and web processes "
                    "together (proportional, shared pages split): %.1f MiB (goal <= 80); "
                    "%.0f MiB with one tab, %.0f MiB with %d\n",
            perTab(withOne.proportionalMiB, withAll.proportionalMiB), withOne.proportionalMiB,
            withAll.proportionalMiB, tabs);
        std::printf("  resident, shared pages counted in every process (not the goal's figure): "
                    "%.1f MiB per tab; %.0f MiB with one tab, %.0f MiB with %d\n",
            perTab(withOne.residentMiB, withAll.residentMiB), withOne.residentMiB,
            withAll.residentMiB, tabs);
    }
    setAppContainerRef(nullptr);
    Environment::current().installSeams(PlatformSeams());
    return 0;
}

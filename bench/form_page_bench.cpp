// Times a saved form from the user's click on its row in the forms tab to the page's content on
// screen (the page's own background read back from the screen where the tab shows the page),
// signed in on a loopback test server: the first form of the process (which starts the web
// engine), later forms in the same tab, and a form in a new tab, clicked as soon as the new tab has
// listed its forms, with the page kept ready for a new tab (made while the program is idle, once a
// form has shown) and with none; beside its floor, a plain web view whose renderer is running
// (it has shown an empty page) given the same page text, and a later page in the same plain view,
// in interleaved rounds. Then measures the memory that the program and its web processes together
// add per open forms tab after the first, and what the page kept ready adds, and how soon a page
// that posts in a loop is stopped and what it costs until then.
// First of all, the memory of three sessions of the program, each a fresh process signed in to
// the demo tenant: one that opened no record, one that opened a contact (FORMULAIRES never
// clicked), and one that then opened the contact's form.
//
// Run by hand on a window system (the content is read from the screen), in a Release build:
//   QTWEBENGINE_DISABLE_SANDBOX=1 DISPLAY=:13 ./bench/form_page_bench [tabs, 5] [rounds, 9]
//     [sessions, 3]
#include "data/models/contact.h"
#include "data/models/user.h"
#include "data/platform/environment.h"
#include "data/providers/app_container.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/signed_in_session.h"
#include "demo_data.h"
#include "family_memory.h"
#include "presentation/web/form_page_scheme.h"
#include "presentation/web/spare_form_page.h"
#include "presentation/web/web_form_pages.h"
#include "presentation/widgets/record_tabs/forms/form_page_text.h"
#include "presentation/widgets/record_tabs/forms/form_tab.h"
#include "presentation/widgets/record_tabs/record_list_frame.h"
#include "test_server.h"
#include "user_home.h"
#include "utils/local_time_zone.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int tenant = 1;
constexpr int contactId = 12;
// Two templates of the same fields on two backgrounds, so that a form replacing another shows.
constexpr std::array<int, 2> templateIds { 2, 3 };
const std::array<QColor, 2> backgrounds { QColor(0x2E, 0x7D, 0x32), QColor(0x15, 0x65, 0xC0) };
// The stored forms of the contact: the first of each kind, then more of the first.
constexpr int formsStored = 2;

[[noreturn]] void fail(const char* why)
{
    std::fprintf(stderr, "form_page_bench: %s\n", why);
    std::exit(1);
}

double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// A template of a few dozen fields and a signature on the background of `kind`.
QString benchTemplate(int kind)
{
    QString fields;
    for (int i = 0; i < 40; ++i)
        fields += QStringLiteral("<label>Champ %1 <input name=\"champ%1\"></label>").arg(i);
    return QStringLiteral("<html><head><title>Bilan</title><style>body{background:%1}</style>"
                          "</head><body>")
               .arg(backgrounds.at(size_t(kind)).name())
        + fields
        + QStringLiteral("<canvas id=\"canvasClient\" name=\"canvasClient\" width=\"360\" "
                         "height=\"90\"></canvas></body></html>");
}

Json savedValues()
{
    Json values = Json::object();
    for (int i = 0; i < 40; ++i)
        values["champ" + std::to_string(i)] = "Valeur " + std::to_string(i);
    return values;
}

// The page text a form of `kind` makes in the tab: also what the plain view is given.
QString pageText(int kind)
{
    return FormPageText::build(benchTemplate(kind), QString::fromStdString(savedValues().dump()),
        QStringLiteral("{}"), QString());
}

// The form with id `id` is of this kind.
int kindOf(int id)
{
    return id % 2;
}

// A form whose page posts in a loop, 5,000 messages a task, once loaded.
constexpr int floodTemplateId = 4;
constexpr int floodForm = 200;

void storeForms(testserver::RowStore& store)
{
    store.insert("public.category",
        { { "id", 5 }, { "id_client", tenant }, { "is_deleted", 0 }, { "name", "Bilans" },
            { "resource", "form" } });
    for (int kind = 0; kind < 2; ++kind)
        store.insert("public.form",
            { { "id", templateIds.at(size_t(kind)) }, { "id_client", tenant }, { "is_deleted", 0 },
                { "name", "Bilan" }, { "html", benchTemplate(kind).toStdString() },
                { "id_form", 0 }, { "id_category", 5 }, { "lang", "fr" } });
    const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    for (int id = 100; id < 100 + formsStored; ++id)
        store.insert("public.form",
            { { "id", id }, { "id_client", tenant }, { "is_deleted", 0 },
                { "name", "Bilan " + std::to_string(id) }, { "html", savedValues().dump() },
                { "id_form", templateIds.at(size_t(kindOf(id))) }, { "resource", "person" },
                { "id_resource", contactId }, { "date", today } });
    store.insert("public.form",
        { { "id", floodTemplateId }, { "id_client", tenant }, { "is_deleted", 0 },
            { "name", "En boucle" },
            { "html",
                "<html><head><title>En boucle</title></head><body><input name=\"champ\"><script>"
                "window.addEventListener('load', function () {"
                "  setTimeout(function flood() {"
                "    for (var i = 0; i < 5000; ++i)"
                "      window.chrome.webview.postMessage({ state: 'X', n: i });"
                "    setTimeout(flood, 0);"
                "  }, 0);"
                "});</script></body></html>" },
            { "id_form", 0 }, { "id_category", 5 }, { "lang", "fr" } });
    store.insert("public.form",
        { { "id", floodForm }, { "id_client", tenant }, { "is_deleted", 0 },
            { "name", "En boucle" }, { "html", "{}" }, { "id_form", floodTemplateId },
            { "resource", "person" }, { "id_resource", contactId }, { "date", today } });
}

// Whether the screen shows `colour` near the bottom right corner of `area`, where the page's own
// background shows: what the user sees, read back from the screen.
bool showsColour(QWidget* area, const QColor& colour)
{
    if (!area || !area->isVisible() || area->width() < 40 || area->height() < 40)
        return false;
    const QPoint at = area->mapToGlobal(QPoint(area->width() - 16, area->height() - 16));
    const QImage shot = area->screen()->grabWindow(0, at.x(), at.y(), 2, 2).toImage();
    if (shot.isNull())
        return false;
    const QColor seen = shot.pixelColor(0, 0);
    return std::abs(seen.red() - colour.red()) < 8 && std::abs(seen.green() - colour.green()) < 8
        && std::abs(seen.blue() - colour.blue()) < 8;
}

// Runs the event loop until `area()` shows `colour` on screen; fails after 30 s.
void waitForColour(const std::function<QWidget*()>& area, const QColor& colour)
{
    QElapsedTimer timer;
    timer.start();
    while (!showsColour(area(), colour)) {
        if (timer.elapsed() > 30000)
            fail("the page's content never showed on screen (is a window system there?)");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
}

// Clicks the row of the form `formId` in `tab`, as the user does.
void clickRow(FormTab& tab, int formId)
{
    tab.window()->raise();
    QListView* list = tab.frame()->listView();
    const QList<RecordListRow>& rows = tab.frame()->rows();
    const auto row = std::find_if(rows.cbegin(), rows.cend(),
        [formId](const RecordListRow& each) { return each.id == formId; });
    if (row == rows.cend())
        fail("a stored form is not listed");
    const QModelIndex index = list->model()->index(int(row - rows.cbegin()), 0);
    list->scrollTo(index);
    QCoreApplication::processEvents();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}

// Clicks the row of the form `formId` in `tab` and answers the milliseconds until its page's
// content is on screen.
double clickToContent(FormTab& tab, int formId)
{
    QElapsedTimer timer;
    timer.start();
    clickRow(tab, formId);
    waitForColour([&tab] { return tab.page() ? tab.page()->widget() : nullptr; },
        backgrounds.at(size_t(kindOf(formId))));
    return msSince(timer);
}

// The floor: a plain web view of a profile of its own, its renderer running (it has shown an
// empty page), shown as the tab shows its page.
class PlainView
{
public:
    explicit PlainView(QWebEngineProfile* profile)
        : m_page(new QWebEnginePage(profile, &m_view))
    {
        m_view.setPage(m_page);
        m_view.resize(800, 700);
        m_view.show();
        QSignalSpy loaded(m_page, &QWebEnginePage::loadFinished);
        m_page->setHtml(QStringLiteral("<html><body></body></html>"));
        if (!loaded.wait(30000))
            fail("the plain view did not start");
    }
    // The milliseconds from the page text handed over to its content on screen.
    double showMs(int kind)
    {
        m_view.raise();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        m_page->setHtml(pageText(kind), QUrl(QStringLiteral("https://form.invalid/")));
        waitForColour([this] { return &m_view; }, backgrounds.at(size_t(kind)));
        return msSince(timer);
    }

private:
    QWebEngineView m_view;
    QWebEnginePage* m_page;
};

void waitForSpare(WebFormPages& pages)
{
    if (!QTest::qWaitFor([&pages] { return pages.spare() && pages.spare()->isReady(); }, 30000))
        fail("no page was made ready for a new tab");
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

// The memory of sessions of the program, each in a fresh process; `runs` of each, in turn.
void measureSessions(int runs)
{
    const char* password = "demo1234";
    QTemporaryDir home;
    testserver::TestServerOptions options;
    options.passwordKey = "benchKey12345678";
    testserver::TestServer server(options);
    server.start();
    testserver::seedDemo(server, password);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    environment.insert(
        QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("AUMIRA_DEMO_PASSWORD"), QString::fromLatin1(password));
    const std::vector<QString> modes { QStringLiteral("none"), QStringLiteral("record"),
        QStringLiteral("form") };
    std::map<QString, std::vector<FamilyMemory::Figures>> figures;
    for (int run = 0; run < runs; ++run) {
        for (const QString& mode : modes) {
            if (!writeUserSettings(home.path(), server.baseUrl()))
                fail("the user's settings could not be written");
            QProcess child;
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QStringLiteral(AUMIRA_SESSION_CHILD), { mode });
            if (!child.waitForFinished(180000))
                fail("a session did not end");
            const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
            if (words.size() != 4 || words[0] != "memory")
                fail("a session did not report its memory");
            figures[mode].push_back({ words[3].toInt(), words[2].toDouble(), words[1].toDouble() });
        }
    }
    const auto median = [&figures](const QString& mode, auto field) {
        std::vector<double> values;
        for (const FamilyMemory::Figures& each : figures[mode])
            values.push_back(double(each.*field));
        return medianOf(values);
    };
    std::printf("sessions of the program signed in to the demo tenant, each a fresh process, "
                "medians of %d (the program and its web processes, proportional set size):\n",
        runs);
    const char* labels[] = { "no record opened", "a contact opened, FORMULAIRES never clicked",
        "the contact's form opened" };
    for (size_t i = 0; i < modes.size(); ++i)
        std::printf("  %-44s %6.1f MiB, %.0f process(es) (resident %.1f MiB)\n", labels[i],
            median(modes[i], &FamilyMemory::Figures::proportionalMiB),
            median(modes[i], &FamilyMemory::Figures::processes),
            median(modes[i], &FamilyMemory::Figures::residentMiB));
    std::printf("  a contact opened adds %.1f MiB to a session that opened none\n",
        median(modes[1], &FamilyMemory::Figures::proportionalMiB)
            - median(modes[0], &FamilyMemory::Figures::proportionalMiB));
    std::fflush(stdout);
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
    const int sessions = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;

    measureSessions(sessions);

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
        storeForms(server.store());
        AppContainer container;
        setAppContainerRef(&container);
        SettingsState2 settings;
        settings.appSettings = AppSettings(AppTheme::dark,
            OrderedTextMap { { "api.baseUrl", QString::fromStdString(server.baseUrl()) } });
        container.appSettingsProvider()->setState(AsyncValue<SettingsState2>::data(settings));
        container.authNotifierProvider()->setState(
            QString::fromStdString(server.sessions().open(tenant, 1)));
        User user;
        user.id = 1;
        user.idClient = tenant;
        container.userProvider()->setState(user);
        container.signedInSession()->setClientId(tenant);
        ReferenceDataNotifier* referenceData = container.records()->referenceDataNotifierProvider();
        if (!QTest::qWaitFor([referenceData] { return !referenceData->state().isLoading; }, 5000))
            fail("the reference data did not load");
        auto contact = std::make_shared<Contact>(Contact::fromJson(
            { { "id", contactId }, { "id_client", tenant }, { "lastname", "Bernard" } }));
        std::vector<std::unique_ptr<FormTab>> open;
        // A new forms tab, shown, its forms listed: the earliest that the user can click one.
        const auto addTab = [&] {
            auto tab = std::make_unique<FormTab>(&container, contact, QStringLiteral("Contact_12"),
                QStringLiteral("form_webview_Contact_12"));
            QSignalSpy listed(tab.get(), &FormTab::formsLoaded);
            tab->resize(1100, 800);
            tab->show();
            if (!listed.wait(30000))
                fail("a new tab did not list its forms");
            open.push_back(std::move(tab));
            return open.back().get();
        };

        FormTab* first = addTab();
        const double firstMs = clickToContent(*first, 100);
        // Warm-up: one form of each kind, not counted.
        clickToContent(*first, 101);
        QWebEngineProfile plainProfile;
        PlainView(&plainProfile).showMs(0);

        // Interleaved rounds: a later form in the open tab, a form in a new tab with a page kept
        // ready and with none, and the plain view's floor for both.
        std::vector<double> later;
        std::vector<double> spared;
        std::vector<double> cold;
        std::vector<double> floorNew;
        std::vector<double> floorLater;
        PlainView plainKept(&plainProfile);
        int shownInFirst = 101;
        for (int round = 0; round < rounds; ++round) {
            shownInFirst = shownInFirst == 100 ? 101 : 100;
            later.push_back(clickToContent(*first, shownInFirst));
            QTest::qWait(300);
            waitForSpare(pages);
            spared.push_back(clickToContent(*addTab(), 100));
            open.pop_back();
            QTest::qWait(300);
            pages.dropSpare();
            cold.push_back(clickToContent(*addTab(), 100));
            open.pop_back();
            {
                PlainView plainNew(&plainProfile);
                floorNew.push_back(plainNew.showMs(0));
            }
            floorLater.push_back(plainKept.showMs(round % 2));
        }
        const double floorNewMedian = medianOf(floorNew);
        std::printf("from the click on a form's row to its page's content on screen:\n");
        std::printf("  first form of the run (the web engine starts): %.0f ms\n", firstMs);
        std::printf("medians (best) over %d interleaved rounds:\n", rounds);
        std::printf("  a later form in the same tab: %.0f ms (%.0f); floor, a later page in the "
                    "same plain view: %.0f ms (%.0f)\n",
            medianOf(later), bestOf(later), medianOf(floorLater), bestOf(floorLater));
        std::printf("  a form in a new tab, a page kept ready: %.0f ms (%.0f), %.2f x its floor\n",
            medianOf(spared), bestOf(spared), medianOf(spared) / floorNewMedian);
        std::printf("  a form in a new tab, no page kept ready: %.0f ms (%.0f), %.2f x its floor\n",
            medianOf(cold), bestOf(cold), medianOf(cold) / floorNewMedian);
        std::printf("  floor, a plain web view with its renderer running given the same page "
                    "text: %.0f ms (%.0f)\n",
            floorNewMedian, bestOf(floorNew));

        // What the page kept ready adds, with one forms tab open.
        clickToContent(*first, shownInFirst == 100 ? 101 : 100);
        waitForSpare(pages);
        QTest::qWait(1500);
        const FamilyMemory::Figures withSpare = FamilyMemory::ofThisProcess();
        pages.dropSpare();
        QTest::qWait(1500);
        const FamilyMemory::Figures withOne = FamilyMemory::ofThisProcess();
        std::printf("the page kept ready for a new tab: %.1f MiB (proportional), %d process(es)\n",
            withSpare.proportionalMiB - withOne.proportionalMiB,
            withSpare.processes - withOne.processes);
        for (int i = 1; i < tabs; ++i)
            clickToContent(*addTab(), 100);
        // The tabs alone, as with one above.
        pages.dropSpare();
        QTest::qWait(1500);
        const FamilyMemory::Figures withAll = FamilyMemory::ofThisProcess();
        const auto perTab = [tabs](double one, double all) { return (all - one) / (tabs - 1); };
        std::printf("processes: %d with one forms tab, %d with %d\n", withOne.processes,
            withAll.processes, tabs);
        std::printf("memory added per forms tab after the first, program and web processes "
                    "together (proportional, shared pages split): %.1f MiB; %.0f MiB with one "
                    "tab, %.0f MiB with %d\n",
            perTab(withOne.proportionalMiB, withAll.proportionalMiB), withOne.proportionalMiB,
            withAll.proportionalMiB, tabs);
        std::printf("  resident, shared pages counted in every process: %.1f MiB per tab; %.0f "
                    "MiB with one tab, %.0f MiB with %d\n",
            perTab(withOne.residentMiB, withAll.residentMiB), withOne.residentMiB,
            withAll.residentMiB, tabs);

        // A page that posts in a loop: stopped, and what it cost the program and its web
        // processes meanwhile (sampled every 50 ms).
        open.clear();
        FormTab* flooded = addTab();
        QElapsedTimer flooding;
        flooding.start();
        clickRow(*flooded, floodForm);
        QSignalSpy posted(flooded->page(), &FormPage::messagePosted);
        QSignalSpy stopped(flooded->page(), &FormPage::stopped);
        FamilyMemory::Figures peak;
        while (stopped.isEmpty() && flooding.elapsed() < 120000) {
            const FamilyMemory::Figures now = FamilyMemory::ofThisProcess();
            peak.proportionalMiB = std::max(peak.proportionalMiB, now.proportionalMiB);
            peak.residentMiB = std::max(peak.residentMiB, now.residentMiB);
            QTest::qWait(50);
        }
        if (stopped.isEmpty())
            fail("the page posting in a loop was not stopped");
        std::printf("a page posting 5,000 messages a task: stopped %.0f ms after the click, %lld "
                    "messages passed on; the program and its web processes peaked at %.0f MiB "
                    "(resident %.0f MiB)\n",
            msSince(flooding), qlonglong(posted.size()), peak.proportionalMiB, peak.residentMiB);
        open.clear();
    }
    setAppContainerRef(nullptr);
    Environment::current().installSeams(PlatformSeams());
    return 0;
}

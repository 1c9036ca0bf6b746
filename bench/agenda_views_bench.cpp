// Times the agenda's three views once their data is there: a week of 500 appointments of one
// professional on the test server (loopback), and the view built for the mode (week, then day
// with its column, then room with three rooms, then week again), laid out and painted offscreen.
// Each switch waits for the data of the new mode first; only the view's build and paint are
// timed. Build in Release and run by hand.

#include "data/models/user.h"
#include "data/platform/environment.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/multi_day_templates.h"
#include "data/providers/rdv_notifier.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/signed_in_session.h"
#include "data/providers/view_mode.h"
#include "presentation/widgets/agenda/agenda_day_view.h"
#include "presentation/widgets/agenda/agenda_week_view.h"
#include "test_server.h"
#include "utils/local_time_zone.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using testserver::Json;

namespace {
// The seeded rows, the opened session and the connected user all carry this same id, so what the
// container requests belongs to the tenant that owns the rows.
constexpr int tenant = 2;
constexpr int professional = 7;
// seed() fills five days with this many each, which gives the 500 appointments of the week.
constexpr int perDay = 100;
// An odd count, so that median() returns a true middle value: index 4 of the 9 sorted times.
constexpr int runs = 9;

// Counts from 4 March 2024: 0 gives 2024-03-04 and 4 gives 2024-03-08. The month never carries
// over, so n must stay between 0 and 27.
std::string day(int n)
{
    char text[32];
    std::snprintf(text, sizeof text, "2024-03-%02d", 4 + n);
    return text;
}

// Turns minutes since midnight into HH:MM, so 517 gives 08:37. Hours do not wrap at 24; the latest
// end that seed() can ask for is 1109, or 18:29.
std::string clock(int minutes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
    return text;
}

void seed(testserver::TestServer& server)
{
    testserver::RowStore& store = server.store();
    const char* rooms[] = { "Salle 1", "Salle 2", "Salle 3" };
    for (int i = 0; i < 3; ++i)
        store.insert("location.local",
            Json { { "id", i + 1 }, { "id_client", tenant }, { "is_deleted", 0 },
                { "name", rooms[i] }, { "color", "#00897B" }, { "is_rdv", 1 } });
    // Runs on across the days, so appointment ids go from 1 to 500 without a repeat.
    int id = 1;
    for (int d = 0; d < 5; ++d) {
        store.insert("agenda.day_template",
            Json { { "id", d + 1 }, { "id_client", tenant }, { "is_deleted", 0 },
                { "id_contact", professional }, { "id_day", 0 }, { "day", day(d) },
                { "author", "" }, { "day_message", "" }, { "color", "#FFFFFF" }, { "key", "08:00" },
                { "value", "18:00" } });
        for (int i = 0; i < perDay; ++i) {
            // Spreads the starts from 08:00 to before 17:30. 37 shares no factor with the 570
            // minutes of that span, so the 100 starts of a day all differ. For i = 20, 740 % 570
            // leaves 170, which is 650 minutes, or 10:50.
            const int start = 8 * 60 + (i * 37) % (9 * 60 + 30);
            // Cycles through 15, 30, 45 and 60 minutes. With 100 appointments in a day many
            // overlap, so the views also have to place simultaneous ones.
            const int minutes = 15 * (1 + i % 4);
            store.insert("agenda.rdv",
                Json { { "id", id++ }, { "id_client", tenant }, { "is_deleted", 0 },
                    { "date_rdv", day(d) }, { "start_time", clock(start) },
                    { "end_time", clock(start + minutes) }, { "time", minutes },
                    { "id_prof", professional }, { "customer_name", "Client " + std::to_string(i) },
                    { "status_rdv", "Confirmé" }, { "color", "#90CAF9" },
                    { "local", rooms[i % 3] } });
        }
    }
}

void paint(QWidget& view)
{
    view.resize(1600 - 325 - 350, 900);
    view.show();
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    // Declared after the image so that it is destroyed first: a painter must not outlive the
    // device it paints on.
    QPainter painter(&image);
    view.render(&painter);
}

// Takes a copy, so sorting leaves the caller's run order alone. The vector must not be empty.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    pinLocalTimeZone();
    // Qt reads the platform when QApplication is constructed, so this has to come first. A
    // platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testserver::TestServerOptions options;
    options.passwordKey = "abcdefghijklmnop";
    testserver::TestServer server(options);
    server.start();
    seed(server);

    AppContainer container;
    setAppContainerRef(&container);
    SettingsState2 settings;
    settings.appSettings = AppSettings(AppTheme::dark,
        OrderedTextMap { { "api.baseUrl", QString::fromStdString(server.baseUrl()) },
            { "agenda.mode", "week" }, { "professionalId", QString::number(professional) },
            { "multiDayProfessionalIds", QString::number(professional) } });
    container.appSettingsProvider()->setState(AsyncValue<SettingsState2>::data(settings));
    container.authNotifierProvider()->setState(
        QString::fromStdString(server.sessions().open(tenant, 1)));
    container.signedInSession()->setClientId(tenant);
    User user;
    user.id = 1;
    user.idClient = tenant;
    user.key = QStringLiteral("admin");
    container.signedInSession()->setConnectedUser(user);
    container.userProvider()->setState(user);
    AgendaProviders* agenda = container.agenda();
    // A Wednesday in the middle of the seeded days, 4 to 8 March, so its week covers all of them.
    agenda->selectedDateProvider()->setState(QDateTime(QDate(2024, 3, 6), QTime(0, 0)));
    ReferenceDataNotifier* reference = container.records()->referenceDataNotifierProvider();
    reference->start();
    RdvNotifier* rdvs = agenda->rdvNotifierProvider();
    MultiDayTemplates* columns = agenda->multiDayTemplatesProvider();

    auto dataThere = [&](const QString& mode) {
        agenda->viewModeProvider()->setMode(mode);
        if (mode == QLatin1String("day"))
            columns->refresh();
        // Keeps the event loop running while it waits, so replies can be handled on this thread.
        // The column templates count only in day mode; after 20 seconds without the data the
        // result is false.
        return QTest::qWaitFor(
            [&] {
                return reference->state().bundle && rdvs->state().hasValue()
                    && (mode != QLatin1String("day") || columns->lastTemplates());
            },
            20000);
    };
    const QStringList modes { "week", "day", "room", "week" };
    // One list per position in modes, not per name, so the first and the last week are timed and
    // printed apart.
    std::vector<std::vector<double>> times(static_cast<size_t>(modes.size()));
    std::size_t shownRdvs = 0;
    for (int run = 0; run < runs; ++run) {
        for (qsizetype m = 0; m < modes.size(); ++m) {
            if (!dataThere(modes[m])) {
                std::fprintf(stderr, "No data for %s (reference data %s, appointments %s)\n",
                    qPrintable(modes[m]),
                    reference->state().bundle
                        ? "read"
                        : qPrintable(reference->state().error.value_or(QStringLiteral("missing"))),
                    rdvs->state().hasValue()        ? "read"
                        : rdvs->state().isLoading() ? "loading"
                                                    : "failed");
                return 1;
            }
            // Copied before the clock starts, so reading the reply out of the notifier is not part
            // of the figure.
            const AgendaRdvsResponse reply = rdvs->state().value();
            // Keeps the largest reply seen, so a mode that returns fewer appointments does not
            // lower the count printed at the end.
            shownRdvs = std::max(shownRdvs, static_cast<std::size_t>(reply.lstRdv.size()));
            const auto start = std::chrono::steady_clock::now();
            std::unique_ptr<QWidget> view;
            // Week and room share one view class and no mode is passed to it; only the day has its
            // own.
            if (modes[m] == QLatin1String("day"))
                view = std::make_unique<AgendaDayView>(
                    DayTemplate(), reply.defaultTypePeriod, QString(), &container);
            else
                view = std::make_unique<AgendaWeekView>(reply, &container);
            paint(*view);
            // Read while the view still exists: it is destroyed at the end of the iteration, so
            // its teardown is not timed.
            const std::chrono::duration<double, std::milli> took
                = std::chrono::steady_clock::now() - start;
            times[static_cast<size_t>(m)].push_back(took.count());
        }
    }
    std::printf(
        "agenda views, a week of %zu appointments, median of %d runs (ms):\n", shownRdvs, runs);
    for (qsizetype m = 0; m < modes.size(); ++m)
        std::printf("  %-5s view built and painted: %.2f\n", qPrintable(modes[m]),
            median(times[static_cast<size_t>(m)]));
    // The global reference is cleared while the container is still alive, since the locals are
    // destroyed only on return.
    setAppContainerRef(nullptr);
    return 0;
}

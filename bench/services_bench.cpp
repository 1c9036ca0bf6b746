// Times the reference bundle and a week of 2,000 appointments fetched from the test server on
// loopback and read into their holders, from the request to the holder's new value, against a
// bare uncompressed fetch of the same endpoint and a bare parse of its bytes, in turn. Build in
// Release and run by hand.

#include "bench_timing.h"
#include "data/models/user.h"
#include "data/providers/app_container.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/signed_in_session.h"
#include "data/services/agenda_api_service.h"
#include "data/services/reference_data_repository.h"
#include "test_server.h"
#include "utils/helper.h"
#include "utils/local_time_zone.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>
#include <string>

namespace {
// The seeded rows, the session opened on the server and the container's client id all use this
// tenant, so that the requests ask for the tenant the rows belong to.
constexpr int tenant = 2;
constexpr int professional = 7;
constexpr int appointmentCount = 2000;

// Spreads n over the five days from 2024-03-04 to 2024-03-08, the same span the agenda requests
// ask for: 7 gives 4 + 7 % 5 = 6, so 2024-03-06.
std::string dayOfWeek(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "2024-03-%02d", 4 + n % 5);
    return text;
}

// Takes minutes since midnight and wraps past the end of the day: 495 gives 08:15, 1450 gives
// 00:10.
std::string clock(int minutes)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60 % 24, minutes % 60);
    return text;
}

Json base(int id)
{
    return Json { { "id", id }, { "id_client", tenant }, { "is_deleted", 0 },
        { "create_date", "2024-03-01T09:00:00.000" }, { "update_date", "2024-03-02T10:00:00.000" },
        { "userid_create", 1 } };
}

Json participant(int row, int n)
{
    // Two ids per appointment keep the participants apart: row 1 takes 2 and 3, row 2 takes 4 and
    // 5.
    Json json = base(row * 2 + n);
    json["id_rdv"] = row;
    json["id_status"] = 1;
    // n is 0 for the client and 1 for the professional. The client's id, 1000 + row, is also the
    // id_customer of the same appointment.
    json["id_contact"] = n == 0 ? 1000 + row : professional;
    json["type_contact"] = n == 0 ? "client" : "professionnal";
    json["contact_name"] = n == 0 ? "Dupont, Jean " + std::to_string(row) : "Dr Martin";
    json["is_anonyme"] = 0;
    json["is_cancelled"] = 0;
    return json;
}

Json appointment(int row)
{
    // Starts step by 15 minutes from 08:00 and begin again every 40 rows: row 1 starts at 495
    // minutes, 08:15, row 39 at 17:45, row 40 at 08:00. With 30 minutes added, the latest end is
    // 18:15, so no appointment crosses midnight.
    const int start = 8 * 60 + (row * 15) % (10 * 60);
    Json json = base(row);
    json["id_site"] = 1;
    json["id_type"] = 1 + row % 4;
    json["status_rdv"] = "Confirmé";
    json["type_rdv"] = "Suivi";
    json["start_time"] = clock(start);
    json["end_time"] = clock(start + 30);
    json["time"] = 30;
    json["date_rdv"] = dayOfWeek(row);
    json["reason"] = "Consultation de suivi";
    // Only rows divisible by 3 carry a note; the others hold a JSON null. Wrapping the text in
    // Json makes both branches a Json: with a bare literal the expression would be a char pointer,
    // null for two rows in three.
    json["note"] = row % 3 ? nullptr : Json("Apporter les résultats.");
    json["color"] = "#336699";
    json["local"] = "Salle 1";
    json["site"] = "Centre";
    json["prof_name"] = "Dr Martin";
    json["id_prof"] = professional;
    json["customer_name"] = "Dupont, Jean " + std::to_string(row);
    json["id_customer"] = 1000 + row;
    json["item_name"] = "Séance individuelle";
    // The braces make an array of two, since the elements are objects and not name and value
    // pairs.
    json["lstRdvContacts"] = { participant(row, 0), participant(row, 1) };
    return json;
}

Json lookup(int id, const std::string& name)
{
    Json json = base(id);
    json["name"] = name;
    json["name_fr"] = name;
    json["name_en"] = name;
    json["alias"] = "code" + std::to_string(id);
    json["resource"] = "rdv";
    json["color"] = "#336699";
    return json;
}

void seed(testserver::RowStore& store)
{
    for (int row = 1; row <= appointmentCount; ++row)
        store.insert("agenda.rdv", appointment(row));
    for (int n = 1; n <= 10; ++n) {
        Json site = lookup(n, "Centre " + std::to_string(n));
        site["is_rdv"] = 1;
        store.insert("location.site", site);
        for (int r = 0; r < 3; ++r) {
            // Room ids are built from their site's: site 1 has rooms 10 to 12, site 10 has 100 to
            // 102, so the 30 ids do not collide.
            Json room = lookup(n * 10 + r, "Salle " + std::to_string(n * 10 + r));
            room["id_site"] = n;
            store.insert("location.local", room);
        }
    }
    for (int n = 1; n <= 30; ++n) {
        store.insert("public.status", lookup(n, "Statut " + std::to_string(n)));
        store.insert("public.type", lookup(n, "Type " + std::to_string(n)));
        store.insert("public.category", lookup(n, "Catégorie " + std::to_string(n)));
    }
    for (int n = 1; n <= 200; ++n) {
        Json reminder = base(n);
        reminder["subject"] = "Rappeler le client " + std::to_string(n);
        // These dates lie in March 2024, so a narrow window around today would miss them; main()
        // sets one of 36500 days on either side.
        reminder["reminderdate"] = dayOfWeek(n);
        reminder["remindertime"] = "09:30";
        store.insert("public.reminder", reminder);
    }
    for (int n = 1; n <= 50; ++n) {
        Json user = base(n);
        user["key"] = "user" + std::to_string(n);
        user["value"] = "user" + std::to_string(n) + "@exemple.fr";
        user["roles"] = { 1 };
        store.insert("person.user", user);
    }
    for (int n = 1; n <= 100; ++n) {
        Json product = base(n);
        product["name"] = "Séance " + std::to_string(n);
        product["is_public"] = 1;
        store.insert("product.item", product);
    }
    for (int n = 1; n <= 20; ++n) {
        Json form = base(n);
        form["name"] = "Bilan " + std::to_string(n);
        form["html"] = std::string(2000, 'x');
        form["id_form"] = 0;
        store.insert("public.form", form);
    }
}

template<typename T> T wait(QCoro::Task<T> task)
{
    // Runs an event loop until the coroutine ends, so the network replies it awaits can arrive
    // while the caller stands still.
    return QCoro::waitFor(std::move(task));
}

// A GET that only receives the bytes, asking for them uncompressed.
QByteArray bareGet(QNetworkAccessManager& network, const QString& url, const QByteArray& token)
{
    QNetworkRequest request { QUrl(url) };
    request.setRawHeader("Authorization", "Bearer " + token);
    // Setting this header by hand also turns off Qt's own negotiation and unpacking of compressed
    // replies, so the bytes are those sent.
    request.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply* reply = network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray bytes = reply->readAll();
    reply->deleteLater();
    return bytes;
}

void report(const char* label, qsizetype bytes, const BenchTiming::Pair& pair)
{
    std::printf("%-8s %6.2f MB  request→holder %7.2f / %7.2f ms   bare fetch+parse %7.2f / %7.2f "
                "ms (min / median)   ratio %.2f\n",
        label, double(bytes) / 1e6, pair.measured.best * 1e3, pair.measured.median * 1e3,
        pair.baseline.best * 1e3, pair.baseline.median * 1e3, pair.ratio);
}
} // namespace

int main(int argc, char* argv[])
{
    pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    testserver::TestServerOptions options;
    options.passwordKey = "abcdefghijklmnop";
    testserver::TestServer server(options);
    // Seeded before the server starts, so no request can meet a half-filled store.
    seed(server.store());
    server.start();
    const QByteArray token = QByteArray::fromStdString(server.sessions().open(tenant, 1));

    AppContainer container;
    setAppContainerRef(&container);
    SettingsState2 settings;
    // The two day counts are the same as those passed to referenceWindow() below, for the holder's
    // request and the bare fetch to cover the same dates.
    settings.appSettings = AppSettings(AppTheme::dark,
        OrderedTextMap { { "api.baseUrl", QString::fromStdString(server.baseUrl()) },
            { "reminder.nbrDayBefore", "36500" }, { "reminder.nbrDayAfter", "36500" } });
    container.appSettingsProvider()->setState(AsyncValue<SettingsState2>::data(settings));
    container.authNotifierProvider()->setState(QString::fromLatin1(token));
    container.userProvider()->setState(User {});
    container.signedInSession()->setClientId(tenant);

    ReferenceDataRepository repository(container.networkAccess());
    ReferenceDataNotifier referenceHolder(&container, &repository);
    AgendaApiService agenda(&container, container.networkAccess());
    StateNotifier<std::optional<AgendaRdvsResponse>> agendaHolder;
    QNetworkAccessManager network;

    const auto [first, last] = referenceWindow(
        QDateTime::currentDateTime(), QStringLiteral("36500"), QStringLiteral("36500"));
    const std::string referencePath
        = "/initialObjects/date1/" + first.toStdString() + "/date2/" + last.toStdString();
    const std::string agendaPath = "/agenda/client/" + std::to_string(tenant) + "/prof/"
        + std::to_string(professional) + "/day1/2024-03-04/day2/2024-03-08/rdvs";
    const QString base = QString::fromStdString(server.baseUrl());

    const auto measure
        = [&](const char* label, const std::string& path, const std::function<void()>& toHolder) {
              const QString url = base + QString::fromStdString(path);
              // Fetched once outside the timing, only for the size in the report.
              const QByteArray bytes = bareGet(network, url, token);
              std::size_t sink = 0;
              // The baseline downloads and parses the same path but builds no records and fills no
              // holder, so the ratio shows what the services add on top.
              const BenchTiming::Pair pair = BenchTiming::interleaved(toHolder, [&] {
                  const QByteArray fetched = bareGet(network, url, token);
                  sink += Json::parse(fetched.begin(), fetched.end()).size();
              });
              report(label, bytes.size(), pair);
          };

    measure("bundle", referencePath, [&] { wait(referenceHolder.refresh()); });
    if (!referenceHolder.state().bundle)
        std::printf("bundle not loaded: %s\n",
            qPrintable(referenceHolder.state().error.value_or(QString())));
    // The service returns the response without storing it here, so setState() is part of the timed
    // call, which then ends at the holder's new value as the bundle's does.
    measure("agenda", agendaPath, [&] {
        agendaHolder.setState(wait(agenda.fetchDayOrWeekRdvs(
            QStringLiteral("2024-03-04"), QStringLiteral("2024-03-08"), professional)));
    });
    std::printf("appointments read: %lld, reminders: %lld\n",
        static_cast<long long>(agendaHolder.state()->lstRdv.size()),
        static_cast<long long>(referenceHolder.state().bundle->lstReminders.size()));
    // The container is a local, destroyed on return, so the reference to it is taken back while it
    // still exists.
    setAppContainerRef(nullptr);
    return 0;
}

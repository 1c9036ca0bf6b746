/*
 * Sets up a signed-in client against a local test server and gives the sidebar tests ways to add
 * rows and read results back. The constructor starts the server, points the root container at it,
 * signs the user in and then fills the store. Rows are built as a plain default with the caller's
 * keys laid over it. Dates derive from one fixed moment, so expected texts can be written out in
 * the tests.
 */
#include "sidebar_fixture.h"

#include "await_task.h"
#include "signed_in_client.h"

#include "data/models/user.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/signed_in_session.h"

#include <QTest>

namespace {
User signedInUser()
{
    User user;
    user.id = 4;
    user.idClient = SidebarFixture::tenant;
    user.key = QStringLiteral("claire");
    return user;
}

Json lookup(int id, Json keys)
{
    Json row { { "id", id }, { "id_client", SidebarFixture::tenant }, { "is_deleted", 0 } };
    // Given keys replace the defaults, which is how site 4 gets `is_deleted` 1 over the 0 above.
    for (auto& [key, value] : keys.items())
        row[key] = value;
    return row;
}
} // namespace

SidebarFixture::SidebarFixture()
    : m_server(SignedInClient::serverOptions())
{
    m_server.start();
    AppContainer& root = container();
    SignedInClient::pointAt(root, m_server, AppTheme::dark);
    SignedInClient::signIn(root, m_server, tenant, signedInUser());

    testserver::RowStore& store = m_server.store();
    store.insert("location.site", lookup(3, { { "name", "Centre" } }));
    store.insert("location.site", lookup(4, { { "name", "Fermé" }, { "is_deleted", 1 } }));
    store.insert("public.type",
        lookup(21,
            { { "resource", "reminder" }, { "name_fr", "Appel" }, { "name_en", "Call" },
                { "name_es", "Llamada" } }));
    store.insert(
        "public.type", lookup(22, { { "resource", "reminder" }, { "name_fr", "Relance" } }));
    store.insert("public.type", lookup(23, { { "resource", "rdv" }, { "name_fr", "Suivi" } }));
    store.insert("person.user", lookup(4, { { "key", "claire" } }));
    store.insert("person.user", lookup(5, { { "key", "marc" } }));
}

SidebarFixture::~SidebarFixture()
{
    // Runs before the members are destroyed, so the server is still there during the sign-out;
    // m_env then goes before m_server, the reverse of their declaration.
    m_env.signOut();
}

QDateTime SidebarFixture::now()
{
    return QDateTime(QDate(2030, 6, 15), QTime(10, 0));
}

QString SidebarFixture::day(int days)
{
    // day(-5) is "2030-06-10" and day(16) is "2030-07-01": the month rolls over.
    return now().date().addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
}

ReferenceDataNotifier& SidebarFixture::loadReferenceData()
{
    ReferenceDataNotifier* holder = container().records()->referenceDataNotifierProvider();
    // The wait runs the event loop, so the replies can come in. A timeout just warns, and the
    // holder is returned still loading.
    if (!QTest::qWaitFor([holder] { return !holder->state().isLoading; }, TestWaits::receiptMs))
        qWarning("The reference data did not load in time");
    return *holder;
}

void SidebarFixture::seedReminder(int id, Json keys)
{
    Json row { { "id", id }, { "id_client", tenant }, { "is_deleted", 0 },
        { "acknowledgereminder", 0 }, { "subject", "Rappel " + std::to_string(id) },
        { "reminderdate", day(0).toStdString() }, { "remindertime", "09:00" },
        { "userid_create", 4 }, { "create_date", "2030-06-01T08:30:00" }, { "id_site", 3 } };
    for (auto& [key, value] : keys.items())
        row[key] = value;
    m_server.store().insert("public.reminder", row);
}

QList<ToastRecorder::Toast> SidebarFixture::snackBars()
{
    QList<ToastRecorder::Toast> bars;
    for (const ToastRecorder::Toast& toast : m_env.toasts().toasts()) {
        if (toast.action)
            bars << toast;
    }
    return bars;
}

std::optional<Json> SidebarFixture::storedRow(const std::string& table, int id)
{
    for (const Json& row : m_server.store().list(table, std::nullopt, {}, std::nullopt)) {
        // A row without an id reads as 0. The result is a copy, so call again to see a later
        // change.
        if (row.value("id", 0) == id)
            return row;
    }
    return std::nullopt;
}

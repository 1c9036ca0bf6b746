/*
 * Builds the world in which the record tests run: a test server, a client pointed at it with a
 * user signed in, and a store holding a few reference rows. The constructor starts the server
 * before the client is pointed at it and signed in. Later steps write rows directly into that
 * store and hand back the matching model, or read rows from it to see what the client saved.
 */
#include "record_fixture.h"

#include "await_task.h"
#include "signed_in_client.h"

#include "data/models/readable_ink.h"
#include "data/models/user.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/signed_in_session.h"
#include "data/providers/tab_notifier.h"
#include "presentation/widgets/record/info_row.h"

#include <QTest>

namespace {
User signedInUser()
{
    // The id and key match the `person.user` row that the constructor stores, and seeded records
    // name the same id 4 as their creator.
    User user;
    user.id = 4;
    user.idClient = RecordFixture::tenant;
    user.key = QStringLiteral("claire");
    return user;
}
} // namespace

// An empty answer means that the colour passes; both the contrast and the hue must hold.
QString inkFault(const InfoRow* row, const QColor& meant)
{
    const QColor drawn = row->valueColor();
    const QColor panel = row->palette().color(QPalette::Window);
    const bool reads = ReadableInk::contrastRatio(drawn, panel) >= 4.5;
    // Hues are compared in degrees: for #00FF00, at 120, a drawn hue from 117 to 123 passes. A
    // grey has the hue -1 in Qt, so it fails against green.
    const bool sameHue = std::abs(drawn.hslHue() - meant.hslHue()) <= 3;
    if (reads && sameHue)
        return {};
    return QStringLiteral("%1 drawn for %2 on %3").arg(drawn.name(), meant.name(), panel.name());
}

QString textOf(const Json& row, const char* key)
{
    const Json value = row.value(key, Json());
    // `dump()` would put quotes around a text, so texts are taken out directly. The number 7 and
    // the text "7" therefore both read as 7.
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump());
}

RecordFixture::RecordFixture()
    : m_server(SignedInClient::serverOptions())
{
    m_server.start();
    // The environment is given a pointer to this member, which is declared before `m_env` and so
    // is destroyed after it.
    m_env.installPdfPages(&m_pdfPages);
    AppContainer& root = container();
    SignedInClient::pointAt(root, m_server, AppTheme::dark);
    SignedInClient::signIn(root, m_server, tenant, signedInUser());

    testserver::RowStore& store = m_server.store();
    store.insert("location.site",
        { { "id", 3 }, { "id_client", tenant }, { "is_deleted", 0 }, { "name", "Centre" } });
    store.insert("location.site",
        { { "id", 4 }, { "id_client", tenant }, { "is_deleted", 0 }, { "name", "Annexe" } });
    // Rooms belong to a site through `id_site`: both are in site 3, and site 4 has none here.
    store.insert("location.local",
        { { "id", 31 }, { "id_client", tenant }, { "is_deleted", 0 }, { "id_site", 3 },
            { "name", "Salle 1" } });
    store.insert("location.local",
        { { "id", 32 }, { "id_client", tenant }, { "is_deleted", 0 }, { "id_site", 3 },
            { "name", "Salle 2" } });
    store.insert("public.status",
        { { "id", 1 }, { "id_client", tenant }, { "is_deleted", 0 }, { "name_fr", "actif" },
            { "name_en", "active" }, { "resource", "person" }, { "color", "#00FF00" } });
    store.insert("person.user",
        { { "id", 4 }, { "id_client", tenant }, { "is_deleted", 0 }, { "key", "claire" } });
}

RecordFixture::~RecordFixture()
{
    // The body runs before any member is destroyed, so the server and the container still exist
    // during the sign-out.
    m_env.signOut();
}

void RecordFixture::signInAgain()
{
    SignedInClient::signInAgain(container(), m_server);
}

ReferenceDataNotifier& RecordFixture::loadReferenceData()
{
    ReferenceDataNotifier* holder = container().records()->referenceDataNotifierProvider();
    // A timeout only logs a warning, and the holder is returned even if it is still loading.
    if (!QTest::qWaitFor([holder] { return !holder->state().isLoading; }, TestWaits::receiptMs))
        qWarning("The reference data did not load in time");
    return *holder;
}

std::shared_ptr<const Contact> RecordFixture::seedContact(int id, Json keys)
{
    // The site and room are held both as ids and as names, matching the reference rows 3 and 31. A
    // case that overrides `id_site` should give `site` too, since nothing here derives one from
    // the other.
    Json row { { "id", id }, { "id_client", tenant }, { "is_deleted", 0 },
        { "create_date", "2024-03-01 10:00:00" }, { "update_date", "2024-03-02 11:00:00" },
        { "userid_create", 4 }, { "firstname", "Aimé" }, { "lastname", "Delorme" },
        { "status", "actif" }, { "sex", "female" }, { "ddn", "1980-05-17" }, { "id_site", 3 },
        { "site", "Centre" }, { "id_local", 31 }, { "local", "Salle 1" } };
    for (auto& [key, value] : keys.items())
        row[key] = value;
    m_server.store().insert("person.contact", row);
    // The model is read from the very row that was stored, but it is a snapshot: later changes in
    // the store do not reach it.
    return std::make_shared<const Contact>(Contact::fromJson(row));
}

std::shared_ptr<const Company> RecordFixture::seedCompany(int id, Json keys)
{
    // Unlike the contact's "actif", the status "partenaire" has no row among the statuses stored
    // by the constructor.
    Json row { { "id", id }, { "id_client", tenant }, { "is_deleted", 0 },
        { "create_date", "2024-03-01 10:00:00" }, { "update_date", "2024-03-02 11:00:00" },
        { "userid_create", 4 }, { "name", "Atelier Brun" }, { "code_company", "C-12" },
        { "status", "partenaire" }, { "phone", "0102" }, { "fax", "0999" },
        { "postal_code", "69001" }, { "country", "France" }, { "key", "k" }, { "value", "v" } };
    for (auto& [key, value] : keys.items())
        row[key] = value;
    m_server.store().insert("person.company", row);
    return std::make_shared<const Company>(Company::fromJson(row));
}

AppTab RecordFixture::openTab(std::shared_ptr<const Entity> record, TabType type)
{
    AppTab tab;
    // The prefix is the same for every type of tab: record 12 gives "con_12", and a record without
    // an id gives "con_0".
    tab.id = QStringLiteral("con_") + QString::number(record->id.value_or(0));
    tab.title = record->getFullname();
    tab.type = type;
    // Moved last, because the id and title above are read through `record`, which is null
    // afterwards.
    tab.entity = std::move(record);
    container().tabProvider()->addTab(tab);
    return tab;
}

std::optional<Json> RecordFixture::storedRow(const std::string& table, int id)
{
    // Deleted rows are not skipped, so a case can look up a row after its deletion and check its
    // flags.
    for (const Json& row : m_server.store().list(table, std::nullopt, {}, std::nullopt)) {
        if (row.value("id", 0) == id)
            return row;
    }
    return std::nullopt;
}

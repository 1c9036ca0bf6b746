/*
 * Checks the rules that carry an appointment from stored data to the dialog's form and back to
 * what is sent. createState and editState fill an RdvFormState, endTime and isValid read it, and
 * participantRows and buildRdv turn it into rows and an appointment. One reference data set, built
 * from JSON, supplies the sites, statuses, types and users, and it contains near misses that a
 * careless lookup would pick. Each call to reference() builds a fresh copy, so a test can change
 * its own without touching the others.
 */
#include "test_registry.h"

#include "data/models/agenda_rdvs_response.h"
#include "data/models/rdv.h"
#include "data/models/reference_data.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/rdv_form_rules.h"

#include <nlohmann/json.hpp>

#include <QTest>

namespace {
using Json = nlohmann::ordered_json;

// The id and the contact id are the same number, so a test can name a user by one value.
// Json::array keeps the roles a list, since nlohmann may read nested braces of key and value pairs
// as an object.
User formUser(int id, const char* login, const char* role)
{
    return User::fromJson(Json { { "id", id }, { "id_client", 7 }, { "key", login },
        { "id_contact", id }, { "lstRoles", Json::array({ { { "id", 1 }, { "name", role } } }) } });
}

Contact client(int id, const char* first = "C", const char* last = "L")
{
    Contact made;
    made.id = id;
    made.idClient = 7;
    made.firstname = QString::fromUtf8(first);
    made.lastname = QString::fromUtf8(last);
    return made;
}

// Each list holds a decoy. "Annexe" is bookable but not the default, and "Fermé" is a default but
// not bookable, so only "Centre" meets both conditions. Its first room, "Stock", is not bookable.
// "Suivi" exists twice, for a person and for an appointment, and "admin" is a user but not a
// professional. The rooms give is_rdv as text while the sites give it as a number, so both forms
// have to be understood. Changing an entry here affects several tests.
ReferenceData reference()
{
    return ReferenceData::fromApiResponse(Json { { "data",
        { { "lstSites",
              Json::array({ { { "id", 1 }, { "id_client", 7 }, { "name", "Annexe" },
                                { "is_rdv", 1 }, { "is_default", 0 } },
                  { { "id", 2 }, { "id_client", 7 }, { "name", "Centre" }, { "is_rdv", 1 },
                      { "is_default", 1 },
                      { "lstLocals",
                          Json::array({ { { "id", 5 }, { "name", "Stock" }, { "is_rdv", "0" } },
                              { { "id", 6 }, { "name", "Salle 2" }, { "is_rdv", "1" } } }) } },
                  { { "id", 3 }, { "id_client", 7 }, { "name", "Fermé" }, { "is_rdv", 0 },
                      { "is_default", 1 } } }) },
            { "lstStatus",
                Json::array({ { { "id", 1 }, { "name_fr", "Confirmé" }, { "resource", "rdv" },
                                  { "alias", "confirmed" } },
                    { { "id", 2 }, { "name_fr", "À confirmer" }, { "resource", "rdv" },
                        { "alias", "unconfirmed" } } }) },
            { "lstTypes",
                Json::array({ { { "id", 3 }, { "name_fr", "Suivi" }, { "resource", "person" },
                                  { "color", "#000000" } },
                    { { "id", 4 }, { "name_fr", "Suivi" }, { "resource", "rdv" },
                        { "color", "#4CAF50" } } }) },
            { "lstUsers",
                Json::array({ { { "id", 1 }, { "key", "admin" }, { "id_contact", 1 },
                                  { "lstRoles",
                                      Json::array({ { { "id", 1 }, { "name", "Admin" } } }) } },
                    { { "id", 2 }, { "key", "claire" }, { "id_contact", 2 },
                        { "lstRoles",
                            Json::array({ { { "id", 2 }, { "name", "Professionnel" } } }) } } }) },
            { "lstPublicProducts",
                Json::array({ { { "id", 9 }, { "id_client", 7 }, { "name", "Bilan" } } }) } } } });
}

// "id:kind:contact:deleted" for each row.
QString rowsText(const QList<RdvContact>& rows)
{
    // A field without a value is written as -1 or as empty text, so it cannot pass for a real 0.
    QStringList out;
    for (const RdvContact& row : rows)
        out.append(QStringLiteral("%1:%2:%3:%4")
                       .arg(row.id.value_or(-1))
                       .arg(row.typeContact.value_or(QString()))
                       .arg(row.idContact.value_or(-1))
                       .arg(row.isDeleted.value_or(-1)));
    return out.join(QLatin1Char(','));
}

// Reads back the text that rowsText writes, so stored and expected rows share one notation. Each
// part must have its four fields. Empty parts are skipped, so an empty text gives no rows.
QList<RdvContact> rowsFrom(const QString& text)
{
    QList<RdvContact> rows;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList fields = part.split(QLatin1Char(':'));
        RdvContact row;
        row.id = fields[0].toInt();
        row.typeContact = fields[1];
        row.idContact = fields[2].toInt();
        row.isDeleted = fields[3].toInt();
        rows.append(row);
    }
    return rows;
}
} // namespace

// The appointment dialog's rules: the duration step, the opening of a new and of a stored
// appointment, the participant rows to send and the end time.
class TestRdvFormRules : public QObject
{
    Q_OBJECT

private slots:
    void step_data()
    {
        QTest::addColumn<int>("periodTime");
        QTest::addColumn<QString>("day");
        QTest::addColumn<int>("granularity");
        QTest::addColumn<int>("step");
        // The day type's period time wins over the granularity, so 20 beats 10. A period time of 0
        // gives 15 and does not fall back to the granularity of 10.
        QTest::newRow("day type") << 20 << "2024-03-04" << 10 << 20;
        QTest::newRow("period time 0") << 0 << "2024-03-04" << 10 << 15;
        // The template is for the 5th while the step is asked for the 4th, so the granularity is
        // used. When that is 0 as well, the result is 15.
        QTest::newRow("no template") << 20 << "2024-03-05" << 10 << 10;
        QTest::newRow("granularity 0") << 20 << "2024-03-05" << 0 << 15;
    }

    void step()
    {
        QFETCH(int, periodTime);
        QFETCH(QString, day);
        QFETCH(int, granularity);
        AgendaRdvsResponse reply;
        DayTemplate monday;
        monday.day = day;
        // The day type has to hold a value before its period time is set through it.
        monday.dayType = DayType();
        monday.dayType->periodTime = periodTime;
        reply.lstDayTemplate.append(monday);
        QTEST(RdvFormRules::step(reply, QDate(2024, 3, 4), granularity), "step");
        // Without any reply the granularity is returned unchanged, here 12.
        QCOMPARE(RdvFormRules::step(std::nullopt, QDate(2024, 3, 4), 12), 12);
    }

    void createState_data()
    {
        QTest::addColumn<QString>("roomName");
        QTest::addColumn<int>("professional");
        QTest::addColumn<QString>("room");
        QTest::addColumn<int>("professionals");
        QTest::newRow("first bookable room") << QString() << 2 << "Salle 2" << 1;
        // "Salle 9" is not among the rooms of "Centre", yet the opener's room is taken as given.
        QTest::newRow("opener's room") << "Salle 9" << 2 << "Salle 9" << 1;
        // Contact 1 is the admin, so no professional is preselected.
        QTest::newRow("not a professional") << QString() << 1 << "Salle 2" << 0;
    }

    // A new appointment takes the default bookable site, the opener's room or the site's first
    // bookable one, the "unconfirmed" status, a professional only when the formUser is one.
    void createState()
    {
        QFETCH(QString, roomName);
        QFETCH(int, professional);
        const RdvFormState state = RdvFormRules::createState(reference(),
            QDateTime(QDate(2024, 3, 4), QTime(9, 15, 30)), roomName, professional, 20);
        QCOMPARE(state.site, QStringLiteral("Centre"));
        QTEST(state.room.value_or(QString()), "room");
        QCOMPARE(state.status, QStringLiteral("À confirmer"));
        // The start drops the seconds of 09:15:30.
        QCOMPARE(state.start, QTime(9, 15));
        QCOMPARE(state.duration, 20);
        QCOMPARE(state.priority, QStringLiteral("Normal"));
        // QTEST needs the same type as the column, which is int, while size() returns a wider one.
        QTEST(int(state.professionals.size()), "professionals");
        // Without sites there is no site and no room either, even in the row where the opener
        // named "Salle 9", and the form is not valid.
        ReferenceData noSite = reference();
        noSite.lstSites.clear();
        const RdvFormState bare = RdvFormRules::createState(
            noSite, QDateTime(QDate(2024, 3, 4), QTime(9, 0)), roomName, 2, 15);
        QVERIFY(!bare.site && !bare.room);
        QVERIFY(!RdvFormRules::isValid(bare));
    }

    // A stored appointment: "S/O" gives no status, deleted rows select nobody, and without rows
    // the customer and the professional (or a stand-in for one unknown) are selected.
    void editState()
    {
        // The type and the professional are unknown to the reference data, and no status and no
        // rows are given. The form therefore has to keep what the appointment itself carries.
        Rdv rdv = Rdv::fromJson(Json { { "id", 40 }, { "id_client", 7 }, { "time", 10 },
            { "date_rdv", "2024-03-04" }, { "start_time", "23:30:00" }, { "id_site", 2 },
            { "type_rdv", "Ancien type" }, { "id_customer", 8 }, { "customer_name", "Zoé" },
            { "id_prof", 77 }, { "prof_name", "parti" }, { "is_confidential", 1 } });
        RdvFormState state = RdvFormRules::editState(reference(), rdv, 15);
        QVERIFY(!state.status);
        QCOMPARE(state.site, QStringLiteral("Centre"));
        QCOMPARE(state.type, QStringLiteral("Ancien type"));
        QCOMPARE(state.start, QTime(23, 30));
        // The stored length of 10 is kept although the step passed is 15.
        QCOMPARE(state.duration, 10);
        QVERIFY(state.confidential);
        QCOMPARE(state.clients.size(), 1);
        // The single customer name fills one half of the full name, which is why the text ends in
        // a comma and a space.
        QCOMPARE(state.clients.first().getFullname(), QStringLiteral("Zoé, "));
        QCOMPARE(state.professionals.size(), 1);
        QCOMPARE(state.professionals.first().key, QStringLiteral("parti"));
        QCOMPARE(state.professionals.first().idContact, 77);
        QCOMPARE(RdvFormRules::endTime(state), QTime(23, 40));
        // The end is a time of day without a date, so 23:30 plus 60 minutes wraps past midnight to
        // 00:30.
        state.duration = 60;
        QCOMPARE(RdvFormRules::endTime(state), QTime(0, 30));

        // Once rows exist they decide alone: the appointment still names customer 8 and
        // professional 77, but contacts 9 and 2 are selected. The kind is spelled "professionnal"
        // in rows, unlike the role "Professionnel", and is matched as text.
        rdv.lstRdvContacts
            = rowsFrom(QStringLiteral("1:client:8:1,2:client:9:0,3:professionnal:2:0"));
        (*rdv.lstRdvContacts)[1].contactName = QStringLiteral("Yves");
        state = RdvFormRules::editState(reference(), rdv, 15);
        QCOMPARE(state.clients.size(), 1);
        QCOMPARE(state.clients.first().id, 9);
        QCOMPARE(state.professionals.first().key, QStringLiteral("claire"));
        // The deleted row stays in the state although it selects nobody, so that participantRows
        // can send it back.
        QCOMPARE(state.rows.size(), 3);
    }

    void participantRows_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QList<int>>("clients");
        QTest::addColumn<QList<int>>("professionals");
        QTest::addColumn<QString>("sent");
        // Each text lists id:kind:contact:deleted. New rows get id 0 and come after the stored
        // ones, clients before professionals.
        QTest::newRow("new appointment") << "" << QList<int> { 1, 3 } << QList<int> { 2 }
                                         << "0:client:1:0,0:client:3:0,0:professionnal:2:0";
        // Client 1 is no longer chosen, so its stored row 10 is sent with the deleted flag set
        // instead of being left out. Client 3 gets a new row.
        QTest::newRow("client replaced")
            << "10:client:1:0,11:professionnal:2:0" << QList<int> { 3 } << QList<int> { 2 }
            << "10:client:1:1,11:professionnal:2:0,0:client:3:0";
        // The choice equals what is stored, so nothing is added and nothing is flagged.
        QTest::newRow("added then removed before saving")
            << "10:client:1:0,11:professionnal:2:0" << QList<int> { 1 } << QList<int> { 2 }
            << "10:client:1:0,11:professionnal:2:0";
        // Row 10 is already deleted, so it does not count as a match for client 1, who gets a
        // fresh row.
        QTest::newRow("re-added after deletion")
            << "10:client:1:1,11:professionnal:2:0" << QList<int> { 1 } << QList<int> { 2 }
            << "10:client:1:1,11:professionnal:2:0,0:client:1:0";
        // Contact 2 has a row as a client only. Matching by contact alone would lose the
        // professional, so a second row is added.
        QTest::newRow("client who is also the professional")
            << "10:client:2:0" << QList<int> { 2 } << QList<int> { 2 }
            << "10:client:2:0,0:professionnal:2:0";
        QTest::newRow("professional removed")
            << "10:client:1:0,11:professionnal:2:0" << QList<int> { 1 } << QList<int> {}
            << "10:client:1:0,11:professionnal:2:1";
    }

    // Rows are matched only among live rows of the same kind; a deleted row stays deleted.
    void participantRows()
    {
        QFETCH(QString, stored);
        QFETCH(QList<int>, clients);
        QFETCH(QList<int>, professionals);
        RdvFormState state;
        state.rows = rowsFrom(stored);
        state.site = QStringLiteral("Centre");
        for (int id : clients)
            state.clients.append(client(id));
        for (int id : professionals)
            state.professionals.append(formUser(id, "claire", "Professionnel"));
        const QDateTime now(QDate(2024, 3, 4), QTime(8, 0));
        const QList<RdvContact> rows = RdvFormRules::participantRows(state, 40, 7, now);
        QTEST(rowsText(rows), "sent");
        // Only new rows are checked here. They must carry the appointment's id and the form's
        // site, and the 19 counts the JSON keys, so adding a field to the row changes this number.
        for (const RdvContact& row : rows) {
            if (row.id == 0) {
                QCOMPARE(row.idRdv, 40);
                QCOMPARE(row.sitePosition, QStringLiteral("Centre"));
                QCOMPARE(row.toJson().size(), std::size_t(19));
            }
        }
    }

    // The dropdown lists the professionals only; choosing one twice keeps one, and a name that
    // nobody has adds nobody.
    void professionalsChosenOnce()
    {
        const ReferenceData shared = reference();
        // "admin" is in the reference data's users but has no professional role, so only "claire"
        // is listed.
        QCOMPARE(
            RdvFormRules::professionalNames(shared), QStringList({ QStringLiteral("claire") }));
        QList<User> chosen = RdvFormRules::withProfessional({}, shared, QStringLiteral("claire"));
        chosen = RdvFormRules::withProfessional(chosen, shared, QStringLiteral("claire"));
        QCOMPARE(chosen.size(), 1);
        // The list still holds "claire" after an unknown name, so the earlier choice is not lost
        // either.
        QCOMPARE(
            RdvFormRules::withProfessional(chosen, shared, QStringLiteral("personne")).size(), 1);
    }

    // The type is looked up among the appointment types: a same-named type of another kind
    // lends neither its id nor its colour.
    void typeOfAppointment()
    {
        RdvFormState state;
        state.date = QDate(2024, 3, 4);
        state.start = QTime(9, 0);
        state.duration = 30;
        // Type 3 has the same name and comes first in the list, so a lookup by name alone would
        // give id 3 and black.
        state.type = QStringLiteral("Suivi");
        state.clients.append(client(1));
        const Rdv rdv = RdvFormRules::buildRdv(
            state, std::nullopt, reference(), 7, 1, QDateTime(QDate(2024, 3, 4), QTime(8, 0)));
        QCOMPARE(rdv.idType, 4);
        QCOMPARE(rdv.color, QStringLiteral("#4CAF50"));
        // No status was chosen in the form, so the field reads as null in the JSON.
        QVERIFY(rdv.toJson()["status_rdv"].is_null());
    }
};

AUMIRA_TEST(TestRdvFormRules)
#include "tst_rdv_form_rules.moc"

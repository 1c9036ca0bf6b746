/*
 * Checks the JSON built from a contact for saving, with no widget or server. A stored row becomes
 * a Contact, its texts and selections are taken from it, and ContactSaveKeys turns them into keys,
 * looking up site and room names in the reference data. The notifier's state must be set before
 * the keys are built, or the names come out null. Each test builds its own notifier and contact,
 * so the tests share no state and can run in any order.
 */
#include "test_registry.h"

#include "data/models/contact.h"
#include "data/providers/reference_data_notifier.h"
#include "presentation/widgets/record/contact_form_values.h"

#include <QTest>

#include <nlohmann/json.hpp>

namespace {
// Sites 3 "Centre" and 4 "Annexe"; the rooms list holds room 31, and site 4 alone holds room 33.
ReferenceData bundle()
{
    ReferenceData data;
    Site centre;
    centre.id = 3;
    centre.name = QStringLiteral("Centre");
    Site annexe;
    annexe.id = 4;
    annexe.name = QStringLiteral("Annexe");
    Local room;
    room.id = 31;
    room.name = QStringLiteral("Salle 1");
    Local annexeRoom;
    annexeRoom.id = 33;
    annexeRoom.name = QStringLiteral("Annexe A");
    // Room 33 is left out of the general list, so its name can be found only by looking inside
    // site 4.
    annexe.lstLocals = QList<Local> { annexeRoom };
    data.lstSites = { centre, annexe };
    data.lstLocals = { room };
    return data;
}

// Comparing the dumped text keeps the JSON type visible: an empty text gives two quotes, a missing
// value gives null, and the number 3 differs from the text "3".
QString dumped(const Json& value)
{
    return QString::fromStdString(value.dump());
}

Json stored(const char* extra)
{
    Json row = Json::parse(R"({"id": 5, "id_client": 7, "firstname": "Aimé", "lastname": "Delorme",
        "status": "actif", "sex": "female", "ddn": "1980-05-17", "id_site": 3, "id_local": 31})");
    const Json keys = Json::parse(extra);
    // Keys in `extra` replace those of the base row, explicit nulls included; "{}" leaves the base
    // as it is.
    for (const auto& [key, value] : keys.items())
        row[key] = value;
    return row;
}
} // namespace

// What the contact cards send: the eighteen keys of "Informations du Contact" and the four of
// "Emplacement", from the forms' texts, the pending choices and the reference data.
class TestContactSaveKeys : public QObject
{
    Q_OBJECT

private slots:
    void keysInTheirOrder()
    {
        // Built without its two collaborators: these tests fill the state by hand and load
        // nothing.
        ReferenceDataNotifier holder(nullptr, nullptr);
        holder.setState({ bundle(), false, std::nullopt });
        const Contact contact = Contact::fromJson(stored("{}"));
        const Json keys = ContactSaveKeys::contactCard(
            ContactTexts::of(contact), ContactSelections::of(contact), &holder);
        QStringList names;
        for (const auto& [key, value] : keys.items())
            names << QString::fromStdString(key);
        // Compares the order as well as the names, so it relies on Json keeping keys as they were
        // inserted; sorted keys would put "city" right after "chartno".
        QCOMPARE(names,
            QStringList({ "chartno", "status", "lastname", "firstname", "sex", "ddn", "phone",
                "email", "street", "city", "postal_code", "province", "country", "id_site", "site",
                "id_local", "local", "note" }));
        QCOMPARE(dumped(keys["ddn"]), QStringLiteral("\"1980-05-17\""));
        QCOMPARE(dumped(keys["site"]), QStringLiteral("\"Centre\""));
        QCOMPARE(dumped(keys["local"]), QStringLiteral("\"Salle 1\""));
        // The stored row has no chartno, and the card sends an empty text for it, not null.
        QCOMPARE(dumped(keys["chartno"]), QStringLiteral("\"\""));
    }

    // Each case: the stored contact's own keys, and what the card sends for them untouched.
    void unchangedFormSendsTheStoredChoices_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("no birth date")
            << QByteArray(R"({"ddn": ""})") << QByteArray(R"({"ddn": ""})");
        // A date that cannot be read is sent like an absent one, as an empty text.
        QTest::newRow("unreadable birth date")
            << QByteArray(R"({"ddn": "bientôt"})") << QByteArray(R"({"ddn": ""})");
        QTest::newRow("unknown sex kept")
            << QByteArray(R"({"sex": "x"})") << QByteArray(R"({"sex": "x"})");
        QTest::newRow("no sex") << QByteArray(R"({"sex": null})") << QByteArray(R"({"sex": null})");
        QTest::newRow("status kept as stored") << QByteArray(R"({"status": "Nouveau client"})")
                                               << QByteArray(R"({"status": "Nouveau client"})");
        // Neither 99 nor 98 is in the bundle. The ids are sent back as stored, but the old names
        // "Ancien" and "Vieux" give way to null.
        QTest::newRow("unmatched site and room")
            << QByteArray(R"({"id_site": 99, "id_local": 98, "site": "Ancien", "local": "Vieux"})")
            << QByteArray(R"({"id_site": 99, "site": null, "id_local": 98, "local": null})");
        QTest::newRow("a site's own room keeps its name")
            << QByteArray(R"({"id_site": 4, "id_local": 33})")
            << QByteArray(
                   R"({"id_site": 4, "site": "Annexe", "id_local": 33, "local": "Annexe A"})");
        // Spaces around a text are not trimmed, and a null note becomes an empty text.
        QTest::newRow("untyped texts stay as typed")
            << QByteArray(R"({"phone": " 06 12 ", "note": null})")
            << QByteArray(R"({"phone": " 06 12 ", "note": ""})");
    }

    void unchangedFormSendsTheStoredChoices()
    {
        QFETCH(QByteArray, extra);
        QFETCH(QByteArray, expected);
        ReferenceDataNotifier holder(nullptr, nullptr);
        holder.setState({ bundle(), false, std::nullopt });
        const Contact contact = Contact::fromJson(stored(extra.constData()));
        const Json keys = ContactSaveKeys::contactCard(
            ContactTexts::of(contact), ContactSelections::of(contact), &holder);
        const Json expectedKeys = Json::parse(expected.constData());
        // Only the keys a case lists are compared. The key is put in front of both values so that
        // a failure tells which one differs.
        for (const auto& [key, value] : expectedKeys.items())
            QCOMPARE(QString::fromStdString(key + "=" + keys[key].dump()),
                QString::fromStdString(key + "=" + value.dump()));
    }

    void choicesMadeInTheForm()
    {
        ReferenceDataNotifier holder(nullptr, nullptr);
        holder.setState({ bundle(), false, std::nullopt });
        const Contact contact = Contact::fromJson(stored("{}"));
        ContactSelections selections = ContactSelections::of(contact);
        selections.birthDate = QDate(2001, 2, 3);
        selections.siteId = 4;
        // Site 4 has a room of its own, yet no room is chosen for the user: both id_local and
        // local must be null.
        selections.localId.reset();
        const Json keys = ContactSaveKeys::location(selections, &holder);
        // The whole object is compared, so the location card must send these four keys in this
        // order and not the changed birth date.
        QCOMPARE(dumped(keys),
            QString::fromUtf8(R"({"id_site":4,"site":"Annexe","id_local":null,"local":null})"));
        // The texts are left empty, which shows that ddn comes from the selections: 2001-02-03
        // replaces the stored 1980-05-17.
        QCOMPARE(dumped(ContactSaveKeys::contactCard({}, selections, &holder)["ddn"]),
            QStringLiteral("\"2001-02-03\""));
    }

    void withoutReferenceDataNamesAreNull()
    {
        // No state is set, so the ids 3 and 31 find no name but are still sent.
        ReferenceDataNotifier holder(nullptr, nullptr);
        const Contact contact = Contact::fromJson(stored("{}"));
        const Json keys = ContactSaveKeys::location(ContactSelections::of(contact), &holder);
        QCOMPARE(dumped(keys),
            QString::fromUtf8(R"({"id_site":3,"site":null,"id_local":31,"local":null})"));
    }

    void saveObjectWritesTheKeysOverTheContact()
    {
        const Contact contact = Contact::fromJson(stored("{}"));
        Json keys = Json::object();
        keys["is_deleted"] = 1;
        // The first byte is not valid UTF-8 and could not be dumped as JSON text, so the photo
        // travels as Base64: these four bytes become "iVBORw==".
        const Json object = ContactSaveKeys::saveObject(contact, keys, QByteArray("\x89PNG"));
        QCOMPARE(dumped(object["is_deleted"]), QStringLiteral("1"));
        QCOMPARE(dumped(object["firstname"]), QStringLiteral("\"Aimé\""));
        QCOMPARE(QString::fromStdString(object["byte_photos"].get<std::string>()),
            QString::fromLatin1(QByteArray("\x89PNG").toBase64()));
        // The contact's relations must stay out of the object that is saved.
        QVERIFY(!object.contains("lstRelation"));
    }
};

AUMIRA_TEST(TestContactSaveKeys)
#include "tst_contact_save_keys.moc"

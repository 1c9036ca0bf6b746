/*
 * Checks how contacts and companies are read and written, two records with the same base keys but
 * different reading rules. A contact insists on a proper id and tenant yet ignores dates it cannot
 * read; a company converts ids sent as digits but is refused when a date is unreadable. The tables
 * run through readAndProbe and readAndWrite, with the two filled rows shared by the key order and
 * round trip tests. The last two tests handle typed records directly, for raw photo bytes and for
 * records that were never read from JSON.
 */
#include "data/models/company.h"
#include "data/models/contact.h"
#include "record_probe.h"
#include "test_registry.h"

#include <QRegularExpression>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace RecordProbe;

namespace {
// These keys are written between the base keys and the record's own keys, each one when its list
// is present. An empty list counts as present.
const QStringList entityLists
    = { "lstExtraInfo", "lstCommunication", "lstAddress", "lstItemResource" };

// The record's own dates use the ISO form with milliseconds because a contact writes them that way
// and the round trip compares text. The empty address list is there to prove that it is still
// written.
const QByteArray fullContact = R"({"id":17,"id_client":2,"is_deleted":0,
    "create_date":"2024-05-01T10:00:00.000","update_date":"2024-05-02T11:30:00.000",
    "userid_create":9,
    "lstExtraInfo":[{"id":6,"id_client":2,"description":"Allergie","value":"pollen",
    "create_date":"2024-05-01 10:00:00","update_date":"2024-05-01 10:00:00"}],
    "lstCommunication":[{"id":5,"id_client":2,"key":"phone","value":"+33 1",
    "create_date":"2024-05-01 10:00:00","update_date":"2024-05-01 10:00:00"}],
    "lstAddress":[],
    "lstItemResource":[{"id":7,"id_client":2,"item_name":"Séance","price":45.5,
    "create_date":"2024-05-01 10:00:00","update_date":"2024-05-01 10:00:00"}],
    "id_type":1,"function":"Ingénieur","status":"Actif","chartno":"D-12","firstname":"Jean",
    "lastname":"Dupont","surname":"JD","title":"M.","sex":"male","note":"n","ddn":"1980-02-29",
    "key":"k","value":"v","image_name":"jean.png","ordre":0,"site":"Centre","id_site":3,
    "local":"Salle 1","id_local":4,"phone":"+33 1","email":"j@d.fr","street":"1 rue Haute",
    "city":"Lyon","province":"Rhône","country":"France","postal_code":"69001",
    "byte_photos":"iVBORw0KGgo="})";

// Dates carry a space and no fraction, which is the form a company writes. Of the four child lists
// just the addresses are sent, so the key test can show that the others stay out.
const QByteArray fullCompany = R"({"id":30,"id_client":2,"is_deleted":0,
    "create_date":"2024-05-01 10:00:00","update_date":"2024-05-02 11:30:00","userid_create":9,
    "lstAddress":[{"id":4,"id_client":2,"street":"2 quai Bas",
    "create_date":"2024-05-01 10:00:00","update_date":"2024-05-01 10:00:00"}],
    "id_contact":17,"id_type":1,"id_status":2,"status":"Client","code_company":"ACM",
    "name":"Acme","shortname":"ACM","note":"n","type":"SA","byte_photos":"/9j/4AAQ",
    "image_name":"logo.jpg","phone":"+33 2","email":"c@acme.fr","fax":"+33 3",
    "street":"2 quai Bas","postal_code":"69002","city":"Lyon","province":"Rhône",
    "country":"France","isnot_modifiable":0,"key":"k","value":"v","account_expense":"601",
    "account_income":"706"})";
} // namespace

class TestContactsAndCompanies : public QObject
{
    Q_OBJECT

private slots:
    void readRules_data();
    void readRules();
    void writerKeys_data();
    void writerKeys();
    void roundTrip_data();
    void roundTrip();
    void contactReadsWhatItsScreenSaves();
    void builtRecordsWriteTheirId();
};

void TestContactsAndCompanies::readRules_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");

    // A contact without id or tenant is refused, so this helper supplies both and lets a row state
    // just the field under test. The comma is added when there is something to follow it: an empty
    // argument gives {"id":1,"id_client":2}.
    const auto contact = [](const char* fields) {
        return QByteArray(R"({"id":1,"id_client":2)") + (*fields ? "," : "") + fields + "}";
    };
    // The id has no fallback: when it is missing, null or sent as text, the whole contact is
    // refused. A missing tenant has the same effect.
    QTest::newRow("contact id absent")
        << "Contact" << QByteArray(R"({"id_client":2})") << ".id" << fails;
    QTest::newRow("contact id null")
        << "Contact" << QByteArray(R"({"id":null,"id_client":2})") << ".id" << fails;
    QTest::newRow("contact id as digits")
        << "Contact" << QByteArray(R"({"id":"1","id_client":2})") << ".id" << fails;
    QTest::newRow("contact tenant absent")
        << "Contact" << QByteArray(R"({"id":1})") << ".id" << fails;
    QTest::newRow("contact defaults to 0") << "Contact" << contact("") << "id_local"
                                           << "0";
    // An explicit null is treated like a missing number and reads as 0.
    QTest::newRow("contact null type") << "Contact" << contact(R"("id_type":null)") << ".idType"
                                       << "0";
    QTest::newRow("contact order as text")
        << "Contact" << contact(R"("ordre":"1")") << "ordre" << fails;
    QTest::newRow("contact status as number")
        << "Contact" << contact(R"("status":1)") << "status" << fails;
    QTest::newRow("contact name") << "Contact"
                                  << contact(R"("firstname":"Jean","lastname":"Dupont")")
                                  << ".getFullname"
                                  << "Jean, Dupont";
    // The separator stays when a part is missing, so a contact with no names at all is still
    // called ", ".
    QTest::newRow("contact name without first name")
        << "Contact" << contact(R"("lastname":"Dupont")") << ".getFullname"
        << ", Dupont";
    QTest::newRow("contact name without both") << "Contact" << contact("") << ".getFullname"
                                               << ", ";
    // The fraction is cut on reading, and writing then puts back three zeros after the seconds.
    QTest::newRow("contact date cut and written as ISO")
        << "Contact" << contact(R"("create_date":"2024-05-01 10:00:00.123")") << "create_date"
        << "\"2024-05-01T10:00:00.000\"";
    QTest::newRow("contact empty date")
        << "Contact" << contact(R"("create_date":"")") << "create_date"
        << "null";
    QTest::newRow("contact date as number")
        << "Contact" << contact(R"("update_date":20240501)") << ".updateDate" << absentMember;
    // The birth date is written as an empty string when the row has none, whereas an unreadable
    // create date is written as null.
    QTest::newRow("contact birth date absent") << "Contact" << contact("") << "ddn"
                                               << "\"\"";
    // The member holds decoded bytes and the probe shows them in hexadecimal: the Base64 text AQID
    // stands for the bytes 1, 2 and 3.
    QTest::newRow("contact photo as Base64")
        << "Contact" << contact(R"("byte_photos":"AQID")") << ".bytePhotos"
        << "010203";
    // The photo may also arrive as an array of byte values. It is written as Base64 whichever form
    // was read.
    QTest::newRow("contact photo as numbers")
        << "Contact" << contact(R"("byte_photos":[1,2,3])") << "byte_photos"
        << "\"AQID\"";
    // A photo in an unsupported form is dropped without refusing the contact.
    QTest::newRow("contact photo as number")
        << "Contact" << contact(R"("byte_photos":5)") << "byte_photos"
        << "null";
    // The key itself is missing from the output here, unlike the extra list of a product line,
    // which is written as null.
    QTest::newRow("contact without addresses")
        << "Contact" << contact("") << "lstAddress" << absentMember;
    QTest::newRow("contact with no addresses")
        << "Contact" << contact(R"("lstAddress":[])") << "lstAddress"
        << "[]";
    QTest::newRow("contact address not an object left out")
        << "Contact" << contact(R"("lstAddress":[1])") << "lstAddress"
        << "[]";
    // The relation's id is text where a number is expected, and that problem must not cost the
    // user the whole contact.
    QTest::newRow("contact kept without a relation that does not read")
        << "Contact" << contact(R"("lstRelation":[{"id_contact_a":"x"}])") << ".id"
        << "1";
    // Relations are left out of the written form even when they read well, so saving a contact
    // does not send them back.
    QTest::newRow("contact relations are not written")
        << "Contact" << contact(R"("lstRelation":[{"id_contact_a":3}])") << "lstRelation"
        << absentMember;

    // Surrounding spaces are ignored and the digits converted, where a contact refuses an id sent
    // as text.
    QTest::newRow("company id as digits") << "Company" << QByteArray(R"({"id":" 12 "})") << ".id"
                                          << "12";
    QTest::newRow("company id of letters")
        << "Company" << QByteArray(R"({"id":"abc"})") << ".id" << absentMember;
    // 12.0 is a floating-point JSON value and is not narrowed to 12; the id stays empty and the
    // company is still read.
    QTest::newRow("company id with fraction")
        << "Company" << QByteArray(R"({"id":12.0})") << ".id" << absentMember;
    // What unreadable text turns into depends on the field: the tenant and the modification flag
    // fall back to 0, while the id and the deletion flag become empty.
    QTest::newRow("company tenant of letters")
        << "Company" << QByteArray(R"({"id_client":"abc"})") << ".idClient"
        << "0";
    QTest::newRow("company deleted absent") << "Company" << QByteArray("{}") << ".isDeleted"
                                            << "0";
    // A missing flag means 0, but a flag with an unreadable value is left empty, so the two cases
    // can still be told apart.
    QTest::newRow("company deleted of letters")
        << "Company" << QByteArray(R"({"is_deleted":"abc"})") << ".isDeleted" << absentMember;
    QTest::newRow("company deleted as digits")
        << "Company" << QByteArray(R"({"is_deleted":"1"})") << ".isDeleted"
        << "1";
    QTest::newRow("company flag of letters")
        << "Company" << QByteArray(R"({"isnot_modifiable":"x"})") << "isnot_modifiable"
        << "0";
    // The key is never null in the output; a null that was read is written as an empty string.
    QTest::newRow("company null key") << "Company" << QByteArray(R"({"key":null})") << "key"
                                      << "\"\"";
    QTest::newRow("company key as number")
        << "Company" << QByteArray(R"({"value":5})") << "value" << fails;
    QTest::newRow("company name as number")
        << "Company" << QByteArray(R"({"name":5})") << "name" << fails;
    // A date that is present must be readable, or the whole company is refused. A missing date,
    // tested further down, just leaves the member empty.
    QTest::newRow("company date not a date")
        << "Company" << QByteArray(R"({"create_date":"bientôt"})") << ".createDate" << fails;
    QTest::newRow("company date as number")
        << "Company" << QByteArray(R"({"create_date":20240501})") << ".createDate" << fails;
    // Milliseconds are kept on the record, whereas a contact cuts them.
    QTest::newRow("company date with milliseconds")
        << "Company" << QByteArray(R"({"create_date":"2024-05-01 10:00:00.123"})") << ".createDate"
        << "2024-05-01T10:00:00.123";
    // Both separators are read, but the T is replaced by a space on writing.
    QTest::newRow("company date written in base form")
        << "Company" << QByteArray(R"({"update_date":"2024-05-01T10:00:00"})") << "update_date"
        << "\"2024-05-01 10:00:00\"";
    QTest::newRow("company date absent")
        << "Company" << QByteArray("{}") << ".createDate" << absentMember;
    // The number in this list would be no valid link; since the list is not read at all, it does
    // no harm.
    QTest::newRow("company ignores its contact links")
        << "Company" << QByteArray(R"({"name":"Acme","lstContactCompany":[1]})") << ".getFullname"
        << "Acme";
    // The bad element is skipped and the list is kept, so the output shows [] and not a missing
    // key.
    QTest::newRow("company kept without an item line that is not an object")
        << "Company" << QByteArray(R"({"lstItemResource":["x"]})") << "lstItemResource"
        << "[]";
    QTest::newRow("company name absent") << "Company" << QByteArray("{}") << ".getFullname"
                                         << "";
}

void TestContactsAndCompanies::readRules()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, json);
    QFETCH(QString, probe);
    QFETCH(QString, expected);
    QCOMPARE(readAndProbe(kind, json, probe), expected);
}

void TestContactsAndCompanies::writerKeys_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("expected");
    const QStringList contactKeys = { "id_type", "function", "status", "chartno", "firstname",
        "lastname", "surname", "title", "sex", "note", "ddn", "key", "value", "image_name", "ordre",
        "site", "id_site", "local", "id_local", "phone", "email", "street", "city", "province",
        "country", "postal_code", "byte_photos" };
    const QStringList companyKeys = { "id_contact", "id_type", "id_status", "status",
        "code_company", "name", "shortname", "note", "type", "byte_photos", "image_name", "phone",
        "email", "fax", "street", "postal_code", "city", "province", "country", "isnot_modifiable",
        "key", "value", "account_expense", "account_income" };
    QTest::newRow("contact") << "Contact" << fullContact << baseKeys + entityLists + contactKeys;
    // A contact sent without lists writes no list keys, yet its own keys all appear although none
    // was sent.
    QTest::newRow("contact without lists")
        << "Contact" << QByteArray(R"({"id":1,"id_client":2})") << baseKeys + contactKeys;
    QTest::newRow("company") << "Company" << fullCompany
                             << baseKeys + QStringList { "lstAddress" } + companyKeys;
}

void TestContactsAndCompanies::writerKeys()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, json);
    QFETCH(QStringList, expected);
    QCOMPARE(keysOf(readAndWrite(kind, json)), expected);
}

void TestContactsAndCompanies::roundTrip_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("contact") << "Contact" << fullContact;
    QTest::newRow("company") << "Company" << fullCompany;
}

void TestContactsAndCompanies::roundTrip()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, json);
    const Json written = readAndWrite(kind, json);
    const Json sent = parse(json);
    for (const auto& item : sent.items()) {
        // Child rows are sent with a few fields and in their own key order, so their text is not
        // comparable with what was sent.
        if (!item.key().starts_with("lst"))
            QCOMPARE(toQString(written[item.key()].dump()), toQString(item.value().dump()));
    }
    // A second pass must reproduce the first one exactly, and here the child lists are compared as
    // well.
    const Json again = readAndWrite(kind, QByteArray::fromStdString(written.dump()));
    QCOMPARE(toQString(again.dump()), toQString(written.dump()));
}

void TestContactsAndCompanies::contactReadsWhatItsScreenSaves()
{
    // The contact card saves the written map with the picked photo laid over it as raw bytes.
    Json saved = Contact::fromJson(parse(fullContact)).toJson();
    // A binary value is a third form of photo, next to Base64 text and arrays of numbers. It
    // exists just in memory, as JSON text has no such type.
    saved["byte_photos"] = Json::binary({ 0x89, 0x50, 0x4E, 0x47 });
    saved["lastname"] = "Durand";
    // The map is passed on directly; turning it into text first would lose the binary value.
    const Contact reread = Contact::fromJson(saved);
    QCOMPARE(reread.bytePhotos, QByteArray::fromHex("89504e47"));
    QCOMPARE(reread.lastname, QStringLiteral("Durand"));
    // The price sits in a child row, so this shows that the written lists can be read back.
    QCOMPARE(reread.lstItemResource->first().price, 45.5);
    QCOMPARE(reread.createDate, QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    // The filled row holds neither list, and both must stay absent instead of becoming empty
    // lists.
    QVERIFY(!reread.lstRelation && !reread.lstContactCompany);
}

void TestContactsAndCompanies::builtRecordsWriteTheirId()
{
    // A contact may be built without an id, although fromJson refuses such a row. Unset fields are
    // then written as null.
    Contact contact;
    contact.idClient = 2;
    contact.firstname = QStringLiteral("Anne");
    contact.lastname = QString();
    const Json contactJson = contact.toJson();
    QVERIFY(contactJson["id"].is_null());
    QVERIFY(contactJson["create_date"].is_null());
    // Reading fills these two in, giving 0 for the type and empty text for the birth date; a
    // contact built in code has no such defaults.
    QVERIFY(contactJson["id_type"].is_null() && contactJson["ddn"].is_null());
    QCOMPARE(contact.getFullname(), QStringLiteral("Anne, "));

    Company company;
    company.idClient = 2;
    const Json companyJson = company.toJson();
    // A company without an id writes 0, where the contact above writes null.
    QCOMPARE(companyJson["id"].get<int>(), 0);
    // A company built without a create date still writes one. Its value is not known in advance,
    // so the test checks the shape, as in 2024-05-01 10:00:00.
    const QRegularExpression stamp(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$)"));
    QVERIFY(stamp.match(toQString(companyJson["create_date"].get<std::string>())).hasMatch());
}

AUMIRA_TEST(TestContactsAndCompanies)
#include "tst_contact.moc"

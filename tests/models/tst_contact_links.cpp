/*
 * Checks how Relation and ContactCompany rows are read from JSON, written back and copied. The
 * table-driven tests hand a kind name and a JSON row to the RecordProbe helpers and compare the
 * result as text or as a list of keys, while copies calls the two model types directly. Qt Test
 * runs a _data slot before the slot it is named after, which then runs once per row and fetches
 * columns by name, so column names and types must agree in both. The two full rows are shared by
 * roundTrip and copies, so changing a value there affects both tests.
 */
#include "data/models/contact_company.h"
#include "data/models/relation.h"
#include "record_probe.h"
#include "test_registry.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace RecordProbe;

namespace {

// Keys follow the order listed in writerKeys_data, after the base keys. create_date has a space
// before the time while date has a T and milliseconds; date comes back unchanged because the model
// keeps it as text.
const QByteArray fullRelation = R"({"id":3,"id_client":2,"is_deleted":0,
    "create_date":"2024-05-01 10:00:00","update_date":"2024-05-02 11:30:00","userid_create":9,
    "id_contact_a":17,"id_contact_b":18,"relation":"Conjoint","note":"n","autorized":1,
    "key":"k","value":"v","contacta_name":"Dupont, Jean","contactb_name":"Dupont, Marie",
    "phone":"+33 1","email":"m@d.fr","date":"2020-06-01T00:00:00.000","ordre":1})";
const QByteArray fullContactCompany = R"({"id":4,"id_client":2,"is_deleted":0,
    "create_date":"2024-05-01 10:00:00","update_date":"2024-05-02 11:30:00","userid_create":9,
    "id_contact":17,"id_company":30,"function":"Directeur","ordre":0,"id_type":5,
    "contact_name":"Dupont, Jean","company_name":"Acme","phone":"+33 2","email":"j@acme.fr",
    "note":"n"})";
} // namespace

class TestContactLinks : public QObject
{
    Q_OBJECT

private slots:
    void readRules_data();
    void readRules();
    void writerKeys_data();
    void writerKeys();
    void roundTrip_data();
    void roundTrip();
    void copies();
};

void TestContactLinks::readRules_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("json");
    // A probe that starts with a dot names something on the object that was read; a plain name is
    // a key of the JSON written from it. The same row can therefore give two answers, as with the
    // link without id below.
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");

    // Text is not converted to a number: "1" makes the read fail instead of giving 1.
    QTest::newRow("relation consent as digit text")
        << "Relation" << QByteArray(R"({"autorized":"1"})") << "autorized" << fails;
    // Missing consent stays null, so it can be told apart from a stored 0.
    QTest::newRow("relation without consent") << "Relation" << QByteArray("{}") << "autorized"
                                              << "null";
    QTest::newRow("relation contact id as text")
        << "Relation" << QByteArray(R"({"id_contact_b":"18"})") << ".id" << fails;
    QTest::newRow("relation null tenant")
        << "Relation" << QByteArray(R"({"id_client":null})") << ".idClient"
        << "0";
    // The trailing word shows that this date is neither parsed nor checked. The inner quotes are
    // expected because the plain probe gives JSON text.
    QTest::newRow("relation date kept as text")
        << "Relation" << QByteArray(R"({"date":"07/03/2024 soon"})") << "date"
        << "\"07/03/2024 soon\"";
    QTest::newRow("relation date as number")
        << "Relation" << QByteArray(R"({"date":20240307})") << "date" << fails;
    // Unlike date, create_date is parsed. Text that cannot be parsed leaves the member absent but
    // does not fail the row.
    QTest::newRow("relation unparsable create date")
        << "Relation" << QByteArray(R"({"create_date":"later"})") << ".createDate" << absentMember;
    // The second contact's name wins over the relation word, which is used only when that name is
    // missing, as the next row shows.
    QTest::newRow("relation name")
        << "Relation" << QByteArray(R"({"relation":"Conjoint","contactb_name":"Marie"})")
        << ".getFullname"
        << "Marie";
    QTest::newRow("relation name from relation")
        << "Relation" << QByteArray(R"({"relation":"Conjoint"})") << ".getFullname"
        << "Conjoint";
    QTest::newRow("relation name without both") << "Relation" << QByteArray("{}") << ".getFullname"
                                                << "";

    // A missing id stays absent on the object, and only the writer turns it into 0, as the next
    // row shows.
    QTest::newRow("link without id reads none")
        << "ContactCompany" << QByteArray("{}") << ".id" << absentMember;
    QTest::newRow("link without id writes 0") << "ContactCompany" << QByteArray("{}") << "id"
                                              << "0";
    QTest::newRow("link company id as text")
        << "ContactCompany" << QByteArray(R"({"id_company":"30"})") << "id_company" << fails;
    QTest::newRow("link function as number")
        << "ContactCompany" << QByteArray(R"({"function":3})") << ".function" << fails;
    QTest::newRow("link name") << "ContactCompany" << QByteArray(R"({"company_name":"Acme"})")
                               << ".getFullname"
                               << "Acme";
    QTest::newRow("link name without company")
        << "ContactCompany" << QByteArray("{}") << ".getFullname"
        << "";
}

void TestContactLinks::readRules()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, json);
    QFETCH(QString, probe);
    QFETCH(QString, expected);
    // A refused row comes back as the text in fails instead of an exception, so it is compared
    // like any other result.
    QCOMPARE(readAndProbe(kind, json, probe), expected);
}

void TestContactLinks::writerKeys_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("ownKeys");
    QTest::newRow("relation") << "Relation"
                              << QStringList { "id_contact_a", "id_contact_b", "relation", "note",
                                     "autorized", "key", "value", "contacta_name", "contactb_name",
                                     "phone", "email", "date", "ordre" };
    QTest::newRow("company link") << "ContactCompany"
                                  << QStringList { "id_contact", "id_company", "function", "ordre",
                                         "id_type", "contact_name", "company_name", "phone",
                                         "email", "note" };
}

void TestContactLinks::writerKeys()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, ownKeys);
    // Reading an empty object shows that missing fields still get their key when written. The
    // lists are compared in order, so moving, adding or dropping a key in the writer breaks this
    // test.
    QCOMPARE(keysOf(readAndWrite(kind, "{}")), baseKeys + ownKeys);
}

void TestContactLinks::roundTrip_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("relation") << "Relation" << fullRelation;
    QTest::newRow("company link") << "ContactCompany" << fullContactCompany;
}

void TestContactLinks::roundTrip()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, json);
    // The full rows are written in the writer's own forms, so what is written is what was sent.
    QCOMPARE(toQString(readAndWrite(kind, json).dump()), toQString(parse(json).dump()));
}

void TestContactLinks::copies()
{
    const Relation relation = Relation::fromJson(parse(fullRelation));
    // Designated initialisers must follow the order in which the fields are declared, so a field
    // added here has to go in its declared place.
    const Relation edited = relation.copyWith({ .autorized = 0,
        .note = QStringLiteral("edited"),
        .relation = QStringLiteral("Parent"),
        .idContactB = 25 });
    QCOMPARE(edited.contactaName, relation.contactaName);
    QCOMPARE(edited.contactbName, relation.contactbName);
    QCOMPARE(edited.idContactA, relation.idContactA);
    QCOMPARE(edited.idContactB, 25);
    // The source row has these three values, yet the copy loses them because they were not given.
    // copyWith is therefore not a full clone, and which fields it carries over differs by type:
    // ContactCompany keeps phone below.
    QVERIFY(!edited.email && !edited.phone && !edited.updateDate);
    // The source holds 1, so this shows that a given 0 counts as a value and not as "keep the old
    // one".
    QCOMPARE(edited.autorized, 0);
    QCOMPARE(edited.date, relation.date);
    QCOMPARE(edited.ordre, relation.ordre);

    const ContactCompany link = ContactCompany::fromJson(parse(fullContactCompany));
    const ContactCompany moved = link.copyWith({ .contactName = QStringLiteral("Dupont, J.") });
    QCOMPARE(moved.companyName, link.companyName);
    QCOMPARE(moved.function, link.function);
    QCOMPARE(moved.phone, link.phone);
    // The note, the order and the update date are dropped when not given, while the company name,
    // function, phone and contact id are carried over.
    QVERIFY(!moved.note && !moved.ordre && !moved.updateDate);
    QCOMPARE(moved.idContact, link.idContact);
    QCOMPARE(link.copyWith({ .companyName = QStringLiteral("Beta") }).companyName,
        QStringLiteral("Beta"));
}

// The moc file is included below because the Q_OBJECT class is declared in a .cpp file; its
// meta-object code has to be compiled here.
AUMIRA_TEST(TestContactLinks)
#include "tst_contact_links.moc"

/*
 * Spoils JSON rows one field at a time and counts what the readers keep and what they report as
 * dropped. A default record is written by its own toJson, then copied with a field replaced by a
 * value of another type. The copies go through JsonRead::readRows between two good rows, or into a
 * child list of a parent record, and rows kept plus drops reported have to add up. A ReadReport
 * gathers the drops that record readers make while it is in scope, so it has to be created before
 * the read it watches.
 */
#include "data/models/action_permission.h"
#include "data/models/bill.h"
#include "data/models/case.h"
#include "data/models/category.h"
#include "data/models/company.h"
#include "data/models/contact.h"
#include "data/models/day_template.h"
#include "data/models/form_model.h"
#include "data/models/item.h"
#include "data/models/json_readers.h"
#include "data/models/log.h"
#include "data/models/rdv_count.h"
#include "data/models/reminder.h"
#include "data/models/role.h"
#include "data/models/rows_read.h"
#include "data/models/server_setting.h"
#include "data/models/site.h"
#include "data/models/status.h"
#include "data/models/type.h"
#include "data/models/type_period.h"
#include "data/models/user.h"
#include "json_test_support.h"
#include "test_registry.h"

#include <QTest>

#include <functional>

using namespace JsonTest;

// One field of the wrong type costs one row at most: every row reader, given a list whose middle
// row has one field replaced by a value of another JSON type, reads the rows around it, and what
// it leaves out is listed; every record with child lists keeps itself and its other children.
class TestUnreadableRows : public QObject
{
    Q_OBJECT

private slots:
    void listKeepsTheOtherRows_data();
    void listKeepsTheOtherRows();
    void recordKeepsTheOtherChildren_data();
    void recordKeepsTheOtherChildren();
    void childRowsLeftOut_data();
    void childRowsLeftOut();
    void reportsNest();
};

namespace {
// Reads one row; throws when it refuses it.
using RowReader = std::function<void(const Json&)>;
// Reads a record and answers how many children of the list under test it kept.
using ChildCounter = std::function<qsizetype(const Json&)>;

// Hides the C++ type of a row behind a sample and a function, so that one QTest column can carry
// Contact, Bill and the rest.
struct RowKind
{
    // A row as the program writes it, which its reader reads back.
    Json sample;
    RowReader read;
};

template<typename T> RowKind rowKind(Json sample)
{
    return { std::move(sample), [](const Json& row) { (void)T::fromJson(row); } };
}

// A record as the program writes it, numbered when the writer left it without an id.
template<typename T> Json sampleOf()
{
    // The fields to spoil are taken from what toJson writes, so a field added to a writer is
    // covered without a change here.
    Json sample = T().toJson();
    // Some readers refuse a row without an id, Role among them, so a null id becomes 1. A sample
    // whose writer leaves the key out is not given one.
    if (sample.contains("id") && sample["id"].is_null())
        sample["id"] = 1;
    return sample;
}

template<typename T> RowKind rowKind()
{
    return rowKind<T>(sampleOf<T>());
}

// The values of another JSON type than `value`: a number, a text, a list, an object and null.
QList<Json> wrongValues(const Json& value)
{
    // A value shares its type with one candidate at most, so four or five remain: null leaves the
    // number, the text, the list and the object, while a boolean leaves all five.
    const QList<Json> all
        = { Json(7), Json("x"), Json::array({ 1 }), Json::object({ { "a", 1 } }), Json(nullptr) };
    QList<Json> wrong;
    for (const Json& candidate : all) {
        // nlohmann gives signed, unsigned and real numbers separate types, so type() alone would
        // call a parsed 7 and Json(7) different and offer a number as a wrong value for a number.
        const bool sameType
            = (candidate.is_number() && value.is_number()) || candidate.type() == value.type();
        if (!sameType)
            wrong.append(candidate);
    }
    return wrong;
}

struct SpoiledRow
{
    // "key = value".
    QString name;
    Json row;
    // True when the spoiled field is a child list given a list of a number, which then holds
    // one unreadable child.
    bool unreadableChild = false;
};

// Every way to spoil one field of `sample`.
QList<SpoiledRow> spoiledRows(const Json& sample)
{
    // Each copy has one field changed, so a failure names its cause. A sample with id 1 and a null
    // name gives eight rows: four wrong values for id and four for name.
    QList<SpoiledRow> spoiled;
    for (const auto& [key, value] : sample.items()) {
        for (const Json& wrong : wrongValues(value)) {
            Json row = sample;
            row[key] = wrong;
            // A list is offered as wrong only where the sample holds something else, such as null.
            // So [1] under an lst key is a proper list whose lone entry is no row, and the record
            // may be kept with that entry reported.
            spoiled.append({ toQString(key) + QStringLiteral(" = ") + toQString(wrong.dump()), row,
                key.starts_with("lst") && wrong.is_array() });
        }
    }
    return spoiled;
}

template<typename T> qsizetype listSize(const std::optional<QList<T>>& list)
{
    // Keeps an absent list, -1, apart from an empty one, 0.
    return list ? list->size() : -1;
}
} // namespace

// The macro specialises a Qt template at global scope, which is why it stands outside the unnamed
// namespace that holds the types.
Q_DECLARE_METATYPE(RowKind)
Q_DECLARE_METATYPE(ChildCounter)

void TestUnreadableRows::listKeepsTheOtherRows_data()
{
    QTest::addColumn<RowKind>("kind");
    // Every kind of row that the program reads in a list or as one record.
    QTest::newRow("Contact") << rowKind<Contact>();
    QTest::newRow("Company") << rowKind<Company>();
    QTest::newRow("Item") << rowKind<Item>();
    QTest::newRow("Case") << rowKind<Case>();
    QTest::newRow("CaseHistory") << rowKind<CaseHistory>();
    QTest::newRow("Bill") << rowKind<Bill>();
    QTest::newRow("ItemResource") << rowKind<ItemResource>();
    QTest::newRow("User") << rowKind<User>();
    QTest::newRow("Role") << rowKind<Role>();
    QTest::newRow("ActionPermission") << rowKind<ActionPermission>();
    QTest::newRow("Reminder") << rowKind<Reminder>();
    QTest::newRow("Document") << rowKind<Document>();
    QTest::newRow("FormModel") << rowKind<FormModel>();
    QTest::newRow("Rdv") << rowKind<Rdv>();
    QTest::newRow("RdvContact") << rowKind<RdvContact>();
    QTest::newRow("RdvCount") << rowKind<RdvCount>(
        parse(R"({"date_rdv": "2024-03-05", "nb_rdv": 3})"));
    QTest::newRow("DayTemplate") << rowKind<DayTemplate>();
    QTest::newRow("DayType") << rowKind<DayType>();
    QTest::newRow("Period") << rowKind<Period>();
    QTest::newRow("TypePeriod") << rowKind<TypePeriod>();
    QTest::newRow("Log") << rowKind<Log>();
    QTest::newRow("ServerSetting") << rowKind<ServerSetting>();
    QTest::newRow("Communication") << rowKind<Communication>();
    QTest::newRow("Address") << rowKind<Address>();
    QTest::newRow("ExtraInfo") << rowKind<ExtraInfo>();
    QTest::newRow("Relation") << rowKind<Relation>();
    QTest::newRow("ContactCompany") << rowKind<ContactCompany>();
    QTest::newRow("Site") << rowKind<Site>();
    QTest::newRow("Local") << rowKind<Local>();
    QTest::newRow("Category") << rowKind<Category>();
    QTest::newRow("Type") << rowKind<Type>();
    QTest::newRow("Status") << rowKind<Status>();
}

void TestUnreadableRows::listKeepsTheOtherRows()
{
    QFETCH(RowKind, kind);
    // The sample has to be readable first. If it were refused, the good rows around the spoiled
    // one would drop out too, and the counts below would blame the wrong field.
    try {
        kind.read(kind.sample);
    } catch (const std::exception& error) {
        QFAIL(error.what());
    }
    const auto spoiled = spoiledRows(kind.sample);
    QVERIFY(!spoiled.isEmpty());
    for (const SpoiledRow& spoilt : spoiled) {
        const Json rows = Json::array({ kind.sample, spoilt.row, kind.sample });
        // The row type does not matter to the counts, so each row read yields 0, and an exception
        // from kind.read makes readRows leave the row out.
        const RowsRead<int> read
            = JsonRead::readRows<int>(rows, QStringLiteral("t"), [&kind](const Json& one) {
                  kind.read(one);
                  return 0;
              });
        const QByteArray what = spoilt.name.toUtf8();
        // Two rows mean that the spoiled one was refused; three mean that its reader put up with
        // the wrong value, for instance null for a field that may be absent.
        QVERIFY2(read.rows.size() >= 2, what.constData());
        // The row left out, or the one child inside the row kept.
        const qsizetype expected = read.rows.size() == 2 ? 1 : (spoilt.unreadableChild ? 1 : 0);
        // With 2 rows kept, 1 drop is due even if the refused row also had a bad child. With 3
        // kept, 1 is due for an unreadable child and 0 otherwise.
        QVERIFY2(read.dropped.size() == expected, what.constData());
        for (const DroppedRow& dropped : read.dropped)
            QVERIFY2(!dropped.reason.isEmpty(), what.constData());
        if (read.rows.size() == 2)
            QCOMPARE(read.dropped[0].table, QStringLiteral("t"));
    }
}

void TestUnreadableRows::recordKeepsTheOtherChildren_data()
{
    QTest::addColumn<QByteArray>("parentRow");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QByteArray>("childRow");
    QTest::addColumn<ChildCounter>("count");

    // Parent and child travel as JSON text in the QByteArray columns; the counter hides which
    // member is counted and whether its list is plain or optional.
    const auto add = [](const char* name, const Json& parent, const char* list, const Json& child,
                         ChildCounter count) {
        QTest::newRow(name) << text(parent) << QString::fromLatin1(list) << text(child) << count;
    };
    add("contact communications", sampleOf<Contact>(), "lstCommunication",
        sampleOf<Communication>(),
        [](const Json& json) { return listSize(Contact::fromJson(json).lstCommunication); });
    add("contact addresses", sampleOf<Contact>(), "lstAddress", sampleOf<Address>(),
        [](const Json& json) { return listSize(Contact::fromJson(json).lstAddress); });
    add("contact extra fields", sampleOf<Contact>(), "lstExtraInfo", sampleOf<ExtraInfo>(),
        [](const Json& json) { return listSize(Contact::fromJson(json).lstExtraInfo); });
    add("contact relations", sampleOf<Contact>(), "lstRelation", sampleOf<Relation>(),
        [](const Json& json) { return listSize(Contact::fromJson(json).lstRelation); });
    add("contact companies", sampleOf<Contact>(), "lstContactCompany", sampleOf<ContactCompany>(),
        [](const Json& json) { return listSize(Contact::fromJson(json).lstContactCompany); });
    add("company communications", sampleOf<Company>(), "lstCommunication",
        sampleOf<Communication>(),
        [](const Json& json) { return listSize(Company::fromJson(json).lstCommunication); });
    add("company product lines", sampleOf<Company>(), "lstItemResource", sampleOf<ItemResource>(),
        [](const Json& json) { return listSize(Company::fromJson(json).lstItemResource); });
    add("product extra fields", sampleOf<Item>(), "lstExtraInfo", sampleOf<ExtraInfo>(),
        [](const Json& json) { return listSize(Item::fromJson(json).lstExtraInfo); });
    add("product line extra fields", sampleOf<ItemResource>(), "lstExtraInfo",
        sampleOf<ExtraInfo>(),
        [](const Json& json) { return listSize(ItemResource::fromJson(json).lstExtraInfo); });
    add("case entries", sampleOf<Case>(), "lstCaseHistory", sampleOf<CaseHistory>(),
        [](const Json& json) { return Case::fromJson(json).lstCaseHistory.size(); });
    add("case documents", sampleOf<Case>(), "lstDocuments", sampleOf<Document>(),
        [](const Json& json) { return Case::fromJson(json).lstDocuments.size(); });
    add("bill attachments", sampleOf<Bill>(), "lstDocuments", sampleOf<Document>(),
        [](const Json& json) { return listSize(Bill::fromJson(json).lstDocuments); });
    add("user roles", sampleOf<User>(), "lstRoles", sampleOf<Role>(),
        [](const Json& json) { return User::fromJson(json).lstRoles->size(); });
    add("site rooms", sampleOf<Site>(), "lstLocals", sampleOf<Local>(),
        [](const Json& json) { return Site::fromJson(json).lstLocals.size(); });
    add("appointment participants", sampleOf<Rdv>(), "lstRdvContacts", sampleOf<RdvContact>(),
        [](const Json& json) { return listSize(Rdv::fromJson(json).lstRdvContacts); });
    add("day appointments", sampleOf<DayTemplate>(), "lstRdv", sampleOf<Rdv>(),
        [](const Json& json) { return DayTemplate::fromJson(json).lstRdv.size(); });
    add("day periods", sampleOf<DayTemplate>(), "lstPeriod", sampleOf<Period>(),
        [](const Json& json) { return DayTemplate::fromJson(json).lstPeriod.size(); });
}

void TestUnreadableRows::recordKeepsTheOtherChildren()
{
    QFETCH(QByteArray, parentRow);
    QFETCH(QString, list);
    QFETCH(QByteArray, childRow);
    QFETCH(ChildCounter, count);
    Json parent = parse(parentRow);
    const Json child = parse(childRow);
    // A record that fails as a whole counts as no children at all.
    const auto counted = [&count](const Json& record) -> qsizetype {
        // An exception becomes -100, below the -1 that listSize gives for an absent list, so the
        // two cannot be confused.
        try {
            return count(record);
        } catch (const std::exception& error) {
            qWarning() << error.what();
            return -100;
        }
    };
    const std::string key = list.toStdString();
    // Two good children have to count as 2 before a bad one is tried; a wrong key or an unreadable
    // child sample fails here.
    parent[key] = Json::array({ child, child });
    QCOMPARE(counted(parent), 2);

    // The list itself of the wrong type: the record is read without it.
    for (const Json& wrong : wrongValues(Json::array())) {
        parent[key] = wrong;
        ReadReport report;
        QVERIFY(counted(parent) > -100);
        // Both -1 for an absent list and 0 for an empty one will do, as the parents differ in how
        // they hold the list.
        QVERIFY(counted(parent) <= 0);
    }
    for (const SpoiledRow& spoilt : spoiledRows(child)) {
        parent[key] = Json::array({ child, spoilt.row, child });
        // Created before the read and anew for each spoiled child, so it holds the drops of this
        // one call to counted.
        ReadReport report;
        const qsizetype kept = counted(parent);
        const QByteArray what = spoilt.name.toUtf8();
        QVERIFY2(kept >= 2, what.constData());
        // The condition in brackets adds 0 or 1. A refused child gives 2 kept + 1 dropped = 3, an
        // accepted wrong value 3 + 0 = 3, and a child kept without its own bad entry 3 + 1 = 4.
        QVERIFY2(kept + report.dropped().size() == 3 + (kept == 3 && spoilt.unreadableChild),
            what.constData());
        // The drop is filed under the key of the child list, for example lstAddress.
        if (kept == 2)
            QCOMPARE(report.dropped()[0].table, list);
    }
}

void TestUnreadableRows::childRowsLeftOut_data()
{
    QTest::addColumn<RowKind>("kind");
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<int>("dropped");
    // A list of the wrong type counts no drop, because no row was reached; a bad entry in a real
    // list counts one.
    QTest::newRow("case entries not a list")
        << rowKind<Case>() << QByteArray(R"({"lstCaseHistory": {}})") << 0;
    QTest::newRow("case document not an object")
        << rowKind<Case>() << QByteArray(R"({"lstDocuments": [1]})") << 1;
    QTest::newRow("case entry without tenant")
        << rowKind<Case>() << QByteArray(R"({"lstCaseHistory": [{"id": 1}]})") << 1;
    QTest::newRow("case document with a numeric name")
        << rowKind<Case>() << QByteArray(R"({"lstDocuments": [{"name": 3}]})") << 1;
    QTest::newRow("bill lines as object")
        << rowKind<Bill>() << QByteArray(R"({"lstItemResource": {}})") << 0;
    QTest::newRow("bill attachment not an object")
        << rowKind<Bill>() << QByteArray(R"({"lstDocuments": [1]})") << 1;
    QTest::newRow("bill attachment with id as text")
        << rowKind<Bill>() << QByteArray(R"({"lstDocuments": [{"id": "1"}]})") << 1;
    QTest::newRow("participants as object")
        << rowKind<Rdv>() << QByteArray(R"({"lstRdvContacts": {}})") << 0;
    QTest::newRow("participant not an object")
        << rowKind<Rdv>() << QByteArray(R"({"lstRdvContacts": [1]})") << 1;
    QTest::newRow("participant with id as text")
        << rowKind<Rdv>() << QByteArray(R"({"lstRdvContacts": [{"id": "1"}]})") << 1;
    // A participant with a text that is no date is refused whole, where a User row reads such a
    // create_date as absent.
    QTest::newRow("participant date")
        << rowKind<Rdv>() << QByteArray(R"({"lstRdvContacts": [{"create_date": "demain"}]})") << 1;
    QTest::newRow("day appointment without time")
        << rowKind<DayTemplate>() << QByteArray(R"({"lstRdv": [{"id_client": 3}]})") << 1;
    QTest::newRow("day periods not a list")
        << rowKind<DayTemplate>() << QByteArray(R"({"lstPeriod": 1})") << 0;
    QTest::newRow("day empty period")
        << rowKind<DayTemplate>() << QByteArray(R"({"lstPeriod": [{}]})") << 1;
    QTest::newRow("site rooms as object")
        << rowKind<Site>() << QByteArray(R"({"lstLocals": {}})") << 0;
    QTest::newRow("site room not an object")
        << rowKind<Site>() << QByteArray(R"({"lstLocals": [1]})") << 1;
    QTest::newRow("site room with a numeric key")
        << rowKind<Site>() << QByteArray(R"({"lstLocals": [{"key": 1}]})") << 1;
}

void TestUnreadableRows::childRowsLeftOut()
{
    QFETCH(RowKind, kind);
    QFETCH(QByteArray, patch);
    QFETCH(int, dropped);
    // Has to exist before kind.read, which has no other way to hand back the drops: RowReader
    // returns nothing.
    ReadReport report;
    try {
        kind.read(patched(kind.sample, patch));
    } catch (const std::exception& error) {
        QFAIL(error.what());
    }
    QCOMPARE(report.dropped().size(), dropped);
}

void TestUnreadableRows::reportsNest()
{
    // A day refused with a bad appointment in it counts once; a day kept passes its own up.
    const Json days = parse(R"([
        {"id": "no", "lstRdv": [{"time": "bad"}]},
        {"id": 2, "lstRdv": [{"id_client": 1, "time": 30}, {"time": "bad"}]}])");
    // Stays empty to the end, because readRows keeps the drops in its own result instead of
    // passing them to the report around it.
    ReadReport outer;
    const RowsRead<DayTemplate> read
        = JsonRead::readRows<DayTemplate>(days, QStringLiteral("lstDayTemplate"),
            [](const Json& row) { return DayTemplate::fromJson(row); });
    QCOMPARE(read.rows.size(), 1);
    QCOMPARE(read.rows[0].lstRdv.size(), 1);
    // The first day counts 1 and its bad appointment nothing; the second is kept with one of its
    // two appointments and adds 1 for the other, which makes 2.
    QCOMPARE(read.dropped.size(), 2);
    QCOMPARE(read.dropped[0].table, QStringLiteral("lstDayTemplate"));
    QCOMPARE(read.dropped[0].id, QStringLiteral("no"));
    QCOMPARE(read.dropped[1].table, QStringLiteral("lstRdv"));
    QVERIFY(outer.dropped().isEmpty());
}

AUMIRA_TEST(TestUnreadableRows)
#include "tst_unreadable_rows.moc"

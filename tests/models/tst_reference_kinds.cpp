/*
 * One row of JSON is read as a category, type, status, room or site, and the result is checked
 * through the common ReferenceItem interface. Tables name the kind and the member as text,
 * readKind builds the object and shownText turns the member into a comparable text. That lets the
 * same rows run over all five kinds before the rules that differ between them are tried. The later
 * tests cover writing, a site's nested rooms, and the status name, which depends on the language
 * asked for at the call.
 */
#include "data/models/category.h"
#include "data/models/site.h"
#include "data/models/status.h"
#include "data/models/type.h"
#include "data/providers/app_container.h"
#include "data/providers/locale_notifier.h"
#include "json_test_support.h"
#include "test_registry.h"
#include "utils/helper.h"

#include <QTest>

#include <memory>

using namespace JsonTest;

// Categories, types, statuses, rooms and sites: their lenient base keys and their own rules.
class TestReferenceKinds : public QObject
{
    Q_OBJECT

private slots:
    void readsMembers_data();
    void readsMembers();
    void refuses_data();
    void refuses();
    void writesFiveKeys();
    void readsASiteWithItsRooms();
    void statusNameFollowsTheLanguage_data();
    void statusNameFollowsTheLanguage();
    void statusNameUsesTheInterfaceLanguage();
};

namespace {
// These names select the branch in readKind. A name added here without a branch there would be
// read as a Site.
const QStringList allKinds { "Category", "Type", "Status", "Local", "Site" };

// Returning the base pointer lets one table drive the five classes. Whatever fromJson throws
// passes straight through, which is what refuses waits for.
std::unique_ptr<ReferenceItem> readKind(const QString& kind, const Json& row)
{
    if (kind == QLatin1String("Category"))
        return std::make_unique<Category>(Category::fromJson(row));
    if (kind == QLatin1String("Type"))
        return std::make_unique<Type>(Type::fromJson(row));
    if (kind == QLatin1String("Status"))
        return std::make_unique<Status>(Status::fromJson(row));
    if (kind == QLatin1String("Local"))
        return std::make_unique<Local>(Local::fromJson(row));
    return std::make_unique<Site>(Site::fromJson(row));
}

// A member as a text: "<absent>" for an absent one.
QString shownText(const QVariant& value)
{
    // An invalid value must stay distinct from an empty text: a Local without a note gives "", a
    // Type without name_fr gives "<absent>". A bool shows as "true" or "false" and an integer as
    // its digits, so the expected texts also tell the member's type.
    return value.isValid() ? value.toString() : QStringLiteral("<absent>");
}
} // namespace

void TestReferenceKinds::readsMembers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("expected");

    // Nine rows for each of the five kinds, so 45 cases for the keys they share.
    for (const QString& kind : allKinds) {
        // Kept in a variable so that the pointer from data() stays valid through the addRow calls
        // below.
        const QByteArray k = kind.toUtf8();
        QTest::addRow("%s: id as text", k.data()) << kind << QByteArray(R"({"id": "12"})") << "id"
                                                  << "12";
        QTest::addRow("%s: id with blanks", k.data())
            << kind << QByteArray(R"({"id": " 7 "})") << "id"
            << "7";
        // A fraction is not cut down to 12; the id falls back to 0 without an exception.
        QTest::addRow("%s: id with fraction", k.data())
            << kind << QByteArray(R"({"id": 12.5})") << "id"
            << "0";
        QTest::addRow("%s: id absent", k.data()) << kind << QByteArray("{}") << "id"
                                                 << "0";
        QTest::addRow("%s: tenant absent", k.data()) << kind << QByteArray("{}") << "idClient"
                                                     << "0";
        // The 0x prefix is honoured: 1 * 16 + 10 = 26.
        QTest::addRow("%s: tenant hexadecimal", k.data())
            << kind << QByteArray(R"({"id_client": "0x1A"})") << "idClient"
            << "26";
        // Unlike the ids, which become 0, a missing is_deleted stays absent, so "not sent" can be
        // told from 0.
        QTest::addRow("%s: is_deleted absent", k.data()) << kind << QByteArray("{}") << "isDeleted"
                                                         << "<absent>";
        QTest::addRow("%s: is_deleted as text", k.data())
            << kind << QByteArray(R"({"is_deleted": "1"})") << "isDeleted"
            << "1";
        QTest::addRow("%s: colour", k.data())
            << kind << QByteArray(R"({"color": "#FF0000"})") << "color"
            << "#FF0000";
    }
    QTest::newRow("Category: name")
        << "Category" << QByteArray(R"({"name": "Formulaires"})") << "name"
        << "Formulaires";
    // A category without a parent has 0 here, not an absent value.
    QTest::newRow("Category: no parent") << "Category" << QByteArray("{}") << "idParent"
                                         << "0";
    QTest::newRow("Category: no description") << "Category" << QByteArray("{}") << "description"
                                              << "";
    // The photo arrives as a list of byte values; 65 and 66 are the letters A and B.
    QTest::newRow("Category: photo")
        << "Category" << QByteArray(R"({"byte_photos": [65, 66]})") << "bytePhotos"
        << "AB";
    // A Type takes its name from name_fr even when "name" is also sent; the next row shows that
    // "name" alone is not a substitute.
    QTest::newRow("Type: name is the French name")
        << "Type" << QByteArray(R"({"name_fr": "Suivi", "name": "Other"})") << "name"
        << "Suivi";
    QTest::newRow("Type: key name is not read")
        << "Type" << QByteArray(R"({"name": "Other"})") << "name"
        << "<absent>";
    QTest::newRow("Status: English name")
        << "Status" << QByteArray(R"({"name_en": "Arrived"})") << "nameEn"
        << "Arrived";
    QTest::newRow("Status: alias")
        << "Status" << QByteArray(R"({"alias": "unconfirmed"})") << "alias"
        << "unconfirmed";
    QTest::newRow("Local: bookable as text")
        << "Local" << QByteArray(R"({"is_rdv": "1"})") << "isRdv"
        << "1";
    // A room's flag is an integer member: the text "1" is read, but a boolean leaves it absent. A
    // Site treats both the other way round, as the rows further down show.
    QTest::newRow("Local: bookable as boolean")
        << "Local" << QByteArray(R"({"is_rdv": true})") << "isRdv"
        << "<absent>";
    // 3.0 has no fractional value, yet it is still not taken as a whole number.
    QTest::newRow("Local: capacity with fraction")
        << "Local" << QByteArray(R"({"max_quantity": 3.0})") << "maxQuantity"
        << "<absent>";
    QTest::newRow("Local: site as text") << "Local" << QByteArray(R"({"id_site": "4"})") << "idSite"
                                         << "4";
    QTest::newRow("Local: no note") << "Local" << QByteArray("{}") << "note"
                                    << "";
    // For a Site the flag is a plain bool. The number 1, 1.0 and true give true; the text "1" and
    // the number 2 give false instead of an error.
    QTest::newRow("Site: bookable 1") << "Site" << QByteArray(R"({"is_rdv": 1})") << "isRdv"
                                      << "true";
    QTest::newRow("Site: bookable 1.0") << "Site" << QByteArray(R"({"is_rdv": 1.0})") << "isRdv"
                                        << "true";
    QTest::newRow("Site: bookable true") << "Site" << QByteArray(R"({"is_rdv": true})") << "isRdv"
                                         << "true";
    QTest::newRow("Site: bookable as text") << "Site" << QByteArray(R"({"is_rdv": "1"})") << "isRdv"
                                            << "false";
    QTest::newRow("Site: bookable 2") << "Site" << QByteArray(R"({"is_rdv": 2})") << "isRdv"
                                      << "false";
    QTest::newRow("Site: no city") << "Site" << QByteArray("{}") << "city"
                                   << "";
    QTest::newRow("Site: postal code")
        << "Site" << QByteArray(R"({"postal_code": "H2X 1Y4"})") << "postalCode"
        << "H2X 1Y4";
    // is_default does accept a text, unlike is_rdv on the same Site.
    QTest::newRow("Site: default as text")
        << "Site" << QByteArray(R"({"is_default": "1"})") << "isDefault"
        << "1";
}

void TestReferenceKinds::readsMembers()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, row);
    QFETCH(QString, member);
    QFETCH(QString, expected);
    // The object from readKind is a temporary that lives to the end of the comparison, long enough
    // for the member's text to be made.
    QCOMPARE(shownText(readKind(kind, parse(row))->member(member)), expected);
}

void TestReferenceKinds::refuses_data()
{
    // No expected column is needed, as each row must end in the same JsonTypeError.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("row");

    // A number is not turned into a text for the colour; the whole row is refused.
    for (const QString& kind : allKinds)
        QTest::addRow("%s: colour as number", kind.toUtf8().data())
            << kind << QByteArray(R"({"color": 255})");
    // id_parent is stricter than id: "12" is fine as an id, but a text parent is an error, and so
    // is 3.0 in the next row.
    QTest::newRow("Category: parent as text") << "Category" << QByteArray(R"({"id_parent": "3"})");
    QTest::newRow("Category: parent with fraction")
        << "Category" << QByteArray(R"({"id_parent": 3.0})");
    QTest::newRow("Category: image name as number")
        << "Category" << QByteArray(R"({"image_name": 5})");
    QTest::newRow("Category: name as number") << "Category" << QByteArray(R"({"name": 5})");
    QTest::newRow("Type: French name as number") << "Type" << QByteArray(R"({"name_fr": 5})");
    QTest::newRow("Status: resource as number") << "Status" << QByteArray(R"({"resource": 1})");
    QTest::newRow("Local: note as number") << "Local" << QByteArray(R"({"note": 1})");
    QTest::newRow("Site: short name as number") << "Site" << QByteArray(R"({"shortname": 1})");
    QTest::newRow("Site: image name as number") << "Site" << QByteArray(R"({"image_name": 1})");
}

void TestReferenceKinds::refuses()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, row);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, readKind(kind, parse(row)));
}

// Writing is not the inverse of reading. Members such as city, alias and note are dropped, so an
// item rebuilt from this JSON has lost them.
void TestReferenceKinds::writesFiveKeys()
{
    // Both name and name_fr hold "Centre", so a kind that reads its name from the French key
    // writes the same text as the rest.
    const Json row = parse(R"({"id": "4", "id_client": 3, "name": "Centre", "name_fr": "Centre",
        "color": "#00FF00", "note": "n", "city": "Montréal", "alias": "a"})");
    for (const QString& kind : allKinds) {
        const Json out = readKind(kind, row)->toJson();
        // The id sent as "4" is written as a number, and is_deleted, which was not sent, is
        // written as null instead of being skipped.
        QCOMPARE(
            text(out), normalised(R"({"id": 4, "id_client": 3, "name": "Centre", "color": "#00FF00",
                "is_deleted": null})"));
    }
}

void TestReferenceKinds::readsASiteWithItsRooms()
{
    // A null room list reads as an empty one, and a site without a name gives an empty full name.
    const Site bare = Site::fromJson(parse(R"({"lstLocals": null})"));
    QVERIFY(bare.lstLocals.isEmpty());
    QCOMPARE(bare.getFullname(), QString());

    // The rooms keep the order they were sent in, and the second is accepted although it has no
    // id_site.
    const Site site = Site::fromJson(parse(R"({"id": 1, "name": "Centre",
        "shortname": "C", "id_address": 9,
        "lstLocals": [{"id": 2, "name": "Salle 1", "id_site": 1}, {"id": 3, "name": "Salle 2"}]})"));
    QCOMPARE(site.getFullname(), QString("Centre"));
    QCOMPARE(site.lstLocals.size(), 2);
    QCOMPARE(site.lstLocals[1].getFullname(), QString("Salle 2"));
    QCOMPARE(site.className(), QString("Site"));
    QCOMPARE(site.lstLocals[0].className(), QString("Local"));
}

void TestReferenceKinds::statusNameFollowsTheLanguage_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expected");

    const QByteArray all = R"({"name_fr": "Arrivé", "name_en": "Arrived", "name_es": "Llegado"})";
    QTest::newRow("English") << all << "en"
                             << "Arrived";
    QTest::newRow("Spanish") << all << "es"
                             << "Llegado";
    QTest::newRow("French") << all << "fr"
                            << "Arrivé";
    // A language without a name of its own falls back to French.
    QTest::newRow("another language") << all << "de"
                                      << "Arrivé";
    QTest::newRow("no English name") << QByteArray(R"({"name_fr": "Arrivé"})") << "en"
                                     << "Arrivé";
    // The fallback depends on the key being missing, not on the text being empty: an empty English
    // name is returned as it is.
    QTest::newRow("empty English name")
        << QByteArray(R"({"name_fr": "Arrivé", "name_en": ""})") << "en"
        << "";
    QTest::newRow("no Spanish name") << QByteArray(R"({"name_fr": "Arrivé"})") << "es"
                                     << "Arrivé";
    // With no French name to fall back on, the result is an empty text.
    QTest::newRow("no name at all") << QByteArray("{}") << "en"
                                    << "";
}

void TestReferenceKinds::statusNameFollowsTheLanguage()
{
    QFETCH(QByteArray, row);
    QFETCH(QString, language);
    QFETCH(QString, expected);
    QCOMPARE(Status::fromJson(parse(row)).getName(language), expected);
}

void TestReferenceKinds::statusNameUsesTheInterfaceLanguage()
{
    const Status status = Status::fromJson(
        parse(R"({"name_fr": "Arrivé", "name_en": "Arrived", "name_es": "Llegado"})"));
    AppContainer container;
    // The reference points at a local object, so it must be cleared before this function returns.
    setAppContainerRef(&container);
    container.currentLocaleProvider()->setState(QLocale(QLocale::Spanish));
    const QString spanish = status.getName(Helper::language());
    container.currentLocaleProvider()->setState(QLocale(QLocale::English));
    // The same Status gives both names, so the language is applied when getName is called and not
    // when the row is read.
    const QString english = status.getName(Helper::language());
    // Cleared before the comparisons on purpose: a failing QCOMPARE returns at once and would
    // leave the reference pointing at a destroyed container.
    setAppContainerRef(nullptr);
    QCOMPARE(spanish, QString("Llegado"));
    QCOMPARE(english, QString("Arrived"));
}

AUMIRA_TEST(TestReferenceKinds)
#include "tst_reference_kinds.moc"

/*
 * Checks the text side of a form's life with plain strings and in-memory records: how the
 * template, saved values and defaults become one page, and how the values that come back become a
 * row to store. The cases follow that path, from escaping and placing the script, through opening
 * saved values and building defaults for a contact, a company and an item, to the save map and the
 * list of stored forms. Each case builds its own input, so they share no state and can run in any
 * order.
 */
#include "test_registry.h"

#include "data/models/company.h"
#include "data/models/contact.h"
#include "data/models/item.h"
#include "data/models/reference_data.h"
#include "presentation/widgets/record_tabs/forms/form_defaults.h"
#include "presentation/widgets/record_tabs/forms/form_page_text.h"
#include "presentation/widgets/record_tabs/forms/form_save_rules.h"

#include <QTest>

#include <nlohmann/json.hpp>

// The page text, the defaults and the save map of the forms tab, without a web view.
class TestFormPageText : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the slot ending in _data first and then runs the slot of the same name once
    // per row, so the two names must change together.
    void escapesForTemplateLiterals_data();
    void escapesForTemplateLiterals();
    void scriptGoesBeforeTheClosingBodyInAnyCase();
    void savedValuesThatAreNoObjectOpenEmpty_data();
    void savedValuesThatAreNoObjectOpenEmpty();
    void defaultsFollowTheRecordKind();
    void defaultsWithoutDefaultSiteLeaveSiteOut();
    void newFormSaveMap();
    void savedFormSaveMapKeepsItsRow();
    void listKeepsTheWindowAndOrdersByDate();
};

void TestFormPageText::escapesForTemplateLiterals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    // The JSON escape's backslash is doubled and the quote is left alone. Once the script engine
    // has read the template literal, a single backslash is back before the quote and the JSON
    // still parses.
    QTest::newRow("quote") << QStringLiteral(R"({"a":"say \"hi\""})")
                           << QStringLiteral(R"({"a":"say \\"hi\\""})");
    QTest::newRow("backslash") << QStringLiteral(R"(C:\dir)") << QStringLiteral(R"(C:\\dir)");
    QTest::newRow("newline escape") << QStringLiteral(R"(a\nb)") << QStringLiteral(R"(a\\nb)");
    // A template literal may span lines, so a real line break passes unchanged, unlike the two
    // characters of the row above.
    QTest::newRow("raw line break") << QStringLiteral("a\nb") << QStringLiteral("a\nb");
    QTest::newRow("backtick") << QStringLiteral("a`b") << QStringLiteral("a\\`b");
    // Only a dollar sign followed by a brace starts a substitution, so "${x}" gains a backslash
    // while "$y" stays as it is.
    QTest::newRow("placeholder") << QStringLiteral("${x} $y") << QStringLiteral("\\${x} $y");
    // The HTML parser looks for the closing tag before any script runs, even inside a string.
    // Written as \x3C, the "<" is hidden from that parser and is still "<" to the script.
    QTest::newRow("closing script")
        << QStringLiteral("</script>") << QStringLiteral("\\x3C/script>");
    QTest::newRow("comment opener")
        << QStringLiteral("<!--<script>") << QStringLiteral("\\x3C!--\\x3Cscript>");
}

void TestFormPageText::escapesForTemplateLiterals()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(FormPageText::escapeForTemplateLiteral(text), escaped);
}

void TestFormPageText::scriptGoesBeforeTheClosingBodyInAnyCase()
{
    const QString page
        = FormPageText::build(QStringLiteral("<html><head></head><BODY><p>x</p></BODY></html>"),
            QStringLiteral("{}"), QStringLiteral("{}"), QString());
    // The charset tag comes directly after the opening head, ahead of anything the template puts
    // there.
    QVERIFY(page.startsWith(QStringLiteral("<html><head><meta charset='utf-8'>")));
    QVERIFY(page.indexOf(QStringLiteral("window.sendDataToVelkin")) < page.indexOf(u"</BODY>"));
    QVERIFY(page.endsWith(QStringLiteral("</script></BODY></html>")));

    // No closing body at all: the script still comes, at the end.
    const QString bare = FormPageText::build(
        QStringLiteral("<p>x</p>"), QStringLiteral("{}"), QStringLiteral("{}"), QString());
    // With no head in the template, no charset tag is put in front: the page begins with the
    // template's own text.
    QVERIFY(bare.startsWith(QStringLiteral("<p>x</p><script>")));
    QVERIFY(bare.endsWith(QStringLiteral("</script>")));
}

void TestFormPageText::savedValuesThatAreNoObjectOpenEmpty_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("opened");
    // "b" stays before "a": an object's text keeps its key order when opened.
    QTest::newRow("object") << QStringLiteral(R"({"b":"1","a":"2"})")
                            << QStringLiteral(R"({"b":"1","a":"2"})");
    QTest::newRow("empty") << QString() << QStringLiteral("{}");
    QTest::newRow("row without values")
        << QStringLiteral("<html>Empty form!!</html>") << QStringLiteral("{}");
    // Valid JSON is not enough; an array has no named fields to fill, so it opens as "{}" too.
    QTest::newRow("array") << QStringLiteral("[1]") << QStringLiteral("{}");
}

void TestFormPageText::savedValuesThatAreNoObjectOpenEmpty()
{
    QFETCH(QString, html);
    QFETCH(QString, opened);
    QCOMPARE(FormPageText::savedValuesOrEmpty(html, 5), opened);
}

namespace {
// Builds a tenant with two sites. The default one, when there is one, stands second, so taking
// simply the first site would give "Annexe" and fail the checks. The company has no postal code,
// which the address check relies on.
ReferenceData formReference(bool withDefaultSite)
{
    ReferenceData reference;
    reference.company = Company::fromJson({ { "id", 1 }, { "id_client", 7 }, { "name", "Cabinet" },
        { "phone", "01" }, { "street", "1 rue" }, { "city", "Lyon" }, { "province", "RA" } });
    reference.lstSites.append(Site::fromJson(
        { { "id", 2 }, { "id_client", 7 }, { "name", "Annexe" }, { "is_default", 0 } }));
    reference.lstSites.append(Site::fromJson({ { "id", 3 }, { "id_client", 7 },
        { "name", "Centre" }, { "phone", "02" }, { "is_default", withDefaultSite ? 1 : 0 } }));
    return reference;
}

// Lists the keys in the order the object holds them, for the checks on key order.
QStringList keysOf(const Json& values)
{
    QStringList keys;
    for (const auto& [key, value] : values.items())
        keys << QString::fromStdString(key);
    return keys;
}
} // namespace

void TestFormPageText::defaultsFollowTheRecordKind()
{
    const ReferenceData reference = formReference(true);
    const Contact contact = Contact::fromJson(
        { { "id", 12 }, { "id_client", 7 }, { "lastname", "Bernard" }, { "firstname", "Sophie" },
            { "street", "3 rue" }, { "city", "Lyon" }, { "province", "RA" } });
    const Json person = FormDefaults::build(contact, &reference, QStringLiteral("2025-03-05"));
    QCOMPARE(person["today_2"].get<std::string>(), "2025-03-05");
    QCOMPARE(person["person.lastname"].get<std::string>(), "Bernard");
    // A value the contact lacks is kept as a null under its key, not left out; the key list below
    // shows it in fourth place.
    QVERIFY(person["person.chartno"].is_null());
    // A missing postal code leaves its place empty between two spaces.
    QCOMPARE(person["person.address"].get<std::string>(), "3 rue  Lyon RA");
    QCOMPARE(person["site.name_resource_associed"].get<std::string>(), "Centre");
    QCOMPARE(person["company.address"].get<std::string>(), "1 rue  Lyon RA");
    // Insertion order, not alphabetical: sorted keys would put "person.chartno" ahead of "today".
    QCOMPARE(
        keysOf(person).mid(0, 4), QStringList({ "today", "today_1", "today_2", "person.chartno" }));

    const Company company = Company::fromJson(
        { { "id", 40 }, { "id_client", 7 }, { "name", "Atelier" }, { "phone", "03" } });
    const Json firm = FormDefaults::build(company, &reference, QStringLiteral("2025-03-05"));
    // The tenant's company takes the name, in the place the record's name had.
    QCOMPARE(firm["company.name"].get<std::string>(), "Cabinet");
    // Only the name gives way to the tenant's. The id remains the record's 40, not the tenant
    // company's 1.
    QCOMPARE(firm["company.id"].get<int>(), 40);
    QCOMPARE(firm["person.phone"].get<std::string>(), "03");
    const QStringList firmKeys = keysOf(firm);
    // Replacing the name must not move its key to the end, so it still stands directly before the
    // id.
    QCOMPARE(firmKeys.indexOf(QStringLiteral("company.name")) + 1,
        firmKeys.indexOf(QStringLiteral("company.id")));

    const Item item = Item::fromJson({ { "id", 8 }, { "id_client", 7 }, { "name", "Séance" },
        { "ref", "S1" }, { "price_unit_sell", 12.0 } });
    // An item is built without reference data: the null pointer is accepted and no company name
    // appears.
    const Json product = FormDefaults::build(item, nullptr, QStringLiteral("2025-03-05"));
    // Compared as dumped text, because a numeric comparison would not tell "12.0" from "12".
    QCOMPARE(QString::fromStdString(product["product.price"].dump()), QStringLiteral("12.0"));
    QCOMPARE(product["person.name"].get<std::string>(), "Séance");
    QVERIFY(!product.contains("person.lastname"));
    QVERIFY(!product.contains("company.name"));
}

// Both sites have is_default 0 here. No other site is taken instead, and the company's values are
// still filled.
void TestFormPageText::defaultsWithoutDefaultSiteLeaveSiteOut()
{
    const ReferenceData reference = formReference(false);
    const Contact contact = Contact::fromJson({ { "id", 12 }, { "id_client", 7 } });
    const Json values = FormDefaults::build(contact, &reference, QStringLiteral("2025-03-05"));
    QVERIFY(!values.contains("site.name"));
    QCOMPARE(values["company.name"].get<std::string>(), "Cabinet");
}

void TestFormPageText::newFormSaveMap()
{
    FormModel shown;
    shown.id = 0;
    shown.idForm = 2;
    shown.name = QStringLiteral("Accueil");
    shown.html = QStringLiteral("{}");
    const Contact contact = Contact::fromJson(
        { { "id", 12 }, { "id_client", 7 }, { "lastname", "Bernard" }, { "firstname", "Sophie" } });
    FormSaveRules::SaveInput input;
    input.values = QStringLiteral(R"({"z":"1","a":"2"})");
    input.name = QStringLiteral("Accueil mars");
    input.active = true;
    input.signedInUserId = 4;
    input.tenant = 7;
    // The half second is there to be dropped: the creation date below is expected at 14:07:09
    // exactly.
    input.now = QDateTime(QDate(2025, 3, 5), QTime(14, 7, 9, 500));
    const FormModel form = FormSaveRules::formToSave(shown, contact, input);
    // The fallback of -1 tells an id that is really 0 from one that was never set; the deleted
    // flag is read the same way.
    QCOMPARE(form.id.value_or(-1), 0);
    QCOMPARE(form.idForm, 2);
    // The posted text replaces the "{}" that was shown and is stored as it came, with "z" still
    // before "a".
    QCOMPARE(form.html, input.values);
    QCOMPARE(form.resource, QStringLiteral("person"));
    QCOMPARE(form.idResource, 12);
    QCOMPARE(form.resourceName, contact.getFullname());
    QCOMPARE(form.idClient, 7);
    QCOMPARE(form.date, QStringLiteral("2025-03-05"));
    QCOMPARE(form.createDate, QDateTime(QDate(2025, 3, 5), QTime(14, 7, 9)));
    // The name typed at saving wins over the shown form's "Accueil".
    QCOMPARE(form.name, QStringLiteral("Accueil mars"));
    QCOMPARE(form.isDeleted.value_or(-1), 0);
    QCOMPARE(form.useridCreate.value_or(0), 4);
    QVERIFY(!form.updateDate);
}

void TestFormPageText::savedFormSaveMapKeepsItsRow()
{
    FormModel shown;
    shown.id = 30;
    shown.idForm = 2;
    shown.date = QStringLiteral("2024-01-02");
    shown.isDeleted = 1;
    shown.createDate = QDateTime(QDate(2024, 1, 2), QTime(9, 0));
    const Company company
        = Company::fromJson({ { "id", 40 }, { "id_client", 7 }, { "name", "Atelier" } });
    FormSaveRules::SaveInput input;
    input.values = QStringLiteral(R"({"a":"1"})");
    input.active = false;
    input.signedInUserId = 4;
    input.tenant = 7;
    // The current time can be used because the expected dates are those of the stored row; a save
    // that took today's date instead would fail.
    input.now = QDateTime::currentDateTime();
    const FormModel form = FormSaveRules::formToSave(shown, company, input);
    QCOMPARE(form.id.value_or(0), 30);
    QCOMPARE(form.date, QStringLiteral("2024-01-02"));
    QCOMPARE(form.createDate, shown.createDate);
    // The shown row names no record, so the 40 comes from the company passed in.
    QCOMPARE(form.idResource, 40);
    QCOMPARE(form.isDeleted.value_or(-1), 1);
}

void TestFormPageText::listKeepsTheWindowAndOrdersByDate()
{
    const auto form = [](int id, const char* date, int deleted) {
        FormModel row;
        row.id = id;
        row.date = QString::fromLatin1(date);
        row.isDeleted = deleted;
        return row;
    };
    const QList<FormModel> loaded = { form(1, "2025-01-10", 0), form(2, "2025-03-01", 0),
        form(3, "2025-03-02", 0), form(4, "2025-02-01", 1), form(5, "2024-12-31", 0) };
    // Both ends count by day. The window closes at midnight on 1 March, yet form 2 of that day is
    // kept; form 3, a day later, and form 5, a day before the start, are out.
    const RecordListWindow window { QDateTime(QDate(2025, 1, 1), QTime(0, 0)),
        QDateTime(QDate(2025, 3, 1), QTime(0, 0)) };
    QList<int> ids;
    for (const FormModel& row : FormSaveRules::filtered(loaded, window, false))
        ids << row.id.value_or(0);
    // Newest first, so 1 March comes before 10 January although the rows were loaded the other way
    // round. Form 4 lies inside the window but is marked deleted.
    QCOMPARE(ids, QList<int>({ 2, 1 }));
    ids.clear();
    for (const FormModel& row : FormSaveRules::filtered(loaded, window, true))
        ids << row.id.value_or(0);
    // With the last argument true, the deleted form 4 joins the list and takes its place by date,
    // 1 February, between the other two.
    QCOMPARE(ids, QList<int>({ 2, 4, 1 }));
}

// The .moc include that follows is needed because the Q_OBJECT class is defined in a source file,
// so its generated code has to be compiled here.
AUMIRA_TEST(TestFormPageText)
#include "tst_form_page_text.moc"

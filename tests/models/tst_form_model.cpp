/*
 * Checks how FormModel reads rows, which defaults it fills in, what it writes, and how copyWith
 * starts a new form from an existing one. Rows enter through fromMap or fromJson and are checked
 * on the object's fields, on the output of toMap and toJson, or by name through member. An absent
 * field, a present but unreadable one and a wrongly typed one lead to different results, and the
 * read tests keep these cases apart. Several expectations depend on the current time and are
 * compared with a tolerance or with the seconds cut off.
 */
#include "data/models/form_model.h"
#include "json_test_support.h"
#include "test_registry.h"
#include "utils/helper.h"

#include <QTest>

using namespace JsonTest;

class TestFormModel : public QObject
{
    Q_OBJECT

private slots:
    void readsARowWithOnlyAnId();
    void refuses_data();
    void refuses();
    void readsPresentDatesLeniently();
    void writesTheBaseKeysThenItsOwn();
    void copyWithMakesANewRow();
    void copyWithTakesTheGivenTenantByDefault();
    void membersByName();
};

namespace {
// The clock moves between building the form and checking it, so a gap of up to four whole seconds
// in either direction is accepted. An empty date counts as a failure.
bool isAboutNow(const std::optional<QDateTime>& date)
{
    return date && qAbs(date->secsTo(QDateTime::currentDateTime())) < 5;
}
} // namespace

void TestFormModel::readsARowWithOnlyAnId()
{
    // With only an id given, the numbers become 0, the texts empty and the dates the current time,
    // while html gets a placeholder page.
    const FormModel form = FormModel::fromMap(parse(R"({"id": 7})"));
    QCOMPARE(form.id, 7);
    QCOMPARE(form.html, QString("<html>Empty form!!</html>"));
    QCOMPARE(form.date, Helper::now());
    QCOMPARE(form.name, QString());
    QCOMPARE(form.lang, QString());
    QCOMPARE(form.idForm, 0);
    QCOMPARE(form.share, 0);
    QCOMPARE(form.idClient, 0);
    QCOMPARE(form.isDeleted, 0);
    QCOMPARE(form.useridCreate, 0);
    QVERIFY(isAboutNow(form.createDate));
    QVERIFY(isAboutNow(form.updateDate));

    // An explicit null gets the same default as a missing key.
    const FormModel nulls
        = FormModel::fromJson(parse(R"({"id": 7, "html": null, "ordre": null, "date": null})"));
    QCOMPARE(nulls.html, QString("<html>Empty form!!</html>"));
    QCOMPARE(nulls.ordre, 0);
    QCOMPARE(nulls.date, Helper::now());
}

void TestFormModel::refuses_data()
{
    QTest::addColumn<QByteArray>("row");
    // The id is mandatory: without it, or with null, reading throws, whereas Document accepts a
    // row without id and writes 0.
    QTest::newRow("no id") << QByteArray(R"({"name": "Bilan"})");
    QTest::newRow("id null") << QByteArray(R"({"id": null})");
    QTest::newRow("id as text") << QByteArray(R"({"id": "7"})");
    QTest::newRow("template id as text") << QByteArray(R"({"id": 7, "id_form": "2"})");
    QTest::newRow("order with fraction") << QByteArray(R"({"id": 7, "ordre": 1.0})");
    QTest::newRow("html as object") << QByteArray(R"({"id": 7, "html": {}})");
    // The form's own date must be text, so a number is refused and not replaced by today's date.
    QTest::newRow("date as number") << QByteArray(R"({"id": 7, "date": 20240305})");
}

void TestFormModel::refuses()
{
    QFETCH(QByteArray, row);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, FormModel::fromMap(parse(row)));
}

void TestFormModel::readsPresentDatesLeniently()
{
    // A create_date that is present but empty leaves the member empty; only a missing one defaults
    // to the current time. The .250 in the update date is dropped.
    const FormModel form = FormModel::fromMap(
        parse(R"({"id": 7, "create_date": "", "update_date": "2024-03-05T09:07:03.250"})"));
    QVERIFY(!form.createDate);
    QCOMPARE(form.updateDate, QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
    const Json out = form.toJson();
    // The writer fills in the current time for the empty creation date. The first 16 characters,
    // as in "2024-03-05 09:07", leave out the seconds, so a second passing between the two calls
    // does not matter.
    QCOMPARE(toQString(out.at("create_date").get<std::string>()).left(16),
        Helper::nowWithTime().left(16));
    QCOMPARE(text(out.at("update_date")), QByteArray(R"("2024-03-05 09:07:03")"));
}

void TestFormModel::writesTheBaseKeysThenItsOwn()
{
    const QStringList own { "name", "description", "html", "date", "id_form", "id_resource",
        "id_category", "resource", "resource_name", "key", "value", "note", "isnot_modifiable",
        "ordre", "share", "alias", "lang" };
    const FormModel form = FormModel::fromMap(parse(R"({"id": 7, "name": "Bilan", "ordre": 3})"));
    // toMap writes the id and the form's own keys only; toJson also puts the other base keys
    // between them.
    QCOMPARE(keys(form.toMap()), QStringList("id") + own);
    QCOMPARE(keys(form.toJson()),
        QStringList(
            { "id", "id_client", "is_deleted", "create_date", "update_date", "userid_create" })
            + own);
    QCOMPARE(text(form.toJson().at("ordre")), QByteArray("3"));

    FormModel unsaved = form;
    // An unset id is written as null and not as 0, so the two states stay distinct in the output.
    unsaved.id.reset();
    QCOMPARE(text(unsaved.toJson().at("id")), QByteArray("null"));
}

void TestFormModel::copyWithMakesANewRow()
{
    const FormModel form = FormModel::fromMap(parse(R"({"id": 7, "id_client": 0,
        "is_deleted": 0, "userid_create": 4, "name": "Bilan", "description": "d",
        "html": "<html/>", "id_form": 1, "id_resource": 2, "id_category": 3,
        "resource": "person", "resource_name": "Doe, John", "key": "k", "value": "v",
        "note": "n", "isnot_modifiable": 1, "ordre": 2, "share": 1, "alias": "a",
        "lang": "fr"})"));
    const QDateTime created(QDate(2024, 3, 5), QTime(9, 0));

    // The fourth argument is a tenant of 0, but the idClient in Changes takes precedence, giving
    // 3. The source's id 7 is passed as idForm, which links the new form to the one it was made
    // from.
    const FormModel started = form.copyWith(created, "2024-03-05", "{}", 0,
        FormModel::Changes { .idClient = 3, .idForm = 7, .useridCreate = 9 });
    // The copy does not inherit id 7; it gets 0, so it is not mistaken for the source row.
    QCOMPARE(started.id, 0);
    QCOMPARE(started.idClient, 3);
    QCOMPARE(started.idForm, 7);
    QCOMPARE(started.useridCreate, 9);
    // The source has is_deleted 0, but the copy's value is empty unless given, and is therefore
    // written as null below.
    QVERIFY(!started.isDeleted);
    QCOMPARE(started.createDate, created);
    QVERIFY(isAboutNow(started.updateDate));
    QCOMPARE(started.date, QString("2024-03-05"));
    QCOMPARE(started.html, QString("{}"));
    QCOMPARE(started.idResource, 2);
    QCOMPARE(started.resourceName, QString("Doe, John"));
    QCOMPARE(text(started.toJson().at("is_deleted")), QByteArray("null"));
    // These fields are not passed to copyWith and must come from the source unchanged; comparing
    // the written JSON covers numbers and texts in one loop.
    for (const char* key : { "name", "description", "id_category", "key", "value", "note",
             "isnot_modifiable", "ordre", "share", "alias", "lang", "resource" })
        QCOMPARE(text(started.toJson().at(key)), text(form.toJson().at(key)));

    // The second copy starts from the first. The resource fields are replaced, and the given
    // isDeleted of 0 is kept as a real value.
    const FormModel saved = started.copyWith(created, "2024-03-06", R"({"q1": "oui"})", 0,
        FormModel::Changes {
            .idResource = 12, .isDeleted = 0, .resource = "company", .resourceName = "ACME" });
    QCOMPARE(saved.idResource, 12);
    QCOMPARE(saved.isDeleted, 0);
    QCOMPARE(saved.resource, QString("company"));
    QCOMPARE(saved.resourceName, QString("ACME"));
    QCOMPARE(saved.idForm, 7);
    // The first copy had user 9, but this field is not carried over: a caller has to give it with
    // each copy. idForm, by contrast, stays 7.
    QVERIFY(!saved.useridCreate);
}

void TestFormModel::copyWithTakesTheGivenTenantByDefault()
{
    const FormModel shared = FormModel::fromMap(parse(R"({"id": 7, "id_client": 0})"));
    // With no idClient in Changes, the fourth argument sets the tenant: the copy gets 42 and not
    // the source's 0.
    const FormModel copy = shared.copyWith(QDateTime::currentDateTime(), Helper::now(), "{}", 42);
    QCOMPARE(copy.idClient, 42);
}

void TestFormModel::membersByName()
{
    const FormModel form
        = FormModel::fromMap(parse(R"({"id": 7, "name": "Bilan", "alias": "b", "key": "k"})"));
    QCOMPARE(form.getFullname(), QString("Bilan"));
    QCOMPARE(form.member("alias").toString(), QString("b"));
    QCOMPARE(form.member("key").toString(), QString("k"));
    QCOMPARE(form.member("note").toString(), QString());
    QCOMPARE(form.member("id").toInt(), 7);
    QCOMPARE(form.className(), QString("FormModel"));
}

AUMIRA_TEST(TestFormModel)
#include "tst_form_model.moc"

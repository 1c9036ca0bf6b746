/*
 * Checks how User, Role and ActionPermission rows are read from JSON, what they write back, and
 * which rights a user's roles grant. The reader tables pair a JSON text with an expected text;
 * helpers turn the value read into text, with markers for an absent member and a failed read, so
 * that one column type serves for numbers, dates and lists. The rights tests build Role and User
 * objects directly and skip the reader. The reading rules differ from type to type: a missing id
 * is 0 for User, refused by Role and left absent by ActionPermission.
 */
#include "data/models/read_errors.h"
#include "data/models/role.h"
#include "data/models/user.h"
#include "record_probe.h"
#include "test_registry.h"
#include "utils/helper.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace RecordProbe;

namespace {
QString joined(const QList<int>& numbers)
{
    QStringList texts;
    for (int number : numbers)
        texts << QString::number(number);
    return texts.join(QLatin1Char(','));
}

QString dateText(const std::optional<QDateTime>& date)
{
    return date ? Helper::toIso8601String(*date) : absentMember;
}

// One member of a user read from `json`, as text; `fails` when the read throws.
QString userField(const QByteArray& json, const QString& field)
{
    User user;
    try {
        user = User::fromJson(parse(json));
    } catch (const JsonTypeError&) {
        return fails;
    }
    // Each entry is a function that looks at user when called, so a lookup formats the one member
    // asked for. An absent id, isDeleted or lstRoles shows as -1, which keeps it apart from a 0
    // that was read or an empty list.
    const QHash<QString, std::function<QString()>> fields = {
        { "id", [&] { return QString::number(user.id.value_or(-1)); } },
        { "isDeleted", [&] { return QString::number(user.isDeleted.value_or(-1)); } },
        { "active", [&] { return QString::number(user.active); } },
        { "key", [&] { return user.key; } },
        { "getFullname", [&] { return user.getFullname(); } },
        { "email", [&] { return user.email.value_or(absentMember); } },
        { "idContact",
            [&] { return user.idContact ? QString::number(*user.idContact) : absentMember; } },
        { "startTime", [&] { return user.startTime.value_or(absentMember); } },
        { "days", [&] { return user.days.value_or(absentMember); } },
        { "rememberToken", [&] { return user.rememberToken.value_or(absentMember); } },
        { "createDate", [&] { return dateText(user.createDate); } },
        { "lastConnexionDate", [&] { return dateText(user.lastConnexionDate); } },
        { "roles", [&] { return joined(user.roles.value_or(QList<int>())); } },
        { "lstRoles", [&] { return QString::number(user.lstRoles ? user.lstRoles->size() : -1); } },
    };
    // A misspelt name stops here. Without asserts, value() would return an empty std::function,
    // and calling it throws std::bad_function_call.
    Q_ASSERT(fields.contains(field));
    return fields.value(field)();
}

// Sets id as well as name, since Role::fromJson refuses a row that lacks either, which matters
// when the role is written and read back.
Role role(const QString& name, const QStringList& rights = {})
{
    Role made;
    made.id = 1;
    made.name = name;
    made.rights = rights;
    return made;
}

Role deletedRole(const QString& name, const QStringList& rights = {})
{
    Role made = role(name, rights);
    made.isDeleted = 1;
    return made;
}

User userWith(const std::optional<QList<Role>>& roles)
{
    User user;
    user.key = QStringLiteral("jdupont");
    user.lstRoles = roles;
    return user;
}
} // namespace

class TestUsersAndRoles : public QObject
{
    Q_OBJECT

private slots:
    void userReader_data();
    void userReader();
    void roleReader_data();
    void roleReader();
    void roleTests_data();
    void roleTests();
    void roleRoundTrip();
    void userCopyAndOutputs();
    void permissionRules_data();
    void permissionRules();
    void permissionWriter();
};

void TestUsersAndRoles::userReader_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    // A missing id is read as 0: had it stayed absent, userField would show -1.
    QTest::newRow("no id") << QByteArray("{}") << "id"
                           << "0";
    QTest::newRow("null deleted") << QByteArray(R"({"is_deleted":null})") << "isDeleted"
                                  << "0";
    QTest::newRow("id as text") << QByteArray(R"({"id":"3"})") << "id" << fails;
    QTest::newRow("no key") << QByteArray("{}") << "key"
                            << "";
    QTest::newRow("no key, no name") << QByteArray(R"({"key":null})") << "getFullname"
                                     << "";
    QTest::newRow("key is the name") << QByteArray(R"({"key":"jdupont"})") << "getFullname"
                                     << "jdupont";
    QTest::newRow("key as number") << QByteArray(R"({"key":5})") << "key" << fails;
    QTest::newRow("no e-mail") << QByteArray("{}") << "email"
                               << "";
    QTest::newRow("e-mail") << QByteArray(R"({"value":"j@d.fr"})") << "email"
                            << "j@d.fr";
    // A user counts as active when the row says nothing about it.
    QTest::newRow("no active") << QByteArray("{}") << "active"
                               << "1";
    QTest::newRow("inactive") << QByteArray(R"({"active":0})") << "active"
                              << "0";
    QTest::newRow("active as text") << QByteArray(R"({"active":"1"})") << "active" << fails;
    QTest::newRow("contact id as text")
        << QByteArray(R"({"id_contact":"4"})") << "idContact" << fails;
    QTest::newRow("null contact id")
        << QByteArray(R"({"id_contact":null})") << "idContact" << absentMember;
    QTest::newRow("token as number")
        << QByteArray(R"({"remember_token":5})") << "rememberToken" << fails;
    // A number is turned into text here, while the same slip in key or remember_token is refused.
    QTest::newRow("start time as number") << QByteArray(R"({"start_time":800})") << "startTime"
                                          << "800";
    QTest::newRow("null start time")
        << QByteArray(R"({"start_time":null})") << "startTime" << absentMember;
    QTest::newRow("days kept") << QByteArray(R"({"days":"Monday,Friday"})") << "days"
                               << "Monday,Friday";
    // The zone survives: a UTC date is written with Z, and the one below, read without a zone, is
    // written without.
    QTest::newRow("date in UTC") << QByteArray(R"({"create_date":"2024-03-05T09:07:03.250Z"})")
                                 << "createDate"
                                 << "2024-03-05T09:07:03.250Z";
    QTest::newRow("date with space")
        << QByteArray(R"({"last_connexion_date":"2024-03-05 09:07:03"})") << "lastConnexionDate"
        << "2024-03-05T09:07:03.000";
    // A text that is no date leaves the member absent and does not refuse the user.
    QTest::newRow("date not a date")
        << QByteArray(R"({"create_date":"soon"})") << "createDate" << absentMember;
    // A text entry that holds a number is converted, and one that does not becomes 0 instead of
    // being left out, so the list keeps its length of 3.
    QTest::newRow("roles array") << QByteArray(R"({"roles":[3,"7","x"]})") << "roles"
                                 << "3,7,0";
    QTest::newRow("roles as JSON text") << QByteArray(R"({"roles":"[3,7]"})") << "roles"
                                        << "3,7";
    // The text has to be a JSON list; 3,7 without brackets is no JSON, and the result is no roles,
    // not an error.
    QTest::newRow("roles without brackets") << QByteArray(R"({"roles":"3,7"})") << "roles"
                                            << "";
    QTest::newRow("roles empty text") << QByteArray(R"({"roles":""})") << "roles"
                                      << "";
    QTest::newRow("roles text of an object") << QByteArray(R"({"roles":"{\"a\":1}"})") << "roles"
                                             << "";
    QTest::newRow("roles as number") << QByteArray(R"({"roles":5})") << "roles"
                                     << "";
    // A null list is read as an empty one: 0, where an absent list would show -1.
    QTest::newRow("no role list") << QByteArray(R"({"lstRoles":null})") << "lstRoles"
                                  << "0";
    QTest::newRow("role list") << QByteArray(R"({"lstRoles":[{"id":1,"name":"Admin"}]})")
                               << "lstRoles"
                               << "1";
    // A bad role costs itself and not the user: of the two entries the object is kept and the
    // number is left out.
    QTest::newRow("role that is no object left out")
        << QByteArray(R"({"lstRoles":[1, {"id":1,"name":"Admin"}]})") << "lstRoles"
        << "1";
    QTest::newRow("role without name left out")
        << QByteArray(R"({"lstRoles":[{"id":1}]})") << "lstRoles"
        << "0";
    QTest::newRow("role list as text read as none")
        << QByteArray(R"({"lstRoles":"[]"})") << "lstRoles"
        << "0";
}

void TestUsersAndRoles::userReader()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QCOMPARE(userField(json, field), expected);
}

void TestUsersAndRoles::roleReader_data()
{
    QTest::addColumn<QByteArray>("json");
    // An empty expected text means a role that was read and holds no rights.
    QTest::addColumn<QString>("rights");

    // Puts the fragment after a comma, unless its first character is the end of the string: an
    // empty fragment would otherwise leave a trailing comma, which is no valid JSON.
    const auto withRights = [](const char* rights) {
        return QByteArray(R"({"id":1,"name":"Secrétaire")") + (*rights ? "," : "") + rights + "}";
    };
    QTest::newRow("array") << withRights(R"("rights":["menu.agenda","menu.general"])")
                           << "menu.agenda|menu.general";
    QTest::newRow("JSON text") << withRights(R"("rights":"[\"menu.agenda\"]")") << "menu.agenda";
    QTest::newRow("bare text") << withRights(R"("rights":"menu.agenda")") << "";
    // A number in a real array refuses the whole role, while the same list inside a JSON text, in
    // the next row, gives a role without rights.
    QTest::newRow("array with a number") << withRights(R"("rights":["menu.agenda",5])") << fails;
    QTest::newRow("JSON text with a number")
        << withRights(R"("rights":"[\"menu.agenda\",5]")") << "";
    QTest::newRow("JSON text of an object") << withRights(R"("rights":"{}")") << "";
    QTest::newRow("empty text") << withRights(R"("rights":"")") << "";
    QTest::newRow("number") << withRights(R"("rights":5)") << "";
    QTest::newRow("absent") << withRights("") << "";
    QTest::newRow("no id") << QByteArray(R"({"name":"Admin"})") << fails;
    QTest::newRow("id as text") << QByteArray(R"({"id":"1","name":"Admin"})") << fails;
    QTest::newRow("null name") << QByteArray(R"({"id":1,"name":null})") << fails;
    QTest::newRow("note as number") << withRights(R"("note":3)") << fails;
}

void TestUsersAndRoles::roleReader()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, rights);
    QString read;
    try {
        read = Role::fromJson(parse(json)).rights.join(QLatin1Char('|'));
    } catch (const JsonTypeError&) {
        read = fails;
    }
    QCOMPARE(read, rights);
}

void TestUsersAndRoles::roleTests_data()
{
    QTest::addColumn<std::optional<QList<Role>>>("roles");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<bool>("mayUseAgenda");
    QTest::addColumn<bool>("professional");

    using Roles = std::optional<QList<Role>>;
    QTest::newRow("no role list") << Roles() << false << false << false;
    QTest::newRow("no roles") << Roles(QList<Role>()) << false << false << false;
    // The role lists no rights, yet the user may use the agenda: the name Admin alone grants it.
    QTest::newRow("Admin") << Roles({ role("Admin") }) << true << true << false;
    QTest::newRow("admin in lower case") << Roles({ role("admin") }) << false << false << false;
    // The name has to match in case: ADMIN carries menu.general here, and the user still is no
    // administrator and gets no menu.agenda.
    QTest::newRow("ADMIN") << Roles({ role("ADMIN", { "menu.general" }) }) << false << false
                           << false;
    QTest::newRow("right listed") << Roles({ role("Secrétaire", { "menu.agenda" }) }) << false
                                  << true << false;
    QTest::newRow("right in other case")
        << Roles({ role("Secrétaire", { "menu.Agenda" }) }) << false << false << false;
    // The role that matters stands second, so a check of the first role alone would fail.
    QTest::newRow("Professional and another")
        << Roles({ role("Secrétaire"), role("Professional") }) << false << false << true;
    // Both Professional and Professionnel mark a professional. The name brings no rights with it:
    // the agenda is open here because the role lists it.
    QTest::newRow("Professionnel")
        << Roles({ role("Professionnel", { "menu.agenda" }) }) << false << true << true;
    QTest::newRow("professionnel in lower case")
        << Roles({ role("professionnel") }) << false << false << false;
    // A deleted role grants nothing: the drawer's entries go with it.
    QTest::newRow("deleted Admin") << Roles({ deletedRole("Admin") }) << false << false << false;
    QTest::newRow("deleted role with the right")
        << Roles({ deletedRole("Secrétaire", { "menu.agenda" }) }) << false << false << false;
    // Deletion is judged role by role: the deleted one no longer makes a professional, and the
    // other still grants the agenda.
    QTest::newRow("deleted Professionnel beside a role in use")
        << Roles({ deletedRole("Professionnel"), role("Secrétaire", { "menu.agenda" }) }) << false
        << true << false;
}

void TestUsersAndRoles::roleTests()
{
    QFETCH(std::optional<QList<Role>>, roles);
    QFETCH(bool, admin);
    QFETCH(bool, mayUseAgenda);
    QFETCH(bool, professional);
    const User user = userWith(roles);
    QCOMPARE(user.isAdmin(), admin);
    QCOMPARE(user.hasPermission(QStringLiteral("menu.agenda")), mayUseAgenda);
    QCOMPARE(user.isProfessional(), professional);
    // An administrator holds even the rights that no role lists.
    QCOMPARE(user.hasPermission(QStringLiteral("menu.unknown")), admin);
}

void TestUsersAndRoles::roleRoundTrip()
{
    Role written = role(QStringLiteral("Secrétaire"), { "menu.agenda", "menu.general" });
    written.idClient = 2;
    written.description = QStringLiteral("Accueil");
    written.isDeleted = 0;
    // One date is local with 250 ms, the other UTC with 1 ms, so the round trip covers both kinds
    // of zone and a fraction with leading zeros.
    written.createDate = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3, 250));
    written.updateDate = QDateTime(QDate(2024, 3, 6), QTime(10, 0, 0, 1), Qt::UTC);
    written.isnotModifiable = 1;
    const Json json = written.toJson();
    QCOMPARE(keysOf(json),
        QStringList({ "id", "id_client", "name", "description", "note", "is_deleted", "create_date",
            "update_date", "userid_create", "isnot_modifiable", "rights" }));
    QVERIFY(json["note"].is_null() && json["userid_create"].is_null());
    QCOMPARE(toQString(json["create_date"].get<std::string>()),
        QStringLiteral("2024-03-05T09:07:03.250"));
    const Role read = Role::fromJson(json);
    QVERIFY(read == written);
    // A fraction written without padding, as .1, would come back as 100 ms.
    QCOMPARE(read.updateDate->time().msec(), 1);
}

void TestUsersAndRoles::userCopyAndOutputs()
{
    User user = User::fromJson(parse(R"({"id":4,"id_client":2,"key":"jdupont",
        "value":"j@d.fr","note":"n","id_type":3,"remember_token":"s3cr3t-t0ken",
        "lstRoles":[{"id":1,"name":"Professional"}]})"));
    Contact person;
    person.firstname = QStringLiteral("Jean");
    // nullopt means keep: the roles survive a new contact here, and the contact survives new roles
    // below.
    const User withContact = user.copyWith(person, std::nullopt);
    QCOMPARE(withContact.contact->firstname, QStringLiteral("Jean"));
    QVERIFY(withContact.isProfessional());
    const User withRoles = withContact.copyWith(std::nullopt, QList<Role> { role("Admin") });
    QVERIFY(withRoles.isAdmin() && !withRoles.isProfessional());
    QCOMPARE(withRoles.contact->firstname, QStringLiteral("Jean"));

    // Only the base keys are written, and the token shows nowhere.
    const Json json = user.toJson();
    // The user holds a key, an e-mail address, a note and roles, and none of them appear, so
    // toJson does not give a row from which the user can be rebuilt.
    QCOMPARE(keysOf(json),
        QStringList(
            { "id", "id_client", "is_deleted", "create_date", "update_date", "userid_create" }));
    QVERIFY(!QString::fromStdString(json.dump()).contains(QStringLiteral("s3cr3t")));
    // The token is withheld from member(), although the row set it.
    QVERIFY(!user.member(QStringLiteral("rememberToken")).isValid());
    // Names here are those of the C++ members, not the JSON keys: email was read from value and
    // idType from id_type.
    QCOMPARE(user.member(QStringLiteral("email")).toString(), QStringLiteral("j@d.fr"));
    QCOMPARE(user.member(QStringLiteral("idType")).toInt(), 3);
    QCOMPARE(user.member(QStringLiteral("getFullname")).toString(), QStringLiteral("jdupont"));
}

void TestUsersAndRoles::permissionRules_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");
    // The text is cut at the dot, which takes the Z with it, so the date comes out without a zone;
    // the User reader keeps the Z.
    QTest::newRow("date cut at the dot")
        << QByteArray(R"({"create_date":"2024-03-05 09:07:03.000Z"})") << ".createDate"
        << "2024-03-05T09:07:03.000";
    // A number costs the date alone here; ServerSetting refuses a row whose date is a number.
    QTest::newRow("date as number")
        << QByteArray(R"({"update_date":5})") << ".updateDate" << absentMember;
    QTest::newRow("null tenant") << QByteArray(R"({"id_client":null})") << ".idClient"
                                 << "0";
    QTest::newRow("null deleted") << QByteArray(R"({"is_deleted":null})") << ".isDeleted"
                                  << "0";
    QTest::newRow("id kept absent") << QByteArray("{}") << ".id" << absentMember;
    QTest::newRow("action as number") << QByteArray(R"({"action":5})") << ".getFullname" << fails;
    QTest::newRow("name") << QByteArray(R"({"action":"menu.agenda","description":"Agenda"})")
                          << ".getFullname"
                          << "menu.agenda";
    QTest::newRow("no name") << QByteArray(R"({"description":"Agenda"})") << ".getFullname"
                             << "";
}

void TestUsersAndRoles::permissionRules()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, probe);
    QFETCH(QString, expected);
    QCOMPARE(readAndProbe(QStringLiteral("ActionPermission"), json, probe), expected);
}

void TestUsersAndRoles::permissionWriter()
{
    const QByteArray json = R"({"id":3,"id_client":0,"is_deleted":0,
        "create_date":"2024-03-05 09:07:03","update_date":"2024-03-05 09:07:03",
        "userid_create":1,"action":"menu.agenda","description":"Agenda"})";
    // Both sides go through dump, so line breaks in the literal do not matter while key order and
    // values do. The dates have to come back with a space, where Role writes a T.
    QCOMPARE(toQString(readAndWrite(QStringLiteral("ActionPermission"), json).dump()),
        toQString(parse(json).dump()));
}

AUMIRA_TEST(TestUsersAndRoles)
#include "tst_user.moc"

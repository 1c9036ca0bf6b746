/*
 * Runs the settings holder against a test server and follows the preferences through three places
 * that must agree: the state held in memory, the local file and the user's row in public.settings.
 * Before each test a new fixture is built, a user connected, a token given and the local settings
 * written, in that order. A test then plants a row or a fault on the server, calls the holder, and
 * compares state, file, last request and log lines. Rows are counted in many tests because
 * repeated, overlapping or unanswered saves must still end in a single row.
 */
#include "await_task.h"
#include "server_fixture.h"
#include "test_registry.h"

#include "data/models/user.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/signed_in_session.h"
#include "data/providers/unsaved_work_list.h"
#include "data/services/api_service.h"
#include "utils/helper.h"

#include <QFile>
#include <QTest>

#include <memory>

#include <nlohmann/json.hpp>

namespace {

// The same pair of ids goes into the connected user, the session token and the planted rows, so
// that the row belongs to the user who asks for it.
constexpr int syncTenant = 7;
constexpr int syncUserId = 5;

// The path is asked for on each call and the bytes are read afresh. A file that cannot be opened
// gives an empty array, which makes a comparison fail instead of stopping the run.
QByteArray fileText()
{
    QFile file(awaitTask(Helper::propertyFile()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Entries are inserted in the order written, which matters because tests compare the resulting
// file text as a whole. Keys are taken as Latin-1, values as ready QStrings, so accents belong in
// the values.
OrderedTextMap textMap(std::initializer_list<std::pair<const char*, QString>> entries)
{
    OrderedTextMap map;
    for (const auto& [key, value] : entries)
        map.insert(QString::fromLatin1(key), value);
    return map;
}

} // namespace

// The settings holder against the test server: the user's preferences row replacing the local
// settings at sign-in, and every later change written to the file, then to that row.
class TestSettingsSync : public QObject
{
    Q_OBJECT

private:
    // Filled by init() and emptied by cleanup(); the accessors below dereference it unchecked and
    // may be called only between the two.
    std::unique_ptr<ServerFixture> m_fixture;

    ServerFixture& fixture() { return *m_fixture; }
    SettingsNotifier2& settings() { return *fixture().container().appSettingsProvider(); }
    // Called anew at each check, so that the answer reflects the latest save or refresh.
    const SettingsState2& held() { return settings().state().value(); }

    // The settings travel as a JSON text inside a string member, not as a nested object. That lets
    // a test plant text that is not valid JSON at all.
    void seedRow(const Json& text)
    {
        fixture().server().store().insert("public.settings",
            { { "id", 9 }, { "id_client", syncTenant }, { "id_user", syncUserId },
                { "resource", "properties" }, { "is_deleted", 0 }, { "text", text } });
    }

    std::vector<Json> userRows()
    {
        std::vector<Json> rows;
        for (Json& row :
            fixture().server().store().list("public.settings", syncTenant, {}, std::nullopt)) {
            // The store has already filtered by tenant, and this narrows the rows to the user. A
            // row without id_user counts as user 0 and is left out.
            if (row.value("id_user", 0) == syncUserId)
                rows.push_back(std::move(row));
        }
        return rows;
    }

    // Gives the object member of the latest save request, or a JSON null when none was sent;
    // reading a member of that null with at() throws.
    Json lastSaved()
    {
        const auto call = fixture().server().lastCall("/object/save");
        return call ? Json::parse(call->body).at("object") : Json();
    }

    QString sessionToken()
    {
        return QString::fromStdString(fixture().server().sessions().open(syncTenant, syncUserId));
    }

    // Counts lines containing the text, with letter case respected, so a line that holds it twice
    // counts once.
    int logCount(const QString& text)
    {
        return static_cast<int>(fixture().logLines().filter(text).size());
    }

    // The local settings as the login window finds them, the server address included.
    void seedLocal()
    {
        const QString baseUrl = Helper::baseUrl();
        // This writes the local file only and sends no save, so call counts in the tests start
        // from zero. The order of the three keys is the one later checks expect.
        awaitTask(settings().saveSettingsOnLocalFile(textMap({ { "api.baseUrl", baseUrl },
            { "agenda.mode", QStringLiteral("week") }, { "theme", QStringLiteral("dark") } })));
    }

private slots:
    // The user and token come before the local settings, so each test starts signed in with
    // agenda.mode at week and a dark theme.
    void init()
    {
        m_fixture = std::make_unique<ServerFixture>();
        User user;
        user.id = syncUserId;
        user.idClient = syncTenant;
        user.key = QStringLiteral("marie");
        SignedInSession* session = fixture().container().signedInSession();
        session->setConnectedUser(user);
        // The token speaks for that user: the server answers a user's preferences to no other.
        fixture().signIn(syncTenant, syncUserId);
        seedLocal();
    }

    // Qt Test calls this after a failed test too, so server rows, planted faults and log lines do
    // not reach the next one.
    void cleanup() { m_fixture.reset(); }

    void signInReplacesTheLocalSettings()
    {
        seedRow(R"({"theme":"light","localeCode":"en"})");
        // At sign-in the token is not published yet: the refresh hands it to the server access.
        fixture().container().authNotifierProvider()->setState(std::nullopt);
        const QString token = sessionToken();

        // The login window takes the address in use before the server's settings replace the
        // local ones: the row holds no address, so afterwards the built-in one would be read.
        const QString baseUrl = Helper::baseUrl();
        awaitTask(settings().refreshSettingsFromServer(token));
        // The notifier holds no token at this point, so this header can only come from the token
        // passed to the refresh.
        QCOMPARE(fixture().server().lastCall("/object")->authorization,
            std::optional<std::string>("Bearer " + token.toStdString()));
        // The row replaces the local settings and is not merged into them: agenda.mode and
        // api.baseUrl from the seeded file are both gone.
        QCOMPARE(held().appSettings.toJsonText(),
            QStringLiteral(R"({"theme":"light","localeCode":"en"})"));
        QCOMPARE(held().appSettings.appTheme, AppTheme::light);
        QCOMPARE(held().serverSetting->id, std::optional<int>(9));
        QCOMPARE(fileText(), QByteArray(R"({"theme":"light","localeCode":"en"})"));
        QVERIFY(Helper::baseUrl() != baseUrl);
        QCOMPARE(logCount(QStringLiteral("New Settings saved")), 1);

        awaitTask(settings().saveSettingsLocalServer(
            textMap({ { "login.email", QStringLiteral("m@a.fr") }, { "api.baseUrl", baseUrl } })));
        QCOMPARE(Helper::baseUrl(), baseUrl);
        QCOMPARE(fixture().server().callCount("/object/save"), 1);
        const Json sent = lastSaved();
        // The id read at sign-in goes back with the save, which makes it an update of row 9 and
        // not a new row.
        QCOMPARE(sent.at("id").dump(), Json(9).dump());
        // Changed entries are added to those already held, and new keys follow the old ones in the
        // order passed. The file must hold exactly the same text as the server.
        QCOMPARE(sent.at("text").get<std::string>(),
            R"({"theme":"light","localeCode":"en","login.email":"m@a.fr","api.baseUrl":")"
                + baseUrl.toStdString() + R"("})");
        QCOMPARE(fileText().toStdString(), sent.at("text").get<std::string>());
        QCOMPARE(userRows().size(), std::size_t(1));
        QCOMPARE(
            logCount(QStringLiteral("✅ Mise à jour réussie pour : login.email, api.baseUrl")), 1);
        QCOMPARE(logCount(QStringLiteral("✅ Tout est synchronisé")), 1);
    }

    void signInRowWithoutText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error"); // what the decoding error says; empty for none
        // Empty text counts as having no preferences and logs nothing, while the other rows must
        // each log one decoding error.
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("not JSON") << QStringLiteral("{oops") << "parse error";
        QTest::newRow("not an object")
            << QStringLiteral("[1,2]") << "le texte n'est pas un objet JSON";
        // Another user may write this row: read whole, it would overflow the stack.
        QTest::newRow("a value nested 200,000 levels")
            << "{\"a\": " + QString(200000, '[') + QString(200000, ']') + "}"
            << "nest deeper than 256 levels";
    }
    void signInRowWithoutText()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        seedRow(text.toStdString());
        awaitTask(settings().refreshSettingsFromServer(sessionToken()));
        // A row whose text is unusable still replaces the local settings, here by an empty object.
        // This differs from a missing row or a failed read, after which local entries are kept.
        QCOMPARE(fileText(), QByteArray("{}"));
        QCOMPARE(held().appSettings.rawSettings.size(), 0);
        const QStringList failures = fixture().logLines().filter(
            QStringLiteral("Erreur lors du décodage du JSON settings : "));
        QCOMPARE(failures.size(), error.isEmpty() ? 0 : 1);
        if (!error.isEmpty())
            QVERIFY2(failures.first().contains(error), qPrintable(failures.first()));
    }

    // Without a row, the user keeps the local settings but the last session's professional,
    // language and look, which go back to their defaults; a failed read keeps them all.
    void signInWithoutRowOrServerKeepsTheLocalSettings()
    {
        // Adds a language and a professional to the seeded entries; with the seeded theme, these
        // are the three keys expected to disappear when the user has no row.
        awaitTask(
            settings().saveSettingsOnLocalFile(textMap({ { "localeCode", QStringLiteral("es") },
                { "professionalId", QStringLiteral("12") } })));
        awaitTask(settings().refreshSettingsFromServer(sessionToken()));
        QCOMPARE(
            held().appSettings.rawSettings.keys(), QStringList({ "api.baseUrl", "agenda.mode" }));
        QCOMPARE(held().appSettings.appTheme, AppSettings().appTheme);
        const QByteArray before = fileText();
        // Only the end of the file is compared, as the address in front of it depends on the
        // running test server.
        QVERIFY2(before.endsWith(R"(,"agenda.mode":"week"})"), before.constData());
        QVERIFY(!held().serverSetting);

        // A light theme is set locally so that it differs from the dark one in the row planted
        // next; applying that row by mistake would show in the file.
        awaitTask(
            settings().saveSettingsOnLocalFile(textMap({ { "theme", QStringLiteral("light") } })));
        const QByteArray beforeFailure = fileText();
        seedRow(R"({"theme":"dark"})");
        // The row exists by now, so the status 500 alone decides the outcome: the file stays byte
        // for byte and no row is held.
        fixture().server().failNext("/object", 500);
        awaitTask(settings().refreshSettingsFromServer(sessionToken()));
        QCOMPARE(fileText(), beforeFailure);
        QVERIFY(!held().serverSetting);
        QCOMPARE(logCount(QStringLiteral("Erreur synchro : ")), 1);
    }

    void firstSaveCreatesTheRowAndLaterSavesUpdateIt_data()
    {
        QTest::addColumn<bool>("replyCarriesTheRow");
        QTest::newRow("id from the reply") << true;
        QTest::newRow("id read again") << false;
    }
    // Covers both ways of learning the id of a new row: from the save reply, or by reading the row
    // again when the reply carries none.
    void firstSaveCreatesTheRowAndLaterSavesUpdateIt()
    {
        QFETCH(bool, replyCarriesTheRow);
        if (!replyCarriesTheRow) {
            // The server stores the row but answers only that it succeeded.
            fixture().server().store().insert("public.settings",
                { { "id", 31 }, { "id_client", syncTenant }, { "id_user", syncUserId },
                    { "resource", "properties" }, { "is_deleted", 0 } });
            // The holder has not read the planted row, so it still sends id 0. With nothing but a
            // success flag in the reply, it has to find id 31 by asking the server.
            fixture().server().replyNext(
                "/object/save", { 200, R"({"type":"save","success":true,"message":"ok"})" });
        }
        awaitTask(settings().saveSettingsLocalServer(
            textMap({ { "agenda.mode", QStringLiteral("day") } })));
        const Json first = lastSaved();
        // Id 0 marks a row that the client does not know yet. The name is sent as null, although
        // the row held afterwards has one made from the user's key.
        QCOMPARE(first.at("id").dump(), Json(0).dump());
        QCOMPARE(first.at("id_client").dump(), Json(syncTenant).dump());
        QCOMPARE(first.at("id_user").dump(), Json(syncUserId).dump());
        QCOMPARE(first.at("resource").dump(), Json("properties").dump());
        QCOMPARE(first.at("name").dump(), Json(nullptr).dump());
        QCOMPARE(logCount(QStringLiteral("✅ Configuration sauvegardée sur le serveur.")), 1);

        QVERIFY(held().serverSetting->id > 0);
        if (!replyCarriesTheRow)
            QCOMPARE(held().serverSetting->id, std::optional<int>(31));
        QCOMPARE(held().serverSetting->name,
            std::optional<QString>(QStringLiteral("Préférences de marie")));
        // Copied before the next save, so the comparison uses the id from the first save and not
        // whatever the holder has by then.
        const int rowId = *held().serverSetting->id;

        awaitTask(settings().saveSettingsLocalServer(
            textMap({ { "agenda.mode", QStringLiteral("room") } })));
        const Json second = lastSaved();
        // The second save must address the row from the first one; sending 0 again would ask for
        // another row.
        QCOMPARE(second.at("id").dump(), Json(rowId).dump());
        QCOMPARE(second.at("resource_name").dump(), Json("marie").dump());
        QCOMPARE(userRows().size(), std::size_t(1));
        QCOMPARE(userRows().front().at("id").dump(), Json(rowId).dump());
        QVERIFY(userRows().front().at("text").get<std::string>().find(R"("agenda.mode":"room")")
            != std::string::npos);
    }

    // The first save of the row is stored but its reply is lost, however often it is sent: the
    // preferences are unsaved work until a save is confirmed; the next save, of the same value or
    // another, stores no second row, and the row held takes the stored row's id, which later
    // saves update.
    void aLostReplyStoresOneRowAndKeepsItsId_data()
    {
        QTest::addColumn<QString>("next");
        QTest::newRow("the same value again") << "day";
        QTest::newRow("another value") << "room";
    }
    void aLostReplyStoresOneRowAndKeepsItsId()
    {
        QFETCH(QString, next);
        // The count is set far above one so that repeated sendings lose their replies too. It
        // stays in force until answerNormally() is called, which therefore has to come before the
        // next save.
        fixture().server().loseReplyAfterWriteNext("/object/save", 1000);
        awaitTask(settings().saveSettingsLocalServer(
            textMap({ { "agenda.mode", QStringLiteral("day") } })));
        // The write did reach the server, yet no success may be logged, as the client cannot know
        // it.
        QCOMPARE(userRows().size(), std::size_t(1));
        QCOMPARE(logCount(QStringLiteral("✅ Configuration sauvegardée sur le serveur.")), 0);
        UnsavedWorkList* work = fixture().container().unsavedWork();
        QCOMPARE(work->unsavedNames(), QStringList { "vos préférences" });
        fixture().server().answerNormally("/object/save");

        // For the row repeating "day" the value is already the local one. It must be sent all the
        // same, since the earlier save was never confirmed; dropping it as unchanged would leave
        // the preferences listed as unsaved.
        awaitTask(settings().saveSettingsLocalServer(textMap({ { "agenda.mode", next } })));
        QCOMPARE(userRows().size(), std::size_t(1));
        QVERIFY(work->unsavedNames().isEmpty());
        const Json stored = userRows().front();
        // The holder takes over the id of the row stored by the unanswered save, and the last save
        // below is sent with it.
        QCOMPARE(held().serverSetting->id, std::optional<int>(stored.at("id").get<int>()));
        QVERIFY(stored.at("text").get<std::string>().find(
                    "\"agenda.mode\":\"" + next.toStdString() + "\"")
            != std::string::npos);

        awaitTask(settings().saveSettingsLocalServer(
            textMap({ { "agenda.mode", QStringLiteral("week") } })));
        QCOMPARE(userRows().size(), std::size_t(1));
        QCOMPARE(lastSaved().at("id").dump(), stored.at("id").dump());
    }

    void unchangedEntriesAreDropped()
    {
        // The seeded value is already week, so nothing differs and no request may leave, in
        // contrast to the unconfirmed save in the previous test.
        awaitTask(settings().saveSettingsLocalServer(
            textMap({ { "agenda.mode", QStringLiteral("week") } })));
        QCOMPARE(fixture().server().callCount("/object/save"), 0);
        QCOMPARE(
            logCount(QStringLiteral("ℹ️ Aucune modification détectée, sauvegarde annulée.")),
            1);

        // Only the entries that change are reported; a new key goes to the end of the file.
        awaitTask(
            settings().saveSettingsLocalServer(textMap({ { "agenda.mode", QStringLiteral("week") },
                { "professionalId", QStringLiteral("12") } })));
        QVERIFY(fileText().endsWith(R"("professionalId":"12"})"));
        QCOMPARE(logCount(QStringLiteral("✅ Mise à jour réussie pour : professionalId")), 1);
    }

    void changesMadeDuringASaveAreAllKept_data()
    {
        QTest::addColumn<bool>("rowExists");
        QTest::newRow("first save creates the row") << false;
        QTest::newRow("row already on the server") << true;
    }
    void changesMadeDuringASaveAreAllKept()
    {
        QFETCH(bool, rowExists);
        // With a row in place all three changes are updates. Without one, they overlap with its
        // creation, and each could store a row of its own if sent with id 0.
        if (rowExists)
            awaitTask(settings().saveSettingsLocalServer(
                textMap({ { "agenda.mode", QStringLiteral("day") } })));
        // Three changes one after the other, none waiting for the one before.
        QCoro::Task<> first
            = settings().saveSettingsLocalServer(textMap({ { "theme", QStringLiteral("light") } }));
        // A QCoro task starts running when it is called, not when it is awaited, so this change is
        // made while the first may still be waiting for the server.
        QCoro::Task<> second = settings().saveSettingsLocalServer(
            textMap({ { "professionalId", QStringLiteral("12") } }));
        QCoro::Task<> third = settings().removeSettingLocalServer(QStringLiteral("agenda.mode"));
        // Checked before any task is awaited: the change shows in memory at once and does not
        // depend on the server's answer.
        QCOMPARE(held().appSettings.appTheme, AppTheme::light);
        // The tasks can only be moved, so each is handed over to be waited for; all three must be
        // finished before file and row are compared.
        awaitTask(std::move(first));
        awaitTask(std::move(second));
        awaitTask(std::move(third));

        // File and row must both show the sum of the changes: a light theme, professional 12 and
        // no agenda.mode. A save built from outdated settings would lose one of them or bring the
        // removed key back.
        for (const QByteArray& text : { fileText(),
                 QByteArray::fromStdString(userRows().front().at("text").get<std::string>()) }) {
            QVERIFY2(text.contains(R"("theme":"light")"), text.constData());
            QVERIFY2(text.contains(R"("professionalId":"12")"), text.constData());
            QVERIFY2(!text.contains("agenda.mode"), text.constData());
        }
        QCOMPARE(userRows().size(), std::size_t(1));
    }

    void refusedOrFailedServerSaveKeepsTheLocalFile_data()
    {
        QTest::addColumn<int>("failure"); // 0 not successful, 1 status 500, 2 server down
        QTest::newRow("reply not successful") << 0;
        QTest::newRow("server error") << 1;
        QTest::newRow("server down") << 2;
    }
    void refusedOrFailedServerSaveKeepsTheLocalFile()
    {
        QFETCH(int, failure);
        // The status is 200 here, so the refusal lies only in the success flag of the body;
        // looking at the status alone would miss it.
        if (failure == 0)
            fixture().server().replyNext("/object/save",
                { 200, R"({"type":"save","success":false,"message":"refusé","data":null})" });
        else if (failure == 1)
            fixture().server().failNext("/object/save", 500);
        else
            fixture().server().stop();
        // Awaited without expecting an exception: a server failure is logged and does not reach
        // the caller.
        awaitTask(
            settings().saveSettingsLocalServer(textMap({ { "theme", QStringLiteral("light") } })));
        // The change stays in the file and in memory in all three cases, so the user keeps it
        // although the server does not have it.
        QVERIFY(fileText().contains(R"("theme":"light")"));
        QCOMPARE(held().appSettings.appTheme, AppTheme::light);
        QCOMPARE(logCount(QStringLiteral("✅ Configuration sauvegardée sur le serveur.")), 0);
        QCOMPARE(logCount(QStringLiteral("✅ Tout est synchronisé")), 0);
        // Exactly one error line is expected for each kind of failure, and neither success message
        // may appear beside it.
        QCOMPARE(logCount(QStringLiteral("❌ Erreur lors de la sauvegarde serveur : ")), 1);
    }
};

AUMIRA_TEST(TestSettingsSync)
#include "tst_settings_sync.moc"

/*
 * Checks how local settings go from stored text to typed values and back to disk, in three layers:
 * readers for single values, AppSettings built from JSON, and the service that loads and saves the
 * file. Value rules are mostly held in data tables, one row per case, with the test body applying
 * the same call to each row. The service tests prepare a temporary folder, run the asynchronous
 * load or save through awaitTask, then compare the bytes left on disk. Content that cannot be used
 * leads to defaults while its original bytes are kept beside the file. One test goes through the
 * container's settings holder, to see that a single bad value does not cost the others.
 */
#include "await_task.h"
#include "log_capture.h"
#include "settings_files.h"
#include "temp_folders.h"
#include "test_environment.h"
#include "test_registry.h"

#include "data/models/app_settings.h"
#include "data/models/read_errors.h"
#include "data/providers/app_container.h"
#include "data/providers/settings_notifier2.h"
#include "data/services/app_exception.h"
#include "data/services/settings_parser.h"
#include "data/services/settings_service.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <nlohmann/json.hpp>

namespace { } // namespace

// Pins the conversion rules of the three readers. The int and double readers give the caller's
// default for input they cannot use, whereas the bool reader turns unrecognised text into false
// whatever the default is.
class SettingsParserTest : public QObject
{
    Q_OBJECT
private slots:
    // One table serves all three readers. The value column is a QVariant because the result
    // depends on the stored type as well as the content: the text "7.9" becomes 7, but the real
    // 12.5 is refused as an int.
    void readers_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("defaultValue");
        QTest::addColumn<QVariant>("expected");
        // An invalid QVariant plays the part of a setting that has no value, the case in which
        // each reader returns its default.
        const QVariant absent;
        QTest::newRow("int from integer")
            << "int" << QVariant(1000) << QVariant(400) << QVariant(1000);
        QTest::newRow("int from decimal text")
            << "int" << QVariant("1000.0") << QVariant(400) << QVariant(1000);
        QTest::newRow("int from whole text")
            << "int" << QVariant("12") << QVariant(0) << QVariant(12);
        QTest::newRow("int truncates") << "int" << QVariant("7.9") << QVariant(0) << QVariant(7);
        // Tells truncation from rounding down: -7.9 gives -7, where a floor would give -8.
        QTest::newRow("int truncates toward zero")
            << "int" << QVariant("-7.9") << QVariant(0) << QVariant(-7);
        QTest::newRow("int from no number")
            << "int" << QVariant("wide") << QVariant(400) << QVariant(400);
        // The default 400 is expected and not 12, so a real is not quietly cut to an integer.
        QTest::newRow("int from real") << "int" << QVariant(12.5) << QVariant(400) << QVariant(400);
        QTest::newRow("int from boolean")
            << "int" << QVariant(true) << QVariant(400) << QVariant(400);
        // 1e12 is a valid number but lies beyond the 32-bit maximum of 2147483647; the default is
        // returned instead of a wrapped or clamped value.
        QTest::newRow("int out of range")
            << "int" << QVariant("1e12") << QVariant(400) << QVariant(400);
        QTest::newRow("int absent") << "int" << absent << QVariant(750) << QVariant(750);
        QTest::newRow("double from integer")
            << "double" << QVariant(85) << QVariant(1.0) << QVariant(85.0);
        QTest::newRow("double from text")
            << "double" << QVariant("85.5") << QVariant(1.0) << QVariant(85.5);
        QTest::newRow("double from blank-padded text")
            << "double" << QVariant(" 2.5 ") << QVariant(1.0) << QVariant(2.5);
        QTest::newRow("double from no number")
            << "double" << QVariant("tall") << QVariant(85.0) << QVariant(85.0);
        // False must not pass as 0.0; the default 85.0 shows that booleans are refused as numbers.
        QTest::newRow("double from boolean")
            << "double" << QVariant(false) << QVariant(85.0) << QVariant(85.0);
        QTest::newRow("double absent") << "double" << absent << QVariant(85.0) << QVariant(85.0);
        QTest::newRow("bool from boolean")
            << "bool" << QVariant(true) << QVariant(false) << QVariant(true);
        // Letter case is ignored for the word true, so "True" and "TRUE" both count.
        QTest::newRow("bool from True")
            << "bool" << QVariant("True") << QVariant(false) << QVariant(true);
        QTest::newRow("bool from TRUE")
            << "bool" << QVariant("TRUE") << QVariant(false) << QVariant(true);
        // The default is true here on purpose: a result of false proves that "1" was read as a
        // false text and did not fall back to the default. The rows for "yes" and the empty text
        // work the same way.
        QTest::newRow("bool from 1")
            << "bool" << QVariant("1") << QVariant(true) << QVariant(false);
        QTest::newRow("bool from yes")
            << "bool" << QVariant("yes") << QVariant(true) << QVariant(false);
        QTest::newRow("bool from empty text")
            << "bool" << QVariant("") << QVariant(true) << QVariant(false);
        QTest::newRow("bool from integer")
            << "bool" << QVariant(1) << QVariant(false) << QVariant(false);
        QTest::newRow("bool absent") << "bool" << absent << QVariant(true) << QVariant(true);
    }
    // Both sides are converted to the reader's own type before comparing. Any reader name other
    // than int or double ends in the bool branch, so a misspelt name in the table would test the
    // wrong function.
    void readers()
    {
        QFETCH(QString, reader);
        QFETCH(QVariant, value);
        QFETCH(QVariant, defaultValue);
        QFETCH(QVariant, expected);
        if (reader == QLatin1String("int"))
            QCOMPARE(SettingsParser::parseInt(value, defaultValue.toInt()), expected.toInt());
        else if (reader == QLatin1String("double"))
            QCOMPARE(
                SettingsParser::parseDouble(value, defaultValue.toDouble()), expected.toDouble());
        else
            QCOMPARE(SettingsParser::parseBool(value, defaultValue.toBool()), expected.toBool());
    }

    // Called without a default, parseBool uses false for an absent value.
    void boolDefaultsToFalse() { QCOMPARE(SettingsParser::parseBool(QVariant()), false); }
};

// Covers AppSettings as a value built from JSON: how members become text, how a theme name is
// resolved, and which input is refused outright as opposed to replaced by a default.
class AppSettingsTest : public QObject
{
    Q_OBJECT
private slots:
    // Members keep the form JSON gives them: 1000.0 stays "1000.0" and does not shrink to "1000",
    // and an object becomes compact JSON. A text comes without its quotes, and null reads as the
    // word "null", not as an absent key.
    void readsEveryMemberAsText_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("integer") << R"({"k":400})"
                                 << "400";
        QTest::newRow("real") << R"({"k":1000.0})"
                              << "1000.0";
        QTest::newRow("boolean") << R"({"k":true})"
                                 << "true";
        QTest::newRow("null") << R"({"k":null})"
                              << "null";
        QTest::newRow("object") << R"({"k":{"a":1}})"
                                << R"({"a":1})";
        QTest::newRow("text") << R"({"k":"été"})"
                              << "été";
    }
    void readsEveryMemberAsText()
    {
        QFETCH(QString, json);
        QFETCH(QString, expected);
        const AppSettings settings = AppSettings::fromJson(Json::parse(json.toStdString()));
        QCOMPARE(settings.get(QStringLiteral("k")), expected);
    }

    // Theme names are matched with their exact letter case, so "Light" is unknown and gives dark,
    // as do an absent and a null theme.
    void theme_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<AppTheme>("expected");
        QTest::newRow("light") << R"({"theme":"light"})" << AppTheme::light;
        QTest::newRow("blueTech") << R"({"theme":"blueTech"})" << AppTheme::blueTech;
        QTest::newRow("unknown name") << R"({"theme":"Light"})" << AppTheme::dark;
        QTest::newRow("absent") << R"({})" << AppTheme::dark;
        QTest::newRow("null") << R"({"theme":null,"localeCode":null})" << AppTheme::dark;
    }
    void theme()
    {
        QFETCH(QString, json);
        QFETCH(AppTheme, expected);
        QCOMPARE(AppSettings::fromJson(Json::parse(json.toStdString())).appTheme, expected);
    }

    // Both rows have an array at the root. That is where fromJson throws; a wrong type inside an
    // object is handled by the fallback tested below.
    void rejectsNonTextThemeOrLocale_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("not an object") << R"(["theme"])";
        QTest::newRow("a list") << R"([1, 2])";
    }
    void rejectsNonTextThemeOrLocale()
    {
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(
            JsonTypeError, AppSettings::fromJson(Json::parse(json.toStdString())));
    }

    // A theme or language of another type than text reads as its default alone, named in
    // resetKeys; every other setting stays as read.
    void unreadableThemeOrLocaleFallsBackAlone_data()
    {
        // Each row also carries a valid login.email, which must survive the reset of its
        // neighbour.
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("key");
        QTest::newRow("theme as number") << R"({"theme":1,"login.email":"a@b.c"})"
                                         << "theme";
        QTest::newRow("localeCode as boolean") << R"({"localeCode":true,"login.email":"a@b.c"})"
                                               << "localeCode";
        QTest::newRow("theme as object") << R"({"theme":{},"login.email":"a@b.c"})"
                                         << "theme";
    }
    void unreadableThemeOrLocaleFallsBackAlone()
    {
        QFETCH(QString, json);
        QFETCH(QString, key);
        const AppSettings settings = AppSettings::fromJson(Json::parse(json.toStdString()));
        QCOMPARE(settings.resetKeys, QStringList { key });
        // The unreadable member is dropped from the raw settings and not kept there as text,
        // leaving the e-mail as the only key.
        QCOMPARE(settings.rawSettings.keys(), QStringList { "login.email" });
        QCOMPARE(settings.appTheme, AppTheme::dark);
    }

    void getGivesDefaultForAbsentKey()
    {
        const AppSettings settings;
        // QString equality does not tell a null string from an empty one, so this check accepts
        // either for an absent key without a default.
        QCOMPARE(settings.get(QStringLiteral("login.email")), QString());
        QCOMPARE(settings.get(QStringLiteral("agenda.mode"), QStringLiteral("week")),
            QStringLiteral("week"));
        // The dark theme of a default object is not written out: only raw entries reach the text,
        // and there are none.
        QCOMPARE(settings.toJsonText(), QStringLiteral("{}"));
    }
};

// Runs the service on a real file. Each test sets up its own temporary folders before the service
// is used, so that no load or save meets the file of another test.
class SettingsServiceTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanStartWritesEmptyObject()
    {
        TempUserFolders folders;
        // The capture has to be in place before loading starts, or the message counted below would
        // be missed.
        LogCapture log;
        SettingsService service;
        const AppSettings settings = awaitTask(service.loadSettings());
        QCOMPARE(settings.appTheme, AppTheme::dark);
        QVERIFY(settings.rawSettings.isEmpty());
        // Loading has a side effect: when no file exists, one holding an empty object is created.
        QCOMPARE(readFile(settingsPath(folders)), QByteArray("{}"));
        QCOMPARE(
            log.count(QStringLiteral("Settings file not found. Creating default settings.")), 1);
    }

    void emptyFileIsRewrittenAsEmptyObject()
    {
        TempUserFolders folders;
        // A file of zero bytes is not valid JSON, yet it is treated as having no settings and is
        // replaced by an empty object.
        writeFile(settingsPath(folders), QByteArray());
        SettingsService service;
        QVERIFY(awaitTask(service.loadSettings()).rawSettings.isEmpty());
        QCOMPARE(readFile(settingsPath(folders)), QByteArray("{}"));
    }

    void readsFileInItsKeyOrder()
    {
        TempUserFolders folders;
        writeFile(settingsPath(folders),
            R"({"theme":"light","loginPrefWidth":520.0,"api.baseUrl":"/api"})");
        SettingsService service;
        const AppSettings settings = awaitTask(service.loadSettings());
        QCOMPARE(settings.appTheme, AppTheme::light);
        // These keys are not in alphabetical order, so the comparison fails if the file is read
        // through a container that sorts them.
        QCOMPARE(
            settings.rawSettings.keys(), QStringList({ "theme", "loginPrefWidth", "api.baseUrl" }));
        QCOMPARE(settings.get(QStringLiteral("loginPrefWidth")), QStringLiteral("520.0"));
    }

    void corruptFileGivesDefaultsAndIsKept_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("invalid JSON") << QByteArray("{\"theme\":\"light\",");
        QTest::newRow("not an object") << QByteArray(R"(["theme"])");
        // Reading it whole would overflow the stack when the value is written back as text.
        QTest::newRow("a value nested 50,000 levels")
            << "{\"a\":" + QByteArray(50000, '[') + QByteArray(50000, ']') + "}";
    }
    void corruptFileGivesDefaultsAndIsKept()
    {
        QFETCH(QByteArray, content);
        TempUserFolders folders;
        const QString path = settingsPath(folders);
        writeFile(path, content);
        LogCapture log;
        SettingsService service;

        const AppSettings settings = awaitTask(service.loadSettings());
        QCOMPARE(settings.appTheme, AppTheme::dark);
        QVERIFY(settings.rawSettings.isEmpty());
        // The unusable file itself stays untouched; writing defaults over it would destroy what
        // the user might still recover. The copy beside it holds the same bytes.
        QCOMPARE(readFile(path), content);
        QCOMPARE(readFile(path + QStringLiteral(".corrupt")), content);
        // The log line is matched by its fixed beginning and end, since the part between them
        // depends on what went wrong with each row.
        QCOMPARE(log.count(QStringLiteral("Error loading settings: ")), 1);
        QCOMPARE(log.count(QStringLiteral(". Returning default settings.")), 1);
        QCOMPARE(log.count(QStringLiteral("properties.json.corrupt")), 1);
    }

    // One unreadable setting: the e-mail, client code and server address are kept, and the file
    // is kept aside as well (the root view tells the user, see TestRootView).
    void oneUnreadableSettingKeepsTheRest()
    {
        TestEnvironment env;
        const QByteArray content = R"({"theme":5,"login.email":"a@b.c","login.clientCode":"C42",)"
                                   R"("api.baseUrl":"https://serveur.example/api"})";
        const QString path = settingsPath(env.folders());
        // The file is written before the holder is asked for, so that the load waited for below
        // finds it.
        writeFile(path, content);
        SettingsNotifier2* holder = env.container().appSettingsProvider();
        // The holder loads asynchronously; this macro keeps the event loop running until loading
        // ends or the time limit passes. The state's value is read only after that.
        QTRY_VERIFY(!holder->state().isLoading());
        const AppSettings& settings = holder->state().value().appSettings;
        QCOMPARE(settings.get(QStringLiteral("login.email")), QStringLiteral("a@b.c"));
        QCOMPARE(settings.get(QStringLiteral("login.clientCode")), QStringLiteral("C42"));
        QCOMPARE(settings.get(QStringLiteral("api.baseUrl")),
            QStringLiteral("https://serveur.example/api"));
        QCOMPARE(settings.appTheme, AppTheme::dark);
        QCOMPARE(readFile(path + QStringLiteral(".corrupt")), content);
        QCOMPARE(settings.resetKeys, QStringList { "theme" });
    }

    void saveWritesCompactJsonInKeyOrder()
    {
        TempUserFolders folders;
        SettingsService service;
        const AppSettings settings(AppTheme::light,
            { { QStringLiteral("theme"), QStringLiteral("light") },
                { QStringLiteral("a"), QStringLiteral("é \"q\"") } });
        awaitTask(service.saveLocalSettings(settings));
        const QByteArray expected = "{\"theme\":\"light\",\"a\":\"é \\\"q\\\"\"}";
        QCOMPARE(readFile(settingsPath(folders)), expected);
    }

    void failedWriteIsPassedOn()
    {
        TempUserFolders folders;
        // A folder in the file's place cannot be written over.
        QVERIFY(QDir().mkpath(settingsPath(folders)));
        SettingsService service;
        // A failed save reaches the caller as an exception, unlike a failed load, which ends in
        // defaults. The empty braces stand for default settings, as the content does not matter
        // here.
        QVERIFY_THROWS_EXCEPTION(AppException, awaitTask(service.saveLocalSettings({})));
    }
};

// All three classes are registered singly, while one moc include after their definitions serves
// them together.
AUMIRA_TEST(SettingsParserTest)
AUMIRA_TEST(AppSettingsTest)
AUMIRA_TEST(SettingsServiceTest)

#include "tst_settings_file.moc"

/*
 * Checks the two sources of displayed text: the bundled .properties files, read through
 * LanguageProperties and cached by Helper, and the generated S catalogues. The first class tests
 * parsing and lookup on plain values, then compares the bundled files with each other. The second
 * goes through Helper with an AppContainer whose locale provider chooses the language. The third
 * asks the catalogues directly and through S::of(). Helper's cache and the container reference are
 * shared by the whole process, so tests that touch them must put them back.
 */
#include "await_task.h"
#include "log_capture.h"
#include "temp_folders.h"
#include "test_registry.h"

#include "data/providers/app_container.h"
#include "data/providers/locale_notifier.h"
#include "generated/s.h"
#include "utils/bundled_assets.h"
#include "utils/helper.h"
#include "utils/language_properties.h"

#include <QFile>
#include <QLocale>
#include <QSet>
#include <QTest>

#include <stdexcept>

using Texts = QHash<QString, QString>;

namespace {
// Gives the parsed texts of one bundled language. A file that cannot be opened gives an empty
// hash, so callers must check for emptiness before they trust a comparison.
Texts languageFile(const QString& code)
{
    // The ":/" path resolves only once the resources are registered, so this comes before the
    // open.
    BundledAssets::ensureLoaded();
    QFile file(QStringLiteral(":/assets/lang_") + code + QStringLiteral(".properties"));
    return file.open(QIODevice::ReadOnly) ? LanguageProperties::parse(file.readAll()) : Texts();
}
} // namespace

class LanguageFileTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row is a whole file content and the exact hash it must give, so an extra key fails as
    // much as a missing one.
    void parsesLines_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Texts>("expected");
        // The line is cut at its first "=" only: the key is "menu.agenda" and the value keeps the
        // second "=". Blanks at both ends and around the cut go away.
        QTest::newRow("blanks around the first = only")
            << QByteArray("  menu.agenda = Agenda = Planning  ")
            << Texts { { "menu.agenda", "Agenda = Planning" } };
        QTest::newRow("comments, blank lines and lines without =") << QByteArray(
            "# comment=1\n! other=2\n\n   \nno equals sign\nk=v") << Texts { { "k", "v" } };
        // An empty key is kept as a key, not skipped like a line without "=".
        QTest::newRow("line starting with =")
            << QByteArray("=rest of line") << Texts { { "", "rest of line" } };
        QTest::newRow("later key wins")
            << QByteArray("k=first\nk=second") << Texts { { "k", "second" } };
        // CR LF must count as one line end, and a lone CR as one too.
        QTest::newRow("CR LF, CR and LF")
            << QByteArray("a=1\r\nb=2\rc=3\nd=4")
            << Texts { { "a", "1" }, { "b", "2" }, { "c", "3" }, { "d", "4" } };
        // A backslash at the end of a line does not join it to the next one, unlike in Java's
        // properties format.
        QTest::newRow("backslashes kept") << QByteArray("path=C:\\docs\\\nnext=x")
                                          << Texts { { "path", "C:\\docs\\" }, { "next", "x" } };
        // The literal is split before the "a" because a hex escape would otherwise take that
        // letter as another digit.
        QTest::newRow("UTF-8") << QByteArray("k=Contrase\xc3\xb1"
                                             "a")
                               << Texts { { "k", QStringLiteral("Contraseña") } };
        // The byte F1 followed by "a" is not valid UTF-8, so the content is read as Latin-1, where
        // F1 is "ñ".
        QTest::newRow("Latin-1 when not UTF-8") << QByteArray("k=Contrase\xf1"
                                                              "a")
                                                << Texts { { "k", QStringLiteral("Contraseña") } };
    }
    void parsesLines()
    {
        QFETCH(QByteArray, content);
        QFETCH(Texts, expected);
        QCOMPARE(LanguageProperties::parse(content), expected);
    }

    // Rows follow the order of the search: the file's text, then the built-in fallback for the
    // language, then the key itself.
    void lookupChain_data()
    {
        QTest::addColumn<Texts>("file");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const Texts none;
        const Texts french { { "login_btn", "Connexion" } };
        QTest::newRow("empty key") << french << "fr"
                                   << ""
                                   << "";
        QTest::newRow("from the file") << french << "fr"
                                       << "login_btn"
                                       << "Connexion";
        QTest::newRow("fallback without a file") << none << "es"
                                                 << "login_btn" << QStringLiteral("Iniciar Sesión");
        // A file that lacks the key does not end the search: "user.key" is absent from the hash
        // and still gets its French fallback.
        QTest::newRow("fallback beside the file") << french << "fr"
                                                  << "user.key"
                                                  << "Utilisateur";
        QTest::newRow("key itself") << none << "en"
                                    << "menu.agenda"
                                    << "menu.agenda";
        QTest::newRow("no fallback for the language") << none << "de"
                                                      << "login_btn"
                                                      << "login_btn";
    }
    void lookupChain()
    {
        QFETCH(Texts, file);
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(LanguageProperties::lookup(file, language, key), expected);
    }

    // A key present in one language only would show as a raw key in the others, so the three key
    // sets must be equal.
    void languageFilesDefineTheSameKeysAndTheFallbackKeys()
    {
        const Texts fr = languageFile(QStringLiteral("fr"));
        const Texts en = languageFile(QStringLiteral("en"));
        const Texts es = languageFile(QStringLiteral("es"));
        // Without this check, three files that failed to load would compare equal as empty sets.
        QVERIFY(!fr.isEmpty());
        const QSet<QString> keys(fr.keyBegin(), fr.keyEnd());
        QCOMPARE(QSet<QString>(en.keyBegin(), en.keyEnd()), keys);
        QCOMPARE(QSet<QString>(es.keyBegin(), es.keyEnd()), keys);
        // These keys must be in the bundled files themselves, with a French text that is not
        // empty.
        for (const char* key : { "login_title", "email", "password", "client_code", "login_btn",
                 "forgot_password", "follow.up", "chart.inactive", "site.key", "site.street",
                 "site.city", "site.province", "site.postal_code", "company.extrainfo.number",
                 "today", "today_1", "today_2", "user.key", "warranty", "units", "s.o", "Monday",
                 "menu.general", "api.baseUrl", "person.lastname" }) {
            QVERIFY2(keys.contains(QLatin1String(key)), key);
            QVERIFY2(!fr.value(QLatin1String(key)).isEmpty(), key);
        }
    }
};

// Runs Helper's lookups with a container owned by the test object, which init() and cleanup()
// attach and detach around each test.
class TranslationLookupTest : public QObject
{
    Q_OBJECT
private slots:
    // The cache outlives a single test, so it is emptied first: the log counts below depend on
    // loads really taking place.
    void init()
    {
        Helper::resetLanguageCacheForTests();
        setAppContainerRef(&m_container);
    }
    // The reference is cleared so that later test classes do not meet a container that is gone.
    void cleanup()
    {
        setAppContainerRef(nullptr);
        Helper::resetLanguageCacheForTests();
    }

    void getTraductionReadsTheCurrentLanguagesFile()
    {
        TempUserFolders folders;
        LogCapture log;
        m_container.currentLocaleProvider()->setState(LocaleNotifier::localeOf("en"));
        QCOMPARE(Helper::getTraduction(QString()), QString());
        // English "Monday" equals its key, so the next line, whose text differs from its key, is
        // what shows that the file was read.
        QCOMPARE(Helper::getTraduction(QStringLiteral("Monday")), QStringLiteral("Monday"));
        QCOMPARE(Helper::getTraduction(QStringLiteral("menu.users.management")),
            QStringLiteral("User management"));
        QCOMPARE(
            Helper::getTraduction(QStringLiteral("no.such.key")), QStringLiteral("no.such.key"));
        // Changing the provider's state is enough for the next lookup to use French, with no
        // explicit reload.
        m_container.currentLocaleProvider()->setState(LocaleNotifier::localeOf("fr"));
        QCOMPARE(Helper::getTraduction(QStringLiteral("Monday")), QStringLiteral("Lundi"));
        // Several English lookups give one load message, which shows that they shared the cache.
        QCOMPARE(log.count(QStringLiteral("✅ Cache chargé pour la langue : en (")), 1);
        QCOMPARE(log.count(QStringLiteral("✅ Cache chargé pour la langue : fr (")), 1);
    }

    // An explicit language, or a given container's own, must not be replaced by that of the
    // container set in init().
    void handedLanguageWinsOverTheWindows()
    {
        TempUserFolders folders;
        LogCapture log;
        m_container.currentLocaleProvider()->setState(LocaleNotifier::localeOf("en"));
        QCOMPARE(Helper::getTraductionIn(QStringLiteral("Monday"), QStringLiteral("fr")),
            QStringLiteral("Lundi"));
        QCOMPARE(Helper::getTraductionIn(QString(), QStringLiteral("fr")), QString());
        AppContainer other;
        other.currentLocaleProvider()->setState(LocaleNotifier::localeOf("es"));
        QCOMPARE(Helper::languageOf(&other), QStringLiteral("es"));
        QCOMPARE(Helper::languageOf(&m_container), QStringLiteral("en"));
        // Without a container the system locale decides, cut at the underscore: "fr_CA" gives
        // "fr".
        QCOMPARE(Helper::languageOf(nullptr), QLocale().name().section(QLatin1Char('_'), 0, 0));
    }

    // A success is cached, so two loads log once. A failure is not, so each attempt logs again.
    void loadsALanguageOnceAndRetriesAFailure()
    {
        TempUserFolders folders;
        LogCapture log;
        awaitTask(Helper::loadLanguageProperties(QStringLiteral("es")));
        awaitTask(Helper::loadLanguageProperties(QStringLiteral("es")));
        QCOMPARE(log.count(QStringLiteral("Cache chargé pour la langue : es")), 1);

        awaitTask(Helper::loadLanguageProperties(QStringLiteral("de")));
        awaitTask(Helper::loadLanguageProperties(QStringLiteral("de")));
        QCOMPARE(log.count(QStringLiteral("❌ Erreur lors du chargement des assets pour de : ")), 2);

        // A lookup in a language that failed tries the load a third time, then answers with the
        // key.
        m_container.currentLocaleProvider()->setState(LocaleNotifier::localeOf("de"));
        QCOMPARE(Helper::getTraduction(QStringLiteral("login_btn")), QStringLiteral("login_btn"));
        QCOMPARE(log.count(QStringLiteral("❌ Erreur lors du chargement des assets pour de : ")), 3);
    }

private:
    AppContainer m_container;
};

class GeneratedTextsTest : public QObject
{
    Q_OBJECT
private slots:
    void catalogueOfEachLanguage()
    {
        const S& en = lookupS(QLocale(QLocale::English));
        // The login window speaks one language: no French word in the English one.
        QCOMPARE(en.password(), QStringLiteral("Password"));
        QCOMPARE(en.client_code(), QStringLiteral("Client Code"));
        QCOMPARE(en.loginButton(), QStringLiteral("Log In"));
        QCOMPARE(
            lookupS(QLocale(QLocale::Spanish)).loginButton(), QStringLiteral("Iniciar sesión"));
        QCOMPARE(
            lookupS(QLocale(QLocale::French)).readyForWork(), QStringLiteral("Prêt à travailler"));
        QCOMPARE(lookupS(QLocale(QLocale::Spanish)).critical(), QStringLiteral("Crítica"));
    }

    // Support is judged by language and not by country: Mexican Spanish passes, while German is
    // refused and its lookup throws.
    void unsupportedLanguageHasNoCatalogue()
    {
        const QLocale german(QLocale::German);
        QVERIFY(!SDelegate::isSupported(german));
        QVERIFY(SDelegate::isSupported(QLocale(QLocale::Spanish, QLocale::Mexico)));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, lookupS(german));
        QCOMPARE(S::supportedLanguages(), QStringList({ "en", "es", "fr" }));
    }

    // Starts with no container set, so it relies on the earlier tests having cleared the
    // reference.
    void ofFollowsTheLocaleHolder()
    {
        QVERIFY(!S::of());
        AppContainer container;
        setAppContainerRef(&container);
        // No locale was set on this container, so French is its starting language.
        QCOMPARE(S::of()->email(), QStringLiteral("Courriel"));
        container.currentLocaleProvider()->setState(LocaleNotifier::localeOf("en"));
        QCOMPARE(S::of()->email(), QStringLiteral("Email"));
        // Cleared before the local container is destroyed, or the reference would dangle.
        setAppContainerRef(nullptr);
    }
};

AUMIRA_TEST(LanguageFileTest)
AUMIRA_TEST(TranslationLookupTest)
AUMIRA_TEST(GeneratedTextsTest)

#include "tst_translations.moc"

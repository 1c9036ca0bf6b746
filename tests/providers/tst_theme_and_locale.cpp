/*
 * Checks how stored settings become a theme and a language, from the parsing of a name up to the
 * holders of a container. The table-driven cases come in pairs: Qt Test runs the `_data` slot
 * first, then the slot of the same name once for each row. Tests that need holders build their own
 * container, and the last one also installs it as the global reference and must clear it again.
 */
#include "test_registry.h"

#include "data/models/app_settings.h"
#include "data/providers/app_container.h"
#include "data/providers/locale_notifier.h"
#include "data/providers/theme_notifier.h"
#include "utils/helper.h"

#include <QTest>

#include <nlohmann/json.hpp>

class ThemeAndLocaleTest : public QObject
{
    Q_OBJECT
private slots:
    void parseTheme_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<AppTheme>("expected");
        QTest::newRow("light") << "light" << AppTheme::light;
        QTest::newRow("dark") << "dark" << AppTheme::dark;
        QTest::newRow("blueTech") << "blueTech" << AppTheme::blueTech;
        // Names are matched with their case, so "Light" is as unknown as "darkLounge" and falls
        // back to dark.
        QTest::newRow("capitalised") << "Light" << AppTheme::dark;
        QTest::newRow("darkLounge") << "darkLounge" << AppTheme::dark;
        QTest::newRow("empty") << "" << AppTheme::dark;
    }
    void parseTheme()
    {
        QFETCH(QString, name);
        QFETCH(AppTheme, expected);
        QCOMPARE(Helper::parseTheme(name), expected);
    }

    void themeHolderStartsLightAndTakesTheStoredTheme()
    {
        AppContainer container;
        ThemeNotifier* theme = container.appThemeProvider();
        QCOMPARE(theme->state(), AppTheme::light);
        theme->seedFrom(AppSettings::fromJson(Json::parse(R"({"theme":"blueTech"})")));
        QCOMPARE(theme->state(), AppTheme::blueTech);
        // Default settings replace the current theme rather than keep it: blueTech becomes dark,
        // which is also not the light that a new holder starts with.
        theme->seedFrom(AppSettings());
        QCOMPARE(theme->state(), AppTheme::dark);
    }

    void storedLocale_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absent") << "{}"
                                << "fr";
        QTest::newRow("english") << R"({"localeCode":"en"})"
                                 << "en";
        QTest::newRow("spanish") << R"({"localeCode":"es"})"
                                 << "es";
        QTest::newRow("french") << R"({"localeCode":"fr"})"
                                << "fr";
        QTest::newRow("no catalogue") << R"({"localeCode":"de"})"
                                      << "fr";
        // Codes are matched with their case as well: "EN" is not taken for "en" and gives the
        // fallback "fr".
        QTest::newRow("capitals") << R"({"localeCode":"EN"})"
                                  << "fr";
        QTest::newRow("empty") << R"({"localeCode":""})"
                               << "fr";
    }
    void storedLocale()
    {
        QFETCH(QString, settings);
        QFETCH(QString, expected);
        AppContainer container;
        LocaleNotifier* locale = container.currentLocaleProvider();
        // Checked before seeding, so that "en" or "es" afterwards can only come from `seedFrom`.
        QCOMPARE(locale->languageCode(), QStringLiteral("fr"));
        locale->seedFrom(AppSettings::fromJson(Json::parse(settings.toStdString())));
        QCOMPARE(locale->languageCode(), expected);
    }

    void languageFollowsTheLocaleHolderOfTheRootContainer()
    {
        AppContainer container;
        // `Helper::language()` takes no container, so it can see this holder only through the
        // global reference.
        setAppContainerRef(&container);
        container.currentLocaleProvider()->setState(LocaleNotifier::localeOf(QStringLiteral("es")));
        QCOMPARE(Helper::language(), QStringLiteral("es"));
        // A withdrawn code reads as its current one.
        container.currentLocaleProvider()->setState(QLocale(QStringLiteral("iw")));
        QCOMPARE(Helper::language(), QStringLiteral("he"));
        setAppContainerRef(nullptr);
        // Without a container the language is that of the default locale, cut at the underscore:
        // "fr_CA" gives "fr".
        QCOMPARE(Helper::language(), QLocale().name().section(QLatin1Char('_'), 0, 0));
    }
};

AUMIRA_TEST(ThemeAndLocaleTest)

#include "tst_theme_and_locale.moc"

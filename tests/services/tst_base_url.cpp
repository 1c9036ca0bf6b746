/*
 * Checks which address Helper::baseUrl() gives while the root container is absent, loading, loaded
 * or failed. The tests with a container build their own, install it through setAppContainerRef,
 * put a settings state straight into its provider and then ask for the address. That pointer is
 * shared by the whole process, so it is cleared after each test.
 */
#include "temp_folders.h"
#include "test_registry.h"

#include "data/providers/app_container.h"
#include "data/providers/settings_notifier2.h"
#include "data/services/app_exception.h"
#include "utils/helper.h"

#include <QTest>

namespace {
AsyncValue<SettingsState2> loadedWith(OrderedTextMap settings)
{
    SettingsState2 state;
    state.appSettings = AppSettings(AppTheme::dark, std::move(settings));
    return AsyncValue<SettingsState2>::data(state);
}
} // namespace

// The base address of the server calls: the built-in one until the root container holds loaded
// settings, then the setting "api.baseUrl", read anew by every call.
class TestBaseUrl : public QObject
{
    Q_OBJECT

private slots:
    // The container is a local of the test, already destroyed here, also when a failed check
    // returned early.
    void cleanup() { setAppContainerRef(nullptr); }

    void withoutRootContainerIsTheBuiltInAddress()
    {
        QCOMPARE(Helper::baseUrl(), Helper::defaultBaseUrl());
        QVERIFY(Helper::defaultBaseUrl().endsWith(QStringLiteral("/api")));
    }

    void followsTheRootSettings_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("expected");
        QTest::newRow("still loading") << false << "" << Helper::defaultBaseUrl();
        QTest::newRow("loaded without the key") << true << "" << Helper::defaultBaseUrl();
        QTest::newRow("the setting") << true << "http://127.0.0.1:9/api"
                                     << "http://127.0.0.1:9/api";
        // The trailing slash stays: the setting is not normalised.
        QTest::newRow("kept as written") << true << "http://127.0.0.1:9/api/"
                                         << "http://127.0.0.1:9/api/";
    }

    void followsTheRootSettings()
    {
        QFETCH(bool, loaded);
        QFETCH(QString, setting);
        QFETCH(QString, expected);
        TempUserFolders folders;
        AppContainer container;
        setAppContainerRef(&container);
        OrderedTextMap settings { { "localeCode", "fr" } };
        // An empty column means that the key is absent, not present with an empty value;
        // "localeCode" keeps the map filled either way.
        if (!setting.isEmpty())
            settings.insert(QStringLiteral("api.baseUrl"), setting);
        container.appSettingsProvider()->setState(
            loaded ? loadedWith(settings) : AsyncValue<SettingsState2>::loading());
        QCOMPARE(Helper::baseUrl(), expected);
    }

    void failedSettingsFailTheReading()
    {
        TempUserFolders folders;
        AppContainer container;
        setAppContainerRef(&container);
        // Failed settings do not fall back to the built-in address as loading ones do.
        container.appSettingsProvider()->setState(
            AsyncValue<SettingsState2>::error(QStringLiteral("fichier illisible")));
        QVERIFY_THROWS_EXCEPTION(AppException, Helper::baseUrl());
    }
};

AUMIRA_TEST(TestBaseUrl)
#include "tst_base_url.moc"

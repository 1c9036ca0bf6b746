#include "app/font_config_warm_up.h"
#include "app/start_up.h"
#include "await_task.h"
#include "data/models/app_theme.h"
#include "data/platform/environment.h"
#include "data/platform/window_manager.h"
#include "data/providers/app_container.h"
#include "data/providers/locale_notifier.h"
#include "data/providers/theme_notifier.h"
#include "data/services/api_service.h"
#include "data/services/app_logger.h"
#include "log_capture.h"
#include "settings_files.h"
#include "temp_folders.h"
#include "test_registry.h"
#include "utils/helper.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QTest>
#include <QWidget>

#include <optional>

namespace {
// The size of the first top-level window painted while it lives.
struct FirstFrameSize : QObject
{
    std::optional<QSize> size;

    FirstFrameSize() { qApp->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!size && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow())
            size = static_cast<QWidget*>(watched)->size();
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

// The whole start-up on the offscreen platform, with the program's real window.
class TestStartUp : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { AppLogger::resetForTests(); }

    void startsWithTheStoredThemeLanguageAndLoginSize()
    {
        TempUserFolders folders;
        QVERIFY(writeFile(settingsPath(folders),
            R"({"theme":"light","localeCode":"es","loginPrefWidth":"520.0",)"
            R"("loginPrefHeight":"800.0"})"));
        LogCapture log;
        FirstFrameSize firstFrame;
        StartUp startUp;
        awaitTask(startUp.main());

        WindowManager* window = WindowManager::instance();
        QVERIFY(window);
        QTRY_VERIFY(window->isVisible());
        QCOMPARE(window->title(), QStringLiteral("Aumira One+"));
        QVERIFY(window->isPreventClose());
        // The first frame is drawn at the start-up size; the root view's stored login size comes
        // after it, so it stays.
        QTRY_VERIFY(firstFrame.size);
        QCOMPARE(*firstFrame.size, QSize(400, 700));
        QTRY_COMPARE(window->size(), QSize(520, 800));
        QCOMPARE(window->minimumSize(), QSize(400, 750));

        AppContainer* container = startUp.rootContainer();
        QCOMPARE(container->appThemeProvider()->state(), AppTheme::light);
        QCOMPARE(container->currentLocaleProvider()->languageCode(), QStringLiteral("es"));
        QCOMPARE(Helper::language(), QStringLiteral("es"));
        // The login window leaves the response cache closed; it opens with the first row asked.
        QVERIFY(!Environment::current().responseCache());
        QVERIFY(ApiService::cacheStore());
        QVERIFY(QFile::exists(folders.applicationSupportFolder() + "/api_cache.sqlite"));
        QVERIFY(!AppLogger::logFilePath().isEmpty());
        // The file is read once: a large damaged file costs its reading once, not twice.
        QCOMPARE(log.count(QStringLiteral("Settings file path: ")), 1);
    }

    void startsDarkAndFrenchWithoutSettings()
    {
        TempUserFolders folders;
        // As the program starts: the font configuration loading on its own thread meanwhile.
        FontConfigWarmUp fontConfig;
        StartUp startUp(&fontConfig);
        awaitTask(startUp.main());
        QVERIFY(!QFontDatabase::families().isEmpty());
        QTRY_VERIFY(WindowManager::instance()->isVisible());
        QTRY_COMPARE(WindowManager::instance()->size(), QSize(400, 750));
        QCOMPARE(startUp.rootContainer()->appThemeProvider()->state(), AppTheme::dark);
        QCOMPARE(
            startUp.rootContainer()->currentLocaleProvider()->languageCode(), QStringLiteral("fr"));
    }
};

AUMIRA_TEST(TestStartUp)
#include "tst_start_up.moc"

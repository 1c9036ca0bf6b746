#include "app/start_up.h"

#include "app/app_window.h"
#include "app/my_app.h"
#include "app/qt_file_opener.h"
#include "app/qt_file_picker.h"
#include "app/qt_process_launcher.h"
#include "data/models/app_settings.h"
#include "data/providers/app_container.h"
#include "data/providers/locale_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/theme_notifier.h"
#include "data/services/api_service.h"
#include "data/services/detached_task.h"
#include "data/services/user_folders.h"
#include "utils/app_logger.h"
#include "utils/helper.h"
#include "utils/widgets/qt_dialog_presenter.h"

namespace {
const QSize startSize(400, 700);
const QString windowTitle = QStringLiteral("Aumira One+");
} // namespace

StartUp::StartUp(QObject* parent)
    : QObject(parent)
{ }

StartUp::~StartUp()
{
    if (DialogPresenter::instance() == m_dialogs.get())
        DialogPresenter::setInstance(nullptr);
    if (FilePicker::instance() == m_filePicker.get())
        FilePicker::setInstance(nullptr);
    if (FileOpener::instance() == m_fileOpener.get())
        FileOpener::setInstance(nullptr);
    if (ProcessLauncher::instance() == m_processLauncher.get())
        ProcessLauncher::setInstance(nullptr);
}

QCoro::Task<> StartUp::main()
{
    AppLogger::init();
    m_window = new AppWindow(this);
    WindowManager::setInstance(m_window);
    installPlatformSeams();

    AppSettings stored;
    {
        // Read the settings once, only to learn the theme and the language before the first frame.
        AppContainer throwAway;
        stored = (co_await throwAway.appSettingsProvider()->build()).appSettings;
    }
    co_await Helper::loadLanguageProperties(
        stored.get(QStringLiteral("localeCode"), QStringLiteral("fr")));

    m_container = new AppContainer(this);
    m_container->appThemeProvider()->seedFrom(stored);
    m_container->currentLocaleProvider()->seedFrom(stored);
    m_root = new MyApp(m_container);
    m_window->setContent(m_root);
    runDetached(_initSecondaryServices(), QStringLiteral("Démarrage"));
}

void StartUp::installPlatformSeams()
{
    m_dialogs = std::make_unique<QtDialogPresenter>();
    DialogPresenter::setInstance(m_dialogs.get());
    m_filePicker = std::make_unique<QtFilePicker>();
    FilePicker::setInstance(m_filePicker.get());
    m_fileOpener = std::make_unique<QtFileOpener>();
    FileOpener::setInstance(m_fileOpener.get());
    m_processLauncher = std::make_unique<QtProcessLauncher>();
    ProcessLauncher::setInstance(m_processLauncher.get());
}

QCoro::Task<> StartUp::_initSecondaryServices()
{
    try {
        co_await ApiService::initCache(UserFolders::current().applicationSupportFolder());
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Cache indisponible : ") + QString::fromUtf8(error.what()));
    }
    runDetached(prepareWindow(), QStringLiteral("Préparation de la fenêtre"));
}

QCoro::Task<> StartUp::prepareWindow()
{
    if (m_window->isFullScreen())
        m_window->setFullScreen(false);
    if (m_window->isMaximized())
        m_window->unmaximize();
    if (m_window->isMinimized())
        m_window->restore();
    m_window->setSize(startSize);
    m_window->center();
    m_window->setMinimumSize(startSize);
    m_window->setTitle(windowTitle);
    m_window->setPreventClose(true);
    m_window->show();
    m_window->focus();
    co_return;
}

#include "app/start_up.h"

#include "app/app_window.h"
#include "app/font_config_warm_up.h"
#include "app/my_app.h"
#include "app/qt_dialog_opener.h"
#include "app/qt_file_opener.h"
#include "app/qt_file_picker.h"
#include "app/qt_process_launcher.h"
#include "config/themes/app_fonts.h"
#include "data/models/app_settings.h"
#include "data/platform/environment.h"
#include "data/platform/user_folders.h"
#include "data/providers/app_container.h"
#include "data/providers/locale_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/theme_notifier.h"
#include "data/services/api_service.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "presentation/kit/after_first_paint.h"
#include "presentation/kit/text_resource_gate.h"
#include "presentation/widgets/shared/qt_dialog_presenter.h"
#include "utils/helper.h"

namespace {
using namespace std::chrono_literals;

const QSize startSize(400, 700);
// The longest the secondary services wait for the window's first frame.
constexpr auto secondaryServicesLimit = 1s;
const QString windowTitle = QStringLiteral("Aumira One+");
} // namespace

StartUp::StartUp(FontConfigWarmUp* fontConfig, QObject* parent)
    : QObject(parent)
    , m_fontConfig(fontConfig)
{ }

StartUp::~StartUp()
{
    Environment& environment = Environment::current();
    PlatformSeams seams = environment.seams();
    const auto forget = [](auto*& installed, const auto* ours) {
        if (installed == ours)
            installed = nullptr;
    };
    forget(seams.windowManager, m_window);
    forget(seams.dialogs, m_dialogs.get());
    forget(seams.dialogOpener, m_dialogOpener.get());
    forget(seams.filePicker, m_filePicker.get());
    forget(seams.fileOpener, m_fileOpener.get());
    forget(seams.processLauncher, m_processLauncher.get());
    environment.installSeams(seams);
    if (m_container && environment.rootContainer() == m_container)
        environment.setRootContainer(nullptr);
}

void StartUp::_installPlatformSeams()
{
    // The one place where the program's seams are installed. Seams already installed (a test's
    // fakes) are kept; the window is always the program's own.
    Environment& environment = Environment::current();
    PlatformSeams seams = environment.seams();
    seams.windowManager = m_window;
    m_dialogs = std::make_unique<QtDialogPresenter>();
    m_dialogOpener = std::make_unique<QtDialogOpener>();
    m_filePicker = std::make_unique<QtFilePicker>(
        [this] { return Helper::filePickerFolderOf(m_container); });
    m_fileOpener = std::make_unique<QtFileOpener>();
    m_processLauncher = std::make_unique<QtProcessLauncher>();
    if (!seams.dialogs)
        seams.dialogs = m_dialogs.get();
    if (!seams.dialogOpener)
        seams.dialogOpener = m_dialogOpener.get();
    if (!seams.filePicker)
        seams.filePicker = m_filePicker.get();
    if (!seams.fileOpener)
        seams.fileOpener = m_fileOpener.get();
    if (!seams.processLauncher)
        seams.processLauncher = m_processLauncher.get();
    environment.installSeams(seams);
}

QCoro::Task<> StartUp::main()
{
    AppLogger::init();
    // Before any text is laid out: no label, tooltip or note reads a file or an address it names.
    TextResourceGate::install();
    m_window = new AppWindow(this);
    _installPlatformSeams();

    // The settings are read once, by the container's own holder, which keeps them for the run; the
    // theme and the language are learnt from them before the first frame.
    m_container = new AppContainer(this);
    // The response cache serves the signed-in user's rows: it opens with the first of them.
    ApiService::openCacheWhenNeeded(UserFolders::current().applicationSupportFolder());
    const AppSettings stored = (co_await m_container->appSettingsProvider()->build()).appSettings;
    co_await Helper::loadLanguageProperties(
        stored.get(QStringLiteral("localeCode"), QStringLiteral("fr")));

    m_container->appThemeProvider()->seedFrom(stored);
    m_container->currentLocaleProvider()->seedFrom(stored);
    if (m_fontConfig)
        m_fontConfig->wait();
    // Made inside the window, so that its widgets take the window's style once, not again when
    // moved into it.
    m_root = new MyApp(m_container, m_window->widget());
    m_window->setContent(m_root);
    runDetached(prepareWindow(), QStringLiteral("Préparation de la fenêtre"));
    // What the login window does not show waits until it is on screen.
    new AfterFirstPaint(m_window->widget(), secondaryServicesLimit,
        [this] { runDetached(_initSecondaryServices(), QStringLiteral("Démarrage")); });
}

QCoro::Task<> StartUp::_initSecondaryServices()
{
    AppFonts::loadItalics();
    co_return;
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

#pragma once

#include <QObject>

#include <QCoro/QCoroTask>

#include <memory>

class AppContainer;
class AppWindow;
class FontConfigWarmUp;
class MyApp;
class QtDialogOpener;
class QtDialogPresenter;
class QtFileOpener;
class QtFilePicker;
class QtProcessLauncher;

// The program's start-up: the log, the window, the stored theme and language, the root state
// container with the root view and the window's preparation; the response cache's folder (the
// cache opens with the first row it serves); once the window has painted its first frame, the
// italic faces of the font. A font configuration being loaded
// (`fontConfig`, optional) is awaited before the root view lays out its first text.
class StartUp : public QObject
{
    Q_OBJECT
public:
    explicit StartUp(FontConfigWarmUp* fontConfig = nullptr, QObject* parent = nullptr);
    ~StartUp() override;

    // Runs the start-up steps; the user interface is in place and the window shown when it
    // completes. The secondary services follow the window's first frame.
    QCoro::Task<> main();

    AppContainer* rootContainer() const { return m_container; }

private:
    // The one place where the program's seams are installed.
    void _installPlatformSeams();
    QCoro::Task<> _initSecondaryServices();
    QCoro::Task<> prepareWindow();

    AppWindow* m_window = nullptr;
    AppContainer* m_container = nullptr;
    MyApp* m_root = nullptr;
    FontConfigWarmUp* m_fontConfig = nullptr;
    // The platform seams, installed while the program runs.
    std::unique_ptr<QtDialogPresenter> m_dialogs;
    std::unique_ptr<QtDialogOpener> m_dialogOpener;
    std::unique_ptr<QtFilePicker> m_filePicker;
    std::unique_ptr<QtFileOpener> m_fileOpener;
    std::unique_ptr<QtProcessLauncher> m_processLauncher;
};

#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class AppContainer;
class AppSettings;
class MessageArea;
class QtTranslations;
class SessionLockPage;
class QStackedLayout;
class WindowSizeController;

// The root view. It applies the theme and the language (Qt's own texts included), shows a waiting
// page while the settings load, then the login view while no session token is held and the main
// view once one is, each inside the busy overlay (leaving the main view closes every dialog and
// menu of the session first, and drops the form page kept ready for its next form), and restarts
// the inactivity timers on every pointer press.
//
// A locked session (SessionLock) keeps the main view and puts the sign-in panel in front of it:
// the session's dialogs and editors are hidden meanwhile, as they are, and shown again when the
// same user is back. Work given up from the panel goes with the main view and those windows.
class MyApp : public QWidget
{
    Q_OBJECT
public:
    explicit MyApp(AppContainer* container, QWidget* parent = nullptr);

    enum class Page { waiting, error, login, home };
    Page page() const { return m_page; }
    // The view in front: the waiting or error page, or the busy overlay around the login or main
    // view, or around the lock's sign-in panel.
    QWidget* currentPage() const;
    // The sign-in panel while the window is locked, else null.
    SessionLockPage* lockPage() const;

    // The window's message area, registered as scaffoldMessengerKey.
    MessageArea* messageArea() const { return m_messages; }

    // The languages the program offers, in this order.
    static QStringList supportedLanguages();

private:
    void build();
    void applyTheme();
    void applyLocale();
    void showPage(Page page, const QString& error = QString());
    // Tells the user, once, that settings of the file could not be read and hold their defaults.
    void _tellResetSettings(const AppSettings& settings);
    void closeSessionWindows();
    void _applyLock();
    void _discardLockedWork();
    void _hideSessionWindows();
    void _showHiddenWindows();

    AppContainer* m_container;
    QStackedLayout* m_stack;
    QWidget* m_simplePage = nullptr;
    // The busy overlay around the sign-in panel while locked.
    QPointer<QWidget> m_lockFrame;
    QPointer<SessionLockPage> m_lockPage;
    // The session's windows hidden by the lock, in the order they were shown.
    QList<QPointer<QWidget>> m_hiddenWindows;
    // The main view went with the locked work: the next main view is built afresh.
    bool m_homeDiscarded = false;
    WindowSizeController* m_sizeController;
    MessageArea* m_messages;
    QtTranslations* m_qtTranslations;
    Page m_page = Page::waiting;
    bool m_built = false;
    bool m_resetSettingsTold = false;
};

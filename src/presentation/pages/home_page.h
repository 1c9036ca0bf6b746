#pragma once

#include "presentation/pages/tab_view_factory.h"
#include "presentation/widgets/home_drawer.h"
#include "presentation/widgets/reference_data_failure_panel.h"
#include "presentation/widgets/session_timer_dialog.h"

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <chrono>

class AppContainer;
class HomeAppBar;
class LeftSidebarWrapper;
class MainContentArea;
class QStackedLayout;
class QStackedWidget;
struct ReferenceDataState;
class RightSidebarWrapper;

// The main window's view, shown while a session token is held. It waits for the reference data,
// then lays out the app bar with the tab strip, the left sidebar, the content area with one view
// per open tab and the right sidebar. When they cannot be loaded, the app bar stays and a failure
// panel takes the place of the rest: "Réessayer" fetches them again and lays out the rest once
// they are in; a refused session leads back to the sign-in instead. Its drawer opens the modules
// that the signed-in user's rights allow, logs out and quits; it opens the session dialog when the
// inactivity warning comes, and it asks before the window closes. Tab goes through the app bar,
// the screen of the open tab, the left sidebar, then the right sidebar, each in the order it
// shows its controls, whenever their content comes.
class HomePage : public QWidget
{
    Q_OBJECT
public:
    // How long the closing waits for the window size to be saved before it asks anyway.
    static constexpr std::chrono::milliseconds closingSaveLimit { 5000 };
    // The width that the content area keeps beside the sidebars: the right sidebar is never
    // dragged, nor left, wider than the window allows with it.
    static constexpr int minimumContentWidth = 480;

    explicit HomePage(AppContainer* container, QWidget* parent = nullptr,
        TabViewFactory tabViews = TabViewFactory::standard());

    // What the page shows: the loader until the first reference data (the failure panel while a
    // new attempt runs after a failure), the app bar and the failure panel when their load failed,
    // the main layout once they are there.
    enum class Content { loading, failed, ready };
    Content content() const { return m_content; }
    // The texts of the failure panel, one a line, empty unless it is shown.
    QString errorText() const;

    // The app bar; null until the reference data are in or their load failed. The other parts
    // of the main layout; null until it is laid out.
    HomeAppBar* appBar() const { return m_appBar; }
    MainContentArea* contentArea() const { return m_contentArea; }
    RightSidebarWrapper* rightSidebar() const { return m_rightSidebar; }
    // The drawer while it is open, else null.
    HomeDrawer* drawer() const;
    // The session dialog while it is shown, else null.
    SessionTimerDialog* sessionDialog() const { return m_sessionDialog; }

    // Opens the drawer: the entries that the signed-in user's rights allow; without
    // "menu.general", only the sign-out and the quit entries.
    void openDrawer();
    // Saves the window size, language, theme, the agenda's professional and mode and whether
    // the search is open, then signs out (in that order: the save needs the token).
    QCoro::Task<> logout();
    // The closing of the window: saves the window size (waiting at most closingSaveLimit), then
    // asks "Quitter l'application". True when the window may close.
    QCoro::Task<bool> handleAppClosing();
    // Runs the closing and destroys the window when the user confirms.
    void onWindowClose();

    // Tests shorten the clocks.
    void setClosingSaveLimit(std::chrono::milliseconds limit) { m_closingSaveLimit = limit; }
    void setSessionDialogTick(std::chrono::milliseconds tick) { m_sessionTick = tick; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _referenceDataChanged();
    void _showFailure(const ReferenceDataState& state);
    void _sessionChanged();
    // The app bar over the body, which holds the failure panel or the rest of the main layout.
    void _buildFrame();
    void _buildMainLayout();
    HomeDrawer* _buildDrawer();
    void _openSessionDialog();
    void _showAbout();

    AppContainer* m_container;
    TabViewFactory m_tabViews;
    QStackedLayout* m_stack;
    QWidget* m_loader = nullptr;
    QWidget* m_frame = nullptr;
    QStackedWidget* m_body = nullptr;
    QPointer<ReferenceDataFailurePanel> m_failurePanel;
    QWidget* m_main = nullptr;
    Content m_content = Content::loading;
    HomeAppBar* m_appBar = nullptr;
    MainContentArea* m_contentArea = nullptr;
    LeftSidebarWrapper* m_leftSidebar = nullptr;
    RightSidebarWrapper* m_rightSidebar = nullptr;
    QPointer<HomeDrawer> m_drawer;
    QPointer<SessionTimerDialog> m_sessionDialog;
    std::chrono::milliseconds m_closingSaveLimit = closingSaveLimit;
    std::chrono::milliseconds m_sessionTick;
};

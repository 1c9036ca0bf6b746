#pragma once

#include "data/providers/app_tab.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include <QCoro/QCoroTask>

class AppContainer;
class QHBoxLayout;
class QLabel;
class QMenu;
class QScrollArea;
class QToolButton;
class QWidgetAction;
class RightSidebarCollapsed;
class StripArrows;
class TabNotifier;
class TabStripItem;

// The bar at the top of the main window, left to right: the drawer's menu button, the title,
// the strip of open tabs (which scrolls sideways when it does not fit), the button that brings
// back a collapsed right sidebar, a bell, the language menu, the quit button and the avatar.
// It keeps nothing of its own: it shows the tabs, the language and the sidebar's collapsed flag
// of its container and is redrawn when they change.
class HomeAppBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int preferredHeight = 60;

    explicit HomeAppBar(AppContainer* container, QWidget* parent = nullptr);

    // The items of the strip, in the tabs' order.
    QList<TabStripItem*> tabItems() const;
    QScrollArea* tabStrip() const { return m_strip; }
    // The arrows beside the strip, shown while some of its tabs are cut off.
    StripArrows* stripArrows() const { return m_stripArrows; }
    QToolButton* menuButton() const { return m_menuButton; }
    QToolButton* expandButton() const { return m_expandButton; }
    QToolButton* languageButton() const { return m_languageButton; }
    QToolButton* quitButton() const { return m_quitButton; }
    // The language menu as it would open now.
    QMenu* languageMenu();

    // Loads the texts of `code`, makes it the window's language and stores it as "localeCode".
    QCoro::Task<> chooseLanguage(QString code);

    // The item of the strip for the tab at `index`.
    TabStripItem* _buildTabItem(const AppTab& tab, bool active, int index);
    // One item of the language menu.
    QWidgetAction* _buildLangItem(
        const QString& code, const QString& text, const QString& currentCode, QMenu* menu);

signals:
    // The menu button was pressed: the main window opens its drawer, when the user has one.
    void drawerRequested();
    // "Déployer" was pressed from the keyboard and the search sidebar opened: the keyboard goes
    // into the sidebar, as when its own handle opens it, not on to the bell.
    void sidebarOpenedByKeys();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The bar's colour in the current look.
    QColor _barColour() const;
    void _applyTheme();
    void _rebuildTabs();
    // Gives the strip's row its natural width, at least the visible width.
    void _fitStripRow();
    void _updateExpandButton();
    void _updateLanguageFace();
    void _showLanguageMenu();
    // `fromStrip`: the item had the keyboard focus, which stays on the strip.
    void _closeTab(int index, bool fromStrip);
    // The place of the keyboard on the strip while the tabs change under it.
    struct StripFocus
    {
        QString tabId;
        int index = 0;
    };
    // Runs `change` of the tabs; when `focus` is given, the strip's focus goes afterwards to the
    // item of its tab, or, that tab gone, to the item now at its place or the last one.
    void _changeTabsKeepingFocus(
        const std::optional<StripFocus>& focus, const std::function<void()>& change);
    void _focusStripItem(const StripFocus& focus);

    AppContainer* m_container;
    QPointer<TabNotifier> m_tabs;
    RightSidebarCollapsed* m_collapsed;
    QToolButton* m_menuButton;
    QLabel* m_title;
    QScrollArea* m_strip;
    QWidget* m_stripRow;
    QHBoxLayout* m_stripLayout;
    StripArrows* m_stripArrows;
    QToolButton* m_expandButton;
    QToolButton* m_bell;
    QToolButton* m_languageButton;
    QToolButton* m_quitButton;
    QMenu* m_languageMenu = nullptr;
};

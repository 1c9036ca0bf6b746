#pragma once

#include "data/providers/app_tab.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QPropertyAnimation;
class QVBoxLayout;

// One line of the main window's drawer.
struct DrawerEntry
{
    enum class Kind { title, tab, divider, about, logout, quit };

    Kind kind;
    QString text;
    // The tab that a tab entry opens.
    AppTab tab {};
};

// The main window's drawer: a panel that slides in from the left over a dimmed window, with the
// header "Menu Général Aumira", the module entries that the user's rights allow (scrolling when
// they do not fit) and, at the foot, the logout and the quit entries; for a user without the
// general menu ("menu.general"), the logout and the quit entries only. A click beside the panel
// or Escape closes it. While it is open, Tab goes round its entries, starting on the first.
class HomeDrawer : public QWidget
{
    Q_OBJECT
public:
    static constexpr int panelWidth = 304;

    // The entries, top to bottom, for a user who holds the rights that `holds` answers true for.
    static QList<DrawerEntry> entriesFor(const std::function<bool(const QString&)>& holds);

    // Covers `parent` whole; hidden until open().
    HomeDrawer(const QList<DrawerEntry>& entries, QWidget* parent);

    void open();
    void close();
    bool isOpen() const { return m_open; }

    // The texts of the entries shown, top to bottom (dividers left out).
    QStringList entryTexts() const;
    // The button of the entry with `text`, or null.
    QAbstractButton* entryButton(const QString& text) const;

signals:
    void tabChosen(const AppTab& tab);
    void aboutChosen();
    void logoutChosen();
    void quitChosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Keeps Tab among the entries while the drawer is open.
    bool focusNextPrevChild(bool next) override;

private:
    // The entries' buttons shown, top to bottom.
    QList<QAbstractButton*> _entryButtons() const;
    void _addEntry(QVBoxLayout* layout, const DrawerEntry& entry);
    void _choose(const DrawerEntry& entry);

    QWidget* m_panel;
    QPropertyAnimation* m_slide;
    QList<QPair<QString, QAbstractButton*>> m_buttons;
    bool m_open = false;
    // Where the keyboard was when the drawer opened; it goes back there when it closes.
    QPointer<QWidget> m_returnFocus;
};

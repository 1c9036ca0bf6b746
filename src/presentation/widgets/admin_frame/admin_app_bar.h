#pragma once

#include "presentation/kit/app_icon.h"

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QToolButton;
class TabNotifier;
class TabReadingOrder;

// The bar at the top of an administration screen: its title, the screen's own buttons, and a
// cross that closes the screen's tab. Tab meets the buttons from left to right.
class AdminAppBar : public QWidget
{
    Q_OBJECT
public:
    AdminAppBar(
        const QString& title, TabNotifier* tabs, const QString& tabId, QWidget* parent = nullptr);

    // Adds an icon button before the cross.
    QToolButton* addAction(AppIcon::Glyph glyph, const QString& toolTip);
    QToolButton* closeButton() const { return m_close; }

    // Removes the first open tab whose id is `tabId`; nothing when none is open.
    static void closeTab(TabNotifier* tabs, const QString& tabId);

private:
    QToolButton* _iconButton(AppIcon::Glyph glyph, const QString& toolTip);

    QHBoxLayout* m_row;
    QToolButton* m_close;
    TabReadingOrder* m_tabOrder;
};

/*
 * Lays out a title, a stretch and icon buttons in one row, with the cross last. The constructor
 * makes the cross and the tab order, which addAction() then relies on to place each new button. A
 * click on the cross finds the tab by its id in the notifier's state and removes it there.
 */
#include "presentation/widgets/admin_frame/admin_app_bar.h"

#include "data/providers/tab_notifier.h"
#include "presentation/kit/tab_reading_order.h"
#include "presentation/widgets/shared/plain_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

AdminAppBar::AdminAppBar(
    const QString& title, TabNotifier* tabs, const QString& tabId, QWidget* parent)
    : QWidget(parent)
    , m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(16, 8, 8, 8);
    QLabel* heading = plainTextLabel(title, this);
    heading->setProperty("textStyle", QStringLiteral("title"));
    m_row->addWidget(heading);
    m_row->addStretch();
    m_close = _iconButton(AppIcon::Glyph::close, QStringLiteral("Fermer"));
    m_row->addWidget(m_close);
    connect(m_close, &QToolButton::clicked, this, [tabs, tabId] { closeTab(tabs, tabId); });
    m_tabOrder = new TabReadingOrder(this);
}

QToolButton* AdminAppBar::addAction(AppIcon::Glyph glyph, const QString& toolTip)
{
    QToolButton* button = _iconButton(glyph, toolTip);
    // Takes the cross's own index: with title 0, stretch 1 and cross 2, the first button goes to 2
    // and the next to 3, so they stand in the order added.
    m_row->insertWidget(m_row->indexOf(m_close), button);
    // Made after the cross, the button still comes before it for Tab, as it stands.
    m_tabOrder->apply();
    return button;
}

void AdminAppBar::closeTab(TabNotifier* tabs, const QString& tabId)
{
    const QList<AppTab>& opened = tabs->state().openedTabs;
    for (int index = 0; index < opened.size(); ++index) {
        if (opened[index].id == tabId) {
            // Returns at once, since the removal may change the list being walked.
            tabs->removeTab(index);
            return;
        }
    }
}

QToolButton* AdminAppBar::_iconButton(AppIcon::Glyph glyph, const QString& toolTip)
{
    auto* button = new QToolButton(this);
    button->setIcon(AppIcon::icon(glyph, palette().color(QPalette::WindowText)));
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    button->setToolTip(toolTip);
    // The button shows no text, so assistive tools get its name from here.
    button->setAccessibleName(toolTip);
    return button;
}

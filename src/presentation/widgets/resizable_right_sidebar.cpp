/*
 * Shows either a narrow expand button or the whole search panel, following the shared collapsed
 * state. A click on the button changes only that state; the change signal then calls _rebuild,
 * which replaces the body. The panel is therefore created anew at each expansion, and pointers
 * from content() or collapseButton() hold good only until the state flips.
 */
#include "presentation/widgets/resizable_right_sidebar.h"

#include "data/providers/app_container.h"
#include "data/providers/right_sidebar_collapsed.h"
#include "data/providers/sidebar_providers.h"
#include "presentation/kit/app_icon.h"
#include "presentation/widgets/right_sidebar_content.h"
#include "presentation/widgets/search/sidebar_resize_handle.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

ResizableRightSidebar::ResizableRightSidebar(AppContainer* container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("ResizableRightSidebar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    connect(container->sidebars()->rightSidebarCollapsedProvider(), &NotifierBase::changed, this,
        &ResizableRightSidebar::_rebuild);
    _rebuild();
}

void ResizableRightSidebar::_rebuild()
{
    const bool collapsed = m_container->sidebars()->rightSidebarCollapsedProvider()->state();
    // The first call must build in either state: m_collapsed starts false, so without m_built an
    // expanded start would look already done. Later, a signal with the same state leaves the body
    // and the text typed in it alone.
    if (m_built && collapsed == m_collapsed)
        return;
    m_built = true;
    m_collapsed = collapsed;
    // The old body may hold the button being clicked: it goes once the click is over. When it
    // holds the keyboard focus, the focus moves into the new body rather than on to whatever
    // follows the sidebar.
    const bool hadFocus = m_body && m_body->isAncestorOf(QApplication::focusWidget());
    if (m_body) {
        // Hidden at once because the old body stays in the layout until the event loop deletes it,
        // and a hidden widget takes no room there.
        m_body->hide();
        m_body->deleteLater();
    }
    // Set again only in the expanded branch: focusFirstControl takes null to mean collapsed.
    m_content = nullptr;
    m_body = new QWidget(this);
    layout()->addWidget(m_body);
    if (collapsed) {
        auto* column = new QVBoxLayout(m_body);
        column->setContentsMargins(0, 0, 0, 0);
        m_button = _collapseButton(true, m_body);
        column->addWidget(m_button, 0, Qt::AlignTop | Qt::AlignHCenter);
        if (hadFocus)
            focusFirstControl();
        return;
    }
    m_body->setAutoFillBackground(true);
    m_body->setBackgroundRole(QPalette::Base);
    auto* row = new QHBoxLayout(m_body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new SidebarResizeHandle(m_container, m_body));
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(4, 2, 4, 2);
    m_button = _collapseButton(false, m_body);
    controls->addWidget(m_button);
    controls->addStretch(1);
    column->addLayout(controls);
    m_content = new RightSidebarContent(m_container, m_body);
    column->addWidget(m_content, 1);
    row->addLayout(column, 1);
    if (hadFocus)
        focusFirstControl();
}

void ResizableRightSidebar::focusFirstControl()
{
    // The panel is tested first because m_button is set in both states.
    if (m_content)
        m_content->searchField()->setFocus(Qt::TabFocusReason);
    else if (m_button)
        m_button->setFocus(Qt::TabFocusReason);
}

QToolButton* ResizableRightSidebar::_collapseButton(bool collapsed, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(
        AppIcon::icon(collapsed ? AppIcon::Glyph::chevronLeft : AppIcon::Glyph::chevronRight,
            palette().color(QPalette::WindowText), collapsed ? 10 : 18));
    button->setToolTip(collapsed ? QStringLiteral("Déployer") : QStringLiteral("Rétracter"));
    if (collapsed)
        button->setFixedWidth(10);
    // The lambda keeps the state the button was built for, so the expand button sets false and the
    // collapse button sets true.
    connect(button, &QToolButton::clicked, this, [this, collapsed] {
        m_container->sidebars()->rightSidebarCollapsedProvider()->setState(!collapsed);
    });
    return button;
}

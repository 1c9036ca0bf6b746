/*
 * Keeps the sidebar's content at a fixed width that follows two shared states, the collapsed flag
 * and the chosen width. A change of either calls _applyWidth, which reads both again, so their
 * order does not matter.
 */
#include "presentation/widgets/right_sidebar_wrapper.h"

#include "data/providers/app_container.h"
#include "data/providers/right_sidebar_collapsed.h"
#include "data/providers/sidebar_providers.h"

#include <QVBoxLayout>

#include <cmath>

RightSidebarWrapper::RightSidebarWrapper(AppContainer* container, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_content(content)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    SidebarProviders* sidebars = container->sidebars();
    connect(sidebars->rightSidebarCollapsedProvider(), &NotifierBase::changed, this,
        &RightSidebarWrapper::_applyWidth);
    connect(sidebars->rightSidebarWidthProvider(), &NotifierBase::changed, this,
        &RightSidebarWrapper::_applyWidth);
    _applyWidth();
}

void RightSidebarWrapper::_applyWidth()
{
    SidebarProviders* sidebars = m_container->sidebars();
    const bool collapsed = sidebars->rightSidebarCollapsedProvider()->state();
    // Rounded to the nearest pixel: 350.6 gives 351. Collapsing leaves the held width unchanged,
    // so expanding brings it back.
    setFixedWidth(collapsed
            ? collapsedWidth
            : static_cast<int>(std::lround(sidebars->rightSidebarWidthProvider()->state())));
}

/*
 * Keeps the frame's fixed width equal to the rounded state of the left sidebar's width provider,
 * read once at construction and again on each change signal, and paints the line at its right
 * edge.
 */
#include "presentation/widgets/left_sidebar_wrapper.h"

#include "data/providers/app_container.h"
#include "data/providers/sidebar_providers.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Material's grey 300.
const QColor sidebarLightGrey(0xE0, 0xE0, 0xE0);
} // namespace

LeftSidebarWrapper::LeftSidebarWrapper(AppContainer* container, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_content(content)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto* layout = new QVBoxLayout(this);
    // The one-pixel right margin leaves free the column that paintEvent fills: children paint over
    // their parent, so content reaching the edge would hide the line. At width 325 the content has
    // x 0 to 323 and the line x 324.
    layout->setContentsMargins(0, 0, 1, 0);
    layout->addWidget(content);
    connect(container->sidebars()->leftSidebarWidthProvider(), &NotifierBase::changed, this,
        &LeftSidebarWrapper::_applyWidth);
    _applyWidth();
}

void LeftSidebarWrapper::_applyWidth()
{
    setFixedWidth(static_cast<int>(
        std::lround(m_container->sidebars()->leftSidebarWidthProvider()->state())));
}

void LeftSidebarWrapper::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(width() - 1, 0, 1, height()), sidebarLightGrey);
}

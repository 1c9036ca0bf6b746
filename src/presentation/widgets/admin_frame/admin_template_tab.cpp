/*
 * Lays out one tab: heading and switch at the left, the creation button at the right, the card
 * grid below. It holds no rows itself: the screen fills the grid through grid(), and hears of a
 * click on the button through newRequested().
 */
#include "presentation/widgets/admin_frame/admin_template_tab.h"

#include "presentation/kit/app_icon.h"
#include "presentation/widgets/admin_frame/admin_card_grid.h"
#include "presentation/widgets/admin_frame/show_deleted_switch.h"
#include "presentation/widgets/shared/plain_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AdminTemplateTab::AdminTemplateTab(const QString& heading, StateNotifier<bool>* showDeleted,
    int maxCardWidth, int cardHeight, const QString& emptyText, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 0, 16, 0);
    auto* titles = new QVBoxLayout;
    QLabel* title = plainTextLabel(heading, this);
    title->setProperty("textStyle", QStringLiteral("subtitle"));
    titles->addWidget(title);
    m_switch = new ShowDeletedSwitch(QStringLiteral("Supprimés"), showDeleted, this);
    titles->addWidget(m_switch, 0, Qt::AlignLeft);
    // The titles take the spare width, which pushes the button to the right edge.
    header->addLayout(titles, 1);
    m_new = new QPushButton(QStringLiteral("Nouveau Type"), this);
    m_new->setIcon(AppIcon::icon(AppIcon::Glyph::add, palette().color(QPalette::ButtonText)));
    header->addWidget(m_new, 0, Qt::AlignTop);
    column->addLayout(header);
    // Until the screen calls setCards(), the grid has no card and shows `emptyText`.
    m_grid = new AdminCardGrid(maxCardWidth, cardHeight, emptyText, this);
    // Only the grid stretches, so it takes the height that the header leaves.
    column->addWidget(m_grid, 1);
    connect(m_new, &QPushButton::clicked, this, &AdminTemplateTab::newRequested);
}

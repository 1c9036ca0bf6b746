/*
 * Fills an admin card for one role: its description, its number of rights, then the row actions
 * worked out from the role's flags.
 */
#include "presentation/pages/admin/role_card.h"

#include "config/themes/fixed_palette.h"
#include "data/providers/admin_frame_rules.h"
#include "presentation/kit/plain_tool_tip.h"
#include "presentation/widgets/shared/plain_text.h"

#include <QFontMetrics>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

RoleCard::RoleCard(const Role& role, QWidget* parent)
    : AdminCard(AppIcon::Glyph::adminPanel, role.name, AdminFrameRules::isDeleted(role.isDeleted),
        0.7, parent)
{
    // A missing description and an empty one are treated alike: both show the placeholder, drawn
    // as disabled text.
    const bool described = role.description && !role.description->isEmpty();
    QLabel* description = plainTextLabel(
        described ? *role.description : QStringLiteral("Aucune description"), this);
    description->setWordWrap(true);
    description->setEnabled(described);
    // Two lines at most; the whole text stays in the tooltip.
    description->setMaximumHeight(description->fontMetrics().lineSpacing() * 2);
    description->setToolTip(plainToolTip(description->text()));
    body()->addWidget(description);
    QLabel* count = plainTextLabel(
        QString::number(role.rights.size()) + QStringLiteral(" permissions accordées"), this);
    count->setProperty("textStyle", QStringLiteral("caption"));
    body()->addWidget(count);
    AdminRowActions actions;
    // The system flag comes from the role's client id, apart from whether it may be deleted. A
    // missing isnotModifiable counts as 0, which allows deletion; any other value than 0 forbids
    // it.
    actions.systemRow = AdminFrameRules::isSystemRow(role.idClient);
    actions.deletable = role.isnotModifiable.value_or(0) == 0;
    addRowActions(actions);
}

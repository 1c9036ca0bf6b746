/*
 * Fills an admin card for one period type, adding marks to the header and the note to the body
 * that AdminCard provides. The row actions come last, with their default settings.
 */
#include "presentation/pages/admin/period_type_card.h"

#include "config/themes/fixed_palette.h"
#include "data/providers/admin_frame_rules.h"
#include "presentation/kit/elided_label.h"
#include "presentation/kit/ink_keeper.h"
#include "presentation/pages/admin/template_card_marks.h"
#include "presentation/widgets/shared/plain_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// The base gets the deleted state first, because m_dot asks it for that state. The call needs the
// AdminCard:: prefix, since the static isDeleted of this class hides the inherited one. A deleted
// type has a grey dot whatever its colour.
PeriodTypeCard::PeriodTypeCard(const TypePeriod& type, QWidget* parent)
    : AdminCard(AppIcon::Glyph::calendarMonth, type.name, isDeleted(type), 0.6, parent)
    , m_dot(AdminCard::isDeleted()
              ? FixedPalette::grey()
              : AdminFrameRules::colorOrDefault(type.color, FixedPalette::grey()))
{
    header()->insertWidget(0, TemplateCardMarks::dot(m_dot, this));
    // A missing flag counts as 0, so no mark is shown.
    if (type.disableRdv.value_or(0) == 1) {
        auto* busy = new QLabel(this);
        InkKeeper::keepGlyph(
            busy, AppIcon::Glyph::calendarMonth, LookInk::readableOf(FixedPalette::orange()), 18);
        busy->setToolTip(QStringLiteral("RDV Interdits"));
        busy->setAccessibleName(busy->toolTip());
        header()->addWidget(busy);
    }
    if (type.isDefault.value_or(0) == 1)
        header()->addWidget(TemplateCardMarks::star(QStringLiteral("Par défaut"), this));
    if (!type.note.isEmpty()) {
        auto* note = new ElidedLabel(this);
        note->setText(type.note);
        showAsPlainText(note);
        body()->addWidget(note);
    }
    addRowActions(AdminRowActions {});
}

// A missing value becomes 1 and gives true; 0 is the one value that gives false.
bool PeriodTypeCard::isDeleted(const TypePeriod& type)
{
    return type.isDeleted.value_or(1) != 0;
}

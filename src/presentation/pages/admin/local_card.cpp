/*
 * Shows one room as a card, built entirely in the constructor. The list of types serves only to
 * find the label for the room's type id. The booking and capacity marks are added only when they
 * apply, and the capacity shown is kept as text for capacityText().
 */
#include "presentation/pages/admin/local_card.h"

#include "config/themes/fixed_palette.h"
#include "data/providers/admin_data_rules.h"
#include "data/providers/admin_frame_rules.h"
#include "presentation/kit/ink_keeper.h"
#include "presentation/pages/admin/template_card_marks.h"
#include "presentation/widgets/shared/plain_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

LocalCard::LocalCard(const Local& room, const QList<Type>& types, QWidget* parent)
    : AdminCard(AppIcon::Glyph::inventory, room.name.value_or(QStringLiteral("---")),
        AdminDataRules::isDeletedReference(room.isDeleted), 0.6, parent)
{
    markDeletedWithBin();
    // A missing colour is passed as empty text with this cyan as the fallback, the same colour
    // LocalEditorDialog gives a room without one.
    header()->insertWidget(0,
        TemplateCardMarks::dot(AdminFrameRules::colorOrDefault(
                                   room.color.value_or(QString()), QColor(0x00, 0xBC, 0xD4)),
            this));
    for (const Type& type : types) {
        // The room's type id is tested first because two empty optionals compare equal: without
        // the test, a room without a type would take the label of a type without an id.
        if (room.idType && type.id == room.idType) {
            QLabel* label = plainTextLabel(type.nameFr.value_or(QString()), this);
            label->setProperty("textStyle", QStringLiteral("caption"));
            header()->addWidget(label);
            break;
        }
    }
    auto* marks = new QHBoxLayout;
    if (room.isRdv.value_or(0) == 1) {
        auto* rdv = new QLabel(this);
        InkKeeper::keepGlyph(
            rdv, AppIcon::Glyph::calendarMonth, LookInk::readableOf(FixedPalette::green()), 18);
        rdv->setToolTip(QStringLiteral("Disponible pour RDV"));
        rdv->setAccessibleName(rdv->toolTip());
        marks->addWidget(rdv);
    }
    // A value above 0 proves that the optional is filled, so it can be dereferenced below. A
    // missing, zero or negative capacity adds no mark and leaves m_capacity empty.
    if (room.maxQuantity.value_or(0) > 0) {
        m_capacity = QString::number(*room.maxQuantity);
        auto* capacity = new QLabel(this);
        InkKeeper::keepGlyph(
            capacity, AppIcon::Glyph::person, LookInk::readableOf(FixedPalette::grey()), 18);
        capacity->setToolTip(QStringLiteral("Capacité"));
        marks->addWidget(capacity);
        marks->addWidget(plainTextLabel(m_capacity, this));
    }
    // The stretch keeps the marks together at the left; with no marks the row simply stays blank.
    marks->addStretch();
    body()->addLayout(marks);
    addRowActions(AdminRowActions {});
}

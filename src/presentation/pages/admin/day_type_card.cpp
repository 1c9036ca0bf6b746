/*
 * Shows one day type as a card, built entirely in the constructor from the type and the list of
 * users. The users serve only to turn the type's contact id into a name, through
 * professionalName().
 */
#include "presentation/pages/admin/day_type_card.h"

#include "config/themes/fixed_palette.h"
#include "data/providers/admin_frame_rules.h"
#include "presentation/pages/admin/template_card_marks.h"
#include "presentation/widgets/shared/plain_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// The dot's colour may call isDeleted() because the base class, which received the flag, is
// already constructed when members are initialised.
DayTypeCard::DayTypeCard(const DayType& type, const QList<User>& users, QWidget* parent)
    : AdminCard(AppIcon::Glyph::schedule, type.name, type.isDeleted.value_or(0) != 0, 0.6, parent)
    , m_dot(isDeleted() ? FixedPalette::grey()
                        : AdminFrameRules::colorOrDefault(type.color, FixedPalette::grey()))
{
    markDeletedWithBin();
    // Index 0 puts the dot before whatever the base class has already placed in the header.
    header()->insertWidget(0, TemplateCardMarks::dot(m_dot, this));
    if (type.isDefault == 1)
        header()->addWidget(TemplateCardMarks::star(QStringLiteral("Par défaut"), this));
    body()->addWidget(plainTextLabel(
        QStringLiteral("Horaire : ") + type.key + QStringLiteral(" - ") + type.value, this));
    // A type without a slot length shows 30, the value DayTypeEditorDialog also starts from for
    // such a type.
    body()->addWidget(plainTextLabel(QStringLiteral("Unité des périodes : ")
            + QString::number(type.periodTime.value_or(30)) + QStringLiteral(" min"),
        this));
    body()->addWidget(plainTextLabel(
        QStringLiteral("Prof : ") + professionalName(type.idContact.value_or(0), users), this));
    addRowActions(AdminRowActions {});
}

QString DayTypeCard::professionalName(int idContact, const QList<User>& users)
{
    // 0 is every professional; a user without a contact id is nobody's professional.
    if (idContact > 0) {
        // The first match wins, so the order of the list decides if two users share a contact id.
        for (const User& user : users) {
            if (user.idContact && *user.idContact == idContact)
                return user.key;
        }
    }
    return QStringLiteral("Tous");
}

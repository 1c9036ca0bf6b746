/*
 * Builds a user's card once, in the constructor, from top to bottom: shield, information rows,
 * role chips and row actions. The helpers that add rows and chips also record their texts in
 * m_infos and m_roleChipTexts, and the public getters answer from these records rather than from
 * the widgets.
 */
#include "presentation/pages/admin/user_card.h"

#include "config/themes/fixed_palette.h"
#include "data/providers/admin_frame_rules.h"
#include "presentation/kit/elided_label.h"
#include "presentation/kit/ink_keeper.h"
#include "presentation/pages/admin/user_editor_rules.h"
#include "presentation/widgets/shared/plain_text.h"
#include "utils/helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QString shownDay(const QDateTime& date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// The account's validity: both ends, the one it has, or none at all.
QString validityText(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end)
{
    // Both ends are tested first, so each test below is reached only when at least one end is
    // missing. A start of 5 January 2024 with no end gives "Depuis le 05/01/2024".
    if (start && end)
        return shownDay(*start) + QStringLiteral(" au ") + shownDay(*end);
    if (start)
        return QStringLiteral("Depuis le ") + shownDay(*start);
    if (end)
        return QStringLiteral("Jusqu'au ") + shownDay(*end);
    return QStringLiteral("Sans limite");
}
} // namespace

UserCard::UserCard(const User& user, QWidget* parent)
    : AdminCard(
        AppIcon::Glyph::person, user.key, AdminFrameRules::isDeleted(user.isDeleted), 0.7, parent)
{
    if (user.isAdmin()) {
        auto* shield = new QLabel(this);
        InkKeeper::keepGlyph(
            shield, AppIcon::Glyph::adminPanel, LookInk::readableOf(FixedPalette::amber()), 20);
        shield->setToolTip(QStringLiteral("Administrateur"));
        shield->setAccessibleName(shield->toolTip());
        header()->addWidget(shield);
    }
    // A user without a recorded sign-in gets "Jamais" instead of an empty value.
    _addInfoRow(QStringLiteral("Dernière connexion :"),
        user.lastConnexionDate
            ? user.lastConnexionDate->toString(QStringLiteral("dd/MM/yyyy HH:mm"))
            : QStringLiteral("Jamais"));
    _addInfoRow(QStringLiteral("Validité compte :"), validityText(user.startDate, user.endDate));
    // Days and hours restrict the sign-in only when all three are set (Helper::isLoginPermitted).
    if (user.days && user.startTime && user.endTime) {
        _addInfoRow(QStringLiteral("Heures autorisées :"),
            *user.startTime + QStringLiteral(" - ") + *user.endTime);
        _addInfoRow(QStringLiteral("Jours autorisés :"),
            UserEditorRules::formatDays(user.days, &Helper::getTraduction), true);
    } else {
        // Replaces both the hours and the days rows, so infoText() gives an empty text for those
        // two labels on such a card.
        _addInfoRow(QStringLiteral("Accès :"), QStringLiteral("Aucune restriction d'accès"), true);
    }
    _addRoleChips(user);
    AdminRowActions actions;
    actions.systemRow = AdminFrameRules::isSystemRow(user.idClient);
    actions.restoreToolTip = QStringLiteral("Restaurer l'utilisateur");
    addRowActions(actions);
}

// Finds the value by its exact label, colon included. A label that the card does not show gives an
// empty text.
QString UserCard::infoText(const QString& label) const
{
    for (const auto& [shownLabel, value] : m_infos) {
        if (shownLabel == label)
            return value;
    }
    return QString();
}

void UserCard::_addInfoRow(const QString& label, const QString& value, bool wrap)
{
    // Records the full value, which the label below may show shortened.
    m_infos.append({ label, value });
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    QLabel* caption = plainTextLabel(label, this);
    caption->setProperty("textStyle", QStringLiteral("caption"));
    row->addWidget(caption);
    // A wrapped value goes on its own line under the caption, with the card's full width to break
    // in; the others share the caption's line and are elided.
    if (wrap) {
        body()->addLayout(row);
        QLabel* text = plainTextLabel(value, this);
        text->setWordWrap(true);
        body()->addWidget(text);
        return;
    }
    auto* text = new ElidedLabel(this);
    text->setText(value);
    showAsPlainText(text);
    row->addWidget(text, 1);
    body()->addLayout(row);
}

void UserCard::_addRoleChips(const User& user)
{
    // An absent list is treated like an empty one: no chip row is added at all.
    const QList<Role> roles = user.lstRoles.value_or(QList<Role>());
    if (roles.isEmpty())
        return;
    auto* chips = new QHBoxLayout;
    chips->setSpacing(4);
    // When there are too many roles, one place is kept for the count. With a maximum of 4, four
    // roles give four names, while five give three names and "+2"; the count is therefore never
    // "+1".
    const qsizetype named
        = roles.size() <= maxRoleChips ? roles.size() : qsizetype(maxRoleChips - 1);
    for (qsizetype index = 0; index < named; ++index)
        _addRoleChip(chips, UserEditorRules::roleLabel(roles.at(index)));
    if (named < roles.size())
        _addRoleChip(chips, QStringLiteral("+") + QString::number(roles.size() - named));
    chips->addStretch();
    body()->addLayout(chips);
}

void UserCard::_addRoleChip(QHBoxLayout* chips, const QString& text)
{
    QLabel* chip = plainTextLabel(text, this);
    chip->setFrameShape(QFrame::StyledPanel);
    chip->setContentsMargins(6, 1, 6, 1);
    chip->setProperty("textStyle", QStringLiteral("caption"));
    chips->addWidget(chip);
    // Appended in the order of display, the "+" chip included, as roleChipTexts() returns it.
    m_roleChipTexts.append(text);
}

QStringList UserCard::roleChipTexts() const
{
    return m_roleChipTexts;
}

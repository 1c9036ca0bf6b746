#pragma once

#include "data/models/user.h"
#include "presentation/widgets/admin_frame/admin_card.h"

#include <QStringList>

// The card of one user: login, administrator shield, last sign-in, validity, hours, days and
// role chips; edit and delete buttons, or restore for a deleted user.
class UserCard : public AdminCard
{
    Q_OBJECT
public:
    static constexpr int maxWidth = 390;
    static constexpr int height = 280;
    // At most this many role chips: past it, the last one says how many roles are left out.
    static constexpr int maxRoleChips = 4;

    explicit UserCard(const User& user, QWidget* parent = nullptr);

    // "Dernière connexion :", "Validité compte :", "Heures autorisées :", "Jours autorisés :" as
    // shown.
    QString infoText(const QString& label) const;
    // The role chips' texts, in order ("+3" for three roles left out).
    QStringList roleChipTexts() const;

private:
    void _addInfoRow(const QString& label, const QString& value, bool wrap = false);
    void _addRoleChips(const User& user);

    void _addRoleChip(QHBoxLayout* chips, const QString& text);

    QList<QPair<QString, QString>> m_infos;
    QStringList m_roleChipTexts;
};

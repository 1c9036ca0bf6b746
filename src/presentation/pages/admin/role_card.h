#pragma once

#include "data/models/role.h"
#include "presentation/widgets/admin_frame/admin_card.h"

// The card of one role: name, description on at most two lines, the number of rights; edit and
// (unless the role may not be deleted) delete buttons, or restore for a deleted role.
class RoleCard : public AdminCard
{
    Q_OBJECT
public:
    static constexpr int maxWidth = 400;
    static constexpr int height = 180;

    explicit RoleCard(const Role& role, QWidget* parent = nullptr);
};

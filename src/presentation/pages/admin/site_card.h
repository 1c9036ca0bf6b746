#pragma once

#include "data/models/site.h"
#include "data/models/type.h"
#include "presentation/widgets/admin_frame/admin_card.h"

#include <QList>

// The card of one site: a disc in its colour, its name, its type's label, its address on two
// lines, a star for the default site and a calendar when appointments can be booked there; edit
// and delete buttons (restore for a deleted site), or the lock of a shared site.
class SiteCard : public AdminCard
{
    Q_OBJECT
public:
    static constexpr int maxWidth = 350;
    static constexpr int height = 180;

    SiteCard(const Site& site, const QList<Type>& types, QWidget* parent = nullptr);
};

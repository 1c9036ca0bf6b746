#pragma once

#include "data/models/local.h"
#include "data/models/type.h"
#include "presentation/widgets/admin_frame/admin_card.h"

#include <QList>

// The card of one room: a disc in its colour, its name, its type's label, whether appointments
// can be booked there and its capacity (when above 0); edit and delete buttons, or restore for a
// deleted room.
class LocalCard : public AdminCard
{
    Q_OBJECT
public:
    static constexpr int maxWidth = 300;
    static constexpr int height = 140;

    LocalCard(const Local& room, const QList<Type>& types, QWidget* parent = nullptr);

    // The capacity shown on the card; empty when none is shown.
    QString capacityText() const { return m_capacity; }

private:
    QString m_capacity;
};

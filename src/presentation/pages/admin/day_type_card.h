#pragma once

#include "data/models/day_type.h"
#include "data/models/user.h"
#include "presentation/widgets/admin_frame/admin_card.h"

#include <QColor>
#include <QList>

// The card of one day type: a dot in its colour, its name, a star when it is the default type;
// its hours, its slot length and its professional ("Tous" when none); edit and delete buttons,
// or restore for a deleted type.
class DayTypeCard : public AdminCard
{
    Q_OBJECT
public:
    static constexpr int maxWidth = 350;
    static constexpr int height = 180;

    DayTypeCard(const DayType& type, const QList<User>& users, QWidget* parent = nullptr);

    // The colour of the dot: the type's colour, grey when deleted or not a colour.
    QColor dotColor() const { return m_dot; }
    // The "Prof : " line's name: the key of the first user whose contact id is `idContact`, or
    // "Tous" for 0 and for an id that no user has.
    static QString professionalName(int idContact, const QList<User>& users);

private:
    QColor m_dot;
};

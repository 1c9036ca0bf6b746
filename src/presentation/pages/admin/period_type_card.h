#pragma once

#include "data/models/type_period.h"
#include "presentation/widgets/admin_frame/admin_card.h"

#include <QColor>

// The card of one period type: a dot in its colour, its name, "RDV Interdits" and "Par défaut"
// marks, the note on one line; edit and delete buttons, or restore for a deleted type.
class PeriodTypeCard : public AdminCard
{
    Q_OBJECT
public:
    static constexpr int maxWidth = 300;
    static constexpr int height = 140;

    explicit PeriodTypeCard(const TypePeriod& type, QWidget* parent = nullptr);

    QColor dotColor() const { return m_dot; }
    // A period type row without "is_deleted" counts as deleted.
    static bool isDeleted(const TypePeriod& type);

private:
    QColor m_dot;
};

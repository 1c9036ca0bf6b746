#pragma once

#include "data/models/day_template.h"
#include "data/providers/multi_day_rules.h"
#include "presentation/kit/elided_label.h"

#include <QWidget>

struct AgendaBuild;
class AppContainer;
class QComboBox;
class QLabel;
class QToolButton;
class RendezVousGrid;
class TypePeriod;

// One column of the day view: an 80-pixel header with the column's own date (moved a day at a
// time), its professional and, but on the first column, a close button; under it the time grid
// of that professional's day.
class DayColumn : public QWidget
{
    Q_OBJECT
public:
    static constexpr int headerHeight = 80;

    DayColumn(const DayColumnConfig& config, const DayTemplate& day, double width, bool removable,
        const TypePeriod& defaultTypePeriod, const AgendaBuild& build, AppContainer* container,
        QWidget* parent = nullptr);

    const DayColumnConfig& config() const { return m_config; }
    RendezVousGrid* grid() const { return m_grid; }
    QLabel* dateLabel() const { return m_date; }
    QComboBox* professionals() const { return m_professionals; }
    QToolButton* closeButton() const { return m_close; }
    // The header's controls that Tab stops on, in their Tab order.
    QList<QWidget*> headerControls() const;

private:
    QWidget* _buildHeader(const DayTemplate& day, bool removable);

    DayColumnConfig m_config;
    AppContainer* m_container;
    QWidget* m_header = nullptr;
    ElidedLabel* m_date = nullptr;
    QComboBox* m_professionals = nullptr;
    QToolButton* m_close = nullptr;
    RendezVousGrid* m_grid = nullptr;
};

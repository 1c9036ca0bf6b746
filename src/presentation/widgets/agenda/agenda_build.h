#pragma once

#include "data/models/day_template.h"
#include "data/models/type_period.h"
#include "presentation/widgets/agenda/agenda_window.h"
#include "utils/time_settings.h"

#include <QList>
#include <QString>

#include <optional>

class AppContainer;
class QWidget;
class RendezVousGrid;

// The time window of one view build, shared by its ruler and all its grids.
struct AgendaBuild
{
    TimeSettings settings;
    AgendaWindow window;

    // The window of `templates` at the slot height of the settings. Hours that cannot be read
    // are logged and give the default window; never throws.
    static AgendaBuild forTemplates(const QList<DayTemplate>& templates, AppContainer* container);

    // The grid of `day` with its slots made from `saved` periods and `open` slots.
    RendezVousGrid* grid(const DayTemplate& day, const QList<Period>& saved, const TypePeriod& open,
        const QString& roomName, double width, std::optional<int> profId, AppContainer* container,
        QWidget* parent) const;
};

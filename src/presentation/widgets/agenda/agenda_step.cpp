/*
 * Turns a direction into a number of days, from the current view mode, and writes the shifted date
 * to the selected and the focused day. Both get the one value computed from the selected day
 * before either is set.
 */
#include "presentation/widgets/agenda/agenda_step.h"

#include "data/providers/agenda_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/view_mode.h"

#include <QDateTime>
#include <QString>

namespace AgendaStep {

int daysPerStep(const QString& viewMode)
{
    return viewMode == QLatin1String("week") ? 7 : 1;
}

void step(AppContainer* container, int direction)
{
    AgendaProviders* agenda = container->agenda();
    const int days = direction * daysPerStep(agenda->viewModeProvider()->state());
    const QDateTime moved = agenda->selectedDateProvider()->state().addDays(days);
    agenda->selectedDateProvider()->setState(moved);
    agenda->focusedDateProvider()->setState(moved);
}

} // namespace AgendaStep

/*
 * Turns a set of day templates into one time window, then builds the appointment grids that use
 * it. The settings and the window are computed first and kept in the returned value, so the grids
 * made from it share the same hours and slot height. Hours that cannot be read are caught and
 * logged at both steps, so a bad template still gives a window and a grid.
 */
#include "presentation/widgets/agenda/agenda_build.h"

#include "data/providers/app_container.h"
#include "data/providers/settings_notifier2.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/rdv_creation_dialog.h"
#include "presentation/widgets/agenda/rendez_vous_grid.h"
#include "utils/agenda_logic.h"
#include "utils/helper.h"

#include <exception>

namespace {

QString hoursFailureText(const std::exception& error)
{
    return QStringLiteral("Heures de l'agenda illisibles: ") + QString::fromUtf8(error.what());
}

} // namespace

AgendaBuild AgendaBuild::forTemplates(const QList<DayTemplate>& templates, AppContainer* container)
{
    const double periodHeight = container->appSettingsProvider()->getSetting<double>(
        QStringLiteral("agenda.periodHeight"), 85.0);
    AgendaBuild made;
    try {
        made.settings = Helper::calculateTimeSettings(templates);
    } catch (const std::exception& error) {
        AppLogger::error(hoursFailureText(error));
        // Runs from 480 to 1080 minutes, that is 8:00 to 18:00, so that fromSettings below has
        // usable values after a failure.
        made.settings
            = TimeSettings { std::chrono::minutes(8 * 60), std::chrono::minutes(18 * 60), 15 };
    }
    made.window = AgendaWindow::fromSettings(made.settings, periodHeight);
    return made;
}

RendezVousGrid* AgendaBuild::grid(const DayTemplate& day, const QList<Period>& saved,
    const TypePeriod& open, const QString& roomName, double width, std::optional<int> profId,
    AppContainer* container, QWidget* parent) const
{
    QList<Period> cells;
    try {
        cells = AgendaLogic::generateTimePeriods(day, saved, open, settings);
    } catch (const std::exception& error) {
        // `cells` is still empty here, so the grid is built on its window without slots.
        AppLogger::error(hoursFailureText(error));
    }
    auto* grid = new RendezVousGrid(
        RendezVousGridInputs { day, cells, roomName, width, profId, window }, container, parent);
    // Copied out because the lambda outlives this call and must not reach back into this
    // AgendaBuild.
    const int granularity = window.granularity;
    // The dialog belongs to the window: the grid is rebuilt when the agenda reloads.
    QObject::connect(grid, &RendezVousGrid::openAppointmentRequested, grid,
        [grid, container, granularity](const QDateTime& start, const std::optional<Rdv>& rdv,
            const QString& room, std::optional<int> professional) {
            // The window is looked up when the request comes, since the grid may have been placed
            // elsewhere after it was built.
            runDetached(openRdvDialog(container,
                            RdvDialogInputs { start, rdv, room, professional, granularity },
                            grid->window()),
                QStringLiteral("RdvCreationDialog"));
        });
    return grid;
}

// Times the time grid of one agenda column with 200 heavily overlapping appointments: the
// overlap layout alone, and the grid built (layout and tiles placed) and painted offscreen, for
// a day and for a week of 5 such columns, against painting the same grid without appointments.
// Medians of 15 runs. Build in Release and run by hand (QT_QPA_PLATFORM=offscreen).

#include "bench_timing.h"
#include "data/platform/environment.h"
#include "data/providers/app_container.h"
#include "presentation/widgets/agenda/rendez_vous_grid.h"
#include "utils/agenda_logic.h"
#include "utils/helper.h"
#include "utils/local_time_zone.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {
// Makes five days of synthetic appointments and the same five days empty, then times the overlap
// layout and the building and painting of grids from them. day() produces a column's data,
// inputs() adds the periods and settings a grid needs, and buildAndPaint() turns those inputs into
// pixels. All inputs are ready before the first measurement, so only layout, widgets and painting
// are timed. The container must be registered before any grid is built and stay alive until the
// last is gone.
constexpr int appointments = 200;
constexpr double columnWidth = 260;

QString clock(int minutes)
{
    return Helper::minutesToTime(minutes) + QStringLiteral(":00");
}

// The empty variant has the same date and hours, so it differs from the full one only in its
// appointments. The hours must match the settings in main(), 08:00 to 18:00.
DayTemplate day(int n, bool withAppointments)
{
    DayTemplate made;
    made.id = n + 1;
    made.day = QStringLiteral("2025-03-%1").arg(10 + n);
    made.key = QStringLiteral("08:00");
    made.value = QStringLiteral("18:00");
    if (!withAppointments)
        return made;
    for (int i = 0; i < appointments; ++i) {
        Rdv rdv;
        // Unique over the whole week: day 0 has ids 1 to 200, day 1 starts at 201.
        rdv.id = n * appointments + i + 1;
        rdv.isDeleted = 0;
        // 200 appointments over the ten hours: about ten at any minute.
        const int start = 8 * 60 + (i * 37) % (9 * 60 + 30);
        // Lengths cycle through 15, 30, 45 and 60 minutes. For i = 5 the start is 480 + 185 = 665,
        // so 11:05 to 11:35. A late one can end after 18:00: i = 154 runs from 17:28 to 18:13.
        rdv.time = 15 * (1 + i % 4);
        rdv.startTime = clock(start);
        rdv.endTime = clock(start + rdv.time);
        rdv.dateRdv = made.day;
        // The same 7 is passed to shownRdvs() and to the grid inputs; change them together.
        rdv.idProf = 7;
        rdv.customerName = QStringLiteral("Client %1").arg(i);
        rdv.statusRdv = QStringLiteral("Confirmé");
        rdv.color = QStringLiteral("#90CAF9");
        made.lstRdv.append(rdv);
    }
    return made;
}

RendezVousGridInputs inputs(const DayTemplate& made, const TimeSettings& settings)
{
    TypePeriod open;
    open.color = QStringLiteral("#FFFFFF");
    return { made, AgendaLogic::generateTimePeriods(made, {}, open, settings), QString(),
        columnWidth, 7, AgendaWindow::fromSettings(settings, 85.0) };
}

// Builds `columns` grids and paints each into an image, as the screen would show them.
void buildAndPaint(AppContainer& container, const QList<RendezVousGridInputs>& columns)
{
    for (const RendezVousGridInputs& column : columns) {
        // The grid has no parent and is never shown: render() paints it as it stands. It is
        // destroyed at the end of each pass, so the time includes its teardown.
        RendezVousGrid grid(column, &container);
        QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
        // Declared after the image so that it is destroyed first; a painter must not outlive what
        // it paints on.
        QPainter painter(&image);
        grid.render(&painter);
    }
}

} // namespace

int main(int argc, char** argv)
{
    pinLocalTimeZone();
    // Must come before QApplication, which picks its platform when constructed. It replaces any
    // value already set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppContainer container;
    setAppContainerRef(&container);

    const TimeSettings settings { std::chrono::minutes(8 * 60), std::chrono::minutes(18 * 60), 15 };
    QList<RendezVousGridInputs> week;
    QList<RendezVousGridInputs> emptyWeek;
    for (int n = 0; n < 5; ++n) {
        week.append(inputs(day(n, true), settings));
        emptyWeek.append(inputs(day(n, false), settings));
    }
    const QList<RendezVousGridInputs> oneDay { week.first() };
    const QList<RendezVousGridInputs> emptyDay { emptyWeek.first() };

    // Computed once outside the timing, only for the count printed below.
    const QList<Rdv> shown
        = RdvLayout::shownRdvs(week.first().dayTemplate.lstRdv, RdvLayout::Mode::day, 7, false);
    // Filled inside the timed function, so the layout's result is used; repeated runs give the
    // same maximum.
    int widest = 0;
    const BenchTiming::Figures layout = BenchTiming::alone([&] {
        const QList<Rdv> sorted
            = RdvLayout::shownRdvs(week.first().dayTemplate.lstRdv, RdvLayout::Mode::day, 7, false);
        for (const RdvColumn& column : RdvLayout::columns(sorted, RdvLayout::Mode::day))
            widest = std::max(widest, column.count);
    });
    // The first function is the measured one, the second its baseline; the ratio printed below
    // depends on that order.
    const BenchTiming::Pair dayGrid = BenchTiming::interleaved(
        [&] { buildAndPaint(container, oneDay); }, [&] { buildAndPaint(container, emptyDay); });
    const BenchTiming::Pair weekGrid = BenchTiming::interleaved(
        [&] { buildAndPaint(container, week); }, [&] { buildAndPaint(container, emptyWeek); });

    std::printf("overlap layout, %d appointments (up to %d side by side): %.3f / %.3f ms "
                "(min / median)\n",
        static_cast<int>(shown.size()), widest, layout.best * 1e3, layout.median * 1e3);
    std::printf("day:  grid with %d appointments built and painted %.3f / %.3f ms, empty grid "
                "%.3f / %.3f ms (ratio %.1f)\n",
        appointments, dayGrid.measured.best * 1e3, dayGrid.measured.median * 1e3,
        dayGrid.baseline.best * 1e3, dayGrid.baseline.median * 1e3, dayGrid.ratio);
    std::printf("week: 5 x %d appointments %.3f / %.3f ms, empty grids %.3f / %.3f ms (ratio "
                "%.1f)\n",
        appointments, weekGrid.measured.best * 1e3, weekGrid.measured.median * 1e3,
        weekGrid.baseline.best * 1e3, weekGrid.baseline.median * 1e3, weekGrid.ratio);
    // Cleared while the container still exists, so the global reference never points to a
    // destroyed one.
    setAppContainerRef(nullptr);
    return 0;
}

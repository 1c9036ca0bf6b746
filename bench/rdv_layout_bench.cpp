// Times the agenda's overlap layout (the sub-columns, and so the widths, of the appointments each
// day column shows) for weeks of 200, 2,000 and 20,000 appointments, against the bare sort of the
// same appointments by start, in turn; then one column of 4,000 appointments that all overlap.
// Build in Release and run by hand.

#include "bench_timing.h"
#include "presentation/widgets/agenda/rdv_layout.h"
#include "utils/helper.h"
#include "utils/local_time_zone.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {
constexpr int weekDays = 5;

Rdv benchRdv(int id, int start, int length)
{
    Rdv rdv;
    rdv.id = id;
    rdv.isDeleted = 0;
    rdv.idProf = 7;
    rdv.time = length;
    rdv.startTime = Helper::minutesToTime(start) + QStringLiteral(":00");
    rdv.endTime = Helper::minutesToTime(start + length);
    return rdv;
}

// The appointments a day column shows, in order of start, as the grid hands them to the layout.
QList<Rdv> shownOf(const QList<Rdv>& day)
{
    return RdvLayout::shownRdvs(day, RdvLayout::Mode::day, 7, false);
}

// `count` appointments spread over the days of a week, from 08:00 to 18:00, of 15 to 60 minutes.
QList<QList<Rdv>> weekOf(int count)
{
    QList<QList<Rdv>> days(weekDays);
    for (int i = 0; i < count; ++i) {
        const int start = 8 * 60 + (i * 37) % (10 * 60);
        days[i % weekDays].append(benchRdv(i + 1, start, 15 * (1 + i % 4)));
    }
    for (QList<Rdv>& day : days)
        day = shownOf(day);
    return days;
}

std::size_t layOut(const QList<Rdv>& shown)
{
    const QList<RdvColumn> columns = RdvLayout::columns(shown, RdvLayout::Mode::day);
    return static_cast<std::size_t>(columns.isEmpty() ? 0 : columns.last().count);
}

// The floor of any sweep: the day's appointments as start and end, sorted.
std::size_t sortedSpans(const QList<Rdv>& day)
{
    std::vector<std::pair<int, int>> spans;
    spans.reserve(static_cast<std::size_t>(day.size()));
    for (const Rdv& rdv : day) {
        const int start = Helper::timeToMinutes(rdv.startTime);
        spans.emplace_back(start, start + rdv.time);
    }
    std::sort(spans.begin(), spans.end());
    return spans.size();
}
} // namespace

int main()
{
    pinLocalTimeZone();
    std::size_t sink = 0;
    std::vector<double> perAppointment;
    std::printf("overlap layout of a week, against sorting the same appointments (min / median)\n");
    for (const int count : { 200, 2000, 20000 }) {
        const QList<QList<Rdv>> week = weekOf(count);
        const BenchTiming::Pair pair = BenchTiming::interleaved(
            [&] {
                for (const QList<Rdv>& day : week)
                    sink += layOut(day);
            },
            [&] {
                for (const QList<Rdv>& day : week)
                    sink += sortedSpans(day);
            },
            count >= 20000 ? 5 : BenchTiming::runs);
        perAppointment.push_back(pair.measured.median / count);
        std::printf("%6d appointments  layout %9.3f / %9.3f ms  (%6.2f us each)   sort %8.3f / "
                    "%8.3f ms   ratio %.1f\n",
            count, pair.measured.best * 1e3, pair.measured.median * 1e3,
            perAppointment.back() * 1e6, pair.baseline.best * 1e3, pair.baseline.median * 1e3,
            pair.ratio);
    }
    std::printf("cost per appointment, 20,000 against 200: %.2fx\n",
        perAppointment.back() / perAppointment.front());

    QList<Rdv> column;
    for (int i = 0; i < 4000; ++i)
        column.append(benchRdv(i + 1, 8 * 60 + i % 60, 10 * 60));
    column = shownOf(column);
    const BenchTiming::Pair full = BenchTiming::interleaved(
        [&] { sink += layOut(column); }, [&] { sink += sortedSpans(column); }, 5);
    std::printf("4,000 all overlapping  layout %9.3f / %9.3f ms   sort %8.3f / %8.3f ms   (%zu)\n",
        full.measured.best * 1e3, full.measured.median * 1e3, full.baseline.best * 1e3,
        full.baseline.median * 1e3, sink % 10);
    return 0;
}

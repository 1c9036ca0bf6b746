#include "presentation/widgets/agenda/rdv_layout.h"

#include "utils/helper.h"

#include <algorithm>
#include <functional>
#include <map>
#include <queue>
#include <utility>
#include <vector>

namespace RdvLayout {

namespace {

bool servesProfessional(const Rdv& rdv, int professional)
{
    if (rdv.idProf == professional)
        return true;
    if (!rdv.lstRdvContacts)
        return false;
    return std::any_of(
        rdv.lstRdvContacts->begin(), rdv.lstRdvContacts->end(), [&](const RdvContact& contact) {
            return contact.idContact == professional
                && contact.typeContact == QLatin1String("professionnal") && contact.isDeleted == 0;
        });
}

bool overlaps(int startA, int lengthA, int startB, int lengthB)
{
    return startA < startB + lengthB && startB < startA + lengthA;
}

// Start and end minutes of the shown appointments, as the layout takes them.
struct LayoutSpan
{
    int start = 0;
    int end = 0;
};

// The positions of the appointments that may share time: all of them, or in room mode those of
// each room. Each group is in order of start, equal starts in list order.
std::vector<std::vector<qsizetype>> layoutGroups(
    const QList<Rdv>& shown, const std::vector<LayoutSpan>& spans, Mode mode)
{
    std::vector<std::vector<qsizetype>> groups;
    std::map<std::optional<QString>, std::size_t> groupOfRoom;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        std::size_t group = 0;
        if (mode == Mode::room) {
            const auto [found, added] = groupOfRoom.try_emplace(shown[i].local, groupOfRoom.size());
            group = found->second;
        }
        if (group == groups.size())
            groups.emplace_back();
        groups[group].push_back(i);
    }
    for (std::vector<qsizetype>& group : groups) {
        std::stable_sort(group.begin(), group.end(), [&](qsizetype a, qsizetype b) {
            return spans[static_cast<std::size_t>(a)].start
                < spans[static_cast<std::size_t>(b)].start;
        });
    }
    return groups;
}

// The sub-column of each appointment of `group`: a sweep in order of start, where each takes
// the lowest sub-column that no appointment still running holds.
void assignSubColumns(const std::vector<qsizetype>& group, const std::vector<LayoutSpan>& spans,
    QList<RdvColumn>& result)
{
    using Running = std::pair<int, int>; // end, sub-column
    std::priority_queue<Running, std::vector<Running>, std::greater<>> running;
    std::priority_queue<int, std::vector<int>, std::greater<>> freed;
    int opened = 0;
    for (qsizetype position : group) {
        const LayoutSpan& span = spans[static_cast<std::size_t>(position)];
        while (!running.empty() && running.top().first <= span.start) {
            freed.push(running.top().second);
            running.pop();
        }
        int index = opened;
        if (freed.empty())
            ++opened;
        else {
            index = freed.top();
            freed.pop();
        }
        running.emplace(span.end, index);
        result[position].index = index;
    }
}

// The largest of `values` over ranges of positions, each answered in constant time.
class RangeMaximum
{
public:
    explicit RangeMaximum(std::vector<int> values)
    {
        m_levels.push_back(std::move(values));
        for (std::size_t width = 2; width <= m_levels[0].size(); width *= 2) {
            const std::vector<int>& below = m_levels.back();
            std::vector<int> level(m_levels[0].size() - width + 1);
            for (std::size_t i = 0; i < level.size(); ++i)
                level[i] = std::max(below[i], below[i + width / 2]);
            m_levels.push_back(std::move(level));
        }
    }

    // The largest value from `first` up to `last` (excluded); `first` is below `last`.
    int over(std::size_t first, std::size_t last) const
    {
        std::size_t level = 0;
        while ((std::size_t { 2 } << level) <= last - first)
            ++level;
        const std::vector<int>& values = m_levels[level];
        return std::max(values[first], values[last - (std::size_t { 1 } << level)]);
    }

private:
    // Level k holds the largest value of each run of 2^k positions.
    std::vector<std::vector<int>> m_levels;
};

// How many sub-columns each appointment of `group` needs: the most appointments running at once
// over its time. That number only rises at a start, so it is the largest of the numbers running
// at the starts that fall inside the appointment, its own included.
void countSharers(const std::vector<qsizetype>& group, const std::vector<LayoutSpan>& spans,
    QList<RdvColumn>& result)
{
    std::vector<int> ends;
    ends.reserve(group.size());
    for (qsizetype position : group)
        ends.push_back(spans[static_cast<std::size_t>(position)].end);
    std::sort(ends.begin(), ends.end());
    // Each distinct start, in order, and how many appointments run from it on.
    std::vector<int> points;
    std::vector<int> running;
    std::size_t ended = 0;
    for (std::size_t i = 0; i < group.size();) {
        const int point = spans[static_cast<std::size_t>(group[i])].start;
        while (i < group.size() && spans[static_cast<std::size_t>(group[i])].start == point)
            ++i;
        while (ended < ends.size() && ends[ended] <= point)
            ++ended;
        points.push_back(point);
        running.push_back(static_cast<int>(i - ended));
    }
    const RangeMaximum most(std::move(running));
    for (qsizetype position : group) {
        const LayoutSpan& span = spans[static_cast<std::size_t>(position)];
        const auto first = std::lower_bound(points.begin(), points.end(), span.start);
        const auto last = std::lower_bound(first, points.end(), span.end);
        const int count = most.over(static_cast<std::size_t>(first - points.begin()),
            static_cast<std::size_t>(last - points.begin()));
        RdvColumn& column = result[position];
        column.count = std::max(count, column.index + 1);
    }
}
} // namespace

int startOf(const Rdv& rdv)
{
    return Helper::timeToMinutes(rdv.startTime);
}

int layoutLength(const Rdv& rdv)
{
    return std::max(rdv.time, 1);
}

QList<Rdv> shownRdvs(const QList<Rdv>& rdvs, Mode mode, int professional, bool showDeleted)
{
    const bool showAll = professional == 0;
    // (start, position) pairs: each start is read once, and sorting pairs keeps equal starts in
    // their order without moving whole appointments around.
    std::vector<std::pair<int, qsizetype>> kept;
    kept.reserve(static_cast<size_t>(rdvs.size()));
    for (qsizetype i = 0; i < rdvs.size(); ++i) {
        const Rdv& rdv = rdvs[i];
        bool keep = showAll;
        if (!rdv.id)
            keep = showAll;
        else if (rdv.isDeleted.value_or(1) != 0 && !showDeleted)
            keep = showAll;
        else if (mode == Mode::room || servesProfessional(rdv, professional))
            keep = true;
        if (keep)
            kept.emplace_back(startOf(rdv), i);
    }
    std::sort(kept.begin(), kept.end());
    QList<Rdv> shown;
    shown.reserve(static_cast<qsizetype>(kept.size()));
    for (const auto& [start, position] : kept)
        shown.append(rdvs[position]);
    return shown;
}

QList<RdvColumn> columns(const QList<Rdv>& shown, Mode mode)
{
    std::vector<LayoutSpan> spans;
    spans.reserve(static_cast<std::size_t>(shown.size()));
    for (const Rdv& rdv : shown) {
        const int start = startOf(rdv);
        spans.push_back({ start, start + layoutLength(rdv) });
    }
    QList<RdvColumn> result(shown.size());
    for (const std::vector<qsizetype>& group : layoutGroups(shown, spans, mode)) {
        assignSubColumns(group, spans, result);
        countSharers(group, spans, result);
    }
    return result;
}

RdvGeometry geometry(const Rdv& rdv, RdvColumn column, double width, const AgendaWindow& window)
{
    const int count = std::max(column.count, 1);
    const double share = width / count;
    RdvGeometry made;
    made.top = window.yOf(startOf(rdv));
    made.height = window.heightOf(std::max(rdv.time, 0));
    made.width = share - 1;
    made.left = column.index * share + 1;
    return made;
}

bool checkCollision(int start, int end, std::optional<int> id, const QList<Rdv>& rdvs)
{
    return std::any_of(rdvs.begin(), rdvs.end(), [&](const Rdv& rdv) {
        if (id && rdv.id == id)
            return false;
        return overlaps(start, end - start, startOf(rdv), layoutLength(rdv));
    });
}

} // namespace RdvLayout

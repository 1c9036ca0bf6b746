#include "presentation/widgets/agenda/rdv_layout.h"

#include "utils/helper.h"

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <queue>
#include <tuple>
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

// One shown appointment as the layout reads it: its time, the appointments it may share time
// with, its position in the shown list, and the sub-column it is given. The layout sorts and
// sweeps these rather than the appointments themselves.
struct LayoutItem
{
    int start = 0;
    int end = 0;
    // Equal for the appointments that may share time: all of them, or in room mode those of
    // one room.
    int group = 0;
    // The number of its start among the distinct starts of its group, from 0.
    int point = 0;
    qsizetype position = 0;
    RdvColumn column;
};

// The layout items of `shown`, read in one pass, by group and then by start, equal starts in
// list order.
std::vector<LayoutItem> layoutItems(const QList<Rdv>& shown, Mode mode)
{
    std::vector<LayoutItem> items;
    items.reserve(static_cast<std::size_t>(shown.size()));
    std::map<std::optional<QString>, int> groupOfRoom;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const Rdv& rdv = shown[i];
        int group = 0;
        if (mode == Mode::room) {
            const auto next = static_cast<int>(groupOfRoom.size());
            group = groupOfRoom.try_emplace(rdv.local, next).first->second;
        }
        const int start = startOf(rdv);
        items.push_back({ start, start + layoutLength(rdv), group, 0, i, {} });
    }
    const auto before = [](const LayoutItem& a, const LayoutItem& b) {
        return std::tie(a.group, a.start, a.position) < std::tie(b.group, b.start, b.position);
    };
    if (!std::is_sorted(items.begin(), items.end(), before))
        std::sort(items.begin(), items.end(), before);
    return items;
}

// The most appointments running at once over ranges of a column's starts, asked for as the
// sweep goes: the numbers running at each distinct start are added in order, and a range always
// ends at the last one added. Keeps only the starts that no later start exceeds.
class RunningMaximum
{
public:
    // Adds the number running at the next start.
    void add(int running)
    {
        while (!m_kept.empty() && m_kept.back().running <= running)
            m_kept.pop_back();
        m_kept.push_back({ m_added++, running });
    }

    // The most running at one of the starts from the `first`-th added on.
    int since(int first) const
    {
        const auto found = std::lower_bound(m_kept.begin(), m_kept.end(), first,
            [](const Kept& kept, int point) { return kept.point < point; });
        return found == m_kept.end() ? 0 : found->running;
    }

private:
    struct Kept
    {
        int point = 0;
        int running = 0;
    };
    // In order of start, each running more than all those after it.
    std::vector<Kept> m_kept;
    int m_added = 0;
};

using LayoutItems = std::vector<LayoutItem>::iterator;

// The items from `first` to `last` (excluded) in order of end. The ends of a column lie within a
// day or so: when they spread over few minutes beside the number of items, counting them by
// minute orders them in linear time.
std::vector<LayoutItem*> inOrderOfEnd(LayoutItems first, LayoutItems last)
{
    const auto byEnd = [](const LayoutItem& a, const LayoutItem& b) { return a.end < b.end; };
    const auto [earliest, latest] = std::minmax_element(first, last, byEnd);
    const qint64 count = last - first;
    const qint64 minutes = qint64 { latest->end } - earliest->end + 1;
    std::vector<LayoutItem*> ordered;
    ordered.reserve(static_cast<std::size_t>(count));
    if (minutes > 8 * count) {
        for (auto it = first; it != last; ++it)
            ordered.push_back(&*it);
        std::sort(ordered.begin(), ordered.end(),
            [](const LayoutItem* a, const LayoutItem* b) { return a->end < b->end; });
        return ordered;
    }
    // The number of items ending before each minute, then where the next of that minute goes.
    std::vector<qint64> place(static_cast<std::size_t>(minutes) + 1);
    const auto minuteOf = [&](const LayoutItem& item) {
        return static_cast<std::size_t>(qint64 { item.end } - earliest->end);
    };
    for (auto it = first; it != last; ++it)
        ++place[minuteOf(*it) + 1];
    std::partial_sum(place.begin(), place.end(), place.begin());
    ordered.resize(static_cast<std::size_t>(count));
    for (auto it = first; it != last; ++it)
        ordered[static_cast<std::size_t>(place[minuteOf(*it)]++)] = &*it;
    return ordered;
}

// Lays out the items from `first` to `last` (excluded), all of one group and in order of start,
// in one sweep over their starts and ends.
//
// Each takes the lowest sub-column that no appointment still running holds. How many
// sub-columns it needs is the most appointments running at once over its time; that number only
// rises at a start, so it is the largest of the numbers running at the starts from its own up to
// the first one at or after its end, where the sweep finds it ended.
void layOutGroup(LayoutItems first, LayoutItems last)
{
    const std::vector<LayoutItem*> byEnd = inOrderOfEnd(first, last);
    auto ended = byEnd.begin();
    std::priority_queue<int, std::vector<int>, std::greater<>> freed;
    RunningMaximum most;
    const auto finish = [&](LayoutItem& item) {
        item.column.count = std::max(most.since(item.point), item.column.index + 1);
    };
    qint64 started = 0;
    int opened = 0;
    int point = -1;
    for (auto it = first; it != last;) {
        const int start = it->start;
        if (point >= 0)
            most.add(static_cast<int>(started - (ended - byEnd.begin())));
        ++point;
        for (; ended != byEnd.end() && (*ended)->end <= start; ++ended) {
            finish(**ended);
            freed.push((*ended)->column.index);
        }
        for (; it != last && it->start == start; ++it, ++started) {
            int index = opened;
            if (freed.empty())
                ++opened;
            else {
                index = freed.top();
                freed.pop();
            }
            it->column.index = index;
            it->point = point;
        }
    }
    if (point >= 0)
        most.add(static_cast<int>(started - (ended - byEnd.begin())));
    for (; ended != byEnd.end(); ++ended)
        finish(**ended);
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
    std::vector<LayoutItem> items = layoutItems(shown, mode);
    for (auto first = items.begin(); first != items.end();) {
        const int group = first->group;
        const auto last = std::find_if(
            first, items.end(), [&](const LayoutItem& item) { return item.group != group; });
        layOutGroup(first, last);
        first = last;
    }
    QList<RdvColumn> result(shown.size());
    RdvColumn* const written = result.data();
    for (const LayoutItem& item : items)
        written[item.position] = item.column;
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

#include "presentation/widgets/agenda/rdv_layout.h"

#include "utils/helper.h"

#include <algorithm>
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

bool sameRoom(const Rdv& a, const Rdv& b, Mode mode)
{
    return mode != Mode::room || a.local == b.local;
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
    const qsizetype n = shown.size();
    std::vector<int> starts(static_cast<size_t>(n));
    std::vector<int> ends(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        starts[static_cast<size_t>(i)] = startOf(shown[i]);
        ends[static_cast<size_t>(i)] = starts[static_cast<size_t>(i)] + layoutLength(shown[i]);
    }
    QList<RdvColumn> result(n);
    for (qsizetype a = 0; a < n; ++a) {
        const int start = starts[static_cast<size_t>(a)];
        const int end = ends[static_cast<size_t>(a)];
        // Every appointment that covers a minute of A overlaps A, so the most appointments at
        // once over A's minutes is the largest cover at A's start or at a later start inside A.
        std::vector<int> points { start };
        std::vector<qsizetype> others;
        for (qsizetype b = 0; b < n; ++b) {
            const int otherStart = starts[static_cast<size_t>(b)];
            const int otherEnd = ends[static_cast<size_t>(b)];
            if (!sameRoom(shown[a], shown[b], mode)
                || !overlaps(start, end - start, otherStart, otherEnd - otherStart))
                continue;
            others.push_back(b);
            if (otherStart > start)
                points.push_back(otherStart);
        }
        int count = 1;
        for (int point : points) {
            const auto cover = std::count_if(others.begin(), others.end(), [&](qsizetype b) {
                return starts[static_cast<size_t>(b)] <= point
                    && point < ends[static_cast<size_t>(b)];
            });
            count = std::max(count, static_cast<int>(cover));
        }
        // Sub-columns are given in order of start, once: only earlier appointments have one.
        std::vector<bool> taken(static_cast<size_t>(n) + 1, false);
        for (qsizetype b : others) {
            if (b < a && result[b].index <= n)
                taken[static_cast<size_t>(result[b].index)] = true;
        }
        int index = 0;
        while (taken[static_cast<size_t>(index)])
            ++index;
        result[a] = RdvColumn { std::max(count, index + 1), index };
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

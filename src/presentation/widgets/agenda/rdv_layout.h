#pragma once

#include "data/models/rdv.h"
#include "presentation/widgets/agenda/agenda_window.h"

#include <QList>
#include <QString>

#include <optional>

// Where one tile stands in its grid, in pixels: from the grid's top edge and the column's left
// edge.
struct RdvGeometry
{
    double top = 0;
    double height = 0;
    double width = 0;
    double left = 0;
};

// The sub-column of one appointment among those it shares time with.
struct RdvColumn
{
    // How many sub-columns share its time (at least 1).
    int count = 1;
    // Its sub-column, 0 for the leftmost; always below `count`.
    int index = 0;
};

// The layout of the appointments of one agenda column: which are shown, how those that overlap
// share the width, and where each tile stands. Pure functions of their inputs.
//
// Two appointments overlap when each starts before the other ends; touching ones do not. For the
// layout an appointment of no length (0 minutes or less) takes one minute, so that it still gets
// a sub-column inside the grid.
namespace RdvLayout {

enum class Mode { day, week, room };

// The appointments of `rdvs` shown for `professional` (0 shows everything, deleted ones
// included), in order of start; appointments of the same start keep their order.
QList<Rdv> shownRdvs(const QList<Rdv>& rdvs, Mode mode, int professional, bool showDeleted);

// The sub-columns of `shown` (in order of start), by position. In room mode only appointments of
// the same room share time.
QList<RdvColumn> columns(const QList<Rdv>& shown, Mode mode);

// Where a tile of `rdv` with `column` stands in a grid `width` pixels wide.
RdvGeometry geometry(const Rdv& rdv, RdvColumn column, double width, const AgendaWindow& window);

// Whether an appointment from `start` to `end` (minutes since midnight) would overlap one of
// `rdvs` other than the one whose id is `id`.
bool checkCollision(int start, int end, std::optional<int> id, const QList<Rdv>& rdvs);

// The start of `rdv` in minutes since midnight, and its length as the layout takes it.
int startOf(const Rdv& rdv);
int layoutLength(const Rdv& rdv);

} // namespace RdvLayout

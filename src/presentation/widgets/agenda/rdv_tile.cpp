/*
 * Draws one appointment of a time grid and turns the pointer events handed over by the grid into a
 * drag, a resize, an opened customer record or a menu edit. A press either starts a resize at the
 * foot or arms a hold timer, and the later moves, the release or the timer decide what it becomes.
 * Painting and hit tests use the same rectangles, so what is seen is what reacts. The tile never
 * alters its own appointment: changes go to the appointment notifier as detached tasks. Drag flags
 * and resize deltas live in shared providers and must be cleared when the gesture ends.
 */
#include "presentation/widgets/agenda/rdv_tile.h"

#include "config/themes/visual_theme.h"
#include "data/models/readable_ink.h"
#include "data/models/reference_data.h"
#include "data/platform/toast_host.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/rdv_notifier.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/resize_delta_manager.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/sidebar_providers.h"
#include "data/providers/theme_notifier.h"
#include "data/providers/view_mode.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "data/services/entity_api_service.h"
#include "presentation/widgets/agenda/agenda_colours.h"
#include "presentation/widgets/agenda/agenda_drag_rules.h"
#include "presentation/widgets/agenda/coloured_menu_action.h"
#include "presentation/widgets/agenda/drag_cursor_box.h"
#include "presentation/widgets/agenda/tile_paint_cache.h"
#include "utils/helper.h"

#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <exception>

const QString RdvTile::mimeType = QStringLiteral("application/x-aumira-rdv-id");

namespace {

constexpr int smallSize = 12;
constexpr int mediumSize = 14;

// Forces a time to exactly five characters: "09:00:00" is cut to "09:00", "9:00" gets a trailing
// space, and an empty time becomes five spaces.
QString fivePadded(const QString& time)
{
    return time.leftJustified(5, QLatin1Char(' '), true);
}

} // namespace

// The host is also the QObject parent, so the tile is deleted with its grid at the latest. The
// default runner calls QDrag::exec, which returns only when the drag has ended.
RdvTile::RdvTile(RdvTileInputs inputs, const AgendaWindow& window, AppContainer* container,
    AgendaColours* colours, TilePaintCache* paint, QWidget* host)
    : QObject(host)
    , m_host(host)
    , m_inputs(std::move(inputs))
    , m_window(window)
    , m_container(container)
    , m_colours(colours)
    , m_paint(paint)
    , m_dragRunner([](QDrag& drag) { return drag.exec(Qt::MoveAction); })
{
    // Single shot, so one press starts at most one drag. The timer being active also means
    // "pressed, neither held long enough nor moved off yet", which moved and released rely on.
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(AgendaDragRules::longPressMilliseconds);
    connect(&m_longPress, &QTimer::timeout, this, [this] { startDrag(m_pressPos); });
}

RdvTile::~RdvTile()
{
    // A tile deleted in the middle of a drag never reaches endDrag, so its cursor box is removed
    // here. After endDrag the QPointer is already null and the delete does nothing.
    delete m_cursorBox;
}

void RdvTile::setGeometry(const QRect& geometry)
{
    if (geometry == m_geometry)
        return;
    // Two repaints are needed: the first clears the area the tile leaves, the second, after the
    // assignment, draws it at its new place. With only one, a moved tile would leave its old image
    // behind or not show up.
    update();
    m_geometry = geometry;
    update();
}

void RdvTile::update()
{
    // Before the grid has placed the tile its geometry is empty and there is nothing to repaint.
    if (!m_geometry.isEmpty())
        m_host->update(m_geometry);
}

double RdvTile::drawnHeight() const
{
    // Example: a height of 40 with a running resize of -30 gives 10, drawn as 15.
    return std::max(m_inputs.height + m_resizeDelta, 15.0);
}

int RdvTile::footHeight(const Rdv& rdv)
{
    return rdv.time <= 15 ? 16 : 21;
}

QString RdvTile::timesText(const Rdv& rdv)
{
    return fivePadded(rdv.startTime) + QLatin1Char('-') + fivePadded(rdv.endTime);
}

QString RdvTile::shownName(const Rdv& rdv, bool isOverlapping, bool dayView)
{
    // The cut name is 15 characters long, 13 plus the two dots, so it is shorter than each name
    // that gets cut. drawElided may still shorten it to the width.
    if (isOverlapping && !dayView && rdv.customerName.size() >= 16)
        return rdv.customerName.left(13) + QStringLiteral("..");
    return rdv.customerName;
}

QString RdvTile::infoTooltip(const Rdv& rdv)
{
    // Without a participant list the tip is the professional's name alone, with no date, status or
    // note.
    if (!rdv.lstRdvContacts || rdv.lstRdvContacts->isEmpty())
        return rdv.profName;
    // Joins the participants of one kind that are not deleted. The kind is compared exactly, so
    // the spelling passed in must be the one the contact records carry. No match gives "[]".
    auto names = [&](const QString& kind) {
        QStringList list;
        for (const RdvContact& contact : *rdv.lstRdvContacts) {
            if (contact.typeContact == kind && contact.isDeleted == 0)
                list << contact.contactName.value_or(QString());
        }
        return QLatin1Char('[') + list.join(QStringLiteral(", ")) + QLatin1Char(']');
    };
    // Each detail brings its own line break, so a missing or empty one leaves no blank line in the
    // tip.
    auto part = [](const QString& label, const std::optional<QString>& value) {
        return value && !value->isEmpty() ? QStringLiteral("\n") + label + *value : QString();
    };
    return rdv.dateRdv + QLatin1Char(' ') + rdv.startTime + QStringLiteral("\nProf(s): ")
        + names(QStringLiteral("professionnal")) + QStringLiteral("\nClient(s): ")
        + names(QStringLiteral("client")) + QLatin1Char(' ')
        + part(QStringLiteral("Status: "), rdv.statusRdv) + QLatin1Char(' ')
        + part(QStringLiteral("Type: "), rdv.typeRdv) + part(QStringLiteral("Raison: "), rdv.reason)
        + part(QStringLiteral("Note: "), rdv.note);
}

QStringList RdvTile::menuEntries(bool showPeriodBelowRdv)
{
    // buildMenu picks these entries by position, 0 to 4, so a change of order or number here must
    // be made there too. The first label names the action, hence the opposite of the current
    // setting.
    return { showPeriodBelowRdv ? QStringLiteral("Cacher les périodes en arrière-plan")
                                : QStringLiteral("Afficher les périodes en arrière-plan"),
        QStringLiteral("Modifier le Rdv"), QStringLiteral("Modifier le Status"),
        QStringLiteral("Modifier de Type"), QStringLiteral("Supprimer le Rdv") };
}

QRectF RdvTile::resizeZone() const
{
    // Follows the drawn height, so the zone moves with the foot during a resize. A 30-minute tile
    // 100 wide and 60 high has its zone at x 38 to 62 and y 39 to 60.
    const double foot = footHeight(m_inputs.rdv);
    const double h = drawnHeight();
    return { width() / 2.0 - 12, h - foot, 24, foot };
}

bool RdvTile::_showPeriodBelowRdv() const
{
    // Periods count as shown as long as the setting has no stored value.
    return m_container->appSettingsProvider()->getSetting<bool>(
        QStringLiteral("agenda.showPeriodBelowRdv"), true);
}

bool RdvTile::_dayView() const
{
    return m_container->agenda()->viewModeProvider()->state() == QLatin1String("day");
}

// ---- Painting ----

void RdvTile::paint(QPainter& painter) const
{
    const Rdv& rdv = m_inputs.rdv;
    const bool deleted = rdv.isDeleted == 1;
    // A missing or empty colour falls back to white, so the tile always has a ground for
    // ReadableInk to work on.
    const QColor colour = m_colours->read(
        rdv.color && !rdv.color->isEmpty() ? *rdv.color : QStringLiteral("#FFFFFF"));
    const QRectF whole(0, 0, width(), drawnHeight());
    painter.fillRect(whole, colour);
    if (deleted) {
        painter.setPen(QPen(Qt::red, 2));
        painter.drawRect(whole.adjusted(0.5, 0.5, -0.5, -0.5));
    } else {
        // The one-pixel black frame as four fills: a filled rectangle is far cheaper to draw
        // than a stroked one.
        const double right = whole.width() - 1;
        const double bottom = whole.height() - 1;
        painter.fillRect(QRectF(0, 0, whole.width(), 1), Qt::black);
        painter.fillRect(QRectF(0, bottom, whole.width(), 1), Qt::black);
        painter.fillRect(QRectF(0, 0, 1, whole.height()), Qt::black);
        painter.fillRect(QRectF(right, 0, 1, whole.height()), Qt::black);
    }

    const double foot = footHeight(rdv);
    // The body stops 16 pixels above the bottom: a tile 100 wide and 60 high gets x 2 to 98 and y
    // 1 to 44. The foot of an appointment over 15 minutes is 21 high and starts at 39, so it must
    // be painted after the body to cover the overlap.
    const QRectF body(2, 1, whole.width() - 4, std::max(whole.height() - 16, 0.0) - 1);
    // While the tile is being dragged a faint grey veil takes the place of all body texts; the
    // foot is still drawn.
    if (m_dragging) {
        QColor grey(Qt::gray);
        grey.setAlphaF(0.1F);
        painter.fillRect(QRectF(0, 0, whole.width(), std::max(whole.height() - 16, 0.0)), grey);
    } else {
        painter.save();
        // Keeps long texts and lines that do not fit from spilling over the frame. The restore
        // below lifts the clip again, without which the foot and the saving mark would be cut
        // away.
        painter.setClipRect(body);
        // Black, as drawn on most types, unless the type's colour is too dark for it.
        const QColor ink = ReadableInk::on(colour, Qt::black);
        if (isNarrow()) {
            _paintNarrow(painter, body, ink);
        } else {
            _paintHeader(painter, body, ink);
            _paintCentre(painter, body, ink);
        }
        painter.restore();
    }
    _paintFoot(painter, QRectF(0, whole.height() - foot, whole.width(), foot));
    if (m_isSaving) {
        // Comes last so that it dims the whole tile, foot included. Qt counts arc angles in
        // sixteenths of a degree, so 270 * 16 is three quarters of a circle.
        painter.fillRect(whole, QColor(0, 0, 0, 110));
        painter.setPen(QPen(Qt::white, 2));
        const QPointF centre = whole.center();
        painter.drawArc(QRectF(centre.x() - 7, centre.y() - 7, 14, 14), 0, 270 * 16);
    }
}

void RdvTile::_paintHeader(QPainter& painter, const QRectF& area, const QColor& ink) const
{
    const Rdv& rdv = m_inputs.rdv;
    // The same condition and line heights are used in _nameRect, which places the name right under
    // this row. Changing them in one place only would make the name overlap the header or leave a
    // gap.
    const bool small = m_inputs.isOverlapping || rdv.time <= 15;
    const int lineHeight = small ? 16 : 18;
    QRectF row(area.left(), area.top(), area.width(), lineHeight);

    ReferenceDataNotifier* reference = m_container->records()->referenceDataNotifierProvider();
    // A status name the reference data does not know takes the default status's colour, but the
    // chip still shows the appointment's own text, or "S/O" when it is empty.
    const Status status = reference->getStatusByName(rdv.statusRdv)
                              .value_or(ReferenceDataNotifier::getDefaultStatus());
    const TileTextStyle statusStyle { m_inputs.isOverlapping ? 10 : 13, true };
    const TileTextStyle timesStyle { small ? smallSize : 13, true };
    const QString statusText = rdv.statusRdv.isEmpty() ? QStringLiteral("S/O") : rdv.statusRdv;
    const QString times = timesText(rdv);
    // Room for the red cross of a deleted appointment: 10 pixels of cross and 6 of space. It is
    // counted with the times in the split, then taken off again when the times are drawn to its
    // right.
    const double deletedMark = rdv.isDeleted == 1 ? 16 : 0;
    const HeaderSplit split
        = splitHeader(row.width(), deletedMark + m_paint->advance(times, timesStyle),
            m_paint->advance(statusText, statusStyle));
    const QRectF statusRect(
        row.right() - split.chipWidth, row.top() + 1, split.chipWidth, lineHeight - 2);
    const QColor statusColour = m_colours->read(status.color.value_or(QStringLiteral("#FFFFFF")));
    painter.fillRect(statusRect, statusColour);
    if (split.chipText) {
        painter.setPen(ReadableInk::on(statusColour, Qt::black));
        m_paint->drawElided(
            painter, statusRect.adjusted(1, 0, -1, 0), Qt::AlignCenter, statusText, statusStyle);
    }

    double left = row.left();
    if (rdv.isDeleted == 1) {
        painter.setPen(QPen(Qt::red, 2));
        const QRectF mark(left, row.center().y() - 5, 10, 10);
        painter.drawLine(mark.topLeft(), mark.bottomRight());
        painter.drawLine(mark.topRight(), mark.bottomLeft());
        left += deletedMark;
    }
    // The cross left a thick red pen on the painter, so the ink is set after it.
    painter.setPen(ink);
    m_paint->drawElided(painter,
        QRectF(left, row.top(), split.timesWidth - deletedMark, lineHeight),
        Qt::AlignVCenter | Qt::AlignLeft, times, timesStyle);
}

void RdvTile::_paintNarrow(QPainter& painter, const QRectF& area, const QColor& ink) const
{
    // The client's name first, then the start: what a narrow tile can still tell.
    const Rdv& rdv = m_inputs.rdv;
    painter.setPen(ink);
    const QRectF name(area.left(), area.top(), area.width(), 16);
    m_paint->drawElided(painter, name, Qt::AlignVCenter | Qt::AlignLeft, rdv.customerName,
        TileTextStyle { smallSize, true });
    // The start needs a second line of 16 pixels. The body is 17 pixels lower than the tile, so it
    // appears from a tile height of 49.
    if (area.height() >= 2 * name.height())
        m_paint->drawElided(painter, name.translated(0, name.height()),
            Qt::AlignVCenter | Qt::AlignLeft, fivePadded(rdv.startTime),
            TileTextStyle { smallSize, false });
}

RdvTile::HeaderSplit RdvTile::splitHeader(double rowWidth, double timesAdvance, double chipAdvance)
{
    constexpr double gap = 2;
    constexpr double padding = 6;
    constexpr double bareMark = 6;
    // Below this a chip cannot show even one letter and its ellipsis.
    constexpr double narrowestText = 18;
    // The room never falls below the bare mark, even when the times alone are wider than the row.
    // Row 100, times 70, chip text 40: the room is 28, the chip gets min(46, 50, 28) = 28 and
    // keeps its text, and the times get 70.
    const double room = std::max(rowWidth - timesAdvance - gap, bareMark);
    HeaderSplit split;
    split.chipWidth = std::min({ chipAdvance + padding, rowWidth / 2, room });
    // With a row of 80 and times of 70 the room is only 8, so the chip shrinks to the 6-pixel mark
    // without text and the times get 80 - 6 - 2 = 72.
    if (split.chipWidth < narrowestText) {
        split.chipWidth = bareMark;
        split.chipText = false;
    }
    split.timesWidth = std::max(rowWidth - split.chipWidth - gap, 0.0);
    return split;
}

QRectF RdvTile::_nameRect() const
{
    // This rectangle serves the painting of the name, the hover underline test in moved and the
    // click test in released, so a change here moves all three together.
    const bool small = m_inputs.isOverlapping || m_inputs.rdv.time <= 15;
    const double top = 1 + (small ? 16 : 18);
    return { 2, top, width() - 24.0, 18 };
}

QRectF RdvTile::_infoIconRect() const
{
    const QRectF name = _nameRect();
    // The name leaves 24 pixels for the icon: on a tile 100 wide the name spans x 2 to 78 and the
    // icon x 82 to 98. tooltipAt tests this same rectangle.
    return { name.right() + 4, name.top() + 1, 16, 16 };
}

void RdvTile::_paintCentre(QPainter& painter, const QRectF& area, const QColor& ink) const
{
    const Rdv& rdv = m_inputs.rdv;
    // Overlapping tiles keep the larger texts in the day view; the header and the foot do not make
    // this exception.
    const bool crowded = m_inputs.isOverlapping && !_dayView();
    const int size = rdv.time <= 15 || crowded ? smallSize : mediumSize;
    const QRectF nameRect = _nameRect();
    painter.setPen(ink);
    m_paint->drawElided(painter, nameRect, Qt::AlignVCenter | Qt::AlignLeft,
        shownName(rdv, m_inputs.isOverlapping, _dayView()),
        TileTextStyle { size, true, false, m_isHovered });
    painter.drawPixmap(
        _infoIconRect().topLeft(), m_paint->infoIcon(painter.device()->devicePixelRatioF()));
    // An appointment of 15 minutes or less ends with its name: no reason or note is drawn,
    // whatever the tile's height.
    if (rdv.time <= 15)
        return;
    // Runs down line by line, so a note moves up when there is no reason. With an 18-pixel header
    // the name ends at 37: the note starts at 54 below a reason, at 37 without one.
    double top = nameRect.bottom();
    if (rdv.reason && !rdv.reason->isEmpty()) {
        painter.setPen(ink);
        const QRectF line(area.left(), top, area.width(), 17);
        m_paint->drawElided(painter, line, Qt::AlignVCenter | Qt::AlignLeft, *rdv.reason,
            TileTextStyle { crowded ? smallSize : mediumSize, false });
        top = line.bottom();
    }
    if (rdv.note && !rdv.note->isEmpty()) {
        QColor faded = ink;
        faded.setAlpha(138);
        painter.setPen(faded);
        const QRectF line(area.left(), top, area.width(), 16);
        m_paint->drawElided(painter, line, Qt::AlignVCenter | Qt::AlignLeft, *rdv.note,
            TileTextStyle { crowded ? 10 : smallSize, false, true });
    }
}

void RdvTile::_paintFoot(QPainter& painter, const QRectF& area) const
{
    const Rdv& rdv = m_inputs.rdv;
    ReferenceDataNotifier* reference = m_container->records()->referenceDataNotifierProvider();
    // The site is looked up by id and the room by name. When either is unknown or has no colour,
    // its half of the foot stays white.
    QColor siteColour = Qt::white;
    if (const std::optional<Site> site = reference->getSiteById(rdv.idSite.value_or(0));
        site && site->color)
        siteColour = m_colours->read(*site->color);
    QColor roomColour = Qt::white;
    if (const std::optional<Local> room = reference->getLocalByName(rdv.local.value_or(QString()));
        room && room->color)
        roomColour = m_colours->read(*room->color);
    const bool small = rdv.time <= 15 || m_inputs.isOverlapping;
    const QRectF leftHalf(area.left(), area.top(), area.width() / 2, area.height());
    const QRectF rightHalf(area.center().x(), area.top(), area.width() / 2, area.height());
    painter.fillRect(leftHalf, siteColour);
    painter.fillRect(rightHalf, roomColour);
    const int size = small ? smallSize : mediumSize;
    painter.setPen(Helper::adaptiveTextColor(siteColour));
    // The texts stop 14 pixels short of the middle on both sides, which keeps them clear of the
    // resize bar, 8 pixels to each side of it.
    m_paint->drawElided(painter, leftHalf.adjusted(3, 0, -14, 0), Qt::AlignVCenter | Qt::AlignLeft,
        rdv.site.value_or(QString()), TileTextStyle { size, true });
    painter.setPen(Helper::adaptiveTextColor(roomColour));
    m_paint->drawElided(painter, rightHalf.adjusted(14, 0, -3, 0),
        Qt::AlignVCenter | Qt::AlignRight, rdv.local.value_or(QString()),
        TileTextStyle { size, !small });
    const QRectF zone = resizeZone();
    painter.fillRect(QRectF(zone.center().x() - 8, zone.center().y() - 1.5, 16, 3), Qt::black);
}

// ---- Pointer ----

std::optional<QString> RdvTile::whyFixed() const
{
    // An appointment without an id is always refused, which is why startDrag may read the id
    // without testing it again.
    const std::optional<int> id = m_inputs.rdv.id;
    if (!id)
        return QStringLiteral("Rendez-vous non enregistré : il ne peut pas être déplacé.");
    const auto& state = m_container->agenda()->rdvNotifierProvider()->state();
    // While the first load runs the appointment state decides when the change is saved.
    if (!state.hasValue())
        return std::nullopt;
    // Ids are compared, not whole records, so an appointment edited since the tile was built still
    // counts as loaded.
    for (const Rdv& loaded : state.value().lstRdv) {
        if (loaded.id == id)
            return std::nullopt;
    }
    return QStringLiteral("Rendez-vous d'un autre professionnel : choisissez ce professionnel "
                          "dans l'en-tête pour le déplacer ou changer sa durée.");
}

QString RdvTile::tooltipAt(QPointF pos) const
{
    // A narrow tile shows part of its text: the whole of it, and the information, come as a tip.
    if (isNarrow())
        return timesText(m_inputs.rdv) + QLatin1Char(' ') + m_inputs.rdv.customerName
            + QLatin1Char('\n') + infoTooltip(m_inputs.rdv);
    if (_infoIconRect().contains(pos))
        return infoTooltip(m_inputs.rdv);
    // Elsewhere on the tile the tip gives the reason why the appointment is fixed, and is empty
    // when it can be moved.
    return whyFixed().value_or(QString());
}

Qt::CursorShape RdvTile::cursorAt(QPointF pos) const
{
    if (resizeZone().contains(pos))
        return whyFixed() ? Qt::ForbiddenCursor : Qt::SizeVerCursor;
    // The drag flag is shared through the provider, so every tile under the pointer shows the move
    // cursor while any one is dragged.
    return m_container->agenda()->canDragProvider()->state() ? Qt::SizeAllCursor : Qt::ArrowCursor;
}

void RdvTile::left()
{
    if (!m_isHovered)
        return;
    m_isHovered = false;
    update();
}

void RdvTile::pressed(const QMouseEvent& event, QPointF pos)
{
    if (event.button() != Qt::LeftButton)
        return;
    m_pressPos = pos.toPoint();
    // The resize zone is tested before the hold, so a press on the bar never arms the long press.
    if (resizeZone().contains(pos)) {
        if (const std::optional<QString> why = whyFixed()) {
            Helper::showToaster(ToasterColor::orange, *why);
            return;
        }
        // Steps are measured between global positions: each move hands moveResize only the
        // distance since the previous event, and this is the starting point.
        m_lastResizeY = event.globalPosition().y();
        startResize();
        return;
    }
    if (pos.y() < drawnHeight() - 16)
        m_longPress.start();
}

void RdvTile::moved(const QMouseEvent& event, QPointF pos)
{
    // A running resize takes every move, so neither the hover nor the hold is looked at until the
    // release.
    if (m_resizing) {
        const double y = event.globalPosition().y();
        moveResize(y - m_lastResizeY);
        m_lastResizeY = y;
        return;
    }
    const bool overName = _nameRect().contains(pos);
    if (overName != m_isHovered) {
        m_isHovered = overName;
        update();
    }
    // A hand's small tremor is allowed: 5 pixels across and 3 down make 8 and keep the hold, 5 and
    // 4 make 9 and end it. Stopping the timer also keeps the release from counting as a click.
    if (m_longPress.isActive() && (pos.toPoint() - m_pressPos).manhattanLength() > 8) {
        m_longPress.stop();
        // A drag begun before the hold: nothing moves, and the program says how to move it
        // (or why it cannot be moved).
        if (const std::optional<QString> why = whyFixed())
            Helper::showToaster(ToasterColor::orange, *why);
        else
            Helper::showToaster(ToasterColor::blue, holdHint());
        emit movedBeforeHold();
    }
}

QString RdvTile::holdHint()
{
    return QStringLiteral("Maintenez 2 secondes pour déplacer le rendez-vous");
}

void RdvTile::released(const QMouseEvent& event, QPointF pos)
{
    if (m_resizing) {
        finishResize();
        return;
    }
    // Read before the stop, which would make it false. Once the hold has fired or the pointer has
    // moved off, the timer is inactive, so only a short, still press on the name opens the
    // customer.
    const bool wasPress = m_longPress.isActive();
    m_longPress.stop();
    if (wasPress && event.button() == Qt::LeftButton && _nameRect().contains(pos))
        _openCustomer();
}

// ---- Drag ----

void RdvTile::beginDrag()
{
    AppLogger::info(QStringLiteral("Drag started"));
    m_dragging = true;
    m_container->agenda()->canDragProvider()->setState(true);
    update();
}

void RdvTile::endDrag()
{
    m_dragging = false;
    AgendaProviders* agenda = m_container->agenda();
    agenda->currentDragStartTimeProvider()->setState(std::nullopt);
    agenda->canDragProvider()->setState(false);
    delete m_cursorBox;
    update();
}

void RdvTile::startDrag(QPoint grabOffset)
{
    // Checked before any shared flag is set, so a refused drag has nothing to undo.
    if (const std::optional<QString> why = whyFixed()) {
        Helper::showToaster(ToasterColor::orange, *why);
        return;
    }
    beginDrag();
    if (QWidget* top = m_host->window(); top && top != m_host) {
        m_cursorBox = new DragCursorBox(m_container->agenda()->currentDragStartTimeProvider(),
            m_inputs.rdv.startTime.left(5), m_inputs.rdv.customerName,
            QSize(width(), static_cast<int>(m_inputs.height)), grabOffset, top);
    }
    auto* payload = new QMimeData;
    payload->setData(mimeType, QByteArray::number(*m_inputs.rdv.id));
    QPointer<RdvTile> self(this);
    AgendaProviders* agenda = m_container->agenda();
    auto* drag = new QDrag(this);
    drag->setMimeData(payload);
    // An invisible pixel stands in for the drag picture, since the cursor box already shows the
    // time and name.
    QPixmap none(1, 1);
    none.fill(Qt::transparent);
    drag->setPixmap(none);
    // The drag is a child of the tile and goes with it if the grid is rebuilt meanwhile. It is
    // therefore watched by its own pointer and only released when it still exists.
    QPointer<QDrag> running(drag);
    // Copied: the grid may be rebuilt, and this tile deleted, while the drag runs.
    const DragRunner runner = m_dragRunner;
    runner(*drag);
    if (running)
        running->deleteLater();
    // No member may be touched after the runner returns unless this pointer still holds; the
    // agenda providers were fetched beforehand for that reason.
    if (self) {
        endDrag();
    } else {
        // The grid was rebuilt during the drag: the holders still end cleared.
        agenda->currentDragStartTimeProvider()->setState(std::nullopt);
        agenda->canDragProvider()->setState(false);
    }
}

// ---- Resize ----

void RdvTile::startResize()
{
    AppLogger::info(QStringLiteral("start to expand.."));
    m_resizing = true;
    m_resizeDelta = 0;
    // Publishes a delta of zero under the appointment's id, so that a listener starts from the
    // unchanged height.
    if (m_inputs.rdv.id)
        m_container->sidebars()->resizeDeltaManagerProvider()->updateDelta(*m_inputs.rdv.id, 0);
}

void RdvTile::moveResize(double dy)
{
    AppLogger::info(QStringLiteral("expanding.. ") + QString::number(m_resizeDelta)
        + QStringLiteral(" -> ")
        + QString::number(std::round(m_resizeDelta / m_window.slotHeight)));
    m_resizeDelta += dy;
    // The delta itself is limited, not just the drawing: at a height of 30 a delta of -20 becomes
    // -15. The tile thus grows again as soon as the pointer turns back, without first making up
    // the excess.
    if (m_inputs.height + m_resizeDelta < 15)
        m_resizeDelta = 15 - m_inputs.height;
    if (m_inputs.rdv.id)
        m_container->sidebars()->resizeDeltaManagerProvider()->updateDelta(
            *m_inputs.rdv.id, m_resizeDelta);
    update();
}

void RdvTile::finishResize()
{
    m_resizing = false;
    const Rdv& rdv = m_inputs.rdv;
    const int id = rdv.id.value_or(0);
    // Taken before the reset, as the new end is worked out from it. The local and the shared delta
    // are both cleared before the result is known, so a refused resize returns to the old height
    // too.
    const double delta = m_resizeDelta;
    m_resizeDelta = 0;
    const std::optional<int> newEnd = AgendaDragRules::calculateNewMinutes(
        Helper::timeToMinutes(rdv.endTime), delta, m_window.pixelsPerMinute());
    m_container->sidebars()->resizeDeltaManagerProvider()->clearDelta(id);
    if (!newEnd) {
        // The end the user asked for, used only in the refusal message. At 2 pixels per minute a
        // delta of 30 adds 15 minutes, so an end of 10:00 is reported as 10:15.
        const int asked = Helper::timeToMinutes(rdv.endTime)
            + static_cast<int>(std::round(delta / m_window.pixelsPerMinute()));
        Helper::showToaster(ToasterColor::orange,
            AgendaDragRules::badTimesMessage(rdv.startTime, Helper::minutesToTime(asked)));
        update();
        return;
    }
    const QString endText = Helper::minutesToTime(*newEnd);
    AppLogger::info(QStringLiteral("newEndTime ") + endText);
    update();
    if (QPointer<RdvNotifier> rdvs = m_container->agenda()->rdvNotifierProvider()) {
        // The values are passed as parameters, not captured: a coroutine keeps its parameters in
        // its frame, while the lambda and its captures are gone after this statement. The same
        // form is used for the other detached tasks below.
        runDetached(
            [](QPointer<RdvNotifier> holder, QString date, QString end, QString start,
                int rdvId) -> QCoro::Task<> {
                if (holder)
                    co_await holder->updateRdvPosition(date, end, start, rdvId);
            }(rdvs, rdv.dateRdv, endText, rdv.startTime, id),
            QStringLiteral("Redimensionnement du Rdv"));
    }
}

// ---- Menu ----

QMenu* RdvTile::buildMenu()
{
    // The grid is the parent, so the menu can outlive the tile. Its actions have the tile as
    // context and are disconnected when it is deleted.
    auto* menu = new QMenu(m_host);
    const bool showBelow = _showPeriodBelowRdv();
    const QStringList entries = menuEntries(showBelow);
    // The setting as it was when the menu was built is captured, so the click does what the label
    // says even if the setting changes in between.
    menu->addAction(entries[0], this, [this, showBelow] {
        OrderedTextMap changes;
        changes.insert(QStringLiteral("agenda.showPeriodBelowRdv"),
            showBelow ? QStringLiteral("false") : QStringLiteral("true"));
        runDetached(m_container->appSettingsProvider()->saveSettingsLocalServer(changes),
            QStringLiteral("Périodes en arrière-plan"));
    });
    menu->addAction(entries[1], this, &RdvTile::open);
    std::optional<ReferenceData> reference;
    try {
        reference = m_container->records()->referenceDataNotifierProvider()->getReferenceData();
    } catch (const std::exception&) {
        // The reference data failed to load: the lists stay as without it.
    }
    // Both submenus are added even without reference data, then empty, so the entries keep their
    // places.
    QMenu* statuses = menu->addMenu(entries[2]);
    QMenu* types = menu->addMenu(entries[3]);
    if (reference) {
        for (const Status& status : reference->lstStatus) {
            if (status.resource != QLatin1String("rdv") || status.isDeleted != 0)
                continue;
            // The status is captured by copy because the reference data is local to this call. The
            // appointment is copied only at the click.
            statuses->addAction(status.name.value_or(QString()), this, [this, status] {
                AppLogger::info(QStringLiteral("Status:") + QString::number(status.id.value_or(0))
                    + QStringLiteral("  ") + status.name.value_or(QString()));
                Rdv changed = m_inputs.rdv;
                changed.statusRdv = status.name.value_or(QString());
                _saveFromMenu(changed);
            });
        }
        for (const Type& type : reference->lstTypes) {
            if (type.resource != QLatin1String("rdv") || type.isDeleted.value_or(0) != 0)
                continue;
            types->addAction(type.name.value_or(QString()), this, [this, type] {
                Rdv changed = m_inputs.rdv;
                changed.typeRdv = type.name.value_or(QString());
                // A type brings its id and colour along with its name; setting the name alone
                // would leave the appointment in the old type's colour.
                changed.idType = type.id;
                changed.color = type.color;
                _saveFromMenu(changed);
            });
        }
    }
    auto* remove = new ColouredMenuAction(
        entries[4], visualThemeFor(m_container->appThemeProvider()->state()).error, menu);
    connect(remove, &QAction::triggered, this, [this] {
        AppLogger::info(QStringLiteral("Supprimer_rdv"));
        Rdv changed = m_inputs.rdv;
        // Deleting is a save with the mark set: the record stays and is drawn with a red frame and
        // cross when shown.
        changed.isDeleted = 1;
        _saveFromMenu(changed, QStringLiteral("Erreur: Le rendez-vous n'a pas pu être supprimé!"));
    });
    menu->addAction(remove);
    return menu;
}

void RdvTile::open()
{
    emit editRequested(m_inputs.rdv, m_inputs.roomName, m_inputs.profId);
}

void RdvTile::showMenu(QPoint globalPos)
{
    QMenu* menu = buildMenu();
    // popup returns at once, so the menu has to live on the heap and free itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

void RdvTile::_saveFromMenu(Rdv changed, QString failureHeading)
{
    m_isSaving = true;
    update();
    QPointer<RdvTile> self(this);
    QPointer<RdvNotifier> rdvs = m_container->agenda()->rdvNotifierProvider();
    runDetached(
        [](QPointer<RdvTile> tile, QPointer<RdvNotifier> holder, Rdv record,
            QString heading) -> QCoro::Task<> {
            // The notifier and the tile are both held weakly: the save may end after the grid was
            // rebuilt, and then there is no mark left to clear.
            if (holder)
                co_await holder->saveObject(record, WriteKey::oneOff(),
                    RdvNotifier::FailureNotice::toast, std::move(heading));
            if (tile) {
                tile->m_isSaving = false;
                tile->update();
            }
        }(self, rdvs, std::move(changed), std::move(failureHeading)),
        QStringLiteral("Sauvegarde du Rdv"));
}

void RdvTile::_openCustomer()
{
    QPointer<AppContainer> container(m_container);
    const std::optional<int> customer = m_inputs.rdv.idCustomer;
    runDetached(
        // The container may go while the record is read (the program closing).
        [](QPointer<AppContainer> owner, std::optional<int> id) -> QCoro::Task<> {
            Helper::showSpinner(owner, true, QStringLiteral("Ouverture du dossier client..."));
            try {
                // A missing customer takes the same path as a failed read: it is logged, and the
                // spinner is still taken down below.
                if (!id)
                    throw std::runtime_error("no customer");
                std::shared_ptr<Entity> contact
                    = co_await owner->records()->entityApiServiceProvider()->getSimpleEntity(
                        QStringLiteral("person"), *id);
                // The container is tested again because it may have gone during the wait. An empty
                // answer opens no tab and is not logged.
                if (contact && owner)
                    Helper::openTab(*owner, contact);
            } catch (const std::exception& error) {
                AppLogger::error(QStringLiteral("Ouverture du client impossible: ")
                    + QString::fromUtf8(error.what()));
            }
            if (owner)
                Helper::showSpinner(owner, false);
        }(container, customer),
        QStringLiteral("Ouverture du client"));
}

/*
 * Paints the day headings by hand and turns pointer positions back into days, without a child
 * widget for each heading. A rebuild turns the appointment reply into a cached list of days and
 * one common title width; painting, tooltips and clicks all go through the same rectangle
 * computation, so they agree on where a title lies. A change of focused date only repaints, since
 * it moves nothing. A click writes the shared date, day and day type providers, and the new frame
 * comes back through the date provider's signal.
 */
#include "presentation/widgets/agenda/agenda_day_title.h"

#include "data/providers/agenda_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/rdv_notifier.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/view_mode.h"
#include "presentation/kit/plain_tool_tip.h"
#include "presentation/widgets/agenda/agenda_view_rules.h"
#include "utils/helper.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace {
constexpr int rulerGap = 50;
const QColor focusedFrame(0x9F, 0x78, 0xF8);
} // namespace

AgendaDayTitle::AgendaDayTitle(double columnWidth, AppContainer* container, QWidget* parent)
    : QWidget(parent)
    , m_columnWidth(columnWidth)
    , m_container(container)
{
    // The titles are drawn from the left and cut at the view's edge: their width never sets the
    // window's (the columns' width is computed from the window's, so it would grow it for ever).
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    AgendaProviders* agenda = container->agenda();
    connect(agenda->rdvNotifierProvider(), &NotifierBase::changed, this, &AgendaDayTitle::_rebuild);
    connect(
        agenda->focusedDateProvider(), &NotifierBase::changed, this, qOverload<>(&QWidget::update));
    _rebuild();
}

void AgendaDayTitle::setColumnWidth(double columnWidth)
{
    // An unchanged width skips the rebuild, so the caller may pass the width as often as it likes.
    if (columnWidth == m_columnWidth)
        return;
    m_columnWidth = columnWidth;
    _rebuild();
}

QString AgendaDayTitle::typeLine(const DayTemplate& day)
{
    if (!day.dayType || day.dayType->isDefault == 1)
        return {};
    return QLatin1Char('(') + day.dayType->name + QLatin1Char(')');
}

void AgendaDayTitle::_rebuild()
{
    const auto& state = m_container->agenda()->rdvNotifierProvider()->state();
    // A state without a value empties the row, so no title of an earlier reply stays clickable.
    m_days = state.hasValue() ? AgendaViewRules::shownDays(state.value()) : QList<DayTemplate>();
    m_titleWidth = m_columnWidth;
    if (m_container->agenda()->viewModeProvider()->state() == QLatin1String("room")) {
        const std::optional<ReferenceData> reference
            = m_container->records()->referenceDataNotifierProvider()->state().bundle;
        // In the room view a day spans one column per bookable room: with columns of 120 and 3
        // rooms a title is 360 wide. Without reference data or bookable rooms it keeps the width
        // of one column.
        const qsizetype rooms
            = reference ? AgendaViewRules::bookableRooms(reference->lstLocals).size() : 0;
        if (rooms > 0)
            m_titleWidth = m_columnWidth * static_cast<double>(rooms);
    }
    // With no days the hint's height is 0, so the row folds away until there are titles to show.
    setFixedHeight(sizeHint().height());
    updateGeometry();
    update();
}

QSize AgendaDayTitle::sizeHint() const
{
    if (m_days.isEmpty())
        return { 0, 0 };
    // Rounded up so that the last title is not cut by a fraction: 50 + 100.5 * 7 = 753.5 gives
    // 754.
    return { static_cast<int>(
                 std::ceil(rulerGap + m_titleWidth * static_cast<double>(m_days.size()))),
        titleHeight };
}

QRectF AgendaDayTitle::titleRect(qsizetype index) const
{
    return { rulerGap + m_titleWidth * static_cast<double>(index), 0, m_titleWidth, titleHeight };
}

void AgendaDayTitle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QString focused
        = Helper::getStringFromDatetime(m_container->agenda()->focusedDateProvider()->state());
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    for (qsizetype i = 0; i < m_days.size(); ++i) {
        const DayTemplate& day = m_days[i];
        const QRectF area = titleRect(i);
        const QColor colour = m_colours.read(day.color);
        painter.fillRect(area, colour);
        painter.setPen(Helper::adaptiveTextColor(colour));
        painter.drawText(area, Qt::AlignCenter, day.day + QLatin1Char('\n') + typeLine(day));
        if (day.day == focused) {
            painter.setPen(QPen(focusedFrame, 2));
            // The pen is 2 wide and centred on its path; the inset of 1 keeps the whole frame
            // inside the title.
            painter.drawRect(area.adjusted(1, 1, -1, -1));
        }
    }
}

bool AgendaDayTitle::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    for (qsizetype i = 0; i < m_days.size(); ++i) {
        if (titleRect(i).contains(help->pos())) {
            QToolTip::showText(help->globalPos(),
                plainToolTip(m_days[i].key + QLatin1Char('-') + m_days[i].value), this,
                titleRect(i).toRect());
            return true;
        }
    }
    // Over the gap or past the last title, a tooltip still open from a title is taken down.
    QToolTip::hideText();
    return true;
}

void AgendaDayTitle::mousePressEvent(QMouseEvent* event)
{
    for (qsizetype i = 0; i < m_days.size(); ++i) {
        if (titleRect(i).contains(event->position()))
            focusDay(i);
    }
}

void AgendaDayTitle::focusDay(qsizetype index)
{
    // A copy, because the setters below notify listeners and a rebuild would replace m_days. An
    // index outside the list gives a default day.
    const DayTemplate day = m_days.value(index);
    AgendaProviders* agenda = m_container->agenda();
    try {
        // The date goes first: if its text cannot be read, the day and the day type stay as they
        // were.
        agenda->focusedDateProvider()->setState(Helper::getDatetimeFromStringWithoutTime(day.day));
    } catch (const std::exception&) {
        return;
    }
    agenda->dayTemplateProvider()->setState(day);
    // A day without a type leaves the day type provider unchanged.
    if (day.dayType)
        agenda->dayTypeProvider()->setState(*day.dayType);
}

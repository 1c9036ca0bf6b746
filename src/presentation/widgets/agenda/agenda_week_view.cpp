#include "presentation/widgets/agenda/agenda_week_view.h"
#include "presentation/kit/built_in_place.h"

#include "data/models/reference_data.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/rdv_notifier.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/right_sidebar_collapsed.h"
#include "data/providers/selected_professional_id_notifier.h"
#include "data/providers/sidebar_providers.h"
#include "data/providers/view_mode.h"
#include "presentation/kit/plain_tool_tip.h"
#include "presentation/kit/tab_reading_order.h"
#include "presentation/widgets/agenda/agenda_build.h"
#include "presentation/widgets/agenda/agenda_colours.h"
#include "presentation/widgets/agenda/agenda_day_footer.h"
#include "presentation/widgets/agenda/agenda_day_header.h"
#include "presentation/widgets/agenda/agenda_day_title.h"
#include "presentation/widgets/agenda/agenda_reference.h"
#include "presentation/widgets/agenda/agenda_view_rules.h"
#include "presentation/widgets/agenda/rendez_vous_grid.h"
#include "presentation/widgets/agenda/time_periods.h"
#include "presentation/widgets/shared/plain_text.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int roomBandHeight = 26;

} // namespace

AgendaWeekView::AgendaWeekView(AgendaRdvsResponse reply, AppContainer* container, QWidget* parent)
    : QWidget(parent)
    , m_reply(std::move(reply))
    , m_container(container)
    , m_scroll(new QScrollArea(this))
{
    m_columnWidth = _computeColumnWidth();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = new AgendaDayHeader(m_columnWidth, container, this);
    m_footer = new AgendaDayFooter(container, this);
    m_footer->setMessageSource(
        [header = m_header](const DayTemplate& day) { return header->messageFor(day); });
    m_scroll->setWidgetResizable(false);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The grids take the focus themselves: the scroll area is no stop of its own.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_header);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_footer);
    m_tabOrder = new TabReadingOrder(this);

    AgendaProviders* agenda = container->agenda();
    SidebarProviders* sidebars = container->sidebars();
    auto rebuild = [this] { _scheduleBuild(); };
    connect(sidebars->leftSidebarWidthProvider(), &NotifierBase::changed, this, rebuild);
    connect(sidebars->rightSidebarWidthProvider(), &NotifierBase::changed, this, rebuild);
    connect(sidebars->rightSidebarCollapsedProvider(), &NotifierBase::changed, this, rebuild);
    connect(agenda->selectedProfessionalIdProvider(), &NotifierBase::changed, this, rebuild);
    connect(agenda->dayTemplateProvider(), &NotifierBase::changed, this, [this] {
        if (_roomMode())
            _scheduleBuild();
    });
    connect(
        agenda->rdvNotifierProvider(), &NotifierBase::changed, this, &AgendaWeekView::_followReply);
    _buildColumns();
}

void AgendaWeekView::_followReply()
{
    const auto& state = m_container->agenda()->rdvNotifierProvider()->state();
    if (!state.hasValue())
        return;
    m_reply = state.value();
    _scheduleBuild();
}

bool AgendaWeekView::_roomMode() const
{
    return m_container->agenda()->viewModeProvider()->state() == QLatin1String("room");
}

qsizetype AgendaWeekView::columnCount() const
{
    if (_roomMode())
        return AgendaReference::bookableRooms(m_container).size();
    if (m_container->agenda()->viewModeProvider()->state() == QLatin1String("week"))
        return 5;
    return 1;
}

double AgendaWeekView::_computeColumnWidth() const
{
    SidebarProviders* sidebars = m_container->sidebars();
    const QWidget* top = window();
    // The columns share the window less the vertical scroll bar, which takes room beside them.
    const double windowWidth = (top && top != this ? top->width() : width())
        - m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
    const double computed = AgendaViewRules::weekColumnWidth(windowWidth,
        sidebars->leftSidebarWidthProvider()->state(),
        sidebars->rightSidebarCollapsedProvider()->state(),
        sidebars->rightSidebarWidthProvider()->state(), columnCount());
    // A window narrower than its sidebars still shows usable columns.
    return std::max(computed, 80.0);
}

void AgendaWeekView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // At once: the window paints this size right after the resize, so a queued build would let
    // it paint the old columns first and then the new ones.
    if (std::abs(_computeColumnWidth() - m_columnWidth) >= 0.5)
        _buildColumns();
}

void AgendaWeekView::_scheduleBuild()
{
    // Queued: a tap on a slot changes the day template while the grid handles its own press.
    if (m_buildQueued)
        return;
    m_buildQueued = true;
    QTimer::singleShot(0, this, [this] {
        // A resize in between may have built the columns already.
        if (!m_buildQueued)
            return;
        m_buildQueued = false;
        _buildColumns();
    });
}

QWidget* AgendaWeekView::_legacyColumn(
    const AgendaBuild& build, const DayTemplate& day, const QString& roomName, QWidget* parent)
{
    auto* column = new QFrame(parent);
    column->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 1, 0);
    layout->setSpacing(0);
    if (_roomMode()) {
        auto* band = plainTextLabel(QLatin1Char('(') + roomName + QLatin1Char(')'), column);
        band->setAlignment(Qt::AlignCenter);
        band->setFixedHeight(roomBandHeight);
        band->setToolTip(plainToolTip(day.key + QLatin1Char('-') + day.value));
        band->setAutoFillBackground(true);
        QPalette colours = band->palette();
        AgendaColours reader;
        colours.setColor(QPalette::Window, reader.read(day.color));
        colours.setColor(QPalette::WindowText, Qt::black);
        band->setPalette(colours);
        QFont bold = band->font();
        bold.setBold(true);
        band->setFont(bold);
        layout->addWidget(band);
    }
    const int professional = m_container->agenda()->selectedProfessionalIdProvider()->state();
    RendezVousGrid* grid = build.grid(AgendaViewRules::withRdvs(day, m_reply.lstRdv),
        AgendaViewRules::columnPeriods(day, professional), m_reply.defaultTypePeriod, roomName,
        m_columnWidth - 1, std::nullopt, m_container, column);
    m_grids.append(grid);
    layout->addWidget(grid, 0, Qt::AlignTop);
    layout->addStretch(1);
    column->setFixedWidth(static_cast<int>(std::round(m_columnWidth)));
    return column;
}

void AgendaWeekView::_buildColumns()
{
    m_buildQueued = false;
    m_columnWidth = _computeColumnWidth();
    m_header->titles()->setColumnWidth(m_columnWidth);
    const int scrolled = m_scroll->verticalScrollBar()->value();
    m_focusKeeper.note(m_grids);
    m_grids.clear();
    m_ruler = nullptr;
    m_empty = nullptr;
    // Deleted in place: taken out of the area, each of its widgets would get a style change, on
    // which a choice box makes a popup list whose look the style sheet keeps for good. A build
    // never runs inside an event of the columns (it is queued, or follows this view's resize).
    delete m_scroll->widget();
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const bool room = _roomMode();
    const QList<Local> rooms = room ? AgendaReference::bookableRooms(m_container) : QList<Local>();
    if (room && rooms.isEmpty()) {
        m_empty = plainTextLabel(QStringLiteral("Aucune salle réservable."), content);
        m_empty->setAlignment(Qt::AlignCenter);
        row->addWidget(m_empty, 1);
        m_scroll->setWidgetResizable(true);
        m_scroll->setWidget(content);
        return;
    }
    m_scroll->setWidgetResizable(false);
    // In the area before the columns are built: placing a built tree sends each of its widgets a
    // style change, on which a choice box makes its popup list, whose look the style sheet then
    // keeps for good.
    m_scroll->setWidget(content);
    const AgendaBuild build = AgendaBuild::forTemplates(m_reply.lstDayTemplate, m_container);
    auto* rulerBox = new QWidget(content);
    auto* rulerColumn = new QVBoxLayout(rulerBox);
    rulerColumn->setContentsMargins(0, room ? roomBandHeight : 0, 0, 0);
    m_ruler = new TimePeriods(build.window, rulerBox);
    rulerColumn->addWidget(m_ruler);
    rulerColumn->addStretch(1);
    row->addWidget(rulerBox, 0, Qt::AlignTop);
    if (room) {
        const DayTemplate day = m_container->agenda()->dayTemplateProvider()->state();
        for (const Local& local : rooms)
            row->addWidget(_legacyColumn(build, day, local.name.value_or(QString()), content), 0,
                Qt::AlignTop);
    } else {
        for (const DayTemplate& day : AgendaViewRules::shownDays(m_reply))
            row->addWidget(_legacyColumn(build, day, QString(), content), 0, Qt::AlignTop);
    }
    row->addStretch(1);
    // Measured at once below, so that the scroll position can be given back.
    BuiltInPlace::showChildren(content);
    content->adjustSize();
    m_scroll->verticalScrollBar()->setValue(scrolled);
    // Made after the header and the footer, the grids join the Tab order between them.
    m_tabOrder->apply();
    m_focusKeeper.giveBack(m_grids);
}

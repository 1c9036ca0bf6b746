/*
 * Builds one day's ruler and grid inside a scroll area, and builds them again when the visible
 * width changes. _build does the work: it derives the window from the day templates, makes the
 * slots, and swaps the new content in while keeping the scroll position. It runs from the
 * constructor and then from resizeEvent, so pointers got from grid() and ruler() hold only until
 * the next build.
 */
#include "presentation/widgets/agenda/agenda_column_view.h"

#include "data/providers/app_container.h"
#include "data/providers/settings_notifier2.h"
#include "presentation/widgets/agenda/agenda_window.h"
#include "presentation/widgets/agenda/rendez_vous_grid.h"
#include "presentation/widgets/agenda/time_periods.h"
#include "utils/agenda_logic.h"
#include "utils/app_logger.h"
#include "utils/helper.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <exception>

AgendaColumnView::AgendaColumnView(
    AgendaRdvsResponse reply, DayTemplate dayTemplate, AppContainer* container, QWidget* parent)
    : QWidget(parent)
    , m_reply(std::move(reply))
    , m_dayTemplate(std::move(dayTemplate))
    , m_container(container)
    , m_scroll(new QScrollArea(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll->setWidgetResizable(false);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_scroll);
    _build();
}

void AgendaColumnView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // m_builtWidth is the width of the last build, so a change of height alone rebuilds nothing.
    if (m_scroll->viewport()->width() != m_builtWidth)
        _build();
}

void AgendaColumnView::_build()
{
    const int scrolled = m_scroll->verticalScrollBar()->value();
    m_builtWidth = m_scroll->viewport()->width();
    const QList<DayTemplate> templates = m_reply.lstDayTemplate.isEmpty()
        ? QList<DayTemplate> { m_dayTemplate }
        : m_reply.lstDayTemplate;
    const double periodHeight = m_container->appSettingsProvider()->getSetting<double>(
        QStringLiteral("agenda.periodHeight"), 85.0);
    // Filled step by step: if only the slots fail, the computed window is kept; if the hours fail,
    // the default AgendaWindow stays. Either way the column has no slots.
    AgendaWindow window;
    QList<Period> columnSlots;
    try {
        const TimeSettings settings = Helper::calculateTimeSettings(templates);
        window = AgendaWindow::fromSettings(settings, periodHeight);
        columnSlots = AgendaLogic::generateTimePeriods(
            m_dayTemplate, m_dayTemplate.lstPeriod, m_reply.defaultTypePeriod, settings);
    } catch (const std::exception& error) {
        AppLogger::error(
            QStringLiteral("Heures de l'agenda illisibles: ") + QString::fromUtf8(error.what()));
    }
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_ruler = new TimePeriods(window, content);
    RendezVousGridInputs inputs { m_dayTemplate, columnSlots, QString(),
        static_cast<double>(std::max(m_builtWidth - TimePeriods::rulerWidth, 120)), std::nullopt,
        window };
    m_grid = new RendezVousGrid(std::move(inputs), m_container, content);
    row->addWidget(m_ruler, 0, Qt::AlignTop);
    row->addWidget(m_grid, 0, Qt::AlignTop);
    row->addStretch();
    content->adjustSize();
    // takeWidget passes ownership to the caller, so the old content is deleted here with its ruler
    // and grid. On the first build it returns null, which delete accepts.
    delete m_scroll->takeWidget();
    m_scroll->setWidget(content);
    // Restored once the new content has set the bar's range; a value beyond that range is clamped.
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

#include "presentation/widgets/agenda_area.h"

#include "data/providers/agenda_providers.h"
#include "data/providers/rdv_notifier.h"
#include "data/providers/view_mode.h"
#include "presentation/widgets/agenda/agenda_day_header.h"
#include "presentation/widgets/agenda/agenda_day_view.h"
#include "presentation/widgets/agenda/agenda_week_view.h"
#include "presentation/widgets/shared/loaders.h"
#include "presentation/widgets/shared/plain_text.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
// The width of a day's title in the date bar shown over an error.
constexpr double errorPageColumnWidth = 160;
} // namespace

AgendaArea::AgendaArea(AgendaProviders* agenda, QWidget* parent)
    : QWidget(parent)
    , m_agenda(agenda)
    , m_rdvs(agenda->rdvNotifierProvider())
    , m_mode(agenda->viewModeProvider())
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(m_rdvs, &NotifierBase::changed, this, &AgendaArea::_rebuild);
    connect(m_mode, &NotifierBase::changed, this, &AgendaArea::_rebuild);
    _rebuild();
}

void AgendaArea::_rebuild()
{
    if (!m_rdvs || !m_mode)
        return;
    const auto& state = m_rdvs->state();
    if (state.hasError()) {
        _show(_buildErrorPage(state.error()), Shows::error);
        return;
    }
    if (!state.hasValue()) {
        // Only the first load shows the loader: a reload keeps the view until its reply comes.
        const bool viewShown = m_shows == Shows::dayView || m_shows == Shows::weekView;
        if (viewShown && m_rdvs->lastReply())
            return;
        if (m_shows != Shows::loading || !m_content)
            _show(Loaders::buildCircularLoader(QStringLiteral("Chargement de l'agenda...")),
                Shows::loading);
        return;
    }
    const QString mode = m_mode->state();
    const bool viewShown = m_shows == Shows::dayView || m_shows == Shows::weekView;
    // The view shown follows the reply itself.
    if (viewShown && mode == m_shownMode)
        return;
    m_shownMode = mode;
    if (mode == QLatin1String("day"))
        _show(_buildDayView(state.value()), Shows::dayView);
    else
        _show(_buildWeekView(state.value()), Shows::weekView);
}

void AgendaArea::_show(QWidget* content, Shows shows)
{
    if (m_content) {
        // The view on its way out follows no further reply.
        if (m_rdvs)
            m_rdvs->disconnect(m_content);
        m_layout->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    m_shows = shows;
    // A view is built here, not placed here once built: placing a built tree sends each of its
    // widgets a style change, on which a choice box makes its popup list, whose look the style
    // sheet then keeps for good.
    if (content->parentWidget() != this)
        content->setParent(this);
    m_layout->addWidget(content);
    content->show();
}

QWidget* AgendaArea::_buildErrorPage(const QString& error)
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel* label
        = plainTextLabel(QStringLiteral("Erreur de chargement de l'agenda: ") + error, page);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    // The date bar stays over the error: the user moves to another day or week, chooses another
    // professional or asks again from it.
    layout->addWidget(new AgendaDayHeader(errorPageColumnWidth, m_agenda->container(), page));
    layout->addWidget(label, 1, Qt::AlignCenter);
    return page;
}

QWidget* AgendaArea::_buildDayView(const AgendaRdvsResponse& reply)
{
    DayTemplate day = m_agenda->dayTemplateProvider()->state();
    if (day.day.isEmpty() && !reply.lstDayTemplate.isEmpty())
        day = reply.lstDayTemplate.first();
    return new AgendaDayView(day, reply.defaultTypePeriod, QString(), m_agenda->container(), this);
}

QWidget* AgendaArea::_buildWeekView(const AgendaRdvsResponse& reply)
{
    return new AgendaWeekView(reply, m_agenda->container(), this);
}

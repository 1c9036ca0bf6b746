/*
 * Shows the focused day's colour, hours and type, and saves the day under another type when one is
 * chosen. Changes of the focused date, the day template or the appointments lead to _refresh,
 * which works out m_day and m_dayTypes anew. chooseDayType relies on both, and on the list having
 * the same order as m_dayTypes. It updates the holders first and then starts the save without
 * waiting for it.
 */
#include "presentation/widgets/agenda/agenda_day_footer.h"

#include "data/providers/agenda_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/rdv_notifier.h"
#include "data/services/detached_task.h"
#include "presentation/widgets/agenda/agenda_colours.h"
#include "presentation/widgets/agenda/agenda_day_save.h"
#include "presentation/widgets/agenda/agenda_view_rules.h"
#include "presentation/widgets/shared/plain_text.h"
#include "utils/helper.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>

AgendaDayFooter::AgendaDayFooter(AppContainer* container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    buildFooterControls();
    AgendaProviders* agenda = container->agenda();
    connect(
        agenda->focusedDateProvider(), &NotifierBase::changed, this, &AgendaDayFooter::_refresh);
    connect(
        agenda->dayTemplateProvider(), &NotifierBase::changed, this, &AgendaDayFooter::_refresh);
    connect(
        agenda->rdvNotifierProvider(), &NotifierBase::changed, this, &AgendaDayFooter::_refresh);
    _refresh();
}

void AgendaDayFooter::buildFooterControls()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->addStretch(1);
    m_swatch = new QWidget(this);
    m_swatch->setFixedSize(14, 14);
    m_swatch->setAutoFillBackground(true);
    row->addWidget(m_swatch);
    m_hours = plainTextLabel(QString(), this);
    QFont bold = m_hours->font();
    bold.setBold(true);
    m_hours->setFont(bold);
    row->addWidget(m_hours);
    m_types = new QComboBox(this);
    m_types->setMinimumWidth(160);
    row->addWidget(m_types);
    // Qt sends activated for the user's choices and not for setCurrentIndex, so _refresh cannot
    // start a save.
    connect(m_types, &QComboBox::activated, this, &AgendaDayFooter::chooseDayType);
}

void AgendaDayFooter::_refresh()
{
    AgendaProviders* agenda = m_container->agenda();
    const auto& state = agenda->rdvNotifierProvider()->state();
    const std::optional<AgendaRdvsResponse> reply
        = state.hasValue() ? std::optional(state.value()) : std::nullopt;
    m_day = AgendaViewRules::headerTemplate(
        Helper::getStringFromDatetime(agenda->focusedDateProvider()->state()),
        agenda->dayTemplateProvider()->state(), reply);
    AgendaColours colours;
    QPalette swatch = m_swatch->palette();
    swatch.setColor(QPalette::Window, colours.read(m_day.color));
    m_swatch->setPalette(swatch);
    m_hours->setText(m_day.key + QStringLiteral(" - ") + m_day.value);
    m_dayTypes = reply ? reply->lstDayType : QList<DayType>();
    const QSignalBlocker quiet(m_types);
    m_types->clear();
    // Without a match below the first type is shown; with no types at all, -1 leaves the box
    // without a choice.
    int current = m_dayTypes.isEmpty() ? -1 : 0;
    for (qsizetype i = 0; i < m_dayTypes.size(); ++i) {
        m_types->addItem(m_dayTypes[i].name);
        // The last test refuses an id that counts as false, which could otherwise match a list
        // entry equally without one.
        if (m_day.dayType && m_dayTypes[i].id == m_day.dayType->id && m_day.dayType->id)
            current = static_cast<int>(i);
    }
    m_types->setCurrentIndex(current);
}

void AgendaDayFooter::chooseDayType(int index)
{
    if (index < 0 || index >= m_dayTypes.size())
        return;
    // Taken as a copy, like the day below: setting the holders can run _refresh, which replaces
    // m_dayTypes and m_day.
    const DayType type = m_dayTypes[index];
    AppContainer* container = m_container;
    AgendaProviders* agenda = container->agenda();
    const DayTemplate before = m_day;
    const std::optional<QString> shown
        = m_messageSource ? m_messageSource(before) : std::optional<QString>();
    // The text shown in the message field goes into the retyped day, so a change of type does not
    // drop an edit. With no field for this day, its own message is kept.
    const DayTemplate retyped = AgendaViewRules::retypedDay(
        before, type, shown.value_or(before.dayMessage), AgendaDaySave::stampNow(container));
    agenda->dayTypeProvider()->setState(type);
    agenda->dayTemplateProvider()->setState(retyped);
    QPointer<RdvNotifier> rdvs(agenda->rdvNotifierProvider());
    // Holder and day are parameters so that they live in the coroutine's frame; the save is
    // skipped if the notifier is gone by then.
    runDetached(
        [](QPointer<RdvNotifier> holder, DayTemplate day) -> QCoro::Task<> {
            if (holder)
                // A choice of the day's type: choosing again is another choice.
                co_await holder->saveObject(day, WriteKey::oneOff());
        }(rdvs, retyped),
        QStringLiteral("Type de la journée"));
}

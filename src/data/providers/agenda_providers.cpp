/*
 * Builds the agenda's holders on first use and wires them to each other and to the container. A
 * getter that needs another holder calls that holder's getter, so asking for the month calendar
 * also creates the API service and the professional selection. The service's saved and unconfirmed
 * rows are announced to the container's RecordChanges, whose agendaChanged signal resets the month
 * calendar. The professional selection and the view mode write their settings through
 * _writeSettings(). The appointment holder alone is dropped at logoff and built anew on the next
 * request.
 */
#include "data/providers/agenda_providers.h"

#include "data/models/user.h"
#include "data/providers/agenda_state_rules.h"
#include "data/providers/app_container.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/calendar_navigator.h"
#include "data/providers/draft_texts.h"
#include "data/providers/month_agenda_notifier.h"
#include "data/providers/multi_day_notifier.h"
#include "data/providers/multi_day_templates.h"
#include "data/providers/rdv_notifier.h"
#include "data/providers/record_changes.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/selected_professional_id_notifier.h"
#include "data/providers/session_lock.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/view_mode.h"
#include "data/services/agenda_api_service.h"
#include "data/services/detached_task.h"

#include <QDate>
#include <QPointer>

AgendaProviders::AgendaProviders(AppContainer* container)
    : ProviderGroup(container)
    , m_container(container)
{ }

StateNotifier<QDateTime>* AgendaProviders::selectedDateProvider()
{
    return lazy(m_selectedDate, [&] {
        return new StateNotifier<QDateTime>(QDateTime(QDate::currentDate(), QTime(0, 0)), this);
    });
}

StateNotifier<QDateTime>* AgendaProviders::focusedDateProvider()
{
    return lazy(m_focusedDate,
        [&] { return new StateNotifier<QDateTime>(QDateTime::currentDateTime(), this); });
}

StateNotifier<QDateTime>* AgendaProviders::calendarViewDateProvider()
{
    return lazy(m_calendarViewDate, [&] {
        // Today is read once, so that year and month belong to the same day even around midnight.
        // On 18/12/2026 the holder starts at 01/12/2026 00:00.
        const QDate today = QDate::currentDate();
        return new StateNotifier<QDateTime>(
            QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0)), this);
    });
}

CalendarNavigator* AgendaProviders::calendarNavigatorProvider()
{
    // The navigator receives the shared month holder itself, so it works on the same month as the
    // other users of calendarViewDateProvider().
    return lazy(m_calendarNavigator,
        [&] { return new CalendarNavigator(calendarViewDateProvider(), this); });
}

StateNotifier<QString>* AgendaProviders::professionalNameProvider()
{
    return lazy(m_professionalName, [&] {
        // The user is read only when the holder is made; a later change of user does not reach the
        // name from here.
        const std::optional<User>& user = m_container->userProvider()->state();
        return new StateNotifier<QString>(user ? user->key : QString(), this);
    });
}

SelectedProfessionalIdNotifier* AgendaProviders::selectedProfessionalIdProvider()
{
    return lazy(m_selectedProfessionalId, [&] {
        // The QPointer becomes null when the reference data holder is destroyed, so the function
        // below then answers nullopt instead of reading a dead object.
        QPointer<ReferenceDataNotifier> referenceData
            = m_container->records()->referenceDataNotifierProvider();
        auto users = [referenceData]() -> std::optional<QList<User>> {
            if (!referenceData || !referenceData->state().bundle)
                return std::nullopt;
            return referenceData->state().bundle->lstUsers;
        };
        // The users are passed as a function, not as a list, so each call reads the bundle held at
        // that time. While no bundle is loaded it answers nullopt, which stays distinct from a
        // loaded but empty list.
        return new SelectedProfessionalIdNotifier(
            referenceData, users, m_container->userProvider(), m_container->appSettingsProvider(),
            [this](const OrderedTextMap& changes) { _writeSettings(changes); }, this);
    });
}

ViewMode* AgendaProviders::viewModeProvider()
{
    return lazy(m_viewMode, [&] {
        return new ViewMode(
            m_container->appSettingsProvider(),
            [this](const OrderedTextMap& changes) { _writeSettings(changes); }, this);
    });
}

const DayType& AgendaProviders::defaultDay()
{
    // The clock is read on the first call only: a run that goes past midnight keeps the day type
    // made before it. The stored value is never reset, so the returned reference stays valid as
    // long as this group.
    if (!m_defaultDay)
        m_defaultDay = AgendaStateRules::defaultDay(QDateTime::currentDateTime());
    return *m_defaultDay;
}

const DayTemplate& AgendaProviders::defaultDayTemplate()
{
    // The template is built on defaultDay(), which is made here if nobody asked for it yet, so
    // both fallbacks share one day type whichever is requested first.
    if (!m_defaultDayTemplate)
        m_defaultDayTemplate
            = AgendaStateRules::defaultDayTemplate(QDateTime::currentDateTime(), defaultDay());
    return *m_defaultDayTemplate;
}

StateNotifier<DayTemplate>* AgendaProviders::dayTemplateProvider()
{
    // The fallback is only the starting state; callers get defaultDayTemplate() as const, so it
    // remains available unchanged after another template is shown.
    return lazy(
        m_dayTemplate, [&] { return new StateNotifier<DayTemplate>(defaultDayTemplate(), this); });
}

StateNotifier<DayType>* AgendaProviders::dayTypeProvider()
{
    return lazy(m_dayType, [&] { return new StateNotifier<DayType>(defaultDay(), this); });
}

StateNotifier<QString>* AgendaProviders::messageDuJourProvider()
{
    return lazy(m_messageDuJour,
        [&] { return new StateNotifier<QString>(QStringLiteral("Aucun message"), this); });
}

DraftTexts* AgendaProviders::dayMessageDrafts()
{
    return lazy(m_dayMessageDrafts, [&] {
        auto* drafts = new DraftTexts(m_container->unsavedWork(), EditorKind::dayMessage,
            &AgendaProviders::dayMessageName, this);
        // Typed messages belong to the session: given up with its work.
        connect(
            m_container->sessionLock(), &SessionLock::workDiscarded, drafts, &DraftTexts::clear);
        return drafts;
    });
}

QString AgendaProviders::dayMessageKey(int professional, const QString& day)
{
    // Professional 12 and day "2026-12-18" give "12/2026-12-18". dayMessageName() relies on the
    // first slash being the separator.
    return QString::number(professional) + QLatin1Char('/') + day;
}

QString AgendaProviders::dayMessageName(const QString& key)
{
    // Takes all that follows the first slash, then reads its first ten characters as the date, so
    // "12/2026-12-18 00:00" is named by 18/12/2026. A day that cannot be read as a date is shown
    // as it stands.
    const QString day = key.section(QLatin1Char('/'), 1);
    const QDate date = QDate::fromString(day.left(10), QStringLiteral("yyyy-MM-dd"));
    return QStringLiteral("le message du jour du ")
        + (date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : day);
}

void AgendaProviders::_writeSettings(const OrderedTextMap& changes)
{
    runDetached(m_container->appSettingsProvider()->saveSettingsLocalServer(changes),
        QStringLiteral("Réglages de l'agenda"));
}

AgendaApiService* AgendaProviders::agendaApiService()
{
    return lazy(m_agendaApiService, [this] {
        auto* service = new AgendaApiService(m_container, m_container->networkAccess(), this);
        connect(service, &AgendaApiService::rowSaved, m_container->recordChanges(),
            &RecordChanges::announce);
        // An unconfirmed row is announced through the same slot as a saved one, so listeners are
        // told of both.
        connect(service, &AgendaApiService::rowUnconfirmed, m_container->recordChanges(),
            &RecordChanges::announce);
        return service;
    });
}

RdvNotifier* AgendaProviders::rdvNotifierProvider()
{
    return lazy(m_rdvNotifier, [this] {
        auto* holder = new RdvNotifier(this, this);
        // The holder is the connection's context, so the connection ends with it and the lambda
        // never runs on a deleted holder.
        connect(m_container->authTokenProvider(), &NotifierBase::changed, holder, [this, holder] {
            // A locked window keeps its agenda for the same user's return.
            if (m_container->authTokenProvider()->state() || m_container->sessionLock()->isLocked())
                return;
            // Forgetting the pointer makes the next call of the getter build a new holder. The
            // comparison protects that newer holder if this one, still waiting for its deletion,
            // hears another token change.
            if (m_rdvNotifier == holder)
                m_rdvNotifier = nullptr;
            // Deletion waits for the event loop, since this code runs while the token's change
            // signal is still being delivered.
            holder->deleteLater();
        });
        return holder;
    });
}

MonthAgendaNotifier* AgendaProviders::monthAgendaProvider()
{
    return lazy(m_monthAgenda, [this] {
        auto* holder = new MonthAgendaNotifier(agendaApiService(), selectedProfessionalIdProvider(),
            m_container->authTokenProvider(), this);
        // A change of token or user resets this holder but keeps the object, unlike the
        // appointment holder, and a locked session makes no exception here.
        for (NotifierBase* source : std::initializer_list<NotifierBase*> {
                 m_container->authTokenProvider(), m_container->userProvider() })
            connect(source, &NotifierBase::changed, holder, &MonthAgendaNotifier::reset);
        // A saved appointment, day or period changes the month's counts and marks.
        connect(m_container->recordChanges(), &RecordChanges::agendaChanged, holder,
            &MonthAgendaNotifier::reset);
        return holder;
    });
}

StateNotifier<bool>* AgendaProviders::showDeletedRdvProvider()
{
    return lazy(m_showDeletedRdv, [&] { return new StateNotifier<bool>(false, this); });
}

StateNotifier<bool>* AgendaProviders::canDragProvider()
{
    return lazy(m_canDrag, [&] { return new StateNotifier<bool>(false, this); });
}

StateNotifier<std::optional<QString>>* AgendaProviders::currentDragStartTimeProvider()
{
    return lazy(m_currentDragStartTime,
        [&] { return new StateNotifier<std::optional<QString>>(std::nullopt, this); });
}

MultiDayNotifier* AgendaProviders::multiDayNotifierProvider()
{
    return lazy(m_multiDay, [&] { return new MultiDayNotifier(this, this); });
}

MultiDayTemplates* AgendaProviders::multiDayTemplatesProvider()
{
    // The columns' holder is passed in, so asking for the templates first creates the columns as
    // well.
    return lazy(m_multiDayTemplates,
        [&] { return new MultiDayTemplates(this, multiDayNotifierProvider(), this); });
}

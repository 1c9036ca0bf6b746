#pragma once

#include "data/models/day_template.h"
#include "data/models/day_type.h"
#include "data/models/ordered_text_map.h"
#include "data/providers/provider_group.h"
#include "data/providers/state_notifier.h"

#include <QDateTime>
#include <QString>

#include <optional>

class DraftTexts;
class AgendaApiService;
class AppContainer;
class CalendarNavigator;
class MonthAgendaNotifier;
class MultiDayNotifier;
class MultiDayTemplates;
class RdvNotifier;
class SelectedProfessionalIdNotifier;
class ViewMode;

// The holders of the agenda: the holders of the shown period, the chosen professional and room, the
// appointments of the window and the agenda's services. Owned by the state container and reached
// through it; each holder is added here as a lazy getter (see ProviderGroup::lazy), so that new
// holders of this area never touch AppContainer itself.
class AgendaProviders : public ProviderGroup
{
    Q_OBJECT
public:
    explicit AgendaProviders(AppContainer* container);

    // The container that owns this group, for holders built from the container's own.
    AppContainer* container() const { return m_container; }

    // The agenda's reads and writes of appointments, days and periods.
    AgendaApiService* agendaApiService();

    // ---- What the agenda looks at ----
    // The selected day; starts today at 00:00.
    StateNotifier<QDateTime>* selectedDateProvider();
    // The focused day of the calendar; starts at the moment of first use.
    StateNotifier<QDateTime>* focusedDateProvider();
    // The first day of the month shown by the month calendar; starts this month.
    StateNotifier<QDateTime>* calendarViewDateProvider();
    CalendarNavigator* calendarNavigatorProvider();
    // The display name of the shown professional; starts as the login of the held user.
    StateNotifier<QString>* professionalNameProvider();
    // The contact id of the professional whose agenda is shown.
    SelectedProfessionalIdNotifier* selectedProfessionalIdProvider();
    // "day", "week" or "room".
    ViewMode* viewModeProvider();

    // ---- The day shown ----
    // The fallback day type and day template, made once on first use.
    const DayType& defaultDay();
    const DayTemplate& defaultDayTemplate();
    StateNotifier<DayTemplate>* dayTemplateProvider();
    StateNotifier<DayType>* dayTypeProvider();
    // The message of the day; starts as "Aucun message".
    StateNotifier<QString>* messageDuJourProvider();
    // The day messages typed and not saved yet, by dayMessageKey: a reload does not put the
    // stored message back over them.
    DraftTexts* dayMessageDrafts();
    // The draft key of the message of `day` (its date) in the agenda of `professional`.
    static QString dayMessageKey(int professional, const QString& day);
    // How the list of unsaved work names the day message of `key` ("le message du jour du
    // 18/12/2026").
    static QString dayMessageName(const QString& key);

    // ---- The appointments ----
    // The appointments of the selected day or week with their operations; made and loaded on
    // first use, dropped at logoff (deleted later), made and loaded again on the next use.
    RdvNotifier* rdvNotifierProvider();
    // The month calendar's reply; reset when the token or the held user changes.
    MonthAgendaNotifier* monthAgendaProvider();

    // ---- The day view's columns ----
    // The columns of the day view, kept for the whole run.
    MultiDayNotifier* multiDayNotifierProvider();
    // The day template of each of those columns.
    MultiDayTemplates* multiDayTemplatesProvider();

    // ---- The views' shared flags, kept for the whole run ----
    // Whether the grids show deleted appointments; false at first, toggled by the month calendar.
    StateNotifier<bool>* showDeletedRdvProvider();
    // Whether an appointment is being dragged.
    StateNotifier<bool>* canDragProvider();
    // The start ("HH:mm") under the appointment being dragged; none outside a drag.
    StateNotifier<std::optional<QString>>* currentDragStartTimeProvider();

private:
    // Writes settings through the settings synchronisation, without waiting.
    void _writeSettings(const OrderedTextMap& changes);

    AppContainer* m_container;
    AgendaApiService* m_agendaApiService = nullptr;
    StateNotifier<QDateTime>* m_selectedDate = nullptr;
    StateNotifier<QDateTime>* m_focusedDate = nullptr;
    StateNotifier<QDateTime>* m_calendarViewDate = nullptr;
    CalendarNavigator* m_calendarNavigator = nullptr;
    StateNotifier<QString>* m_professionalName = nullptr;
    SelectedProfessionalIdNotifier* m_selectedProfessionalId = nullptr;
    ViewMode* m_viewMode = nullptr;
    std::optional<DayType> m_defaultDay;
    std::optional<DayTemplate> m_defaultDayTemplate;
    StateNotifier<DayTemplate>* m_dayTemplate = nullptr;
    StateNotifier<DayType>* m_dayType = nullptr;
    StateNotifier<QString>* m_messageDuJour = nullptr;
    DraftTexts* m_dayMessageDrafts = nullptr;
    RdvNotifier* m_rdvNotifier = nullptr;
    MonthAgendaNotifier* m_monthAgenda = nullptr;
    MultiDayNotifier* m_multiDay = nullptr;
    MultiDayTemplates* m_multiDayTemplates = nullptr;
    StateNotifier<bool>* m_showDeletedRdv = nullptr;
    StateNotifier<bool>* m_canDrag = nullptr;
    StateNotifier<std::optional<QString>>* m_currentDragStartTime = nullptr;
};

/*
 * Shows one month as a loader, an error text or a grid of days, and turns clicks on days into
 * changes of the agenda holders. Holder changes lead to _rebuild, which picks the page from the
 * month notifier's state. A month without a value also queues _fetch, whose outcome comes back
 * through the notifier's signals. m_fetchQueued keeps repeated rebuilds from asking again in the
 * meantime, until the replaced signal clears it. Printing is not done here but passed on as a
 * signal.
 */
#include "presentation/widgets/agenda/agenda_calendar.h"

#include "data/providers/agenda_providers.h"
#include "data/providers/calendar_navigator.h"
#include "data/providers/month_agenda_notifier.h"
#include "data/services/detached_task.h"
#include "presentation/widgets/agenda/month_days_grid.h"
#include "presentation/widgets/shared/loaders.h"
#include "presentation/widgets/shared/plain_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMetaMethod>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The menu texts are also the identifiers of the entries: chooseDayMenuEntry compares the chosen
// text with these constants, so they must stay different from each other.
const QString showDeleted = QStringLiteral("Afficher les Rdv supprimés");
const QString hideDeleted = QStringLiteral("Masquer les Rdv supprimés");
const QString printDay = QStringLiteral("Imprimer la journée");
const QString printWeek = QStringLiteral("Imprimer la semaine");

QToolButton* arrow(Qt::ArrowType direction, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(direction);
    button->setAutoRaise(true);
    button->setFixedSize(32, 28);
    return button;
}

} // namespace

AgendaCalendar::AgendaCalendar(AgendaProviders* agenda, QWidget* parent)
    : QWidget(parent)
    , m_agenda(agenda)
    , m_professional(plainTextLabel(QString(), this))
    , m_month(new QLabel(this))
    , m_days(new QStackedWidget(this))
    , m_loading(Loaders::buildCircularLoader(QStringLiteral("Chargement du calendrier...")))
    , m_error(plainTextLabel(QString(), this))
    , m_grid(new MonthDaysGrid(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QFont bold = m_professional->font();
    bold.setBold(true);
    m_professional->setFont(bold);
    layout->addWidget(m_professional);

    auto* months = new QHBoxLayout;
    QToolButton* back = arrow(Qt::LeftArrow, this);
    QToolButton* forward = arrow(Qt::RightArrow, this);
    back->setObjectName(QStringLiteral("previousMonth"));
    forward->setObjectName(QStringLiteral("nextMonth"));
    m_month->setAlignment(Qt::AlignCenter);
    months->addWidget(back);
    months->addWidget(m_month, 1);
    months->addWidget(forward);
    layout->addLayout(months);

    auto* labels = new QHBoxLayout;
    labels->setSpacing(0);
    // The names start on Sunday and share the width equally, so they stand over the right days
    // only while MonthDaysGrid orders its columns the same way.
    for (const char* name : { "Di", "Lu", "Ma", "Me", "Je", "Ve", "Sa" }) {
        auto* label = new QLabel(QString::fromLatin1(name), this);
        label->setAlignment(Qt::AlignCenter);
        labels->addWidget(label, 1);
    }
    layout->addLayout(labels);

    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    // The stack keeps the grid's height on all three pages, so going from loader to error or days
    // does not move the layout.
    m_days->setFixedHeight(MonthDaysGrid::gridHeight);
    m_days->addWidget(m_loading);
    m_days->addWidget(m_error);
    m_days->addWidget(m_grid);
    layout->addWidget(m_days);

    CalendarNavigator* navigator = agenda->calendarNavigatorProvider();
    connect(back, &QToolButton::clicked, navigator, &CalendarNavigator::goToPreviousMonth);
    connect(forward, &QToolButton::clicked, navigator, &CalendarNavigator::goToNextMonth);
    connect(m_grid, &MonthDaysGrid::dayClicked, this, &AgendaCalendar::_clicked);
    connect(m_grid, &MonthDaysGrid::dayMenuRequested, this, &AgendaCalendar::_openDayMenu);

    auto rebuild = [this] { _rebuild(); };
    // A new month is fetched at once. _fetch comes first because it sets m_fetchQueued, which
    // stops the _rebuild after it from queuing a second fetch for the same month.
    connect(agenda->calendarViewDateProvider(), &NotifierBase::changed, this, [this] {
        _fetch();
        _rebuild();
    });
    connect(agenda->focusedDateProvider(), &NotifierBase::changed, this, rebuild);
    connect(agenda->professionalNameProvider(), &NotifierBase::changed, this, rebuild);
    MonthAgendaNotifier* month = agenda->monthAgendaProvider();
    connect(month, &NotifierBase::changed, this, rebuild);
    // Clearing the flag before the rebuild lets that rebuild ask again if the notifier has no
    // value.
    connect(month, &MonthAgendaNotifier::replaced, this, [this] {
        m_fetchQueued = false;
        _rebuild();
    });
    _rebuild();
}

QString AgendaCalendar::monthTitle() const
{
    return m_month->text();
}

QString AgendaCalendar::errorText() const
{
    return m_error->text();
}

void AgendaCalendar::_rebuild()
{
    const QDate first = m_agenda->calendarViewDateProvider()->state().date();
    m_professional->setText(m_agenda->professionalNameProvider()->state());
    m_month->setText(QLocale(QLocale::French).toString(first, QStringLiteral("MMMM yyyy")));
    const auto& month = m_agenda->monthAgendaProvider()->state();
    // Tested before the value, so a state with an error shows the error text whatever else it
    // holds.
    if (month.hasError()) {
        m_error->setText(QStringLiteral("Erreur de chargement: ") + month.error());
        m_days->setCurrentWidget(m_error);
        m_shows = Shows::error;
        return;
    }
    if (!month.hasValue()) {
        m_days->setCurrentWidget(m_loading);
        m_shows = Shows::loading;
        // Asked once the frame showing the loader has been drawn.
        if (!m_fetchQueued) {
            // Set when the timer is started, not when it fires, so that several rebuilds before
            // the next turn of the event loop queue one fetch.
            m_fetchQueued = true;
            QTimer::singleShot(0, this, &AgendaCalendar::_fetch);
        }
        return;
    }
    m_grid->setCells(
        MonthCalendarRules::cells(first, m_agenda->focusedDateProvider()->state().date(),
            QDate::currentDate(), month.value(), m_colours));
    m_days->setCurrentWidget(m_grid);
    m_shows = Shows::days;
}

void AgendaCalendar::_fetch()
{
    m_fetchQueued = true;
    const QDate first = m_agenda->calendarViewDateProvider()->state().date();
    QPointer<MonthAgendaNotifier> month(m_agenda->monthAgendaProvider());
    // The notifier and the date are passed as parameters, not captured: the lambda object is gone
    // at the end of this statement, while the coroutine's frame keeps its parameters until it
    // ends. The guarded pointer makes the task do nothing if the notifier has been deleted before
    // it starts.
    runDetached(
        [](QPointer<MonthAgendaNotifier> holder, QDate date) -> QCoro::Task<> {
            if (holder)
                co_await holder->fetchMonthData(date);
        }(month, first),
        QStringLiteral("Calendrier du mois"));
}

void AgendaCalendar::handleDateChange(QDate date)
{
    m_agenda->selectedDateProvider()->setState(QDateTime(date, QTime(0, 0)));
}

void AgendaCalendar::_clicked(QDate date)
{
    // The focused date goes first, so that whoever reacts to the selected date already finds the
    // new focused day.
    m_agenda->focusedDateProvider()->setState(QDateTime(date, QTime(0, 0)));
    handleDateChange(date);
}

QStringList AgendaCalendar::dayMenuEntries() const
{
    // The empty string stands for a separator, which _openDayMenu puts in its place.
    return { m_agenda->showDeletedRdvProvider()->state() ? hideDeleted : showDeleted, QString(),
        printDay, printWeek };
}

void AgendaCalendar::chooseDayMenuEntry(QDate date, const QString& entry)
{
    // Both texts flip the holder's current value, so the result depends on the holder and not on
    // which text was shown.
    if (entry == showDeleted || entry == hideDeleted) {
        StateNotifier<bool>* shown = m_agenda->showDeletedRdvProvider();
        shown->setState(!shown->state());
        handleDateChange(date);
    } else if (entry == printDay) {
        emit printRequested(date, date);
    } else if (entry == printWeek) {
        const auto [monday, sunday] = MonthCalendarRules::printedWeek(date);
        emit printRequested(monday, sunday);
    }
}

void AgendaCalendar::_openDayMenu(QDate date, QPoint globalPos)
{
    QMenu menu(this);
    // The two print entries can be chosen only while something is connected to printRequested;
    // otherwise they are shown disabled.
    const bool canPrint
        = isSignalConnected(QMetaMethod::fromSignal(&AgendaCalendar::printRequested));
    for (const QString& entry : dayMenuEntries()) {
        if (entry.isEmpty()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(entry);
        action->setEnabled(canPrint || (entry != printDay && entry != printWeek));
    }
    QPointer<AgendaCalendar> self(this);
    QAction* chosen = menu.exec(globalPos);
    if (self && chosen)
        chooseDayMenuEntry(date, chosen->text());
}

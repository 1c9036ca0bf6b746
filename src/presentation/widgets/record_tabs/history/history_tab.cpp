/*
 * Shows a record's history over a date range, as sections of cards. loadHistory turns the record
 * and m_range into requests and hands them to m_history; the holder's changed signal then runs
 * _rebuild, which redraws everything from the holder's state. The first load, the refresh button,
 * the retry of the failure panel and a new range all take this one path. Cards are never updated
 * in place, so the holder and m_range are the only state to keep right.
 */
#include "presentation/widgets/record_tabs/history/history_tab.h"

#include "config/themes/fixed_palette.h"
#include "data/models/contact.h"
#include "data/models/entity.h"
#include "data/models/status.h"
#include "data/providers/app_container.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/record_list_rules.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/services/detached_task.h"
#include "data/services/request_failure.h"
#include "data/services/run_for.h"
#include "presentation/kit/busy_indicator.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/kit/failed_load_panel.h"
#include "presentation/kit/ink_keeper.h"
#include "presentation/widgets/record_tabs/date_window_dialog.h"
#include "presentation/widgets/record_tabs/history/history_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {
// The latest day that the range picker offers, from today.
constexpr int historyPickerDaysAhead = 730;

// One heading for both the panel in the tab and the failure reporter.
QString historyFailureHeading()
{
    return QStringLiteral("Erreur lors du chargement de l'historique :");
}
} // namespace

// The range is computed from m_clock, so m_clock must stay declared before m_range in the class:
// members are initialised in declaration order. A caller may pass its own clock to fix "now"; an
// empty one falls back to the system time.
HistoryTab::HistoryTab(AppContainer* container, std::shared_ptr<const Entity> record,
    QString pageStorageKey, QWidget* parent, std::function<QDateTime()> clock)
    : RecordSubTab(std::move(record), std::move(pageStorageKey), parent)
    , m_container(container)
    , m_clock(clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); })
    , m_range(HistoryRules::initialRange(m_clock()))
    , m_history(container)
    , m_rangeButton(new QPushButton(this))
    , m_refresh(new QToolButton(this))
    , m_progress(new QProgressBar(this))
    , m_divider(new QFrame(this))
    , m_stack(new QStackedWidget(this))
    , m_ring(new BusyIndicator(this))
    , m_sections(new QWidget(this))
    , m_sectionsLayout(new QVBoxLayout(m_sections))
    , m_loadFailure(new FailedLoadPanel(this))
{
    auto* icon = new QLabel(this);
    InkKeeper::keepPixmap(icon, LookInk::readableOf(FixedPalette::blueAccent()),
        [](const QColor& ink) { return AppIcon::pixmap(AppIcon::Glyph::history, 22, ink); });
    auto* title = new QLabel(QStringLiteral("HISTORIQUE COMPLET"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    InkKeeper::keepGlyph(m_rangeButton, AppIcon::Glyph::calendarMonth, LookInk::buttonText(), 18);
    InkKeeper::keepGlyph(m_refresh, AppIcon::Glyph::restore, LookInk::buttonText(), 18);
    m_refresh->setToolTip(QStringLiteral("Rafraîchir"));
    m_refresh->setAccessibleName(QStringLiteral("Rafraîchir"));
    m_refresh->setAutoRaise(true);
    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(12, 8, 12, 8);
    toolbar->addWidget(icon);
    toolbar->addWidget(title);
    toolbar->addStretch();
    toolbar->addWidget(m_rangeButton);
    toolbar->addWidget(m_refresh);

    // A range of 0 to 0 makes the bar run without a percentage, as the progress of a load is not
    // known.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(3);
    m_divider->setFrameShape(QFrame::HLine);

    m_sectionsLayout->setContentsMargins(12, 8, 12, 8);
    m_sectionsLayout->setSpacing(6);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(m_sections);
    auto* ringPage = new QWidget(this);
    auto* ringLayout = new QVBoxLayout(ringPage);
    ringLayout->addWidget(m_ring, 0, Qt::AlignCenter);
    // The order of these two calls matters: _rebuild selects the pages by number, 0 for the cards
    // and 1 for the ring.
    m_stack->addWidget(scroll);
    m_stack->addWidget(ringPage);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(toolbar);
    layout->addWidget(m_progress);
    layout->addWidget(m_divider);
    layout->addWidget(m_loadFailure);
    layout->addWidget(m_stack, 1);

    connect(m_rangeButton, &QPushButton::clicked, this, &HistoryTab::_selectDateRange);
    connect(m_refresh, &QToolButton::clicked, this,
        [this] { runDetached(loadHistory(), QStringLiteral("HistoryTab::loadHistory")); });

    // Connected before the first load is queued, so its changes are drawn too.
    connect(&m_history, &NotifierBase::changed, this, &HistoryTab::_rebuild);
    connect(m_loadFailure, &FailedLoadPanel::retryRequested, this,
        [this] { runDetached(loadHistory(), QStringLiteral("HistoryTab::loadHistory")); });

    // Gives the empty tab a consistent look (range text, bar, page) before any load reports a
    // change.
    _rebuild();
    // Queued rather than called: the load starts from the event loop, after the constructor has
    // returned and the caller could connect to historyLoaded. With `this` as context, the call is
    // dropped if the tab is destroyed first.
    QTimer::singleShot(
        0, this, [this] { runDetached(loadHistory(), QStringLiteral("HistoryTab::loadHistory")); });
}

HistoryTab::~HistoryTab() = default;

// Only contacts have appointments: this decides both whether a load asks for them and whether
// their section is drawn. A null record gives false.
bool HistoryTab::_isContact() const
{
    return dynamic_cast<const Contact*>(record().get()) != nullptr;
}

// Needs a record, which is dereferenced at once; one without an id is asked for as id 0. The
// requests are built before the wait, so a range changed meanwhile does not alter a load under
// way.
QCoro::Task<> HistoryTab::loadHistory()
{
    const QList<HistoryRules::HistoryRequest> requests = HistoryRules::requests(
        RecordListRules::kindCode(*record()), record()->id.value_or(0), _isContact(), m_range);
    // A load that ended leaves the holder, and so this tab, in place.
    const bool ended = co_await m_history.load(requests);
    // On false no member is touched any more and historyLoaded is not emitted.
    if (!ended)
        co_return;
    // _rebuild already shows a failure in the panel; only one that ends the session is reported
    // outside the tab as well.
    if (const std::optional<QString>& error = m_history.failure()) {
        const RequestFailure failure = RequestFailure::fromText(*error);
        if (failure.endsSession())
            m_container->failureReporter()->report(failure, historyFailureHeading());
    }
    // Also emitted after a load that ended with a failure, so a listener must not take it as
    // success.
    emit historyLoaded();
}

// The comparison includes the times of day, so two ranges over the same days can differ here.
// m_range is set before the load because loadHistory reads it.
void HistoryTab::setRange(const HistoryRules::HistoryRange& range)
{
    if (range == m_range)
        return;
    m_range = range;
    runDetached(loadHistory(), QStringLiteral("HistoryTab::loadHistory"));
}

void HistoryTab::_selectDateRange()
{
    // From 10 March 2025 the last day offered is 10 March 2027.
    const QDate lastDay = m_clock().date().addDays(historyPickerDaysAhead);
    // The dialog may be destroyed while its result is awaited, for example with its parent tab;
    // the guarded pointer then reads as null in the callback.
    const QPointer<DateWindowDialog> dialog(
        new DateWindowDialog({ m_range.start, m_range.end }, lastDay, this));
    runFor(
        this, openAndAwaitResult(dialog),
        [this, dialog](int result) {
            if (!dialog || result != QDialog::Accepted)
                return;
            // Compared by day because the first range ends at a time such as 14:30: accepting the
            // dialog unchanged could otherwise look like a new range and load again.
            const RecordListWindow picked = dialog->window();
            // The same days as now keep the range as it is, times included.
            if (picked.start.date() == m_range.start.date()
                && picked.end.date() == m_range.end.date())
                return;
            setRange({ picked.start, picked.end });
        },
        QStringLiteral("HistoryTab::_selectDateRange"));
}

void HistoryTab::_rebuild()
{
    const bool loading = m_history.loading();
    const RecordHistory& lists = m_history.lists();
    m_rangeButton->setText(HistoryRules::rangeText(m_range));
    // The busy bar and the divider take turns, so one of them closes the toolbar at all times.
    m_progress->setVisible(loading);
    m_divider->setVisible(!loading);
    // The lists answered before the failure stay shown under it.
    if (const std::optional<QString>& error = m_history.failure())
        m_loadFailure->showFailure(
            RequestFailure::fromText(*error).notice(historyFailureHeading()));
    else
        m_loadFailure->clear();
    // The ring replaces the cards only while no appointment or reminder is there to show. A
    // refresh over such rows keeps them on screen under the thin bar; log entries alone do not
    // hold the ring back.
    const bool ring = loading && lists.appointments.isEmpty() && lists.reminders.isEmpty();
    m_stack->setCurrentIndex(ring ? 1 : 0);

    // Deleting a layout item leaves its widget alive, so the widget goes first; for the stretch at
    // the end widget() is null and that delete does nothing. Deleting at once also keeps old
    // headers out of sectionTitles.
    while (QLayoutItem* item = m_sectionsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Read once, so that all cards of one pass are judged against the same moment.
    const QDateTime now = m_clock();
    // While loading, a section appears even when empty, with a count of 0 such as "RAPPELS (0)";
    // once the load is over an empty section is left out.
    if (_isContact() && (!lists.appointments.isEmpty() || loading)) {
        _addSection(
            AppIcon::Glyph::event, QStringLiteral("RENDEZ-VOUS"), int(lists.appointments.size()));
        // Looked up at each rebuild: a status that changes later colours its chip only at the next
        // one.
        const ReferenceDataNotifier* reference
            = m_container->records()->referenceDataNotifierProvider();
        for (const Rdv& rdv : std::as_const(lists.appointments))
            m_sectionsLayout->addWidget(new HistoryCard(
                HistoryCards::appointment(rdv, now, reference->getStatusByName(rdv.statusRdv)),
                m_sections));
    }
    if (!lists.reminders.isEmpty() || loading) {
        _addSection(AppIcon::Glyph::alarm, QStringLiteral("RAPPELS"), int(lists.reminders.size()));
        for (const Json& row : std::as_const(lists.reminders))
            m_sectionsLayout->addWidget(new HistoryCard(HistoryCards::reminder(row), m_sections));
    }
    if (!lists.logEntries.isEmpty() || loading) {
        _addSection(AppIcon::Glyph::listLines, QStringLiteral("ACTIVITÉS & LOGS"),
            int(lists.logEntries.size()));
        for (const Log& log : std::as_const(lists.logEntries))
            m_sectionsLayout->addWidget(new HistoryCard(HistoryCards::logEntry(log), m_sections));
    }
    // Takes the spare height, so a few cards stay at the top instead of spreading out.
    m_sectionsLayout->addStretch();
}

// Adds a header such as "RAPPELS (3)" at the end of the layout, so it must be called before the
// cards of its section are added.
void HistoryTab::_addSection(AppIcon::Glyph icon, const QString& title, int count)
{
    auto* header = new QWidget(m_sections);
    header->setObjectName(QStringLiteral("historySection"));
    auto* iconLabel = new QLabel(header);
    iconLabel->setPixmap(AppIcon::pixmap(icon, 20, FixedPalette::blueAccent()));
    auto* text = new QLabel(title + QStringLiteral(" (") + QString::number(count) + u')', header);
    // sectionTitles finds the titles by this name: change it in both places.
    text->setObjectName(QStringLiteral("historySectionTitle"));
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 10, 0, 2);
    layout->addWidget(iconLabel);
    layout->addWidget(text, 1);
    m_sectionsLayout->addWidget(header);
}

// Reads the titles back from the labels on display, counts included. The result is therefore what
// the last _rebuild drew, and it includes the zero counts shown during a load.
QStringList HistoryTab::sectionTitles() const
{
    QStringList titles;
    for (const QLabel* label : m_sections->findChildren<QLabel*>(
             QStringLiteral("historySectionTitle"), Qt::FindChildrenRecursively))
        titles.append(label->text());
    return titles;
}

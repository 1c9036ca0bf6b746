/*
 * Shows the reminders of the reference data as cards and sends what the user changes to the
 * server. Data runs in a circle: a save or a new range leads to _fetchAndRefreshReminders, which
 * hands the server's rows to the reference data notifier, and _rebuildList then filters them into
 * m_listed. _buildUpTo makes the cards from m_listed in batches. The buttons start coroutines
 * through _run. The panel can be destroyed during a wait, so a coroutine that needs it afterwards
 * holds a QPointer to it and tests that first.
 */
#include "presentation/widgets/left_sidebar/reminders_widget.h"

#include "config/themes/fixed_palette.h"
#include "data/models/response.h"
#include "data/models/user.h"
#include "data/platform/toast_host.h"
#include "data/providers/app_container.h"
#include "data/providers/busy_guard.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/row_write.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/signed_in_session.h"
#include "data/services/api_service.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "data/services/request_failure.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/busy_indicator.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/kit/lazy_batches.h"
#include "presentation/kit/list_focus_keeper.h"
#include "presentation/kit/switch_button.h"
#include "presentation/widgets/left_sidebar/date_range_dialog.h"
#include "presentation/widgets/left_sidebar/reminder_card.h"
#include "presentation/widgets/left_sidebar/reminder_editor_dialog.h"
#include "presentation/widgets/left_sidebar/reminder_rules.h"
#include "presentation/widgets/shared/dialog_helper.h"
#include "presentation/widgets/shared/horizontal_rule.h"
#include "presentation/widgets/shared/plain_text.h"
#include "presentation/widgets/shared/report_file.h"
#include "utils/helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include <nlohmann/json.hpp>

namespace {
// How the session announcement names a reminder that was not saved.
QString unsavedLabel(const Reminder& reminder, const QString& language)
{
    // A missing subject counts as an empty text. _saveReminder names a failure and its later
    // success with this same text, so it must come out equal for the same subject and language.
    return ReminderRules::unsavedName(
        Helper::getTraductionIn(reminder.subject.value_or(QString()), language));
}

// The icon's colour is read from the parent's palette once, when the button is made, so the parent
// needs its palette before this call.
QToolButton* headerButton(AppIcon::Symbol icon, const QString& tooltip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(AppIcon::symbol(icon, parent->palette().color(QPalette::WindowText)));
    button->setToolTip(tooltip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel* reminderBoldLabel(const QString& text, QWidget* parent)
{
    QLabel* label = plainTextLabel(text, parent);
    // The weight is set on a copy of the label's font, which keeps the family and size that the
    // label already has.
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QFrame* remindersDivider(QWidget* parent)
{
    QFrame* line = horizontalRule(parent);
    // A disabled widget draws with the palette's disabled colours; the line takes no input, so
    // nothing else changes.
    line->setEnabled(false);
    return line;
}
} // namespace

// The order matters at the end: _rebuildList uses m_list, m_focusKeeper and m_batches, so all
// three must exist before it is called or the notifier can call it.
RemindersWidget::RemindersWidget(AppContainer* container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_buildHeader());
    column->addWidget(_buildSwitchRow());
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("remindersList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The cards' buttons take the focus themselves: the list is no stop of its own.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget(scroll);
    m_list = new QVBoxLayout(content);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    // This stretch stays the last item for good and keeps a short list at the top. _clearList
    // stops when it alone is left, and _buildUpTo inserts in front of it.
    m_list->addStretch();
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    m_focusKeeper = new ListFocusKeeper(content);
    m_batches = new LazyBatches(scroll, [this] { return m_cards.size() < m_listed.size(); });
    connect(m_batches, &LazyBatches::moreWanted, this,
        [this] { _buildUpTo(m_cards.size() + batchSize); });
    // The notifier's state holds users and sites as well as reminders, so this signal does not
    // prove that a reminder changed. _rebuildList therefore starts from the whole state again.
    connect(m_container->records()->referenceDataNotifierProvider(), &NotifierBase::changed, this,
        &RemindersWidget::_rebuildList);
    _rebuildList();
}

void RemindersWidget::setClock(Clock clock)
{
    // The date marks are worked out while a card is built, so the cards must be built again for a
    // new clock to show.
    m_clock = std::move(clock);
    _rebuildList();
}

QWidget* RemindersWidget::_buildHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(4, 4, 4, 4);
    m_rangeButton = headerButton(
        AppIcon::Symbol::refresh, QStringLiteral("Rafraîchir / Définir la plage"), header);
    m_exportButton
        = headerButton(AppIcon::Symbol::pdf, QStringLiteral("Exporter les rapports"), header);
    m_addButton = headerButton(AppIcon::Symbol::add, QStringLiteral("Ajouter un rappel"), header);
    QLabel* title = reminderBoldLabel(QStringLiteral("Rappels"), header);
    title->setAlignment(Qt::AlignCenter);
    row->addWidget(m_rangeButton);
    row->addWidget(m_exportButton);
    row->addWidget(title, 1);
    row->addWidget(m_addButton);
    // The three buttons follow one pattern: the coroutine is called in the click, and the text
    // beside it names the task for runDetached.
    connect(m_rangeButton, &QToolButton::clicked, this,
        [this] { _run(_showDateRangeDialog(), QStringLiteral("Plage des rappels")); });
    connect(m_exportButton, &QToolButton::clicked, this,
        [this] { _run(_showExportDialog(), QStringLiteral("Export des rappels")); });
    connect(m_addButton, &QToolButton::clicked, this,
        [this] { _run(_addReminder(), QStringLiteral("Ajout d'un rappel")); });
    return header;
}

QWidget* RemindersWidget::_buildSwitchRow()
{
    auto* band = new QWidget(this);
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(8, 0, 8, 4);
    m_switchLabel = reminderBoldLabel(QStringLiteral("À faire"), band);
    m_treatedSwitch = new SwitchButton(FixedPalette::green600(), band);
    row->addWidget(m_switchLabel, 1);
    row->addWidget(m_treatedSwitch);
    connect(m_treatedSwitch, &SwitchButton::toggled, this, [this](bool on) {
        // The flag is set before the rebuild, which reads it for the filter, the empty text and
        // the cards' acknowledge mark. Nothing is fetched: the other half of the reminders is
        // already in the reference data.
        m_showTreated = on;
        m_switchLabel->setText(on ? QStringLiteral("Traités") : QStringLiteral("À faire"));
        _rebuildList();
    });
    return band;
}

// ---- The list ----

QList<ReminderCard*> RemindersWidget::cards() const
{
    return m_cards;
}

QString RemindersWidget::placeholderText() const
{
    // The cast gives null both when there is no placeholder and when it is not a label, such as
    // the busy indicator, so both answer an empty text.
    const auto* label = qobject_cast<QLabel*>(m_placeholder);
    return label ? label->text() : QString();
}

void RemindersWidget::_clearList()
{
    // Takes items from the front until the closing stretch is left. A layout item does not own its
    // widget, so both are deleted. m_placeholder and m_cards still point to the deleted widgets
    // until the lines below reset them.
    while (m_list->count() > 1) {
        QLayoutItem* item = m_list->takeAt(0);
        delete item->widget();
        delete item;
    }
    m_placeholder = nullptr;
    m_cards.clear();
    m_listed.clear();
    m_focusKeeper->setItems({});
}

// Expects a list emptied by _clearList, so that index 0 is the place just above the stretch.
// Inserting the widget also moves it from the panel to the scrolled content, whose layout then
// owns its place.
void RemindersWidget::_showPlaceholder(QWidget* widget)
{
    m_placeholder = widget;
    m_list->insertWidget(0, widget, 0, Qt::AlignHCenter);
}

// Builds the list from nothing at each call and shows exactly one of these: "Erreur", the busy
// indicator, the cards, or the text for an empty list. It can be called at any time, as it keeps
// no card from before.
void RemindersWidget::_rebuildList()
{
    _clearList();
    const ReferenceDataState& state
        = m_container->records()->referenceDataNotifierProvider()->state();
    // This test comes before m_loading: without a bundle there is nothing to list, and a failed
    // load shows "Erreur" even while a fetch of the reminders is under way.
    if (!state.bundle) {
        if (state.hasFailed()) {
            QLabel* error = plainTextLabel(QStringLiteral("Erreur"), this);
            QPalette palette = error->palette();
            palette.setColor(QPalette::WindowText, FixedPalette::red600());
            error->setPalette(palette);
            error->setForegroundRole(QPalette::WindowText); // not Text, as on the sidebar's surface
            _showPlaceholder(error);
        } else {
            _showPlaceholder(new BusyIndicator(this, FixedPalette::grey()));
        }
        return;
    }
    // Here a bundle is held but is about to be replaced, so the old cards are not shown during the
    // fetch.
    if (m_loading) {
        _showPlaceholder(new BusyIndicator(this, FixedPalette::grey()));
        return;
    }
    for (const Reminder& reminder : state.bundle->lstReminders) {
        if (ReminderRules::isListed(reminder, m_showTreated))
            m_listed.append(reminder);
    }
    // Later batches are built from m_listed and this copy, not from the state, so all cards of one
    // list come from the same data.
    m_users = state.bundle->lstUsers;
    // Called for an empty list too: it then builds nothing but still clears the last item and the
    // focus keeper's items.
    _buildUpTo(batchSize);
    if (m_listed.isEmpty()) {
        QLabel* empty = plainTextLabel(m_showTreated ? QStringLiteral("Aucun rappel traité")
                                                     : QStringLiteral("Aucun rappel actif"),
            this);
        empty->setAlignment(Qt::AlignCenter);
        empty->setEnabled(false);
        _showPlaceholder(empty);
    }
}

// Adds the cards that are missing up to `count` and leaves those already built alone. With 250
// reminders the first call builds indexes 0 to 99, the next asks for 200 and builds 100 to 199,
// and the one after asks for 300, which is cut to 250.
void RemindersWidget::_buildUpTo(qsizetype count)
{
    const qsizetype wanted = std::min(count, m_listed.size());
    // Before the stretch that closes the list.
    int at = m_list->count() - 1;
    QWidget* before = m_cards.isEmpty() ? m_list->parentWidget() : m_tabTail.data();
    QList<QWidget*> batch;
    for (qsizetype index = m_cards.size(); index < wanted; ++index) {
        // The index runs over the whole list, so only its very first card has no divider above it,
        // not the first of each batch. With 100 cards built the layout holds 100 cards, 99
        // dividers and the stretch: `at` starts at 199, and the next divider and card take 199 and
        // 200.
        if (index > 0) {
            QFrame* divider = remindersDivider(this);
            m_list->insertWidget(at++, divider);
            batch.append(divider);
        }
        ReminderCard* card = _buildCard(m_listed.at(index), m_users);
        m_list->insertWidget(at++, card);
        m_cards.append(card);
        batch.append(card);
    }
    // A card built later still comes, for Tab, right after the card above it; the first, at the
    // list's place after the switch, also when the list is listed again once the window stands.
    m_tabTail = LazyBatches::chainAfter(before, batch);
    // The last card moves with each batch, so both helpers are told again after every call. Left
    // at the old card, the scroll and Tab triggers would watch a card in the middle of the list.
    m_batches->setLastItem(m_cards.isEmpty() ? nullptr : m_cards.last());
    m_focusKeeper->setItems({ m_cards.begin(), m_cards.end() });
}

// Works out what the card shows from the reminder, the clock and the language, and ties the card's
// three requests to the panel's coroutines. The card does not save anything through the panel by
// itself.
ReminderCard* RemindersWidget::_buildCard(const Reminder& reminder, const QList<User>& users)
{
    ReminderCard::Marks marks;
    marks.title = Helper::getTraductionIn(
        reminder.subject.value_or(QString()), Helper::languageOf(m_container));
    marks.todayOrPast = _isTodayOrPast(reminder.reminderDate);
    marks.overdue = _isOverdue(reminder.reminderDate, reminder.time);
    marks.creatorTooltip = ReminderRules::creatorTooltip(reminder, users);
    // A list is either all to do or all treated, so the switch decides this for every card in it.
    marks.canAcknowledge = !m_showTreated;
    auto* card = new ReminderCard(reminder, marks, this);
    // The signal passes a reference, but the coroutines take the reminder by value. They need that
    // copy, because a rebuild during their wait deletes the card that sent it.
    connect(card, &ReminderCard::editRequested, this, [this](const Reminder& chosen) {
        _run(_editReminder(chosen, WriteAction()), QStringLiteral("Édition d'un rappel"));
    });
    connect(card, &ReminderCard::acknowledgeRequested, this, [this](const Reminder& chosen) {
        _run(_acknowledgeReminder(chosen), QStringLiteral("Acquittement d'un rappel"));
    });
    connect(card, &ReminderCard::deleteRequested, this, [this](const Reminder& chosen) {
        _run(_deleteReminder(chosen), QStringLiteral("Suppression d'un rappel"));
    });
    return card;
}

void RemindersWidget::_setLoading(bool loading)
{
    // The flag comes first because _rebuildList reads it: turning it on removes the cards at once,
    // and turning it off builds them from the state as it is then.
    m_loading = loading;
    _rebuildList();
}

void RemindersWidget::_run(QCoro::Task<> task, const QString& what)
{
    // A QCoro task starts running as soon as it is called, so the part up to its first wait has
    // already run here; this call takes over the rest.
    runDetached(std::move(task), what);
}

// Hands the rule the panel's clock, so setClock governs the marks as well as the fetched window.
bool RemindersWidget::_isTodayOrPast(const std::optional<QString>& date) const
{
    return ReminderRules::isTodayOrPast(date, m_clock());
}

bool RemindersWidget::_isOverdue(
    const std::optional<QString>& date, const std::optional<QString>& time) const
{
    return ReminderRules::isOverdue(date, time, m_clock());
}

// ---- Listing and saving ----

QCoro::Task<> RemindersWidget::_fetchAndRefreshReminders(int before, int after)
{
    // Only the loading state at the end needs the panel. The rows go to the container's reference
    // data even when the panel has gone meanwhile, which is why the container is copied out of the
    // member before the wait.
    const QPointer<RemindersWidget> self(this);
    AppContainer* container = m_container;
    _setLoading(true);
    const auto [first, last] = ReminderRules::windowBounds(m_clock(), { before, after });
    QString table = QStringLiteral("public.reminder");
    QString condition = ReminderRules::windowCondition(first, last);
    try {
        const QList<Reminder> reminders
            = co_await container->apiServiceProvider()->getListObject<Reminder>(
                std::move(table), std::move(condition), &Reminder::fromJson);
        // m_loading is still set here, so a rebuild that this update sets off keeps the busy
        // indicator. The cards are built once, by the _setLoading(false) below.
        container->records()->referenceDataNotifierProvider()->updateReminders(reminders);
    } catch (const std::exception& error) {
        // The failure is told here and not thrown on. The loading state is thus ended in both
        // cases, and _saveReminder still answers true when the row was stored but the listing
        // after it failed.
        AppLogger::error(QStringLiteral("Error fetching reminders: ") + exceptionText(error));
        Helper::showToaster(
            ToasterColor::red, QStringLiteral("Erreur lors de la récupération des rappels"));
    }
    if (self)
        self->_setLoading(false);
}

// The steps have a fixed order: send the row, list again if the outcome is unknown, then either
// report the failure and stop, or clear an earlier one and list again.
QCoro::Task<bool> RemindersWidget::_saveReminder(Reminder reminder, WriteAction write, bool edited)
{
    const QPointer<RemindersWidget> self(this);
    AppContainer* container = m_container;
    // The program may end while the save is on its way: the container is checked after each
    // wait.
    const QPointer<AppContainer> app(container);
    // The guard is a local of the coroutine, so it lasts until the coroutine ends: through the
    // listing that follows as well as the save.
    BusyGuard busy(container->spinnerNotifierProvider(), QStringLiteral("Mise à jour..."));
    // Worked out before the first wait, while the container is sure to be there to give the
    // language.
    const QString unsaved = unsavedLabel(reminder, Helper::languageOf(container));
    const Json row = reminder.toJson();
    // The builder holds its own copy of the row, so it stays valid however often it is called. The
    // content is the same each time; the stored id is the one thing that varies.
    const RowWrite::BuildRow build
        = [row](std::optional<int> storedId) { return RowWrite::withId(row, storedId); };
    const RowWrite::Result result = co_await RowWrite::save(container->apiServiceProvider(), write,
        QStringLiteral("public.reminder"), reminder.idClient, build);
    const std::optional<RequestFailure> failure = result.toTell();
    if (failure)
        AppLogger::error(QStringLiteral("Reminder not saved: ") + failure->logText());
    // Without the container there is no reporter and no list to bring up to date, so the result
    // alone gives the answer.
    if (!app)
        co_return result.saved();
    if (failure && failure->unconfirmed() && self) {
        // The server may have stored it: the list shows what is stored before anything else.
        const ReminderRules::WindowDays days
            = ReminderRules::windowDays(*container->appSettingsProvider());
        co_await self->_fetchAndRefreshReminders(days.before, days.after);
        if (!app)
            co_return false;
    }
    if (failure) {
        // Left empty, this means no way back to an editor. That is the case for acknowledging and
        // deleting, which leave `edited` false, and while an editor of this panel is still open.
        FailureReporter::Reopen reopen;
        // An editor still open shows what was typed; one closed meanwhile can be reopened.
        if (edited && self && !self->_hasOpenEditor()) {
            // Reopened as typed, the editor goes on with the same action.
            reopen = [self, reminder, write] {
                if (self)
                    self->_run(self->_editReminder(reminder, write),
                        QStringLiteral("Édition d'un rappel"));
            };
        }
        container->failureReporter()->report(
            *failure, QStringLiteral("Erreur lors de la mise à jour"), unsaved, reopen);
        co_return false;
    }
    // Saved after all: a refusal of the ended session no longer lists it.
    container->failureReporter()->resolved(unsaved);
    if (!self)
        co_return true;
    // Read after the save rather than before it, so a range changed during the wait is the one
    // listed.
    const ReminderRules::WindowDays days
        = ReminderRules::windowDays(*container->appSettingsProvider());
    co_await self->_fetchAndRefreshReminders(days.before, days.after);
    co_return true;
}

bool RemindersWidget::_hasOpenEditor() const
{
    // A closed editor can remain a child until it is deleted, so being found is not enough and
    // isClosed decides. With no editor at all the answer is false.
    const auto editors = findChildren<ReminderEditorDialog*>(QString(), Qt::FindDirectChildrenOnly);
    return std::any_of(editors.begin(), editors.end(),
        [](const ReminderEditorDialog* editor) { return !editor->isClosed(); });
}

QCoro::Task<> RemindersWidget::_acknowledgeReminder(Reminder reminder)
{
    const QPointer<RemindersWidget> self(this);
    const bool confirmed
        = co_await DialogHelper::showConfirmationDialog(this, QStringLiteral("Acquitter le rappel"),
            QStringLiteral("Voulez-vous marquer ce rappel comme traité ?"),
            QStringLiteral("Acquitter"), FixedPalette::green600());
    if (!confirmed || !self)
        co_return;
    // One field differs from the card's reminder, but the whole row is sent. The card itself is
    // not touched here; what is shown changes with the listing after the save.
    Reminder::Changes changes;
    changes.acknowledgeReminder = 1;
    Reminder acknowledged = reminder.copyWith(changes);
    // A switch of the card: the user does it again rather than trying it again.
    co_await self->_saveReminder(std::move(acknowledged), WriteAction());
}

QCoro::Task<> RemindersWidget::_deleteReminder(Reminder reminder)
{
    const QPointer<RemindersWidget> self(this);
    const bool confirmed = co_await DialogHelper::showConfirmationDialog(this,
        QStringLiteral("Supprimer le rappel"), QStringLiteral("Voulez-vous supprimer ce rappel ?"),
        QStringLiteral("Supprimer"), FixedPalette::red600());
    if (!confirmed || !self)
        co_return;
    // Deleting is an ordinary save of the row with isDeleted set to 1. The server is not asked to
    // remove a row, and a failure is handled like that of any other save.
    Reminder::Changes changes;
    changes.isDeleted = 1;
    Reminder deleted = reminder.copyWith(changes);
    co_await self->_saveReminder(std::move(deleted), WriteAction());
}

Reminder RemindersWidget::newReminder(const QDateTime& now, int tenant, std::optional<int> author)
{
    Reminder reminder;
    reminder.id = 0;
    reminder.idClient = tenant;
    reminder.isDeleted = 0;
    reminder.acknowledgeReminder = 0;
    // Set to an empty text instead of being left without a value; the name takes the same.
    reminder.subject = QString();
    reminder.name = reminder.subject;
    reminder.reminderDate = Helper::getStringFromDatetime(now);
    // Hours run from 00 to 23 and seconds are dropped: five past nine in the evening gives
    // "21:05".
    reminder.time = now.toString(QStringLiteral("HH:mm"));
    reminder.useridCreate = author;
    // Cuts the milliseconds off: 10:15:42.987 less 987 ms is 10:15:42.000. Both dates take this
    // one stamp, so they are equal on a new reminder.
    const QDateTime stamp = now.addMSecs(-now.time().msec());
    reminder.createDate = stamp;
    reminder.updateDate = stamp;
    return reminder;
}

QCoro::Task<> RemindersWidget::_addReminder()
{
    // The reminder exists only in memory until the editor saves it, so nothing has to be undone if
    // the user gives up.
    Reminder created = newReminder(
        m_clock(), m_container->tenant(), m_container->signedInSession()->connectedUser().id);
    co_await _editReminder(std::move(created), WriteAction());
}

QCoro::Task<> RemindersWidget::_editReminder(Reminder reminder, WriteAction write)
{
    // The editor is this panel's child: it saves only while the panel is there.
    const ReminderEditorDialog::Save save = [this](Reminder edited, WriteAction action) {
        // The final true marks an edited reminder, which lets a failed save offer this editor
        // again with the same action.
        return _saveReminder(std::move(edited), std::move(action), true);
    };
    co_await ReminderEditorDialog::edit(m_container, std::move(reminder), this, write, save);
}

QCoro::Task<> RemindersWidget::_showDateRangeDialog()
{
    const QPointer<RemindersWidget> self(this);
    SettingsNotifier2* settings = m_container->appSettingsProvider();
    QPointer<DateRangeDialog> dialog = new DateRangeDialog(
        settings->getSetting<QString>(
            QStringLiteral("reminder.nbrDayBefore"), QStringLiteral("30")),
        settings->getSetting<QString>(QStringLiteral("reminder.nbrDayAfter"), QStringLiteral("90")),
        this);
    const int result = co_await openAndAwaitResult(dialog.data());
    // Besides a refusal, the wait can end with the dialog or the panel already destroyed; the
    // dialog must be tested before its values are read.
    if (result != QDialog::Accepted || !dialog || !self)
        co_return;
    // This is the dialog's own result(), which gives the two numbers of days, not the result code
    // of QDialog.
    const ReminderRules::WindowDays days = dialog->result();
    OrderedTextMap changes { { QStringLiteral("reminder.nbrDayBefore"),
                                 QString::number(days.before) },
        { QStringLiteral("reminder.nbrDayAfter"), QString::number(days.after) } };
    co_await settings->saveSettingsLocalServer(std::move(changes));
    // The chosen days are passed on directly, so this listing does not read them back from the
    // settings.
    if (self)
        co_await self->_fetchAndRefreshReminders(days.before, days.after);
}

QCoro::Task<> RemindersWidget::_showExportDialog()
{
    // The dialog starts with the window that the list uses. With 30 days before and 90 after, 15
    // June gives 16 May to 13 September. The clock is read once, so both ends count from the same
    // moment.
    const ReminderRules::WindowDays days
        = ReminderRules::windowDays(*m_container->appSettingsProvider());
    const QDateTime now = m_clock();
    const ReportExportDialog::Setup setup { QStringLiteral("Export des rappels"),
        QStringLiteral("Ordre des colonnes (glisser pour modifier) :"),
        ReminderExportColumns::all(), now.addDays(-days.before), now.addDays(days.after) };
    // The dialog is this panel's child: it asks for an export only while the panel is there.
    auto* dialog = new ReportExportDialog(
        setup,
        [this](ReportExportDialog::Request request) {
            return _handleExportReminders(std::move(request));
        },
        this);
    co_await openAndAwaitResult(dialog);
}

QCoro::Task<> RemindersWidget::_handleExportReminders(ReportExportDialog::Request request)
{
    AppContainer* container = m_container;
    const bool pdf = request.format == ReportExportDialog::Format::pdf;
    const QString word = ReportExportDialog::formatWord(request.format);
    // One reading serves the file name and the generation line, so the two agree even when the
    // export runs past midnight.
    const QDateTime now = m_clock();
    QString fileName = QStringLiteral("Export_Rappels_") + Helper::getStringFromDatetime(now)
        + (pdf ? QStringLiteral(".pdf") : QStringLiteral(".xlsx"));
    // The builder captures values and the container but not the panel, and the two generators are
    // static, so it needs no panel once started. As a coroutine lambda it keeps its captures in
    // the closure, which must live until its task ends.
    ReportFile::Builder build = [container, request, now, pdf]() -> QCoro::Task<QByteArray> {
        QString table = QStringLiteral("public.reminder");
        QString condition
            = ReminderRules::windowCondition(Helper::getStringFromDatetime(request.firstDay),
                Helper::getStringFromDatetime(request.lastDay));
        // Asked of the server and not taken from m_listed, which holds just one side of the switch
        // and the window last fetched.
        const QList<Reminder> reminders
            = co_await container->apiServiceProvider()->getListObject<Reminder>(
                std::move(table), std::move(condition), &Reminder::fromJson);
        ReminderExportColumns::Facts facts;
        const ReferenceDataState& reference
            = container->records()->referenceDataNotifierProvider()->state();
        // The reference data is read after the wait, as it stands then. Without a bundle the
        // export still goes on, with no sites filled in.
        if (reference.bundle)
            facts.sites = reference.bundle->lstSites;
        facts.generatedAt = now;
        facts.login = container->signedInSession()->connectedUser().key;
        co_return pdf ? _generatePdfReminders(
            request.firstDay, request.lastDay, reminders, request.columns, facts)
                      : _generateExcelReminders(reminders, request.columns, facts);
    };
    const std::optional<QString> path
        = co_await ReportFile::write(container, word, std::move(fileName), std::move(build));
    // No path means that there is no file to offer, so the success message is skipped.
    if (!path)
        co_return;
    // The button can be pressed long after this coroutine has ended, so it gets its own copy of
    // the path.
    const QString written = *path;
    Helper::showSnackBar(ToasterColor::blue, word + QStringLiteral(" généré avec succès"), 8,
        QStringLiteral("OUVRIR"), [written] {
            runDetached(Helper::openFile(written), QStringLiteral("Ouverture de l'export"));
        });
}

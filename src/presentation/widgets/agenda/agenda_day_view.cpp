/*
 * Shows several days side by side under one hour ruler, with the first day's message above them.
 * The list of column settings and the list of loaded templates are matched by position, and a
 * change in either, or in the sidebars, queues a rebuild of the whole scrolled content. Each new
 * appointment reply is handed to the template holder, whose change then brings the columns. The
 * message field works on a local copy of the first day, while the typed text lives in the shared
 * drafts, so it survives rebuilds until the server holds it.
 */
#include "presentation/widgets/agenda/agenda_day_view.h"
#include "presentation/kit/built_in_place.h"

#include "data/models/reference_data.h"
#include "data/platform/toast_host.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/agenda_selection_rules.h"
#include "data/providers/app_container.h"
#include "data/providers/draft_texts.h"
#include "data/providers/multi_day_notifier.h"
#include "data/providers/multi_day_templates.h"
#include "data/providers/rdv_notifier.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/right_sidebar_collapsed.h"
#include "data/providers/selected_professional_id_notifier.h"
#include "data/providers/sidebar_providers.h"
#include "data/providers/signed_in_session.h"
#include "data/services/detached_task.h"
#include "presentation/kit/elided_label.h"
#include "presentation/kit/note_field_keys.h"
#include "presentation/kit/tab_reading_order.h"
#include "presentation/kit/wrap_row.h"
#include "presentation/widgets/agenda/agenda_build.h"
#include "presentation/widgets/agenda/agenda_day_footer.h"
#include "presentation/widgets/agenda/agenda_day_save.h"
#include "presentation/widgets/agenda/agenda_reference.h"
#include "presentation/widgets/agenda/agenda_view_rules.h"
#include "presentation/widgets/agenda/day_column.h"
#include "presentation/widgets/agenda/rendez_vous_grid.h"
#include "presentation/widgets/agenda/time_periods.h"
#include "presentation/widgets/shared/plain_text.h"
#include "utils/helper.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The line is nothing but its background: without the automatic fill the palette's Window colour
// would not be painted.
QFrame* dayDivider(QWidget* parent, bool grey)
{
    auto* line = new QFrame(parent);
    line->setFixedWidth(1);
    line->setAutoFillBackground(true);
    QPalette colours = line->palette();
    colours.setColor(QPalette::Window, grey ? QColor(Qt::gray) : colours.color(QPalette::Mid));
    line->setPalette(colours);
    return line;
}

QToolButton* dayIconButton(QStyle::StandardPixmap icon, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

QWidget* busyBar(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    // A range of 0 to 0 makes Qt show a moving busy bar instead of a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(6);
    return bar;
}

} // namespace

AgendaDayView::AgendaDayView(const DayTemplate&, TypePeriod defaultTypePeriod, const QString&,
    AppContainer* container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_defaultTypePeriod(std::move(defaultTypePeriod))
    , m_scroll(new QScrollArea(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_buildHeader());
    layout->addWidget(_buildMessage());
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The columns' controls and grids take the focus themselves: the scroll area is no stop.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_scroll, 1);
    m_footer = new AgendaDayFooter(container, this);
    // The message field belongs to the first column's day only. The footer gets its text when it
    // asks for that day, matched on both date and id; for another day it gets none, so this text
    // is not filed under the wrong date.
    m_footer->setMessageSource([this](const DayTemplate& day) -> std::optional<QString> {
        if (day.day != m_firstDay.day || day.id != m_firstDay.id)
            return std::nullopt;
        return m_message->toPlainText();
    });
    layout->addWidget(m_footer);
    m_tabOrder = new TabReadingOrder(this);

    AgendaProviders* agenda = container->agenda();
    MultiDayTemplates* templates = agenda->multiDayTemplatesProvider();
    // The providers below change what the columns hold or how wide they are, so each asks for a
    // build. Several changes in the same turn of the event loop end in one build.
    auto rebuild = [this] { _scheduleBuild(); };
    connect(templates, &NotifierBase::changed, this, rebuild);
    connect(agenda->multiDayNotifierProvider(), &NotifierBase::changed, this, rebuild);
    SidebarProviders* sidebars = container->sidebars();
    connect(sidebars->leftSidebarWidthProvider(), &NotifierBase::changed, this, rebuild);
    connect(sidebars->rightSidebarWidthProvider(), &NotifierBase::changed, this, rebuild);
    connect(sidebars->rightSidebarCollapsedProvider(), &NotifierBase::changed, this, rebuild);
    connect(agenda->selectedDateProvider(), &NotifierBase::changed, this,
        &AgendaDayView::_refreshHeader);
    connect(agenda->selectedProfessionalIdProvider(), &NotifierBase::changed, this,
        &AgendaDayView::_refreshHeader);
    connect(container->records()->referenceDataNotifierProvider(), &NotifierBase::changed, this,
        &AgendaDayView::_refreshHeader);
    _refreshHeader();
    // Built once directly, so the view has its content before the first signal arrives: columns if
    // the holder already has templates, the busy bar otherwise.
    _build();
    templates->watchedBy(this);
    RdvNotifier* rdvs = agenda->rdvNotifierProvider();
    connect(rdvs, &NotifierBase::changed, this, &AgendaDayView::_followReply);
    // A reply that arrived before this view existed sends no signal any more, so it is followed
    // here. Without one, the holder is asked to fetch by itself.
    if (rdvs->state().hasValue())
        _followReply();
    else
        templates->refresh();
}

void AgendaDayView::_followReply()
{
    AgendaProviders* agenda = m_container->agenda();
    const auto& state = agenda->rdvNotifierProvider()->state();
    // While the reply is loading or has failed, the last default period and the templates already
    // followed are kept.
    if (!state.hasValue())
        return;
    // Set before the holder is told, because the columns built from its change receive this
    // period.
    m_defaultTypePeriod = state.value().defaultTypePeriod;
    agenda->multiDayTemplatesProvider()->follow(
        state.value(), agenda->selectedProfessionalIdProvider()->state());
}

QWidget* AgendaDayView::_buildHeader()
{
    // The date with its arrows, and the tools; below the date when they do not fit beside it
    // whole, so that the date is never cut for them.
    auto* header = new WrapRow(this);
    header->setContentsMargins(8, 4, 8, 4);
    QWidget* dateGroup = header->lead();
    auto* dateRow = new QHBoxLayout(dateGroup);
    dateRow->setContentsMargins(0, 0, 0, 0);
    QToolButton* previous
        = dayIconButton(QStyle::SP_ArrowLeft, QStringLiteral("Jour précédent"), dateGroup);
    QToolButton* next
        = dayIconButton(QStyle::SP_ArrowRight, QStringLiteral("Jour suivant"), dateGroup);
    m_date = new ElidedLabel(dateGroup);
    m_date->setProperty("textStyle", QStringLiteral("title"));
    dateRow->addWidget(previous);
    // The date gives way first when the header is narrow; the arrows stay whole beside it.
    dateRow->addWidget(m_date);
    dateRow->addWidget(next);
    dateRow->addStretch(1);
    QWidget* tools = header->tail();
    auto* row = new QHBoxLayout(tools);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    m_professionals = new QComboBox(tools);
    m_professionals->setFixedWidth(250);
    row->addWidget(m_professionals);
    QToolButton* reload
        = dayIconButton(QStyle::SP_BrowserReload, QStringLiteral("Rafraîchir la vue"), tools);
    QToolButton* add = dayIconButton(
        QStyle::SP_FileDialogNewFolder, QStringLiteral("Ajouter une journée"), tools);
    // A tool button shows its icon alone by default; with an empty icon Qt draws the text instead.
    add->setIcon(QIcon());
    add->setText(QStringLiteral("⊕"));
    row->addWidget(reload);
    row->addWidget(add);
    connect(previous, &QToolButton::clicked, this, &AgendaDayView::previousDay);
    connect(next, &QToolButton::clicked, this, &AgendaDayView::nextDay);
    connect(reload, &QToolButton::clicked, this, &AgendaDayView::refresh);
    connect(add, &QToolButton::clicked, this, &AgendaDayView::addColumn);
    // The activated signal comes from the user's choice only, not from setCurrentIndex, so
    // refilling the list does not choose a professional.
    connect(m_professionals, &QComboBox::activated, this, &AgendaDayView::_chooseProfessional);
    return header;
}

QWidget* AgendaDayView::_buildMessage()
{
    m_messageBox = new QWidget(this);
    auto* layout = new QVBoxLayout(m_messageBox);
    layout->setContentsMargins(8, 0, 8, 4);
    layout->setSpacing(2);
    m_messageLabel = plainTextLabel(QString(), m_messageBox);
    m_messageLabel->setProperty("textStyle", QStringLiteral("caption"));
    auto* row = new QHBoxLayout;
    m_message = new QPlainTextEdit(m_messageBox);
    NoteFieldKeys::install(m_message);
    // Room for two lines plus 12 pixels around them: a line spacing of 16 gives a height of 44.
    m_message->setFixedHeight(m_message->fontMetrics().lineSpacing() * 2 + 12);
    m_message->installEventFilter(this);
    QToolButton* save
        = dayIconButton(QStyle::SP_DialogSaveButton, QStringLiteral("Sauvegarder"), m_messageBox);
    row->addWidget(m_message, 1);
    row->addWidget(save);
    layout->addWidget(m_messageLabel);
    layout->addLayout(row);
    connect(save, &QToolButton::clicked, this, &AgendaDayView::saveMessage);
    // Runs on each edit and keeps three places in step: the local day, the shared message and the
    // draft. The draft also receives the server's text, to compare the typed one with. Texts set
    // by _showMessage do not pass here, since it blocks the field's signals.
    connect(m_message, &QPlainTextEdit::textChanged, this, [this] {
        m_firstDay.dayMessage = m_message->toPlainText();
        AgendaProviders* agenda = m_container->agenda();
        agenda->messageDuJourProvider()->setState(m_firstDay.dayMessage);
        agenda->dayMessageDrafts()->type(_messageKey(), m_firstDay.dayMessage, m_storedMessage);
    });
    connect(m_container->agenda()->dayMessageDrafts(), &NotifierBase::changed, this,
        &AgendaDayView::_showMessageLabel);
    // Hidden until _showMessage is given a first day.
    m_messageBox->hide();
    return m_messageBox;
}

void AgendaDayView::_chooseProfessional(int index)
{
    // Read again from the same source as in _refreshHeader, so that the index of the box names the
    // same user. The range check covers a list that became shorter since the box was filled.
    const QList<User> choices = AgendaReference::dayProfessionals(m_container);
    if (index < 0 || index >= choices.size())
        return;
    const User& chosen = choices.at(index);
    const int contact = chosen.idContact.value_or(0);
    // While the agenda follows "Tous" (held since the week view), the selection rules give every
    // professional whatever is chosen: the agenda follows the chosen one instead, as the week's
    // list makes it, and follows "Tous" again when it is chosen back.
    AppContainer* container = m_container;
    if (contact == 0 || AgendaSelectionRules::isEverybody(container->userProvider()->state())) {
        container->userProvider()->setState(chosen);
        container->agenda()->professionalNameProvider()->setState(chosen.key);
    }
    // The id goes last: its listeners, this header among them, then already find the new user and
    // name in place.
    container->agenda()->selectedProfessionalIdProvider()->updateId(contact);
}

void AgendaDayView::_refreshHeader()
{
    AgendaProviders* agenda = m_container->agenda();
    const QDate shownDay = agenda->selectedDateProvider()->state().date();
    m_date->setText(QLocale(QLocale::French, QLocale::France)
                        .toString(shownDay, QStringLiteral("dddd d MMMM yyyy")));
    m_date->setShorterTexts(AgendaViewRules::dayHeadingShorterForms(shownDay));
    const QList<User> professionals = AgendaReference::dayProfessionals(m_container);
    const int selected = agenda->selectedProfessionalIdProvider()->state();
    // Clearing and refilling the box moves its current index, which must not be announced as a
    // choice.
    const QSignalBlocker quiet(m_professionals);
    m_professionals->clear();
    // Stays -1 when the selected professional is not in the list, and the box then shows no
    // choice. With contacts 0, 12 and 30 and 12 selected, it becomes 1.
    int current = -1;
    for (qsizetype i = 0; i < professionals.size(); ++i) {
        const int contact = professionals[i].idContact.value_or(0);
        m_professionals->addItem(professionals[i].key, contact);
        if (contact == selected)
            current = static_cast<int>(i);
    }
    m_professionals->setCurrentIndex(current);
    m_professionals->setVisible(!professionals.isEmpty());
}

void AgendaDayView::_showMessage(const std::optional<DayTemplate>& first)
{
    m_messageBox->setVisible(first.has_value());
    if (!first)
        return;
    // What was typed and not saved stays, whatever the reload brought; the server's text once
    // it holds what was typed.
    DraftTexts* drafts = m_container->agenda()->dayMessageDrafts();
    // Set before the key is built, because _messageKey reads the date from m_firstDay.
    m_firstDay = *first;
    m_storedMessage = first->dayMessage;
    const QString key = _messageKey();
    // A draft equal to the server's text has nothing left to save and is dropped. If the server
    // holds "A" and "AB" was typed, the field keeps "AB" through reloads; once a reload brings
    // "AB", the draft ends.
    if (drafts->pending(key) == m_storedMessage)
        drafts->saved(key);
    m_firstDay.dayMessage = drafts->shown(key, m_storedMessage);
    _showMessageLabel();
    // Setting the same text again would send the cursor to the start and clear the undo history
    // while the user types.
    if (m_message->toPlainText() == m_firstDay.dayMessage)
        return;
    // Blocked so that a text coming from the server is not recorded as typed.
    const QSignalBlocker quiet(m_message);
    m_message->setPlainText(m_firstDay.dayMessage);
}

QString AgendaDayView::_messageKey() const
{
    // Built from the professional selected at the moment of the call, so the same date has a
    // separate draft for each professional.
    return AgendaProviders::dayMessageKey(
        m_container->agenda()->selectedProfessionalIdProvider()->state(), m_firstDay.day);
}

void AgendaDayView::_showMessageLabel()
{
    // Asked of the drafts each time, so the mark appears with the first unsaved edit and goes when
    // the draft is confirmed, even if another widget saved it.
    const bool pending
        = m_container->agenda()->dayMessageDrafts()->pending(_messageKey()).has_value();
    m_messageLabel->setText(AgendaViewRules::messageLabel(m_firstDay, true)
        + (pending ? AgendaViewRules::notSavedMark() : QString()));
}

QString AgendaDayView::errorText() const
{
    // The label exists only after a build that ended in an error; the next build resets the
    // pointer, and the text is empty again.
    return m_state ? m_state->text() : QString();
}

double AgendaDayView::_computeColumnWidth() const
{
    SidebarProviders* sidebars = m_container->sidebars();
    const QWidget* top = window();
    // The columns share the window less the vertical scroll bar, which takes room beside them.
    const double windowWidth = (top && top != this ? top->width() : width())
        - m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
    // Counts the configured columns, not the loaded ones, so the width does not jump when a
    // waiting column receives its day.
    const qsizetype count = m_container->agenda()->multiDayNotifierProvider()->state().size();
    const double computed = AgendaViewRules::dayColumnWidth(windowWidth,
        sidebars->leftSidebarWidthProvider()->state(),
        sidebars->rightSidebarCollapsedProvider()->state(),
        sidebars->rightSidebarWidthProvider()->state(), count);
    // Below 120 pixels the columns stop shrinking and the area scrolls sideways: a computed 95.5
    // becomes 120, and 8 columns then need at least 960.
    return std::max(computed, 120.0);
}

void AgendaDayView::resizeEvent(QResizeEvent* event)
{
    // The columns are rebuilt only if their width moves by half a pixel or more: 300.0 to 300.3
    // keeps them, and so does a resize during which the width stays at its minimum of 120.
    QWidget::resizeEvent(event);
    // At once: the window paints this size right after the resize, so a queued build would let
    // it paint the old columns first and then the new ones.
    if (std::abs(_computeColumnWidth() - m_columnWidth) >= 0.5)
        _build();
}

void AgendaDayView::_scheduleBuild()
{
    // Queued: the columns' own buttons change the list while they handle their click.
    if (m_buildQueued)
        return;
    m_buildQueued = true;
    // The view is the timer's context, so a build still queued when the view is destroyed does not
    // run.
    QTimer::singleShot(0, this, [this] {
        // A resize in between may have built the columns already.
        if (!m_buildQueued)
            return;
        m_buildQueued = false;
        _build();
    });
}

void AgendaDayView::_build()
{
    // Cancels a build still in the queue: its timer finds the flag down and returns.
    m_buildQueued = false;
    AgendaProviders* agenda = m_container->agenda();
    const QList<DayColumnConfig> configs = agenda->multiDayNotifierProvider()->state();
    MultiDayTemplates* holder = agenda->multiDayTemplatesProvider();
    const auto& state = holder->state();
    // Kept for resizeEvent, which compares the next width with the one these columns were built
    // for.
    m_columnWidth = _computeColumnWidth();
    // Both positions and the focused grid must be noted before the old content is deleted, as they
    // go with it.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    const int across = m_scroll->horizontalScrollBar()->value();
    m_focusKeeper.note(_grids());
    // Deleted in place: taken out of the area, each of its widgets would get a style change, on
    // which a choice box makes a popup list whose look the style sheet keeps for good. A build
    // never runs inside an event of the columns (it is queued, or follows this view's resize).
    delete m_scroll->widget();
    // These pointers led into the deleted tree; the error and loading exits below leave them
    // empty.
    m_columns.clear();
    m_ruler = nullptr;
    m_state = nullptr;
    auto* content = new QWidget;
    // An error replaces the columns even if templates from an earlier fetch are still held.
    if (state.hasError()) {
        auto* centre = new QVBoxLayout(content);
        m_state = plainTextLabel(QStringLiteral("Erreur: ") + state.error(), content);
        m_state->setWordWrap(true);
        m_state->setAlignment(Qt::AlignCenter);
        centre->addWidget(m_state);
        m_scroll->setWidgetResizable(true);
        m_scroll->setWidget(content);
        m_shows = Shows::error;
        _showMessage(std::nullopt);
        return;
    }
    // Columns are shown as long as the holder has templates, also during a new fetch; the busy bar
    // is for the time before the first ones.
    const std::optional<QList<DayTemplate>>& days = holder->lastTemplates();
    if (!days) {
        auto* centre = new QVBoxLayout(content);
        centre->addStretch(1);
        centre->addWidget(busyBar(content), 0, Qt::AlignCenter);
        centre->addStretch(1);
        m_scroll->setWidgetResizable(true);
        m_scroll->setWidget(content);
        m_shows = Shows::loading;
        _showMessage(std::nullopt);
        return;
    }
    _showMessage(days->isEmpty() ? std::nullopt : std::optional(days->first()));
    // The content keeps its own size, so that columns wider than the area can be scrolled instead
    // of squeezed.
    m_scroll->setWidgetResizable(false);
    // In the area before the columns are built: placing a built tree sends each of its widgets a
    // style change, on which a choice box makes its popup list, whose look the style sheet then
    // keeps for good.
    m_scroll->setWidget(content);
    // One build result for all the days: the ruler and every column share its time window, which
    // keeps the hours level across the row.
    const AgendaBuild build = AgendaBuild::forTemplates(*days, m_container);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* rulerBox = new QWidget(content);
    auto* rulerColumn = new QVBoxLayout(rulerBox);
    // The ruler starts below a gap as high as a column's header, level with the grids beside it.
    rulerColumn->setContentsMargins(0, DayColumn::headerHeight, 0, 0);
    m_ruler = new TimePeriods(build.window, rulerBox);
    rulerColumn->addWidget(m_ruler);
    rulerColumn->addStretch(1);
    row->addWidget(rulerBox, 0, Qt::AlignTop);
    row->addWidget(dayDivider(content, false));
    for (qsizetype i = 0; i < configs.size(); ++i) {
        if (i > 0)
            row->addWidget(dayDivider(content, true));
        // A configured column whose template has not come yet holds its place with a busy bar:
        // with 3 settings and 2 templates, the third waits. It is not in m_columns, so the Tab
        // order and the focus keeper pass over it.
        if (i >= days->size()) {
            auto* waiting = new QWidget(content);
            waiting->setFixedWidth(static_cast<int>(std::round(m_columnWidth)));
            auto* centre = new QVBoxLayout(waiting);
            centre->addWidget(busyBar(waiting), 0, Qt::AlignTop);
            row->addWidget(waiting, 0, Qt::AlignTop);
            continue;
        }
        auto* column = new DayColumn(configs[i], (*days)[i], m_columnWidth, i > 0,
            m_defaultTypePeriod, build, m_container, content);
        m_columns.append(column);
        row->addWidget(column, 0, Qt::AlignTop);
    }
    row->addStretch(1);
    // Measured at once below, so that the scroll position can be given back.
    BuiltInPlace::showChildren(content);
    content->adjustSize();
    // The scroll bars hold these values within their new range, so after a column is removed the
    // view stops at the new right end.
    m_scroll->verticalScrollBar()->setValue(scrolled);
    m_scroll->horizontalScrollBar()->setValue(across);
    m_shows = Shows::columns;
    _orderTabChain();
    // Made after the header and the footer, the columns join the Tab order between them.
    m_tabOrder->apply();
    // Last, once the new grids are shown and in the Tab order; it pairs with the note taken before
    // the old ones were deleted.
    m_focusKeeper.giveBack(_grids());
}

QList<RendezVousGrid*> AgendaDayView::_grids() const
{
    // Left to right, as the columns stand; a column still waiting for its day has no grid here.
    QList<RendezVousGrid*> grids;
    for (const DayColumn* column : m_columns)
        grids.append(column->grid());
    return grids;
}

void AgendaDayView::_orderTabChain()
{
    // Tab goes through every column's header, then reaches the grids as one stop (the arrows go
    // from grid to grid).
    QWidget* previous = nullptr;
    for (const DayColumn* column : std::as_const(m_columns)) {
        const QList<QWidget*> controls = column->headerControls();
        // After this loop it is the last control of the last column that has one. With two columns
        // the chain becomes: headers 1 and 2, grid 1, grid 2.
        if (!controls.isEmpty())
            previous = controls.last();
    }
    for (const DayColumn* column : std::as_const(m_columns)) {
        QWidget* grid = column->grid();
        // A grid that does not take Tab is left out and the chain goes on from the one before.
        // Without any header control there is nothing to attach the grids to, and the order stays
        // as it is.
        if (!previous || (grid->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
            continue;
        QWidget::setTabOrder(previous, grid);
        previous = grid;
    }
}

void AgendaDayView::_moveDay(int days)
{
    AgendaProviders* agenda = m_container->agenda();
    const QDateTime moved = agenda->selectedDateProvider()->state().addSecs(days * 86400);
    agenda->selectedDateProvider()->setState(moved);
    // The focused date moves along, so both providers name the same day after an arrow.
    agenda->focusedDateProvider()->setState(moved);
}

void AgendaDayView::previousDay()
{
    _moveDay(-1);
}

void AgendaDayView::nextDay()
{
    _moveDay(1);
}

void AgendaDayView::refresh()
{
    // The new reply fetches the columns again (_followReply).
    m_container->agenda()->rdvNotifierProvider()->invalidate();
    // Tells that the reload was asked for; it does not wait for the reply.
    Helper::showToaster(ToasterColor::orange, QStringLiteral("Rafraîchissement de l'agenda..."));
}

void AgendaDayView::addColumn()
{
    m_container->agenda()->multiDayNotifierProvider()->addColumn();
}

void AgendaDayView::saveMessage()
{
    // Until a first day has been shown, m_firstDay has no date to file a message under.
    if (!m_messageBox->isVisible() && m_firstDay.day.isEmpty())
        return;
    // A copy, so that typing or a reload during the request does not alter what is being sent.
    DayTemplate day = m_firstDay;
    day.dayMessage = m_message->toPlainText();
    // The message is signed by whoever wrote it: the signed-in user.
    day.author = m_container->signedInSession()->connectedUser().key;
    // A placeholder day (tenant 0) is filed under the signed-in tenant, never as a shared row.
    if (day.idClient == 0)
        day.idClient = m_container->tenant();
    // The container, the day and the key are passed as arguments, not captured: a coroutine keeps
    // its parameters in its own frame, while the captures of this temporary lambda would be gone
    // at the first suspension. The key is taken now, so choosing another professional during the
    // save does not confirm the wrong draft.
    runDetached(
        [](AppContainer* container, DayTemplate saved, QString key) -> QCoro::Task<> {
            co_await AgendaDaySave::saveMessageDay(container, std::move(saved), std::move(key));
        }(m_container, std::move(day), _messageKey()),
        QStringLiteral("Message du jour"));
}

bool AgendaDayView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_message && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+S alone saves; with Shift or Alt added the key goes on to the editor. Returning
        // true keeps the handled key from it.
        if (key->key() == Qt::Key_S && key->modifiers() == Qt::ControlModifier) {
            saveMessage();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

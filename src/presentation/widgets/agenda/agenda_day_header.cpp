/*
 * Builds the head of the day view: the date, the professionals and the save button above an
 * editable day message and the titles. Holder signals drive _refreshHeader and _refreshMessage,
 * which read the focused day, the template and the reply again each time. Typed text is kept as a
 * draft under a key made of professional and day, so a reload does not overwrite it. m_messageDay
 * and m_storedMessage describe the day behind the message field and must be up to date before a
 * draft is read or written. Saves run as detached tasks through AgendaDaySave.
 */
#include "presentation/widgets/agenda/agenda_day_header.h"

#include "data/models/ordered_text_map.h"
#include "data/models/reference_data.h"
#include "data/platform/toast_host.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/draft_texts.h"
#include "data/providers/rdv_notifier.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/selected_professional_id_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/signed_in_session.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/elided_label.h"
#include "presentation/kit/note_field_keys.h"
#include "presentation/kit/wrap_row.h"
#include "presentation/widgets/agenda/agenda_day_save.h"
#include "presentation/widgets/agenda/agenda_day_title.h"
#include "presentation/widgets/agenda/agenda_step_button.h"
#include "presentation/widgets/agenda/agenda_view_rules.h"
#include "presentation/widgets/shared/plain_text.h"
#include "utils/helper.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Gives a copy of the current reply, or none while the state has no value, so that callers can
// hand it straight to the view rules.
std::optional<AgendaRdvsResponse> replyOf(AppContainer* container)
{
    const auto& state = container->agenda()->rdvNotifierProvider()->state();
    return state.hasValue() ? std::optional(state.value()) : std::nullopt;
}

QString focusedDay(AppContainer* container)
{
    return Helper::getStringFromDatetime(container->agenda()->focusedDateProvider()->state());
}

// Without a reference bundle the list is empty; the connection to its notifier refreshes the
// header once that changes.
QList<User> referenceUsers(AppContainer* container)
{
    const std::optional<ReferenceData> reference
        = container->records()->referenceDataNotifierProvider()->state().bundle;
    return reference ? reference->lstUsers : QList<User>();
}

} // namespace

AgendaDayHeader::AgendaDayHeader(double columnWidth, AppContainer* container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(_buildDailyHeader());
    layout->addWidget(_buildDailyMessage());
    m_titles = new AgendaDayTitle(columnWidth, container, this);
    layout->addWidget(m_titles);

    AgendaProviders* agenda = container->agenda();
    // For the sources that can change the shown day or its message. The other connections touch
    // just the part that depends on them.
    auto refresh = [this] {
        _refreshHeader();
        _refreshMessage();
    };
    connect(agenda->focusedDateProvider(), &NotifierBase::changed, this, refresh);
    connect(agenda->dayTemplateProvider(), &NotifierBase::changed, this, refresh);
    connect(agenda->rdvNotifierProvider(), &NotifierBase::changed, this, refresh);
    // A draft comes from the field itself, so its text is already right and only the unsaved mark
    // has to follow.
    connect(agenda->dayMessageDrafts(), &NotifierBase::changed, this,
        &AgendaDayHeader::_showMessageLabel);
    connect(agenda->selectedProfessionalIdProvider(), &NotifierBase::changed, this,
        &AgendaDayHeader::_refreshHeader);
    connect(agenda->professionalNameProvider(), &NotifierBase::changed, this,
        &AgendaDayHeader::_refreshHeader);
    connect(container->records()->referenceDataNotifierProvider(), &NotifierBase::changed, this,
        &AgendaDayHeader::_refreshHeader);
    // The signals report changes only, so the first fill is done by hand, after the controls it
    // writes to have been created.
    refresh();
}

QWidget* AgendaDayHeader::_buildDailyHeader()
{
    // The date with its arrows, and the tools; below the date when they do not fit beside it
    // whole (both sidebars open), so that the date is never cut for them.
    auto* row = new WrapRow(this);
    row->setObjectName(QStringLiteral("dailyHeader"));
    row->setContentsMargins(8, 4, 8, 4);
    QWidget* dateGroup = row->lead();
    auto* dateLayout = new QHBoxLayout(dateGroup);
    dateLayout->setContentsMargins(0, 0, 0, 0);
    m_date = new ElidedLabel(dateGroup);
    m_date->setProperty("textStyle", QStringLiteral("title"));
    m_previous = new AgendaStepButton(-1, m_container, dateGroup);
    m_next = new AgendaStepButton(1, m_container, dateGroup);
    dateLayout->addWidget(m_previous);
    // The date gives way first when the header is narrow; the arrows stay whole beside it.
    dateLayout->addWidget(m_date);
    dateLayout->addWidget(m_next);
    dateLayout->addStretch(1);
    QWidget* tools = row->tail();
    auto* layout = new QHBoxLayout(tools);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    m_professionals = new QComboBox(tools);
    m_professionals->setMinimumWidth(180);
    layout->addWidget(m_professionals);
    m_refresh = new QToolButton(tools);
    // The program's own icons, which look through no icon theme on disk.
    m_refresh->setIcon(
        AppIcon::icon(AppIcon::Glyph::refresh, palette().color(QPalette::ButtonText)));
    m_refresh->setToolTip(QStringLiteral("Rafraîchir la vue"));
    layout->addWidget(m_refresh);
    m_save = new QPushButton(
        AppIcon::icon(AppIcon::Glyph::save, palette().color(QPalette::ButtonText)),
        QStringLiteral("Sauvegarder"), tools);
    m_save->setDefault(true);
    layout->addWidget(m_save);
    // Qt sends activated for the user's choices alone, so refilling the list in _refreshHeader
    // does not choose a professional.
    connect(m_professionals, &QComboBox::activated, this, &AgendaDayHeader::chooseProfessional);
    connect(m_refresh, &QToolButton::clicked, this, &AgendaDayHeader::_refreshView);
    connect(m_save, &QPushButton::clicked, this, &AgendaDayHeader::save);
    return row;
}

QWidget* AgendaDayHeader::_buildDailyMessage()
{
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(2);
    m_messageLabel = plainTextLabel(QString(), box);
    m_messageLabel->setProperty("textStyle", QStringLiteral("caption"));
    m_message = new QPlainTextEdit(box);
    NoteFieldKeys::install(m_message);
    const int lines = 3;
    // Three lines of the field's font and 12 pixels more: a line spacing of 16 gives 16 * 3 + 12 =
    // 60.
    m_message->setFixedHeight(m_message->fontMetrics().lineSpacing() * lines + 12);
    // The filter sees a key before the field does, which lets eventFilter take Ctrl+S.
    m_message->installEventFilter(this);
    layout->addWidget(m_messageLabel);
    layout->addWidget(m_message);
    // Runs for edits in the field. _refreshMessage blocks this signal while it fills the field, so
    // a loaded text is not recorded as a draft.
    connect(m_message, &QPlainTextEdit::textChanged, this, [this] {
        AgendaProviders* agenda = m_container->agenda();
        agenda->dayMessageDrafts()->type(_messageKey(), m_message->toPlainText(), m_storedMessage);
        agenda->messageDuJourProvider()->setState(m_message->toPlainText());
    });
    return box;
}

void AgendaDayHeader::_refreshHeader()
{
    AgendaProviders* agenda = m_container->agenda();
    const QDate shownDay = agenda->focusedDateProvider()->state().date();
    m_date->setText(QLocale(QLocale::French, QLocale::France)
                        .toString(shownDay, QStringLiteral("dddd d MMMM yyyy")));
    m_date->setShorterTexts(AgendaViewRules::dayHeadingShorterForms(shownDay));
    const QList<User> users = referenceUsers(m_container);
    // The box below is filled from m_choices in the same order, so chooseProfessional can use the
    // box's index on it.
    m_choices
        = AgendaViewRules::headerProfessionals(users, m_container->signedInSession()->userTous());
    const std::optional<User> chosen = AgendaViewRules::headerChoice(users,
        agenda->selectedProfessionalIdProvider()->state(),
        agenda->professionalNameProvider()->state(), m_container->signedInSession()->userTous());
    const QSignalBlocker quiet(m_professionals);
    m_professionals->clear();
    int current = -1;
    for (qsizetype i = 0; i < m_choices.size(); ++i) {
        m_professionals->addItem(m_choices[i].key);
        // Contact and name must both match. With no match `current` stays -1 and the box shows no
        // choice.
        if (chosen && m_choices[i].idContact == chosen->idContact
            && m_choices[i].key == chosen->key)
            current = static_cast<int>(i);
    }
    m_professionals->setCurrentIndex(current);
}

void AgendaDayHeader::_refreshMessage()
{
    AgendaProviders* agenda = m_container->agenda();
    m_messageDay = AgendaViewRules::messageTemplate(
        focusedDay(m_container), agenda->dayTemplateProvider()->state(), replyOf(m_container));
    AppLogger::info(QStringLiteral("In agenda_header: currentDayTemplate: ") + m_messageDay.day);
    // What was typed and not saved stays, whatever the reload brought.
    DraftTexts* drafts = agenda->dayMessageDrafts();
    // Set together with m_messageDay before anything else: the key, the label and the textChanged
    // handler all work from these two.
    m_storedMessage = m_messageDay.dayMessage;
    const QString key = _messageKey();
    // A draft equal to the stored message has nothing left to save: with "abc" typed and "abc"
    // stored it is reported as saved, while "abcd" stays pending. Having no draft does not compare
    // equal, even to an empty message.
    if (drafts->pending(key) == m_storedMessage)
        drafts->saved(key);
    _showMessageLabel();
    const QString shown = drafts->shown(key, m_storedMessage);
    // Setting the same text again would lose the cursor position and the undo history in the
    // middle of typing.
    if (m_message->toPlainText() == shown)
        return;
    const QSignalBlocker quiet(m_message);
    m_message->setPlainText(shown);
}

QString AgendaDayHeader::_messageKey() const
{
    // The professional is part of the key, so drafts for the same day under two professionals stay
    // apart.
    return AgendaProviders::dayMessageKey(
        m_container->agenda()->selectedProfessionalIdProvider()->state(), m_messageDay.day);
}

void AgendaDayHeader::_showMessageLabel()
{
    const bool pending
        = m_container->agenda()->dayMessageDrafts()->pending(_messageKey()).has_value();
    m_messageLabel->setText(AgendaViewRules::messageLabel(m_messageDay, false)
        + (pending ? AgendaViewRules::notSavedMark() : QString()));
}

void AgendaDayHeader::chooseProfessional(int index)
{
    // Turns away -1, which a box without a choice gives, and an index past the end of the list.
    if (index < 0 || index >= m_choices.size())
        return;
    // A copy, because the holder changes below can run _refreshHeader, which replaces m_choices.
    const User user = m_choices[index];
    // An entry without a contact counts as 0, which is also what the settings then store.
    const int contact = user.idContact.value_or(0);
    AppContainer* container = m_container;
    AgendaProviders* agenda = container->agenda();
    // The appointment state reloads itself on every announced professional, the same one
    // included, and on every new selected date: one announcement is one reload, so the date is
    // set only when it changes and nothing more is reloaded here.
    // The agenda follows this user first (the rights stay those of the signed-in user): the
    // selection rules then give its professional, or every professional for "Tous", which is
    // announced once, by them or below.
    SelectedProfessionalIdNotifier* selected = agenda->selectedProfessionalIdProvider();
    const int before = selected->state();
    container->userProvider()->setState(user);
    // Going from 5 to 7, if setting the user already moved the selection to 7, both tests are
    // false and nothing more is announced. If it is still 5, or became something else, updateId(7)
    // is called. Choosing 7 while 7 is selected leaves the state equal to `before`, so it is
    // announced here and the agenda reloads.
    if (selected->state() == before || selected->state() != contact)
        selected->updateId(contact);
    agenda->professionalNameProvider()->setState(user.key);
    const QDateTime focused = agenda->focusedDateProvider()->state();
    if (agenda->selectedDateProvider()->state() != focused)
        agenda->selectedDateProvider()->setState(focused);
    OrderedTextMap changes;
    changes.insert(QStringLiteral("professionalId"), QString::number(contact));
    // Comes last and detached: the agenda has already switched and does not wait for the settings
    // to be stored.
    runDetached(container->appSettingsProvider()->saveSettingsLocalServer(changes),
        QStringLiteral("Choix du professionnel"));
}

void AgendaDayHeader::save()
{
    AgendaProviders* agenda = m_container->agenda();
    // Worked out from the holders at the moment of saving. This template can differ from the one
    // behind the message field, which is why messageFor is asked before the field's text is used.
    const DayTemplate day = AgendaViewRules::headerTemplate(
        focusedDay(m_container), agenda->dayTemplateProvider()->state(), replyOf(m_container));
    // The field's text when the field shows this day, else the day's own message.
    const QString message = messageFor(day).value_or(day.dayMessage);
    runDetached(AgendaDaySave::performSave(m_container, day, focusedDay(m_container), message),
        QStringLiteral("Sauvegarde de la journée"));
}

std::optional<QString> AgendaDayHeader::messageFor(const DayTemplate& day) const
{
    // Day and id must both match, so another template for the same date does not receive this
    // text. An empty field that does match still returns its empty text, which lets a cleared
    // message be saved as cleared.
    if (day.day != m_messageDay.day || day.id != m_messageDay.id)
        return std::nullopt;
    return m_message->toPlainText();
}

void AgendaDayHeader::_saveMessageTemplate()
{
    // Saves the template behind the message field, not the header's as save() does, so the text
    // needs no check against the day.
    runDetached(AgendaDaySave::performSave(
                    m_container, m_messageDay, focusedDay(m_container), m_message->toPlainText()),
        QStringLiteral("Sauvegarde de la journée"));
}

void AgendaDayHeader::_refreshView()
{
    m_container->agenda()->rdvNotifierProvider()->invalidate();
    // Shown right after the invalidation, so it tells that the refresh was asked for, not that it
    // has finished.
    Helper::showToaster(ToasterColor::orange, QStringLiteral("Rafraîchissement de l'agenda..."));
}

bool AgendaDayHeader::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_message && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must be exactly Ctrl: Ctrl+Shift+S goes on to the field. Returning true
        // keeps the handled key from reaching it.
        if (key->key() == Qt::Key_S && key->modifiers() == Qt::ControlModifier) {
            _saveMessageTemplate();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

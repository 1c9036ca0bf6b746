/*
 * Edits one line of a case's history, together with the case's title, state and priority, and
 * saves through an action supplied by the caller. triggerSave checks the fields and _startSave
 * sends what edit() gathers at that moment. Three flags steer this: m_saving while the user waits,
 * m_inFlight until the attempt answers, and m_saveAgain for a save asked for in between. Ending
 * the wait clears the first but not the second, so attempts do not overlap. Templates run beside
 * this: they are loaded on opening and again after one has been saved.
 */
#include "presentation/widgets/record_tabs/cases/case_history_editor_dialog.h"

#include "data/models/response.h"
#include "data/models/user.h"
#include "data/platform/toast_host.h"
#include "data/providers/app_container.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/note_templates.h"
#include "data/providers/row_write.h"
#include "data/providers/signed_in_session.h"
#include "data/providers/spinner_notifier.h"
#include "data/providers/unsaved_work_list.h"
#include "data/providers/work_entry.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/request_failure.h"
#include "data/services/run_for.h"
#include "generated/s.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/date_picker_dialog.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/kit/editor_keys.h"
#include "presentation/kit/ink_keeper.h"
#include "presentation/kit/safe_text_document.h"
#include "presentation/kit/time_edit.h"
#include "presentation/kit/unsaved_changes_question.h"
#include "presentation/widgets/record_tabs/cases/case_labels.h"
#include "presentation/widgets/record_tabs/cases/note_html.h"
#include "presentation/widgets/record_tabs/cases/note_toolbar.h"
#include "presentation/widgets/record_tabs/cases/template_name_dialog.h"
#include "presentation/widgets/shared/dialog_helper.h"
#include "presentation/widgets/shared/save_under_way.h"
#include "utils/helper.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <utility>

namespace {
// Serves both for the date shown on the button and for the text stored in the line, so changing it
// changes what is saved.
const QString noteDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Created hidden; triggerSave shows or hides it at each attempt.
QLabel* editorFieldError(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    InkKeeper::keepText(label, LookInk::readableOf(QColor(0xE5, 0x39, 0x35)));
    label->hide();
    return label;
}

// `error` may be null for a field that cannot be wrong. The stretch at the end keeps the field at
// the top when a neighbour in the same row grows taller by its error.
QWidget* editorLabelled(const QString& caption, QWidget* field, QLabel* error, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* label = new QLabel(caption, box);
    label->setBuddy(field);
    layout->addWidget(label);
    layout->addWidget(field);
    if (error)
        layout->addWidget(error);
    layout->addStretch();
    return box;
}

// A text of spaces alone counts as blank.
bool editorBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// Stores `row` as a note template under `write`; a refusal is told in red, an unknown outcome
// or a refused session as the failure reporter tells them.
QCoro::Task<bool> storeTemplate(AppContainer* container, ServerSetting row, WriteAction write)
{
    // The container may be gone once the wait ends; the pointer then reads null, and only the
    // result, which is held here, is still used.
    const QPointer<AppContainer> alive(container);
    // The same text goes to resolved() and report(), so that a later success of the same template
    // can be matched with the failure told before.
    const QString unsaved
        = QStringLiteral("le modèle de note « %1 »").arg(row.name.value_or(QString()));
    const RowWrite::Result result = co_await NoteTemplates::store(container, row, write);
    // A failure that is left unconfirmed or ends the session goes to the reporter with the name of
    // the work; any other one gets just the red notice.
    const std::optional<RequestFailure> failure = result.toTell();
    if (!alive)
        co_return result.saved();
    if (!failure)
        container->failureReporter()->resolved(unsaved);
    else if (failure->unconfirmed() || failure->endsSession())
        container->failureReporter()->report(
            *failure, QStringLiteral("Erreur sauvegarde modèle"), unsaved);
    else
        Helper::showToaster(ToasterColor::red, QStringLiteral("Erreur sauvegarde modèle"));
    co_return result.saved();
}

// Asks an hour and minute, starting on `time`; none when cancelled.
QCoro::Task<std::optional<QTime>> pickNoteTime(QWidget* parent, QTime time)
{
    auto* dialog = new QDialog(parent);
    dialog->setWindowTitle(QStringLiteral("Heure"));
    auto* layout = new QVBoxLayout(dialog);
    // Guarded, because the dialog and its editor may be deleted while the result is awaited; a
    // vanished editor counts as a cancel.
    const QPointer<TimeEdit> editor(new TimeEdit(time, dialog));
    layout->addWidget(editor);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    const int result = co_await openAndAwaitResult(dialog);
    if (result != QDialog::Accepted || !editor)
        co_return std::nullopt;
    // OK or Enter takes the time as shown, even one still being typed.
    co_return editor->shownTime();
}
} // namespace

// Fills the fields from the line and its case, then records what was opened, so that hasEdits can
// compare. The order matters for the note: its document is replaced first, then filled, then
// marked as unmodified.
CaseHistoryEditorDialog::CaseHistoryEditorDialog(AppContainer* container, const CaseHistory& line,
    const Case& record, QWidget* parent, const QDateTime& now)
    : QDialog(parent)
    , m_container(container)
    , m_line(line)
    , m_caseState(record.state)
    , m_title(new QLineEdit(record.description.value_or(QString()), this))
    , m_titleError(editorFieldError(QStringLiteral("Le titre est requis"), this))
    , m_state(new QComboBox(this))
    , m_priority(new QComboBox(this))
    , m_dateButton(new QPushButton(this))
    , m_subject(new QLineEdit(line.description.value_or(QString()), this))
    , m_subjectError(editorFieldError(QStringLiteral("La description est requise"), this))
    , m_templateStack(new QStackedWidget(this))
    , m_templateBox(new QComboBox(this))
    , m_noTemplate(new QLabel(QStringLiteral("Aucun modèle"), this))
    , m_note(new QTextEdit(this))
    , m_saveTemplate(new QPushButton(QStringLiteral("Enregistrer comme modèle"), this))
    , m_cancel(new QPushButton(QStringLiteral("Annuler"), this))
    , m_save(new QPushButton(QStringLiteral("Enregistrer"), this))
    , m_closeQuestion(new UnsavedChangesQuestion(this,
          QStringLiteral("Fermer la note sans enregistrer les modifications ?"),
          [this] { return hasEdits(); }))
{
    // What the open editor holds is typed work until it closes; closed while its save is on its
    // way, it says that the save may be stored already (the save tells how it ends).
    m_work = new WorkEntry(
        container->unsavedWork(), EditorKind::caseNote, [this] { return _workName(); }, this);
    m_work->setUnsaved(true);
    // `finished` comes for a save and for a cancel alike. m_closed keeps an answer that arrives
    // later from accepting a dialog already closed.
    connect(this, &QDialog::finished, m_work, [this] {
        m_closed = true;
        m_work->setUnsaved(false);
        if (m_inFlight)
            SaveUnderWay::tellClosedDuringSave(_workName());
    });
    setWindowTitle(QStringLiteral("Édition de la note"));
    // Four fifths of the parent's window: 1200 by 800 opens the editor at 960 by 640.
    if (parent && parent->window())
        resize(parent->window()->size() * 0.8);

    const S* texts = S::of();
    // The box shows translated labels but keeps the key as item data, which is what edit()
    // returns.
    for (const QString& key : CaseLabels::stateKeys())
        m_state->addItem(CaseLabels::stateLabel(key, texts), key);
    const qsizetype stateIndex = CaseLabels::stateKeys().indexOf(record.state.value_or(QString()));
    // An absent or unknown state is not found and shows the first entry, which is then only a
    // display: edit() leaves the state out until the user chooses one.
    m_state->setCurrentIndex(stateIndex < 0 ? 0 : int(stateIndex));
    // `activated` is for the user's choice alone, so the setCurrentIndex above does not set the
    // flag. Choosing the entry already shown does.
    connect(m_state, &QComboBox::activated, this, [this] { m_stateChosen = true; });
    for (const QString& key : CaseLabels::priorityKeys())
        m_priority->addItem(CaseLabels::priorityLabel(key, texts), key);
    const qsizetype priorityIndex
        = CaseLabels::priorityKeys().indexOf(record.priority.value_or(QStringLiteral("normal")));
    // An absent priority was read as "normal" above; an unknown one falls back to the first entry.
    m_priority->setCurrentIndex(priorityIndex < 0 ? 0 : int(priorityIndex));

    // Notes and templates are written by colleagues: the editor loads none of their resources.
    m_note->setDocument(new SafeTextDocument(m_note));
    const QString stored = NoteHtml::decode(line.note);
    if (!stored.isEmpty())
        m_note->setHtml(stored);
    m_note->setAcceptRichText(true);
    // Filling the editor must not count as typing: hasEdits reads this flag, so it is cleared
    // after the stored note is in.
    m_note->document()->setModified(false);
    m_openedTitle = m_title->text();
    m_openedSubject = m_subject->text();
    // A line without a date, or with one that cannot be parsed, starts on `now`.
    m_selectedDate = line.date ? PureHelper::parseDate(*line.date).value_or(now) : now;
    _showDate();

    m_templateBox->setPlaceholderText(QStringLiteral("Utiliser un modèle"));
    // The width follows the minimum of 16 characters, not the longest template name, which could
    // otherwise stretch the row.
    m_templateBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_templateBox->setMinimumContentsLength(16);
    m_noTemplate->setEnabled(false);
    m_templateStack->addWidget(m_noTemplate);
    m_templateStack->addWidget(m_templateBox);
    // The index points into m_templates, which _showTemplates adds to the box in the same order.
    connect(m_templateBox, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_templates.size())
            applyTemplate(m_templates.at(index));
        // Back to no selection, so that the placeholder returns and the box reads as an action,
        // not as a lasting choice.
        m_templateBox->setCurrentIndex(-1);
    });

    // Layout: heading, title row, date-subject-template row, toolbar, editor, actions.
    auto* heading = new QLabel(QStringLiteral("Édition de la note"), this);
    QFont headingFont = heading->font();
    headingFont.setPointSize(15);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(16);
    titleRow->addWidget(
        editorLabelled(QStringLiteral("Titre de la note"), m_title, m_titleError, this), 2);
    titleRow->addWidget(editorLabelled(QStringLiteral("État"), m_state, nullptr, this), 1);
    titleRow->addWidget(editorLabelled(QStringLiteral("Priorité"), m_priority, nullptr, this), 1);

    InkKeeper::keepGlyph(m_dateButton, AppIcon::Glyph::calendarMonth, LookInk::buttonText(), 18);
    m_dateButton->setFixedWidth(280);
    auto* templateGroup = new QWidget(this);
    auto* templateLayout = new QHBoxLayout(templateGroup);
    templateLayout->setContentsMargins(0, 0, 0, 0);
    auto* star = new QLabel(QStringLiteral("★"), templateGroup);
    templateLayout->addWidget(star);
    templateLayout->addWidget(m_templateStack, 1);
    auto* secondRow = new QHBoxLayout;
    secondRow->setSpacing(16);
    secondRow->addWidget(
        editorLabelled(QStringLiteral("Date et Heure"), m_dateButton, nullptr, this));
    secondRow->addWidget(
        editorLabelled(QStringLiteral("Description / Sujet"), m_subject, m_subjectError, this), 2);
    secondRow->addWidget(
        editorLabelled(QStringLiteral("Modèle de note"), templateGroup, nullptr, this), 1);

    auto* toolbar = new NoteToolbar(m_note, this);
    auto* thin = new QFrame(this);
    thin->setFrameShape(QFrame::HLine);

    m_saveTemplate->setFlat(true);
    m_save->setDefault(true);
    auto* actions = new QHBoxLayout;
    actions->addWidget(m_saveTemplate);
    actions->addStretch();
    actions->addWidget(m_cancel);
    actions->addWidget(m_save);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(divider);
    layout->addSpacing(10);
    layout->addLayout(titleRow);
    layout->addSpacing(10);
    layout->addLayout(secondRow);
    layout->addSpacing(16);
    layout->addWidget(toolbar);
    layout->addWidget(thin);
    // The one stretched item: the note takes the height the other lines leave.
    layout->addWidget(m_note, 1);
    layout->addSpacing(16);
    layout->addLayout(actions);

    // "Annuler" acts as Escape: during a save it ends the wait, else it asks before dropping
    // what was typed.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &CaseHistoryEditorDialog::triggerSave);
    EditorKeys::install(this, m_save, [this] { return m_saving; });
    connect(m_dateButton, &QPushButton::clicked, this, &CaseHistoryEditorDialog::_pickDateTime);
    connect(m_saveTemplate, &QPushButton::clicked, this, [this] { saveAsTemplate(); });
    // Shows "Aucun modèle" at once, as the list is still empty; the load below replaces it when it
    // ends with templates.
    _showTemplates();
    loadNoteTemplates();
    m_title->setFocus();
}

// Takes the fields as they are at the time of the call, including those not yet validated. The
// rest of the line is copied from the one opened, and the update time is that of the call.
CaseHistoryEdit CaseHistoryEditorDialog::edit() const
{
    CaseHistoryEdit edit;
    edit.line = m_line.copyWith({ .date = m_selectedDate.toString(noteDateFormat),
        .description = m_subject->text(),
        .note = NoteHtml::encode(NoteHtml::bodyFragment(*m_note->document())),
        .updateDate = QDateTime::currentDateTime() });
    edit.title = m_title->text();
    // A case that had no state does not get one merely because the box displays its first entry;
    // the user must have chosen it.
    if (m_caseState || m_stateChosen)
        edit.state = m_state->currentData().toString();
    edit.priority = m_priority->currentData().toString();
    return edit;
}

void CaseHistoryEditorDialog::triggerSave()
{
    // Both fields are tested before leaving, so that both errors show at once and a corrected one
    // disappears.
    const bool titleBlank = editorBlank(m_title->text());
    const bool subjectBlank = editorBlank(m_subject->text());
    m_titleError->setVisible(titleBlank);
    m_subjectError->setVisible(subjectBlank);
    if (titleBlank || subjectBlank || m_saving)
        return;
    // Without a save action, the dialog only closes as accepted, and the caller can read edit().
    if (!m_saveAction) {
        accept();
        return;
    }
    _setSaving(true);
    // Sent after the one on its way: one attempt of the action at a time.
    if (m_inFlight) {
        // Reached when the user ended the wait and pressed save again before the first attempt
        // answered. The new one starts from that answer, with the texts of that later moment.
        m_saveAgain = true;
        return;
    }
    _startSave();
}

// Requires that no attempt is under way. edit() is evaluated here, so an attempt that was put off
// sends the latest text, not the one at the click.
void CaseHistoryEditorDialog::_startSave()
{
    m_inFlight = true;
    runFor(
        this, m_saveAction(edit(), m_work->write()),
        [this](bool saved) {
            m_inFlight = false;
            // Reads the request and clears it in one step; otherwise the answer to the next
            // attempt would start yet another. m_saving stays true between the two, so the button
            // stays disabled.
            if (std::exchange(m_saveAgain, false)) {
                _startSave();
                return;
            }
            _setSaving(false);
            // An answer of false leaves the editor open with all its text, ready for another try.
            if (saved && !m_closed)
                accept();
        },
        [this](const QString&) {
            // A failed attempt also drops the one waiting behind it: the user gets the button back
            // and decides.
            m_inFlight = false;
            m_saveAgain = false;
            _setSaving(false);
        },
        QStringLiteral("CaseHistoryEditorDialog::triggerSave"));
}

// Reads the title at the time of the call, so the name of the unsaved work follows what is typed.
QString CaseHistoryEditorDialog::_workName() const
{
    return QStringLiteral("une note du dossier « %1 »").arg(m_title->text());
}

void CaseHistoryEditorDialog::setSaveAction(SaveAction action)
{
    m_saveAction = std::move(action);
}

// The flag and the button change together: the flag decides what Escape does, the button shows
// that a save can be asked for.
void CaseHistoryEditorDialog::_setSaving(bool saving)
{
    m_saving = saving;
    m_save->setEnabled(!saving);
}

// Ends the wait, not the save: the attempt already sent goes on, and m_inFlight stays set until it
// answers. A save waiting behind it is dropped.
void CaseHistoryEditorDialog::cancelWait()
{
    if (!m_saving)
        return;
    m_container->spinnerNotifierProvider()->dismiss();
    m_saveAgain = false;
    _setSaving(false);
}

// The title and subject are compared with the opened texts, so typing a letter and deleting it
// leaves no edit; the note relies on its document's modified flag.
bool CaseHistoryEditorDialog::hasEdits() const
{
    return m_title->text() != m_openedTitle || m_subject->text() != m_openedSubject
        || m_note->document()->isModified();
}

// Escape and "Annuler" both arrive here. Pressed during a save, the first one only ends the wait;
// a second one then closes or asks, depending on hasEdits.
void CaseHistoryEditorDialog::reject()
{
    // What is being saved stays on screen: Escape during a save ends the wait only.
    if (m_saving) {
        cancelWait();
        return;
    }
    m_closeQuestion->closeOrAsk();
}

void CaseHistoryEditorDialog::applyTemplate(const ServerSetting& noteTemplate)
{
    try {
        // Replaces the whole note, what was typed included; the template is not inserted at the
        // cursor.
        m_note->setHtml(NoteHtml::decode(noteTemplate.text));
        QTextCursor cursor = m_note->textCursor();
        // Puts the cursor at the start, so that typing begins at the top of the template.
        cursor.movePosition(QTextCursor::Start);
        m_note->setTextCursor(cursor);
        m_note->setFocus();
        Helper::showToaster(ToasterColor::green,
            QStringLiteral("Modèle '") + noteTemplate.name.value_or(QString())
                + QStringLiteral("' appliqué."));
    } catch (const std::exception& error) {
        AppLogger::error(
            QStringLiteral("Erreur lors de l'application du modèle: ") + exceptionText(error));
        Helper::showToaster(ToasterColor::red,
            QStringLiteral("Erreur application modèle: ") + exceptionText(error));
    }
}

// Runs on opening and again after a template's save has ended. A failure leaves the templates
// already listed in place.
void CaseHistoryEditorDialog::loadNoteTemplates()
{
    runFor(
        this, NoteTemplates::load(m_container),
        [this](QList<ServerSetting> templates) {
            m_templates = std::move(templates);
            // Called right after the list is replaced, because the box's indexes must keep
            // matching m_templates.
            _showTemplates();
        },
        // A refused session locks the window like every other call; any other failure is the
        // usual red notice.
        [container = m_container](const QString& text) {
            container->failureReporter()->report(
                RequestFailure::fromText(text), QStringLiteral("Erreur chargement modèles:"));
        },
        QStringLiteral("Erreur lors du chargement des modèles de note"));
}

// The row is built when the name dialog calls back, not when it opens, so it holds the note as it
// stands at that time.
void CaseHistoryEditorDialog::saveAsTemplate()
{
    auto* ask = new TemplateNameDialog(this);
    ask->setSave(m_container->unsavedWork(), [this](QString name, WriteAction write) {
        return storeTemplate(m_container, _templateRow(name), std::move(write));
    });
    // The list shows what is stored: the template saved, or perhaps saved, among them.
    connect(ask, &TemplateNameDialog::saveEnded, this, &CaseHistoryEditorDialog::loadNoteTemplates);
    // The dialog's result is ignored: saveEnded already reloads the list.
    runFor(
        this, openAndAwaitResult(ask), [](int) {},
        QStringLiteral("CaseHistoryEditorDialog::saveAsTemplate"));
}

// Makes the connected user the template's owner: the id and key come from the session, not from
// the case or its author.
ServerSetting CaseHistoryEditorDialog::_templateRow(const QString& name) const
{
    const User& user = m_container->signedInSession()->connectedUser();
    const QString html = NoteHtml::bodyFragment(*m_note->document());
    ServerSetting row(0, user.idClient, user.id, QStringLiteral("case"), html);
    row.idResource = user.id;
    row.resourceName = user.key;
    row.name = name;
    // The same fragment goes in twice: as it is through the constructor, and here encoded by
    // NoteHtml, as UTF-8 bytes.
    row.bytes = NoteHtml::encode(html).toUtf8();
    row.isDeleted = 0;
    row.isnotModifiable = 0;
    // The row goes out with no dates and no creator, whatever its constructor may have set.
    row.createDate.reset();
    row.updateDate.reset();
    row.useridCreate.reset();
    return row;
}

// Asks for the day, then the time, and changes the date only when both are given: a cancel at the
// second step drops the day too.
void CaseHistoryEditorDialog::_pickDateTime()
{
    // A copy, so that both pickers start from the same moment.
    const QDateTime current = m_selectedDate;
    runFor(
        this, pickDate(this, QDate(2000, 1, 1), QDate(2100, 1, 1), current.date()),
        [this, current](std::optional<QDate> day) {
            if (!day)
                return;
            runFor(
                this, pickNoteTime(this, current.time()),
                [this, day = *day](std::optional<QTime> time) {
                    if (!time)
                        return;
                    // Rebuilt from hours and minutes, so the seconds become zero: 14:35:20
                    // confirmed unchanged is stored as 14:35:00.
                    m_selectedDate = QDateTime(day, QTime(time->hour(), time->minute()));
                    _showDate();
                },
                QStringLiteral("CaseHistoryEditorDialog::_pickDateTime"));
        },
        QStringLiteral("CaseHistoryEditorDialog::_pickDateTime"));
}

// Refills the box in the order of m_templates, then shows either it or the "Aucun modèle" label. A
// template without a name is still listed, since skipping it would shift the indexes of those
// after it.
void CaseHistoryEditorDialog::_showTemplates()
{
    m_templateBox->clear();
    for (const ServerSetting& noteTemplate : m_templates)
        m_templateBox->addItem(noteTemplate.name.value_or(QStringLiteral("Sans nom")));
    m_templateBox->setCurrentIndex(-1);
    // The cast gives both branches the type QWidget*: a label's and a combo box's pointers have no
    // common type that the operator would find.
    m_templateStack->setCurrentWidget(
        m_templates.isEmpty() ? static_cast<QWidget*>(m_noTemplate) : m_templateBox);
}

// The button does not follow m_selectedDate by itself, so this must be called after each change of
// it.
void CaseHistoryEditorDialog::_showDate()
{
    m_dateButton->setText(m_selectedDate.toString(noteDateFormat));
}

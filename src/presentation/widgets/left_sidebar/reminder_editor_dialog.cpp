/*
 * Builds the form that edits one reminder and turns its fields back into a changed copy. The
 * constructor reads the stored moment, enters the dialog in the unsaved work, then builds the form
 * if the reference data are loaded. The choices for subject, site, date and time go straight into
 * members, while the note and the two searchers are read when _editedCopy runs. That copy serves
 * both the save and the comparison with m_opened that detects typed work. m_saving and m_closed
 * settle what happens when a save and a closing overlap.
 */
#include "presentation/widgets/left_sidebar/reminder_editor_dialog.h"

#include "config/themes/fixed_palette.h"
#include "data/models/entity.h"
#include "data/providers/app_container.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/unsaved_work_list.h"
#include "data/providers/work_entry.h"
#include "data/services/run_for.h"
#include "presentation/kit/busy_indicator.h"
#include "presentation/kit/choice_box.h"
#include "presentation/kit/date_field.h"
#include "presentation/kit/dialog_heading.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/kit/editor_keys.h"
#include "presentation/kit/float_below.h"
#include "presentation/kit/note_field_keys.h"
#include "presentation/kit/time_picker_field.h"
#include "presentation/kit/unsaved_changes_question.h"
#include "presentation/widgets/left_sidebar/entity_searcher.h"
#include "presentation/widgets/left_sidebar/reminder_rules.h"
#include "presentation/widgets/shared/save_under_way.h"
#include "utils/helper.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {
// Hour and minute of "H:m" (each a whole number); 0 and 0 for no time; none when unreadable.
std::optional<QTime> readTime(const std::optional<QString>& text)
{
    // No time at all means midnight, so a reminder with only a date keeps that date; an unreadable
    // time answers none instead, which makes _readStoredMoment drop the date too.
    if (!text)
        return QTime(0, 0);
    const QStringList parts = text->split(QLatin1Char(':'));
    // Whatever follows the minute is ignored: "9:05:30" reads as 09:05, while "9" alone is
    // refused.
    if (parts.size() < 2)
        return std::nullopt;
    bool hourRead = false;
    bool minuteRead = false;
    const int hour = parts.at(0).trimmed().toInt(&hourRead);
    const int minute = parts.at(1).trimmed().toInt(&minuteRead);
    const QTime time(hour, minute);
    // toInt answers 0 for a text that is no number, so without the two flags "x:10" would pass as
    // 00:10. isValid refuses values out of range such as "24:00".
    if (!hourRead || !minuteRead || !time.isValid())
        return std::nullopt;
    return time;
}

std::optional<QDate> readDate(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    // An exception from the helper becomes "no date", so a stored text that does not read cannot
    // stop the dialog from opening.
    try {
        return Helper::getDatetimeFromStringWithoutTime(*text).date();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QString twoDigits(int value)
{
    // Pads with zeros to two decimal digits: 7 gives "07", 12 stays "12".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}
} // namespace

// m_reminder is declared before m_subject, m_typeId and m_siteId in the class, so it already holds
// the moved reminder when they read it. The order of the members matters here.
ReminderEditorDialog::ReminderEditorDialog(
    AppContainer* container, Reminder reminder, QWidget* parent, QDateTime now)
    : QDialog(parent)
    , m_container(container)
    , m_reminder(std::move(reminder))
    , m_subject(Helper::getTraductionIn(
          m_reminder.subject.value_or(QString()), Helper::languageOf(container)))
    , m_typeId(m_reminder.idType)
    , m_siteId(m_reminder.idSite)
    , m_closeQuestion(new UnsavedChangesQuestion(this,
          QStringLiteral("Fermer le rappel sans enregistrer les modifications ?"),
          [this] { return _hasTypedWork(); }))
{
    // A missing id counts as 0, that is, a reminder not stored yet.
    setWindowTitle(m_reminder.id.value_or(0) == 0 ? QStringLiteral("Ajouter un rappel")
                                                  : QStringLiteral("Éditer le rappel"));
    _readStoredMoment(now.isValid() ? now : QDateTime::currentDateTime());
    // What the open editor holds is typed work until it closes: once its save is stored, or
    // when the user gives it up (a save on its way is then told by its caller).
    m_work = new WorkEntry(
        container->unsavedWork(), EditorKind::reminder,
        [this] { return ReminderRules::unsavedName(m_subject); }, this);
    m_work->setUnsaved(true);
    // m_closed is set here for the save still running, whose continuation must not accept a dialog
    // already closed. A save that succeeds clears m_saving before it accepts, so the message below
    // appears only when the closing came first.
    connect(this, &QDialog::finished, m_work, [this] {
        m_closed = true;
        m_work->setUnsaved(false);
        if (m_saving)
            SaveUnderWay::tellClosedDuringSave(ReminderRules::unsavedName(m_subject));
    });
    // Without the reference data the fields stay null and m_opened stays empty. _hasTypedWork then
    // answers false before it reaches _editedCopy, which needs the note field and both searchers.
    if (!m_container->records()->referenceDataNotifierProvider()->state().bundle) {
        auto* column = new QVBoxLayout(this);
        column->addWidget(new BusyIndicator(this, FixedPalette::grey()), 0, Qt::AlignCenter);
        return;
    }
    _buildForm();
}

QCoro::Task<std::optional<Reminder>> ReminderEditorDialog::edit(
    AppContainer* container, Reminder reminder, QWidget* parent, WriteAction write, Save save)
{
    // The dialog can be destroyed while the coroutine waits, for instance with its parent; the
    // guarded pointer then becomes null and the answer is none.
    QPointer<ReminderEditorDialog> dialog
        = new ReminderEditorDialog(container, std::move(reminder), parent);
    // The save and the action are in place before the dialog opens, so the first "Sauvegarder"
    // already uses them.
    dialog->m_save = std::move(save);
    dialog->m_work->continueWith(std::move(write));
    const int result = co_await openAndAwaitResult(dialog.data());
    if (result != QDialog::Accepted || !dialog)
        co_return std::nullopt;
    co_return dialog->savedReminder();
}

void ReminderEditorDialog::_readStoredMoment(const QDateTime& now)
{
    const std::optional<QDate> date = readDate(m_reminder.reminderDate);
    const std::optional<QTime> time = readTime(m_reminder.time);
    // The moment is taken whole or not at all: the date "2024-05-03" with the time "25:00" gives
    // the day and time of `now`, not a mix of both.
    if (date && time) {
        m_selectedDate = *date;
        m_selectedTime = *time;
        return;
    }
    m_selectedDate = now.date();
    // Seconds are dropped because the reminder is written in hours and minutes: 14:37:52 becomes
    // 14:37.
    m_selectedTime = QTime(now.time().hour(), now.time().minute());
}

void ReminderEditorDialog::_buildForm()
{
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(dialogHeading(this));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    content->setMinimumWidth(600);
    auto* column = new QVBoxLayout(content);
    auto* first = new QHBoxLayout;
    first->addWidget(_buildSubjectDropdown(), 1);
    first->addWidget(_buildSiteDropdown(), 1);
    column->addLayout(first);
    auto* second = new QHBoxLayout;
    second->addWidget(_buildDatePicker(), 1);
    second->addWidget(_buildTimePicker(), 1);
    column->addLayout(second);
    m_concerned = _buildEntitySearcher(QStringLiteral("Concerne"), m_reminder.resourceConcernedType,
        m_reminder.idResourceConcerned);
    column->addWidget(m_concerned);
    m_linked = _buildEntitySearcher(
        QStringLiteral("Lié à"), m_reminder.resourceLinkedType, m_reminder.idResourceLinked);
    column->addWidget(m_linked);
    // The records found lie over the fields below, as a popup does, instead of pushing them down.
    for (EntitySearcher* searcher : { m_concerned, m_linked })
        FloatBelow::attach(searcher->resultList(), searcher->searchField());
    m_noteCtrl = new QPlainTextEdit(m_reminder.note.value_or(QString()), content);
    NoteFieldKeys::install(m_noteCtrl);
    m_noteCtrl->setPlaceholderText(QStringLiteral("Note"));
    const int lineHeight = m_noteCtrl->fontMetrics().lineSpacing();
    // Room for three lines of text, the frame above and below, and 8 pixels more: with lines of 16
    // and a frame of 1, 48 + 2 + 8 = 58.
    m_noteCtrl->setFixedHeight(lineHeight * 3 + 2 * m_noteCtrl->frameWidth() + 8);
    column->addWidget(m_noteCtrl);
    column->addStretch();
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    m_saveButton = buttons->addButton(QStringLiteral("Sauvegarder"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &ReminderEditorDialog::_onSave);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);
    resize(640, 560);
    EditorKeys::install(this, m_saveButton, [this] { return m_saving; });
    // Taken last, since _editedCopy reads the widgets built above. The snapshot goes through the
    // same conversion as later copies, so a stored time "9:5" rewritten as "09:05", or a
    // translated subject, does not count as a change by the user.
    m_opened = _editedCopy();
}

QWidget* ReminderEditorDialog::_buildSubjectDropdown()
{
    // The bundle is dereferenced unchecked: the constructor calls _buildForm only when it is
    // there. The same holds for the sites.
    const ReferenceData& reference
        = *m_container->records()->referenceDataNotifierProvider()->state().bundle;
    const QString language = Helper::languageOf(m_container);
    QList<ChoiceBox::Item> items;
    QList<Type> types;
    for (const Type& type : reference.lstTypes) {
        // A type without an id is left out, as the id is the value that the choice hands back.
        if (type.resource == QStringLiteral("reminder") && type.id) {
            items.append({ ReminderRules::typeName(type, language), *type.id });
            types.append(type);
        }
    }
    m_subjectBox = new ChoiceBox(QStringLiteral("Sujet"), this);
    m_subjectBox->setItems(items, m_typeId ? QVariant(*m_typeId) : QVariant());
    // The handler keeps its own copy of the types, because it runs long after this method has
    // returned. Until a choice is made, m_subject keeps the stored subject, even one that differs
    // from the type's name.
    connect(m_subjectBox, &ChoiceBox::chosen, this, [this, types, language](const QVariant& id) {
        m_typeId = id.toInt();
        // Cleared first, so that an id found in no type leaves an empty subject rather than the
        // previous one.
        m_subject.clear();
        for (const Type& type : types) {
            if (type.id == m_typeId)
                m_subject = ReminderRules::typeName(type, language);
        }
    });
    return m_subjectBox;
}

QWidget* ReminderEditorDialog::_buildSiteDropdown()
{
    const ReferenceData& reference
        = *m_container->records()->referenceDataNotifierProvider()->state().bundle;
    QList<ChoiceBox::Item> items;
    for (const Site& site : reference.lstSites) {
        // A site without the deleted mark counts as present. A reminder on a deleted site still
        // keeps that id in m_siteId until another site is chosen.
        if (site.isDeleted.value_or(0) != 0 || !site.id)
            continue;
        const QString name = site.name.value_or(QString());
        items.append({ name.isEmpty() ? QStringLiteral("Sans nom") : name, *site.id });
    }
    m_siteBox = new ChoiceBox(QStringLiteral("Site"), this);
    m_siteBox->setItems(items, m_siteId ? QVariant(*m_siteId) : QVariant());
    connect(
        m_siteBox, &ChoiceBox::chosen, this, [this](const QVariant& id) { m_siteId = id.toInt(); });
    return m_siteBox;
}

QWidget* ReminderEditorDialog::_buildDatePicker()
{
    m_dateField = new DateField(QStringLiteral("Date"), m_selectedDate, this);
    connect(m_dateField, &DateField::dateChanged, this,
        [this](const QDate& date) { m_selectedDate = date; });
    return m_dateField;
}

QWidget* ReminderEditorDialog::_buildTimePicker()
{
    m_timeField = new TimePickerField(QStringLiteral("Heure"), m_selectedTime, this);
    connect(m_timeField, &TimePickerField::timeChanged, this,
        [this](const QTime& time) { m_selectedTime = QTime(time.hour(), time.minute()); });
    return m_timeField;
}

EntitySearcher* ReminderEditorDialog::_buildEntitySearcher(
    const QString& label, const std::optional<QString>& kind, std::optional<int> storedId)
{
    auto* searcher = new EntitySearcher(m_container, label, kind, this);
    // Only a positive id with a known kind is looked up; 0 or a missing id leaves the searcher as
    // it was built.
    if (kind && storedId.value_or(0) > 0) {
        const int id = *storedId;
        const QPointer<EntitySearcher> guarded(searcher);
        // The stored record is read once the dialog has been drawn.
        QTimer::singleShot(0, searcher, [guarded, id] {
            if (guarded)
                guarded->_fetchInitialEntity(id);
        });
    }
    return searcher;
}

Reminder ReminderEditorDialog::_editedCopy() const
{
    Reminder::Changes changes;
    changes.subject = m_subject;
    changes.idType = m_typeId;
    changes.idSite = m_siteId;
    // Date and time are written zero-padded, as in "2024-05-03" and "09:05", whatever form the
    // stored texts had.
    changes.reminderDate = m_selectedDate.toString(QStringLiteral("yyyy-MM-dd"));
    changes.time
        = twoDigits(m_selectedTime.hour()) + QLatin1Char(':') + twoDigits(m_selectedTime.minute());
    changes.note = m_noteCtrl->toPlainText();
    changes.resourceConcernedType = m_concerned->kind();
    changes.resourceLinkedType = m_linked->kind();
    Reminder copy = m_reminder.copyWith(changes);
    // A chooser that the user left alone keeps the stored record, even one that did not read.
    if (m_concerned->touched()) {
        // Id and name change together, so they cannot describe two different records; a chooser
        // touched but left without a record clears both.
        const std::shared_ptr<Entity>& chosen = m_concerned->chosen();
        copy.idResourceConcerned = chosen ? chosen->id : std::nullopt;
        copy.resourceNameConcerned = chosen ? std::optional(chosen->getFullname()) : std::nullopt;
    }
    if (m_linked->touched()) {
        const std::shared_ptr<Entity>& chosen = m_linked->chosen();
        copy.idResourceLinked = chosen ? chosen->id : std::nullopt;
        copy.resourceNameLinked = chosen ? std::optional(chosen->getFullname()) : std::nullopt;
    }
    return copy;
}

bool ReminderEditorDialog::_hasTypedWork() const
{
    // Comparing the contents rather than noting each edit means that a text typed and then put
    // back is no longer a change.
    return m_opened && _editedCopy().toJson() != m_opened->toJson();
}

void ReminderEditorDialog::_onSave()
{
    // A second "Sauvegarder" during a save is ignored, so the copy is not sent twice.
    if (m_saving)
        return;
    // One copy is taken for both the save and the result, so the caller gets exactly what was sent
    // even if a field changes meanwhile.
    const Reminder copy = _editedCopy();
    if (!m_save) {
        m_saved = copy;
        accept();
        return;
    }
    _setSaving(true);
    runFor(this, m_save(copy, m_work->write()), [this, copy](bool stored) {
        // Must come before accept(): the handler of finished would otherwise take this for a
        // closing during the save. It also enables the button again after a failure.
        _setSaving(false);
        if (!stored || m_closed)
            return;
        m_saved = copy;
        accept();
    });
}

void ReminderEditorDialog::_setSaving(bool saving)
{
    m_saving = saving;
    if (m_saveButton)
        m_saveButton->setEnabled(!saving);
}

void ReminderEditorDialog::reject()
{
    // The save on its way is told when it ends; the dialog says that it may be stored already.
    if (m_saving) {
        // Goes past the question straight to the closing, which emits finished; the handler set in
        // the constructor then tells the user about the save.
        QDialog::reject();
        return;
    }
    m_closeQuestion->closeOrAsk();
}

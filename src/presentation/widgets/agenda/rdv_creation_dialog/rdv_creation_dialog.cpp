/*
 * Creates or changes one appointment. _fillForm() builds m_state once the reference data is there,
 * the widgets of _buildForm() write the user's choices into it, and _onSave() sends a snapshot of
 * it through the notifier. The clients are the exception: they live in m_chooser and are copied
 * into m_state at the start of a save. A save can outlast its dialog, so it works on copies, and a
 * failure can open a new dialog with the same form, the same write action and the same record of
 * what the server stored.
 */
#include "presentation/widgets/agenda/rdv_creation_dialog/rdv_creation_dialog.h"

#include "data/platform/toast_host.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/rdv_notifier.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/selected_professional_id_notifier.h"
#include "data/providers/signed_in_session.h"
#include "data/providers/unsaved_work_list.h"
#include "data/providers/work_entry.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "data/services/logged_body.h"
#include "data/services/request_failure.h"
#include "data/services/unconfirmed_write.h"
#include "presentation/kit/busy_indicator.h"
#include "presentation/kit/choice_box.h"
#include "presentation/kit/date_field.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/kit/edit_field.h"
#include "presentation/kit/editor_keys.h"
#include "presentation/kit/field_caption.h"
#include "presentation/kit/time_picker_field.h"
#include "presentation/kit/unsaved_changes_question.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/client_chooser.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/contact_details_table.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/rdv_form_rules.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/removable_chip.h"
#include "presentation/widgets/shared/plain_text.h"
#include "presentation/widgets/shared/save_under_way.h"
#include "utils/helper.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// How the list of unsaved work names an appointment as typed: by its day and start.
QString unsavedRdvLabel(const RdvFormState& typed)
{
    // The name follows the form, so a report and the later call that resolves it have to be given
    // the same state.
    return QStringLiteral("le rendez-vous du %1 à %2")
        .arg(typed.date.toString(QStringLiteral("dd/MM/yyyy")),
            typed.start.toString(QStringLiteral("HH:mm")));
}

QList<ChoiceBox::Item> itemsOf(const QStringList& names)
{
    QList<ChoiceBox::Item> items;
    for (const QString& name : names)
        items.append({ name, name });
    return items;
}

QVariant selection(const std::optional<QString>& value)
{
    return value ? QVariant(*value) : QVariant();
}

// Keeps order and duplicates: the same people in another order make a different list.
template<typename Row> QList<std::optional<int>> idsOf(const QList<Row>& list)
{
    QList<std::optional<int>> ids;
    for (const Row& each : list)
        ids.append(each.id);
    return ids;
}

// Whether the two forms hold the same appointment as the user fills it in.
bool sameForm(const RdvFormState& one, const RdvFormState& other)
{
    // Clients count by id alone, so a full record that replaces a provisional one is no change by
    // the user. The step is left out because the user does not type it.
    return one.date == other.date && one.start == other.start && one.duration == other.duration
        && one.reason == other.reason && one.note == other.note
        && idsOf(one.clients) == idsOf(other.clients)
        && idsOf(one.professionals) == idsOf(other.professionals) && one.site == other.site
        && one.room == other.room && one.status == other.status && one.type == other.type
        && one.product == other.product && one.priority == other.priority
        && one.urgent == other.urgent && one.confidential == other.confidential;
}
} // namespace

RdvCreationDialog::RdvCreationDialog(
    AppContainer* container, RdvDialogInputs inputs, QWidget* parent)
    : QDialog(parent)
    , m_container(container)
    , m_inputs(std::move(inputs))
    , m_pages(new QStackedWidget(this))
    , m_closeQuestion(new UnsavedChangesQuestion(this,
          QStringLiteral("Fermer le rendez-vous sans enregistrer les modifications ?"),
          [this] { return _hasTypedWork(); }))
{
    m_work = new WorkEntry(
        container->unsavedWork(), EditorKind::appointment,
        [this] { return unsavedRdvLabel(m_state); }, this);
    // m_finished is set as the dialog closes, which ends the unsaved work of this entry even
    // though the form may still differ from m_opened.
    m_work->setUnsavedTest([this] { return !m_finished && _hasTypedWork(); });
    // A reopened dialog carries on with the earlier save: the same write action, and the same
    // shared m_stored, so what an earlier attempt stored is known to the next.
    if (m_inputs.save) {
        m_work->continueWith(m_inputs.save->write);
        m_stored = m_inputs.save->stored;
    } else {
        m_stored = RdvSaveAction().stored;
    }
    // On success _onSave() clears m_saving before accept(), so only a dialog closed with its
    // answer still awaited gets this message.
    connect(this, &QDialog::finished, this, [this] {
        m_finished = true;
        if (m_saving)
            SaveUnderWay::tellClosedDuringSave(unsavedRdvLabel(m_state));
    });
    setWindowTitle(isEditMode()
            ? QStringLiteral("MODIFIER LE RDV #") + QString::number(m_inputs.rdv->id.value_or(0))
            : QStringLiteral("CRÉER UN RDV"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_pages);
    // The first page added is the one shown, so the spinner stands until _buildForm() puts the
    // form page in front.
    m_pages->addWidget(new BusyIndicator(m_pages, Qt::gray));
    if (QWidget* shown = parent ? parent->window() : nullptr)
        resize(shown->width() / 2, shown->height() * 3 / 4);
    else
        resize(900, 700);
    ReferenceDataNotifier* reference = m_container->records()->referenceDataNotifierProvider();
    // The first change that brings the data builds the form. Later ones renew the lists alone,
    // since filling again would overwrite what was typed.
    connect(reference, &NotifierBase::changed, this, [this] {
        if (m_filled)
            _refreshChoices();
        else
            _fillForm();
    });
    _fillForm();
}

QCoro::Task<std::optional<Rdv>> RdvCreationDialog::open(
    AppContainer* container, RdvDialogInputs inputs, QWidget* parent)
{
    // The dialog hangs on the whole window and not on the widget that asked. The pointer turns
    // null if that window is destroyed during the wait, and the answer is then none.
    QPointer<RdvCreationDialog> dialog
        = new RdvCreationDialog(container, std::move(inputs), parent ? parent->window() : nullptr);
    const int result = co_await openAndAwaitResult(dialog.data());
    if (result != QDialog::Accepted || !dialog)
        co_return std::nullopt;
    co_return dialog->savedRdv();
}

QCoro::Task<> openRdvDialog(AppContainer* container, RdvDialogInputs inputs, QWidget* parent)
{
    co_await RdvCreationDialog::open(container, std::move(inputs), parent);
}

bool RdvCreationDialog::isEditMode() const
{
    // A record without an id, or with id 0, is treated as a new appointment.
    return m_inputs.rdv && m_inputs.rdv->id.value_or(0) > 0;
}

// Null until the data is loaded. The pointer leads into the notifier's state, so use it at once
// and copy what has to last, as _attemptBuilder() does.
const ReferenceData* RdvCreationDialog::_reference() const
{
    const auto& bundle = m_container->records()->referenceDataNotifierProvider()->state().bundle;
    return bundle ? &*bundle : nullptr;
}

void RdvCreationDialog::_fillForm()
{
    const ReferenceData* reference = _reference();
    if (!reference)
        return;
    AgendaProviders* agenda = m_container->agenda();
    // The first ten characters hold the date; what follows, such as a time, is cut off before
    // parsing.
    const QDate date = isEditMode()
        ? QDate::fromString(m_inputs.rdv->dateRdv.left(10), QStringLiteral("yyyy-MM-dd"))
        : m_inputs.startDateTime.date();
    const int step = RdvFormRules::step(
        agenda->rdvNotifierProvider()->lastReply(), date, m_inputs.granularity);
    // Typed work comes first: a reopened dialog may have an appointment to edit as well, and
    // reading that again would lose what was typed.
    if (m_inputs.typed) {
        m_state = *m_inputs.typed;
    } else if (isEditMode()) {
        m_state = RdvFormRules::editState(*reference, *m_inputs.rdv, step);
    } else {
        const int professional
            = m_inputs.profId.value_or(agenda->selectedProfessionalIdProvider()->state());
        m_state = RdvFormRules::createState(
            *reference, m_inputs.startDateTime, m_inputs.roomName, professional, step);
    }
    m_filled = true;
    // The baseline of _hasTypedWork(), taken before any widget can write to m_state.
    m_opened = m_state;
    _buildForm();
    if (isEditMode() || m_inputs.typed) {
        m_chooser->setProvisionalClients(m_state.clients);
        // After the first frame, the full records take the place of the provisional clients.
        QPointer<ClientChooser> chooser(m_chooser);
        QTimer::singleShot(0, m_chooser, [chooser] {
            if (chooser)
                runDetached(chooser->_fetchFullContacts(), QStringLiteral("fetchFullContacts"));
        });
    }
}

// The rows are built in this order for more than looks: m_choices is filled along the way, and
// _refreshChoices() at the end of _buildPeopleRow() matches it by position. The render calls come
// last because they need the widgets of those rows.
void RdvCreationDialog::_buildForm()
{
    auto* scroll = new QScrollArea(m_pages);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The fields take the focus, not the area around them.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget(scroll);
    auto* rows = new QVBoxLayout(content);
    m_title = plainTextLabel(windowTitle(), content);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    m_title->setFont(titleFont);
    rows->addWidget(m_title);
    rows->addWidget(_buildPlaceRow());
    rows->addWidget(_buildTimeRow());
    rows->addWidget(_buildTypeRow());
    rows->addWidget(_buildTextRow());
    rows->addWidget(_buildPeopleRow());
    m_details = new ContactDetailsTable(content);
    rows->addWidget(m_details);
    rows->addStretch();
    scroll->setWidget(content);
    auto* page = new QWidget(m_pages);
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->addWidget(scroll, 1);
    pageColumn->addWidget(_buildActions());
    m_pages->addWidget(page);
    m_pages->setCurrentWidget(page);

    // A name can be edited only once the chooser holds its full record; a client without an id is
    // looked up as 0. The table takes no space while there are no clients.
    const auto showClients = [this] {
        m_details->setClients(m_chooser->clients(),
            [this](const Contact& client) { return m_chooser->isFull(client.id.value_or(0)); });
        m_details->setVisible(!m_chooser->clients().isEmpty());
    };
    connect(m_chooser, &ClientChooser::clientsChanged, this, showClients);
    // The table is filled from m_chooser->clients() in order, so its row is the index the chooser
    // expects.
    connect(m_details, &ContactDetailsTable::nameClicked, this,
        [this](int row) { m_chooser->_showQuickContactEditDialog(row); });
    showClients();
    _renderDuration();
    _renderProfessionals();
}

// `value` points at a member of m_state that the box writes into for as long as the dialog lives.
// Null leaves the box out of m_choices, and the caller handles the choice itself.
ChoiceBox* RdvCreationDialog::_addChoice(
    const QString& label, std::optional<QString>* value, QWidget* parent, const QString& hint)
{
    auto* box = new ChoiceBox(label, parent);
    box->setProperty("label", label);
    box->comboBox()->setPlaceholderText(
        hint.isEmpty() ? QStringLiteral("Sélectionner ") + label : hint);
    if (value) {
        m_choices.append({ box, value });
        connect(box, &ChoiceBox::chosen, this,
            [value](const QVariant& chosen) { *value = chosen.toString(); });
    }
    return box;
}

ChoiceBox* RdvCreationDialog::choice(const QString& label) const
{
    for (ChoiceBox* box : findChildren<ChoiceBox*>()) {
        if (box->property("label").toString() == label)
            return box;
    }
    return nullptr;
}

void RdvCreationDialog::_refreshChoices()
{
    const ReferenceData* reference = _reference();
    if (!reference)
        return;
    // Position ties each list to its box: the order is that of the _addChoice() calls with a
    // value, which are site, room, status, type and product. A new choice among them needs its
    // list at the same place here.
    const QList<QStringList> lists { RdvFormRules::siteNames(*reference),
        RdvFormRules::roomNames(*reference), RdvFormRules::statusNames(*reference),
        RdvFormRules::typeNames(*reference), RdvFormRules::productNames(*reference) };
    // The selection is given again from m_state, so new lists keep what the user has chosen.
    for (qsizetype i = 0; i < m_choices.size() && i < lists.size(); ++i)
        m_choices[i].first->setItems(itemsOf(lists[i]), selection(*m_choices[i].second));
    m_professionalBox->setItems(itemsOf(RdvFormRules::professionalNames(*reference)), QVariant());
}

QWidget* RdvCreationDialog::_buildPlaceRow()
{
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(_addChoice(QStringLiteral("Site"), &m_state.site, row), 1);
    line->addWidget(_addChoice(QStringLiteral("Local"), &m_state.room, row), 1);
    line->addWidget(_addChoice(QStringLiteral("Statut du RDV"), &m_state.status, row), 1);
    return row;
}

QWidget* RdvCreationDialog::_buildTimeRow()
{
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    m_dateField = new DateField(QStringLiteral("Date RDV"), m_state.date, row);
    m_dateField->setRange(QDate(2023, 1, 1), QDate(2030, 1, 1));
    connect(m_dateField, &DateField::dateChanged, this, &RdvCreationDialog::setDate);
    line->addWidget(m_dateField, 1);
    m_timeField = new TimePickerField(QStringLiteral("Heure"), m_state.start, row);
    connect(m_timeField, &TimePickerField::timeChanged, this, &RdvCreationDialog::setStart);
    line->addWidget(m_timeField, 1);
    auto* duration = new QWidget(row);
    QVBoxLayout* durationColumn = addCaptionedColumn(duration, QStringLiteral("Durée"));
    auto* buttons = new QHBoxLayout;
    m_minus = new QPushButton(QStringLiteral("−"), duration);
    m_durationLabel = new QLabel(duration);
    m_plus = new QPushButton(QStringLiteral("+"), duration);
    connect(m_minus, &QPushButton::clicked, this, [this] { changeDuration(-1); });
    connect(m_plus, &QPushButton::clicked, this, [this] { changeDuration(1); });
    buttons->addWidget(m_minus);
    buttons->addWidget(m_durationLabel, 0, Qt::AlignCenter);
    buttons->addWidget(m_plus);
    durationColumn->addLayout(buttons);
    line->addWidget(duration, 1);
    return row;
}

QWidget* RdvCreationDialog::_buildTypeRow()
{
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(_addChoice(QStringLiteral("Type de RDV"), &m_state.type, row), 2);
    m_priorityBox = _addChoice(QStringLiteral("Priorité"), nullptr, row);
    // The priorities do not come from the reference data, so they are filled once here and left
    // out of _refreshChoices().
    m_priorityBox->setItems(itemsOf(RdvFormRules::priorities()), m_state.priority);
    connect(m_priorityBox, &ChoiceBox::chosen, this,
        [this](const QVariant& chosen) { m_state.priority = chosen.toString(); });
    line->addWidget(m_priorityBox, 1);
    m_urgent = new QCheckBox(QStringLiteral("Urgent"), row);
    m_urgent->setChecked(m_state.urgent);
    connect(m_urgent, &QCheckBox::toggled, this, [this](bool on) { m_state.urgent = on; });
    line->addWidget(m_urgent);
    m_confidential = new QCheckBox(QStringLiteral("Confidentiel"), row);
    m_confidential->setChecked(m_state.confidential);
    connect(
        m_confidential, &QCheckBox::toggled, this, [this](bool on) { m_state.confidential = on; });
    line->addWidget(m_confidential);
    return row;
}

QWidget* RdvCreationDialog::_buildTextRow()
{
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    m_reason = new EditField(QStringLiteral("Raison"), row);
    m_reason->setText(m_state.reason);
    m_note = new EditField(QStringLiteral("Note"), row);
    m_note->setText(m_state.note);
    connect(
        m_reason, &EditField::edited, this, [this](const QString& text) { m_state.reason = text; });
    connect(m_note, &EditField::edited, this, [this](const QString& text) { m_state.note = text; });
    line->addWidget(m_reason, 1);
    line->addWidget(m_note, 1);
    return row;
}

QWidget* RdvCreationDialog::_buildPeopleRow()
{
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    m_chooser = new ClientChooser(m_container, row);
    line->addWidget(m_chooser, 1, Qt::AlignTop);
    auto* professionals = new QWidget(row);
    auto* professionalColumn = new QVBoxLayout(professionals);
    professionalColumn->setContentsMargins(0, 0, 0, 0);
    m_professionalBox = _addChoice(QStringLiteral("Professionnel(s)"), nullptr, professionals,
        QStringLiteral("Ajouter un professionnel"));
    connect(m_professionalBox, &ChoiceBox::chosen, this, [this](const QVariant& chosen) {
        if (const ReferenceData* reference = _reference())
            m_state.professionals = RdvFormRules::withProfessional(
                m_state.professionals, *reference, chosen.toString());
        _renderProfessionals();
        // The dropdown shows its hint again.
        QTimer::singleShot(0, m_professionalBox, [this] { m_professionalBox->select(QVariant()); });
    });
    professionalColumn->addWidget(m_professionalBox);
    m_professionalChips = new QWidget(professionals);
    m_professionalRow = new QHBoxLayout(m_professionalChips);
    m_professionalRow->setContentsMargins(0, 0, 0, 0);
    m_professionalRow->addStretch();
    professionalColumn->addWidget(m_professionalChips);
    line->addWidget(professionals, 1, Qt::AlignTop);
    line->addWidget(_addChoice(QStringLiteral("Produit"), &m_state.product, row), 1, Qt::AlignTop);
    // Called here because "Produit" was the last box to join m_choices, and all of them can now be
    // filled.
    _refreshChoices();
    return row;
}

QWidget* RdvCreationDialog::_buildActions()
{
    auto* actions = new QWidget(this);
    auto* line = new QHBoxLayout(actions);
    line->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), actions);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    line->addWidget(cancel);
    m_saveButton = new QPushButton(
        isEditMode() ? QStringLiteral("Mettre à jour") : QStringLiteral("Sauvegarder"), actions);
    // The spinner lies inside the button; _setSaving() empties the text while it shows.
    auto* saveLine = new QHBoxLayout(m_saveButton);
    saveLine->setContentsMargins(2, 2, 2, 2);
    m_saveSpinner = new BusyIndicator(m_saveButton, Qt::gray);
    m_saveSpinner->setFixedSize(18, 18);
    m_saveSpinner->hide();
    saveLine->addWidget(m_saveSpinner, 0, Qt::AlignCenter);
    // Enter in a field saves, rather than opening the first picker of the form.
    m_saveButton->setDefault(true);
    connect(m_saveButton, &QPushButton::clicked, this,
        [this] { runDetached(_onSave(), QStringLiteral("RdvCreationDialog::save")); });
    line->addWidget(m_saveButton);
    EditorKeys::install(this, m_saveButton, [this] { return m_saving; });
    return actions;
}

// Serves the picker's signal and outside callers alike. The comparison stops the two from calling
// each other back when the change came from the field itself.
void RdvCreationDialog::setDate(const QDate& date)
{
    m_state.date = date;
    if (m_dateField && m_dateField->date() != date)
        m_dateField->setDate(date);
}

void RdvCreationDialog::setStart(const QTime& start)
{
    m_state.start = start;
    if (m_timeField && m_timeField->time() != start)
        m_timeField->setTime(start);
}

// With a step of 15, a duration of 30 goes to 15 on minus and stays there, as a further minus is
// refused at one step or less. Plus has no upper limit.
void RdvCreationDialog::changeDuration(int steps)
{
    const int changed = m_state.duration + steps * m_state.step;
    if (steps < 0 && m_state.duration <= m_state.step)
        return;
    m_state.duration = changed;
    _renderDuration();
}

void RdvCreationDialog::setTexts(const QString& reason, const QString& note)
{
    m_state.reason = reason;
    m_state.note = note;
    m_reason->setText(reason);
    m_note->setText(note);
}

// The boxes' toggled handlers pass the values on to m_state; a box that already shows the value
// sends nothing, and m_state holds it then.
void RdvCreationDialog::setFlags(bool urgent, bool confidential)
{
    m_urgent->setChecked(urgent);
    m_confidential->setChecked(confidential);
}

void RdvCreationDialog::removeProfessional(int index)
{
    // The removals are queued, so an index may come after the list has shrunk.
    if (index < 0 || index >= m_state.professionals.size())
        return;
    m_state.professionals.removeAt(index);
    _renderProfessionals();
}

// Returns a list of its own, which lets _renderProfessionals() delete the chips while it walks
// through it.
QList<QWidget*> RdvCreationDialog::professionalChips() const
{
    QList<QWidget*> shown;
    for (RemovableChip* chip :
        m_professionalChips->findChildren<RemovableChip*>(Qt::FindDirectChildrenOnly))
        shown.append(chip);
    return shown;
}

void RdvCreationDialog::_renderDuration()
{
    m_durationLabel->setText(QString::number(m_state.duration) + QStringLiteral(" min"));
    m_minus->setEnabled(m_state.duration > m_state.step);
}

void RdvCreationDialog::_renderProfessionals()
{
    // All chips are made anew because each one carries its index: when the middle one of three
    // goes, the third must now send 1 instead of 2.
    for (QWidget* chip : professionalChips())
        delete chip;
    for (qsizetype i = 0; i < m_state.professionals.size(); ++i) {
        auto* chip = new RemovableChip(m_state.professionals.at(i).key, m_professionalChips);
        const int index = static_cast<int>(i);
        // Removing redraws the chips and deletes the one that is sending this signal, so it waits
        // for the event loop to come round.
        connect(chip, &RemovableChip::removeRequested, this, [this, index] {
            QTimer::singleShot(0, this, [this, index] { removeProfessional(index); });
        });
        // The last item is the stretch: with it alone count() is 1 and the chip goes to 0, the
        // next one to 1, and so on, which keeps the chips to the left in list order.
        m_professionalRow->insertWidget(m_professionalRow->count() - 1, chip);
    }
}

bool RdvCreationDialog::_hasTypedWork() const
{
    if (!m_chooser)
        return false;
    // A dialog opened again after a failed save holds what was typed and never stored.
    if (m_inputs.typed)
        return true;
    // m_state.clients is brought up to date only by _onSave(), so the comparison takes the clients
    // from the chooser.
    RdvFormState shown = m_state;
    shown.clients = m_chooser->clients();
    return !sameForm(shown, m_opened);
}

void RdvCreationDialog::reject()
{
    m_closeQuestion->closeOrAsk();
}

// The button is off and blank while saving, which also keeps a second click from arriving.
void RdvCreationDialog::_setSaving(bool saving)
{
    m_saving = saving;
    m_saveButton->setEnabled(!saving);
    m_saveButton->setText(saving ? QString()
            : isEditMode()       ? QStringLiteral("Mettre à jour")
                                 : QStringLiteral("Sauvegarder"));
    m_saveSpinner->setVisible(saving);
}

// Makes the function that builds the record for each attempt. It holds copies and shared pointers
// and nothing of the dialog, so it can run after the dialog is gone. The form and the time are
// fixed here; `stored` and `storedId` are looked at on each call, so a later attempt binds to what
// an earlier one stored.
RdvNotifier::BuildRecord RdvCreationDialog::_attemptBuilder(
    std::shared_ptr<std::optional<Rdv>> sent) const
{
    // The creator is the signed-in user, whichever professional or room the agenda follows.
    const int creator = m_container->signedInSession()->connectedUser().id.value_or(0);
    const std::optional<Rdv> edited = isEditMode() ? m_inputs.rdv : std::nullopt;
    return [form = m_state, edited, reference = *_reference(), tenant = m_container->tenant(),
               creator, now = QDateTime::currentDateTime(), stored = m_stored,
               sent](std::optional<int> storedId) -> std::shared_ptr<const MotherObject> {
        const Rdv rdv = RdvFormRules::boundRdv(
            form, edited, *stored, storedId, reference, tenant, creator, now);
        AppLogger::info(loggedBody(rdv.toJson()));
        for (const RdvContact& row : rdv.lstRdvContacts.value_or(QList<RdvContact>()))
            AppLogger::info(loggedBody(row.toJson()));
        *sent = rdv;
        return std::make_shared<Rdv>(rdv);
    };
}

QCoro::Task<> RdvCreationDialog::_onSave()
{
    if (m_saving || !m_chooser)
        co_return;
    // Must precede the check and _attemptBuilder(), which both read the clients from m_state.
    m_state.clients = m_chooser->clients();
    if (!RdvFormRules::isValid(m_state)) {
        Helper::showToaster(ToasterColor::orange,
            QStringLiteral(
                "Veuillez sélectionner au moins un client, un professionnel et le site du "
                "Rdv."));
        co_return;
    }
    _setSaving(true);
    // From here to the await, what is needed afterwards is copied into locals: the dialog may be
    // destroyed meanwhile, and only `self` tells whether it is still there.
    RdvNotifier* notifier = m_container->agenda()->rdvNotifierProvider();
    // What to reopen should the dialog be closed before the save fails: what was typed, and the
    // same save.
    RdvDialogInputs reopened = m_inputs;
    reopened.typed = m_state;
    reopened.save = RdvSaveAction { m_work->write(), m_stored };
    AppContainer* container = m_container;
    const QPointer<QWidget> parent = parentWidget();
    QPointer<RdvCreationDialog> self(this);
    // The appointment that the last attempt sent.
    const auto sent = std::make_shared<std::optional<Rdv>>();
    RdvNotifier::BuildRecord build = _attemptBuilder(sent);
    // Every attempt that the server confirmed binds the stored appointment and participants,
    // for the next attempt of this save, from whichever dialog it goes.
    RdvNotifier::TakeStored take = [stored = m_stored](const Json& answered) {
        // An answer that cannot be read leaves the earlier stored record in place.
        if (const std::optional<RdvFormRules::StoredRdv> read = RdvFormRules::storedRdv(answered))
            *stored = read;
    };
    // _save() and _showFailure() touch no member of the dialog, which is what lets them run when
    // it is gone.
    const std::optional<RequestFailure> failure
        = co_await _save(notifier, m_work->write(), std::move(build), std::move(take));
    // A dialog that is closed but not yet deleted counts as closed.
    const bool open = self && self->isVisible();
    if (!failure) {
        // Saved after all: a refusal of the ended session no longer lists it.
        container->failureReporter()->resolved(unsavedRdvLabel(*reopened.typed));
        if (open) {
            // First clear m_saving, or the finished handler would announce a close during the
            // save; then set m_saved, which open() reads after accept().
            self->_setSaving(false);
            self->m_saved = *sent;
            self->accept();
        }
        co_return;
    }
    if (!container->authTokenProvider()->state()) {
        // The session ended: the window is locked with the dialog as typed behind it, and the
        // same user signing in again saves it from there. The refusal names the appointment
        // in the list of unsaved work; a dialog closed meanwhile is offered again.
        if (self)
            self->_setSaving(false);
        if (failure->endsSession())
            _showFailure(container, reopened, parent, !open, *failure);
        co_return;
    }
    if (self)
        self->_setSaving(false);
    // A save without a reply is told once the agenda was read again; an open dialog keeps what
    // was typed, and saving again goes on with the same action.
    _showFailure(container, reopened, parent, !open, *failure);
}

QCoro::Task<std::optional<RequestFailure>> RdvCreationDialog::_save(RdvNotifier* notifier,
    WriteAction write, RdvNotifier::BuildRecord build, RdvNotifier::TakeStored take)
{
    // The notifier may be gone when the await returns, and lastFailure() is then not asked.
    QPointer<RdvNotifier> holder(notifier);
    try {
        const RdvNotifier::SaveEnd end = co_await notifier->saveRecord(std::move(write),
            std::move(build), RdvNotifier::FailureNotice::byCaller, QString(), std::move(take));
        if (end == RdvNotifier::SaveEnd::saved)
            co_return std::nullopt;
        // Given as a failure of its own kind, which _showFailure() recognises by unconfirmed() and
        // reports without a heading.
        if (end == RdvNotifier::SaveEnd::unconfirmed)
            co_return RequestFailure::fromException(UnconfirmedWrite(QString()));
        if (holder && holder->lastFailure())
            co_return *holder->lastFailure();
        // No reason is known: the failure still goes back, with an empty text, so that none keeps
        // meaning saved.
        co_return RequestFailure::fromText(QString());
    } catch (const std::exception& error) {
        // The exception ends here as an answer, so _onSave() goes on to free the save button and
        // deal with the failure.
        AppLogger::error(QStringLiteral("Erreur de sauvegarde du RDV: ") + exceptionText(error));
        co_return RequestFailure::fromException(error);
    }
}

void RdvCreationDialog::_showFailure(AppContainer* container, const RdvDialogInputs& reopened,
    QWidget* parent, bool offerReopen, const RequestFailure& failure)
{
    const QPointer<QWidget> opener(parent);
    // Built from the form as it was sent, as in the resolved() call of _onSave(), so both name the
    // same appointment.
    const QString unsaved = unsavedRdvLabel(reopened.typed.value_or(RdvFormState()));
    if (failure.unconfirmed()) {
        FailureReporter::Reopen reopen;
        if (offerReopen) {
            // The inputs are held by value and the opener weakly: if it is gone, the dialog opens
            // without a parent. `reopened` brings the form, the write action and the stored
            // record, so a new attempt continues this save.
            reopen = [container, reopened, opener] {
                runDetached(openRdvDialog(container, reopened, opener.data()),
                    QStringLiteral("RdvCreationDialog::reopen"));
            };
        }
        container->failureReporter()->report(failure, {}, unsaved, reopen);
        return;
    }
    // The one failure path: the heading, then the server's reason for a refusal.
    const QString heading = QStringLiteral("Erreur: L'object n'a pas pu être sauvegardé!");
    // An open dialog still holds the form, so there is nothing to reopen.
    if (!offerReopen) {
        container->failureReporter()->report(failure, heading, unsaved);
        return;
    }
    // The offer stays until it is used or dismissed: what was typed waits for the user.
    container->failureReporter()->report(failure, heading, unsaved, [container, reopened, opener] {
        runDetached(openRdvDialog(container, reopened, opener.data()),
            QStringLiteral("RdvCreationDialog::reopen"));
    });
}

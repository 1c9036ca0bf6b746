#pragma once

#include "data/models/rdv.h"
#include "data/providers/rdv_notifier.h"
#include "data/services/request_failure.h"
#include "data/services/write_action.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/rdv_form_rules.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/rdv_form_state.h"

#include <QDateTime>
#include <QDialog>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class AppContainer;
class ChoiceBox;
class ClientChooser;
class ContactDetailsTable;
class DateField;
class EditField;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class ReferenceData;
class TimePickerField;
class UnsavedChangesQuestion;
class WorkEntry;

// The save of an appointment dialog, from its first attempt until the server confirmed or
// refused it, shared by the dialog and the one that "ROUVRIR" opens again with what was typed:
// its write action (write_action.h), and what an attempt of it stored, which the next attempt
// updates (whichever dialog sends it, and even when the attempt was answered after its dialog
// closed).
struct RdvSaveAction
{
    WriteAction write;
    std::shared_ptr<std::optional<RdvFormRules::StoredRdv>> stored
        = std::make_shared<std::optional<RdvFormRules::StoredRdv>>();
};

// What the agenda gives the appointment dialog when it opens it.
struct RdvDialogInputs
{
    // The slot's start, or the edited appointment's.
    QDateTime startDateTime;
    // The appointment to edit; none for a new one.
    std::optional<Rdv> rdv;
    // A room to preselect; empty for none.
    QString roomName;
    // The professional of the opener's column; none for the agenda's selected professional.
    std::optional<int> profId;
    // The slot length of the opener's grid: the duration step when the day has no day type.
    int granularity = 15;
    // What was typed in a dialog closed before its save failed: the form opens with it.
    std::optional<RdvFormState> typed;
    // The save of the dialog that closed before its save failed: the reopened dialog goes on
    // with it.
    std::optional<RdvSaveAction> save;
};

// The modal dialog that creates an appointment at a chosen time or edits one: place, status,
// date, start, duration, type, priority, flags, reason, note, clients, professionals and product.
// Its save builds the whole appointment with its participant rows and hands it to the agenda's
// appointment holder under the dialog's write action, which confirms success; the dialog closes
// with the saved appointment, or stays open with what was typed when the save failed (a red
// notice) or was not confirmed (an amber one: saving again stores the appointment and its
// participants once, with what the form holds then), or stays behind the lock when the session
// ended. A dialog closed while its save is on its way says so at once (the save may be stored
// already); when that save then fails or stays unconfirmed, its notice's "ROUVRIR" opens the
// dialog again with what was typed, going on with the same save. Ctrl+S, and Enter in a field
// other than the client search, save as the save button does, and are ignored while a save
// runs; Escape closes it as "Annuler" does, once the user agrees to drop what was changed since
// it opened (or what a reopened dialog brought back). The dialog is one entry of the session's
// unsaved work ("le rendez-vous du <jour> à <heure>"), unsaved while it holds such changes. Shows
// only a spinner until the reference data are there.
class RdvCreationDialog : public QDialog
{
    Q_OBJECT
public:
    RdvCreationDialog(AppContainer* container, RdvDialogInputs inputs, QWidget* parent = nullptr);

    // Opens the dialog over `parent`'s window and answers the saved appointment, or none.
    static QCoro::Task<std::optional<Rdv>> open(
        AppContainer* container, RdvDialogInputs inputs, QWidget* parent);

    bool isEditMode() const;
    bool hasForm() const { return m_chooser != nullptr; }
    bool isSaving() const { return m_saving; }
    const RdvFormState& state() const { return m_state; }
    const std::optional<Rdv>& savedRdv() const { return m_saved; }

    ClientChooser* clientChooser() const { return m_chooser; }
    ChoiceBox* choice(const QString& label) const;
    QPushButton* minusButton() const { return m_minus; }
    QPushButton* plusButton() const { return m_plus; }
    QLabel* durationLabel() const { return m_durationLabel; }
    QList<QWidget*> professionalChips() const;
    QPushButton* saveButton() const { return m_saveButton; }
    QLabel* titleLabel() const { return m_title; }

    // The form's own changes, as the user makes them.
    void setDate(const QDate& date);
    void setStart(const QTime& start);
    void changeDuration(int steps);
    void setTexts(const QString& reason, const QString& note);
    void setFlags(bool urgent, bool confidential);
    void removeProfessional(int index);

    QCoro::Task<> _onSave();
    // Closes the dialog, saving nothing, once the user agrees to drop what was changed.
    void reject() override;

private:
    void _fillForm();
    void _buildForm();
    QWidget* _buildPlaceRow();
    QWidget* _buildTimeRow();
    QWidget* _buildTypeRow();
    QWidget* _buildTextRow();
    QWidget* _buildPeopleRow();
    QWidget* _buildActions();
    ChoiceBox* _addChoice(const QString& label, std::optional<QString>* value, QWidget* parent,
        const QString& hint = QString());
    void _refreshChoices();
    void _renderDuration();
    void _renderProfessionals();
    void _setSaving(bool saving);
    // None when the holder saved what `build` makes under `write`, else what the failure met
    // (one it threw included; a save without a reply reads as unconfirmed).
    static QCoro::Task<std::optional<RequestFailure>> _save(RdvNotifier* notifier,
        WriteAction write, RdvNotifier::BuildRecord build, RdvNotifier::TakeStored take);
    // The attempts of a save of what the form holds now.
    RdvNotifier::BuildRecord _attemptBuilder(std::shared_ptr<std::optional<Rdv>> sent) const;
    // The red notice of a failed save (the amber one of an unconfirmed save), with "ROUVRIR"
    // once the dialog is closed.
    static void _showFailure(AppContainer* container, const RdvDialogInputs& reopened,
        QWidget* parent, bool offerReopen, const RequestFailure& failure);
    const ReferenceData* _reference() const;
    bool _hasTypedWork() const;

    AppContainer* m_container;
    WorkEntry* m_work = nullptr;
    RdvDialogInputs m_inputs;
    RdvFormState m_state;
    // The form as it opened.
    RdvFormState m_opened;
    bool m_filled = false;
    bool m_saving = false;
    // The dialog was closed: what it holds is no longer unsaved work of its own.
    bool m_finished = false;
    // What an attempt of its save stored (RdvSaveAction).
    std::shared_ptr<std::optional<RdvFormRules::StoredRdv>> m_stored;
    std::optional<Rdv> m_saved;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_title = nullptr;
    QList<std::pair<ChoiceBox*, std::optional<QString>*>> m_choices;
    ChoiceBox* m_priorityBox = nullptr;
    ChoiceBox* m_professionalBox = nullptr;
    DateField* m_dateField = nullptr;
    TimePickerField* m_timeField = nullptr;
    QPushButton* m_minus = nullptr;
    QPushButton* m_plus = nullptr;
    QLabel* m_durationLabel = nullptr;
    QCheckBox* m_urgent = nullptr;
    QCheckBox* m_confidential = nullptr;
    EditField* m_reason = nullptr;
    EditField* m_note = nullptr;
    ClientChooser* m_chooser = nullptr;
    ContactDetailsTable* m_details = nullptr;
    QWidget* m_professionalChips = nullptr;
    QHBoxLayout* m_professionalRow = nullptr;
    QPushButton* m_saveButton = nullptr;
    QWidget* m_saveSpinner = nullptr;
    UnsavedChangesQuestion* m_closeQuestion;
};

// Opens the appointment dialog over `parent`'s window without anyone awaiting its answer: the
// agenda reloads after a save.
QCoro::Task<> openRdvDialog(AppContainer* container, RdvDialogInputs inputs, QWidget* parent);

#pragma once

#include "data/models/bill.h"
#include "data/models/bill_owner.h"
#include "data/services/bill_save_service.h"
#include "data/services/write_action.h"
#include "presentation/widgets/record_tabs/billing/bill_draft.h"

#include <QDialog>
#include <QList>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class AppContainer;
class WorkEntry;
class BillAccountPicker;
class BillAttachmentsPanel;
class BillEditorSource;
class BillLinesTable;
class BillPartyPicker;
class BusyIndicator;
class DateField;
class EditField;
class Entity;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class UnsavedChangesQuestion;

// What the billing tab gives the editor when it opens it.
struct BillEditorInput
{
    std::shared_ptr<const Entity> record;
    // None for a new bill.
    std::optional<Bill> bill;
    // 1 for a quote.
    int isQuote = 0;
    bool isExpense = false;
    // Where the numbering of a new bill starts when the server has no last number.
    QString startValue = QStringLiteral("0");
};

// The editor of one bill of a contact or a company: a sale, an expense or a quote ("VENTE",
// "DÉPENSE", "SOUMISSION", fixed when it opens). It holds the bill's number (proposed for a new
// bill), the other party (found by a search or typed), the billing date, the name, the accounting
// account, the paid mark, the attachments and the lines with their totals.
//
// "ENREGISTRER" stores the bill with its lines as one unit, then its attachments
// (BillEditorSource::save), under the editor's write action (write_action.h): each attempt's
// rows carry the time at which it was made, so that an attempt without a reply is sent again
// byte for byte under the same key, and the server answers what it stored of it (or stores it
// now) before anything else is sent; the ids it stored go to the bill, its lines and its
// attachments, so that the next attempt updates them. A save without a reply is told, and the
// billing tab reads the bills again. Only a save that stored everything says "Facture et
// documents enregistrés" and closes; otherwise a red message says what was not saved and
// everything stays as typed, so that another try finishes the save. A number that the server
// refuses as another bill's is followed by the proposal of the next free one. Every save that
// stored the bill emits saved(); Ctrl+S saves as "ENREGISTRER" does. "ANNULER", Escape and the
// window's close close it without saving, and ask first when something was changed; during a
// save they close it at once and say that the bill may be stored already.
//
// The dialog holds the form, the totals, the save and the close question; the other party and
// the account are found by their pickers, the lines and the attachments are edited in their own
// sections (BillPartyPicker, BillAccountPicker, BillLinesTable, BillAttachmentsPanel).
class BillEditDialog : public QDialog
{
    Q_OBJECT
public:
    // `source` outlives the dialog; it makes every request of the editor.
    BillEditDialog(AppContainer* container, BillEditorSource* source, BillEditorInput input,
        QWidget* parent = nullptr);
    ~BillEditDialog() override;

    // The bill as it stands in the dialog.
    BillDraft draft() const;
    bool isSaving() const { return m_saving; }
    // The stored id of the bill, once it has one.
    std::optional<int> billId() const;

    // The badge text: "SOUMISSION", "DÉPENSE" or "VENTE".
    QString kindBadge() const;

    EditField* billNoField() const { return m_billNo; }
    EditField* nameField() const { return m_name; }
    QTableWidget* lineTable() const;
    QPushButton* addLineButton() const;
    QPushButton* addAttachmentButton() const;
    QPushButton* saveButton() const { return m_save; }
    // The rows of the attachments shown: the preview button and the delete button of each.
    QList<QPushButton*> attachmentPreviewButtons() const;
    QList<QPushButton*> attachmentRemoveButtons() const;
    // "Sous-total :" and "TOTAL : " with their amounts.
    QString subtotalText() const;
    QString totalText() const;

    void removeLine(int index);

    // Closes at once when nothing was changed; otherwise asks first.
    void reject() override;

signals:
    // The bill was stored, or may have been by a save without a reply (the billing tab reads the
    // bills again).
    void saved();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* _buildHeader();
    QWidget* _buildInfoSection();
    QWidget* _buildFooter();
    // The number proposal of a new bill; started once the dialog is first shown.
    void _initNextBillNumber();
    struct BillAttemptRun;
    // Saves under the editor's write action; nothing while a save runs.
    void _saveBill();
    // The attempt of what the editor holds now, its time fixed: `earlierId` is the bill that an
    // earlier attempt without a reply turned out to store. `last` gets each run's request and
    // outcome.
    WriteAction::Attempt _makeAttempt(std::optional<int> earlierId,
        std::shared_ptr<BillAttemptRun> last, QPointer<BillEditDialog> editor);
    // Sends `request` under `key`; what it stored goes to `editor` if it is still there.
    static QCoro::Task<WriteAction::Outcome> sendBillAttempt(QPointer<BillEditorSource> source,
        QPointer<BillEditDialog> editor, std::shared_ptr<BillAttemptRun> last,
        BillSaveRequest request, WriteKey key);
    // Takes in the ids that a save of `sent` stored; the rows shown stay.
    void _adoptStored(const BillSaveRequest& sent, const BillSaveOutcome& outcome);
    // Tells how the save ended; closes once everything was stored.
    void _tellSaveOutcome(const BillAttemptRun& last, const WriteAction::Outcome& outcome);
    // After the server refused the number `taken` as another bill's: puts the first free number
    // after it into "N° Facture", unless the user has changed the number meanwhile.
    void _proposeFreeNumber(const QString& taken);
    void _renderTotals();
    void _renderSaving();
    void _markChanged();

    AppContainer* m_container;
    BillEditorInput m_input;
    BillOwner m_owner;
    // The bill as stored: the edited one, or the new one once a save stored it.
    std::optional<Bill> m_stored;
    BillDraft m_initial;
    bool m_saving = false;
    bool m_closed = false;
    // The request and outcome of the last attempt run.
    std::shared_ptr<BillAttemptRun> m_lastRun;
    // The key of the save action (write_key.h): the same on the user's retry, renewed once the
    // server has confirmed what the action sent.
    WorkEntry* m_work = nullptr;
    bool m_changed = false;
    bool m_proposalStarted = false;
    BillEditorSource* m_source;
    UnsavedChangesQuestion* m_closeQuestion;

    EditField* m_billNo;
    BillPartyPicker* m_party;
    DateField* m_date;
    EditField* m_name;
    BillAccountPicker* m_account;
    QCheckBox* m_paid;
    BillAttachmentsPanel* m_attachments;
    BillLinesTable* m_lines;
    QLabel* m_subtotal;
    QLabel* m_tps;
    QLabel* m_tvh;
    QLabel* m_total;
    QPushButton* m_save;
    BusyIndicator* m_saveRing;
};

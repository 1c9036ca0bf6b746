#pragma once

#include "data/models/bill.h"
#include "data/models/json.h"
#include "presentation/widgets/record_tabs/billing/bill_draft.h"
#include "presentation/widgets/record_tabs/billing/bill_owner.h"

#include <QDialog>
#include <QList>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <vector>

class AppContainer;
class BillSaveService;
class BusyIndicator;
class ChoiceBox;
class DateField;
class EditField;
class Entity;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class SearchField;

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
// "ENREGISTRER" stores the bill, then its lines and attachments (BillSaveService). Only a save
// that stored everything says "Facture et documents enregistrés" and closes; otherwise a red
// message says what was not saved and everything stays as typed, so that another try finishes the
// save. Every save that stored the bill emits saved(). "ANNULER" closes without saving; closing it
// any other way (Escape, the window's close) asks first when something was changed.
class BillEditDialog : public QDialog
{
    Q_OBJECT
public:
    BillEditDialog(AppContainer* container, BillEditorInput input, QWidget* parent = nullptr);
    ~BillEditDialog() override;

    // The bill as it stands in the dialog.
    BillDraft draft() const;
    bool isSaving() const { return m_saving; }
    bool hasChanges() const { return m_changed; }
    // The stored id of the bill, once it has one.
    std::optional<int> billId() const;

    // The badge text: "SOUMISSION", "DÉPENSE" or "VENTE".
    QString kindBadge() const;

    EditField* billNoField() const { return m_billNo; }
    EditField* nameField() const { return m_name; }
    DateField* dateField() const { return m_date; }
    EditField* customerNameField() const { return m_customerName; }
    EditField* customerPhoneField() const { return m_customerPhone; }
    EditField* customerEmailField() const { return m_customerEmail; }
    EditField* customerAddressField() const { return m_customerAddress; }
    EditField* accountField() const { return m_account; }
    ChoiceBox* otherPartyKindBox() const { return m_otherPartyKind; }
    SearchField* entitySearch() const { return m_entitySearch; }
    QListWidget* entityResults() const { return m_entityResults; }
    QListWidget* accountResults() const { return m_accountResults; }
    QCheckBox* paidBox() const { return m_paid; }
    QTableWidget* lineTable() const { return m_lines; }
    QPushButton* addLineButton() const { return m_addLine; }
    QPushButton* addAttachmentButton() const { return m_addAttachment; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    // The rows of the attachments shown: the preview button and the delete button of each.
    QList<QPushButton*> attachmentPreviewButtons() const { return m_attachmentPreviews; }
    QList<QPushButton*> attachmentRemoveButtons() const { return m_attachmentRemoves; }
    // "Sous-total :", "TPS (5%) :", "TVH (9.975%) :" and "TOTAL : " with their amounts.
    QString subtotalText() const;
    QString tpsText() const;
    QString tvhText() const;
    QString totalText() const;

    // The number proposal of a new bill; started once the dialog is first shown.
    QCoro::Task<> initNextBillNumber();
    // "Ajouter un produit", awaited; appends the line it gives.
    QCoro::Task<> showAddItemDialog();
    // Picks a file and appends it to the attachments.
    QCoro::Task<> pickDocument();
    // Shows attachment `index`, or says that it has no content.
    void viewDocument(int index);
    void removeLine(int index);
    void removeAttachment(int index);
    // Saves; nothing while a save runs.
    QCoro::Task<> saveBill();
    // The searches of the other party and of the account as typed in their fields.
    QCoro::Task<> performSearch(QString text);
    QCoro::Task<> performAccountSearch(QString text);
    // Copies the listed party `index` into the other party's fields.
    void selectEntity(int index);
    void selectAccount(int index);

    // Closes at once when nothing was changed; otherwise asks first.
    void reject() override;

signals:
    // The bill was stored (the billing tab reloads).
    void saved();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* _buildHeader();
    QWidget* _buildInfoSection();
    QWidget* _buildDocumentsSection();
    QWidget* _buildItemsSection();
    QWidget* _buildFooter();
    void _renderLines();
    void _fillLineRow(int row);
    // The row of a stored line that could not be read: marked, no amounts.
    void _fillUnreadableLineRow(int row);
    // The row of the line whose delete button is `removeButton`, or -1.
    int _lineRowOf(const QWidget* removeButton) const;
    void _renderTotals();
    void _renderAttachments();
    void _renderSaving();
    void _markChanged();
    QCoro::Task<> _confirmClose();

    AppContainer* m_container;
    BillEditorInput m_input;
    BillOwner m_owner;
    // The bill as stored: the edited one, or the new one once a save stored it.
    std::optional<Bill> m_stored;
    BillDraft m_initial;
    QList<BillItem> m_lineItems;
    QList<BillItem> m_removedLines;
    QList<BillAttachment> m_attachments;
    QList<BillAttachment> m_removedAttachments;
    QList<std::shared_ptr<Entity>> m_entities;
    std::vector<Json> m_accounts;
    bool m_saving = false;
    bool m_changed = false;
    bool m_askingToClose = false;
    bool m_proposalStarted = false;
    BillSaveService* m_saver;

    EditField* m_billNo;
    ChoiceBox* m_otherPartyKind;
    SearchField* m_entitySearch;
    QListWidget* m_entityResults;
    EditField* m_customerName;
    EditField* m_customerPhone;
    EditField* m_customerEmail;
    EditField* m_customerAddress;
    DateField* m_date;
    EditField* m_name;
    EditField* m_account;
    QListWidget* m_accountResults;
    QCheckBox* m_paid;
    QPushButton* m_addAttachment;
    QVBoxLayout* m_attachmentRows;
    QList<QPushButton*> m_attachmentPreviews;
    QList<QPushButton*> m_attachmentRemoves;
    QPushButton* m_addLine;
    QTableWidget* m_lines;
    QLabel* m_subtotal;
    QLabel* m_tps;
    QLabel* m_tvh;
    QLabel* m_total;
    QPushButton* m_cancel;
    QPushButton* m_save;
    BusyIndicator* m_saveRing;
};

#pragma once

#include "data/providers/search_type.h"
#include "presentation/widgets/quick_add/quick_entity_creation.h"

#include <QDate>
#include <QDialog>
#include <QMap>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class AppContainer;
class DateField;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TypedFields;
class UnsavedChangesQuestion;
class WorkEntry;

// Creates a client, company or product in one step, with any number of extra information rows
// and, for a client or a company, of linked products. The record is saved first, then the
// pending rows under its new id, as one write action of the dialog's entry in the list of unsaved
// work (QuickEntityCreation): a retry after a lost reply stores the record and each row once, and
// a correction updates the record stored. The dialog closes once everything is saved. After a
// partial failure, or a save that the server did not confirm, it stays open and a new
// "Créer l'entité" saves only what is still pending. Ctrl+S creates as "Créer l'entité" does;
// "Annuler", Escape or closing the window ask first while something typed or pending would be
// lost, also while a save is on its way: closed then, the dialog says that the save may be stored
// already, and the save's outcome is told once it is known.
class QuickEntityAddDialog : public QDialog
{
    Q_OBJECT
public:
    QuickEntityAddDialog(AppContainer* container, SearchType kind, QWidget* parent = nullptr);

    SearchType kind() const { return m_creation->kind(); }
    // The text field labelled `label` ("Nom", "Prix de vente", ...), or null.
    QLineEdit* field(const QString& label) const;
    // The message under the field labelled `label`; empty when none shows.
    QString fieldError(const QString& label) const;
    void setBirthDate(const std::optional<QDate>& date);
    QPushButton* createButton() const { return m_create; }
    QPushButton* cancelButton() const { return m_cancel; }
    // Null for a product.
    QPushButton* addProductButton() const { return m_addProduct; }
    bool isSaving() const { return m_saving; }
    const QuickEntityCreation& creation() const { return *m_creation; }
    QuickEntityCreation& creation() { return *m_creation; }
    // The dialog's entry in the list of unsaved work, with its write action.
    WorkEntry* work() const { return m_work; }

    // "Ajouter une info" and "Lier un produit": open their dialogs; a saved one adds a line.
    void _addExtraInfo();
    void _addProduct();
    // "Créer l'entité".
    QCoro::Task<> _handleSave();
    // Closes the dialog, creating nothing more, once the user agrees to drop what is unsaved.
    void reject() override;

private:
    void _buildGeneralInfoSection(QVBoxLayout* layout);
    void _buildAddressFields(QVBoxLayout* layout);
    QWidget* _buildTextField(const QString& label, bool required, const QString& text = {});
    QWidget* _buildSubSectionTitle(const QString& title, const QIcon& icon);
    QString _getResourceType() const;
    bool _validate();
    Json _mainRow() const;
    void _showPendingLines();
    void _setSaving(bool saving);
    void _lockGeneralFields();
    bool _hasTypedWork() const;
    QString _descriptionName(const std::optional<QString>& alias) const;
    // Tells the user how a save ended, the dialog open or not.
    static void _tellOutcome(AppContainer* container, const QuickEntityCreation& creation,
        QuickEntityCreation::Result result, bool hadPendingRows);

    AppContainer* m_container;
    std::shared_ptr<QuickEntityCreation> m_creation;
    QMap<QString, QLineEdit*> m_fields;
    QMap<QString, QLabel*> m_errors;
    QList<QString> m_required;
    QComboBox* m_gender = nullptr;
    DateField* m_birthDate = nullptr;
    std::optional<QDate> m_birth;
    QVBoxLayout* m_infoLines = nullptr;
    QVBoxLayout* m_productLines = nullptr;
    QPushButton* m_addInfo = nullptr;
    QPushButton* m_addProduct = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_create = nullptr;
    QWidget* m_content = nullptr;
    bool m_saving = false;
    bool m_finished = false;
    TypedFields* m_typed;
    WorkEntry* m_work;
    UnsavedChangesQuestion* m_closeQuestion;
};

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

// Creates a client, company or product in one step, with any number of extra information rows
// and, for a client or a company, of linked products. The record is saved first, then the
// pending rows under its new id; the dialog closes once everything is saved. After a partial
// failure it stays open and a new "Créer l'entité" saves only what is still pending. Ctrl+S
// creates as "Créer l'entité" does; "Annuler", Escape or closing the window ask first while
// something typed or pending would be lost.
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
    // Null for a product.
    QPushButton* addProductButton() const { return m_addProduct; }
    bool isSaving() const { return m_saving; }
    const QuickEntityCreation& creation() const { return *m_creation; }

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
    TypedFields* m_typed;
    UnsavedChangesQuestion* m_closeQuestion;
};

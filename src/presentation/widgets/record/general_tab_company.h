#pragma once

#include "data/models/json.h"
#include "data/services/write_action.h"
#include "presentation/widgets/shared/record_sub_tab.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

class AppContainer;
class Company;
class CompanyEditForm;
class EditableSectionCard;
class GeneralTabOperations;
class InfoGrid;
class LinearProgressBar;
class QCheckBox;
class OwnerSections;
class QPushButton;
class RecordHeader;
class ReferenceDataNotifier;
class SectionListCard;
class ShowAllProductsButton;
class SubRecordActions;

// The general tab ("GÉNÉRALE") of a company's record view. It always shows the company that the
// tab's AppTab holds: the header (name, logo, active flag, record details) on the left; the
// actions "Rafraîchir" and "Désactiver" over the card "Informations de l'Entreprise" on the
// right; the switch "Afficher les éléments inactifs"; and the grid of the product lines, extra
// information, communications and addresses. The card saves the whole company to
// "person.company" with the keys its form edits, then reloads it silently. The form's texts and
// pending status are the tab's own: taken from the company when the tab is created and by
// "Annuler", never by saves or reloads. Right after it is built the company is reloaded silently.
class GeneralTabCompany : public RecordGeneralTab
{
    Q_OBJECT
public:
    // The four sections, in the grid's order.
    enum class Section { products, extraInfos, communications, addresses };

    GeneralTabCompany(AppContainer* container, std::shared_ptr<const Company> company,
        const QString& tabId, QWidget* parent = nullptr);

    void saveEditingCards() override;

    const std::shared_ptr<const Company>& company() const { return m_company; }
    GeneralTabOperations* operations() const { return m_operations; }
    RecordHeader* header() const { return m_header; }
    EditableSectionCard* companyCard() const { return m_card; }
    InfoGrid* detailsView() const { return m_details; }
    CompanyEditForm* editForm() const { return m_form; }
    SectionListCard* section(Section section) const
    {
        return m_sections.value(static_cast<int>(section));
    }
    QCheckBox* showInactiveSwitch() const { return m_showInactive; }
    SubRecordActions* subRecordActions() const { return m_actions; }
    ShowAllProductsButton* showAllProductsButton() const;
    QPushButton* refreshButton() const { return m_refresh; }
    QPushButton* deactivateButton() const { return m_deactivate; }

    // The company save: its JSON form with `keys` written over it, to "person.company". Success
    // reloads the company silently, writes the "UPDATE" activity row and sets the saved mark;
    // failure is told in red, or by the session warning, a save that the server did not confirm
    // in amber. It is sent through `write`, the card's action (write_action.h). Answers whether
    // it was saved; never throws.
    QCoro::Task<bool> updateCompany(Json keys, WriteAction write);
    // The card's save: the form's keys; false after a failure, so that the card stays in edit
    // mode with what was typed.
    QCoro::Task<bool> saveCompanyCard(WriteAction write);
    // "Désactiver": asks, then saves "is_deleted" 1.
    void deactivateCompany();
    // The card's "Annuler": the form from the tab's current company.
    void resetFields();

protected:
    // Shows the record that replaced the tab's, when it is of the tab's kind.
    void recordReplaced() override;

private:
    QWidget* _buildRightColumn();
    QWidget* _buildSections();
    void _render();
    void _renderDetails();
    void _renderSections();
    void _renderBusy();

    AppContainer* m_container;
    QString m_tabId;
    std::shared_ptr<const Company> m_company;
    ReferenceDataNotifier* m_referenceData;
    GeneralTabOperations* m_operations;
    SubRecordActions* m_actions = nullptr;
    LinearProgressBar* m_progress = nullptr;
    RecordHeader* m_header = nullptr;
    EditableSectionCard* m_card = nullptr;
    InfoGrid* m_details = nullptr;
    CompanyEditForm* m_form = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_deactivate = nullptr;
    QCheckBox* m_showInactive = nullptr;
    OwnerSections* m_ownerSections = nullptr;
    QList<SectionListCard*> m_sections;
};

#pragma once

#include "data/models/json.h"
#include "data/services/write_action.h"
#include "presentation/widgets/shared/record_sub_tab.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class AppContainer;
class Contact;
class ContactDetailsView;
class ContactSheetExport;
class ContactEditForm;
class ContactFormState;
class EditableSectionCard;
class GeneralTabOperations;
class InfoRow;
class LinearProgressBar;
class QCheckBox;
class OwnerSections;
class QPushButton;
class RecordHeader;
class ReferenceDataNotifier;
class SectionListCard;
class ShowAllProductsButton;
class SiteRoomChoices;
class SubRecordActions;

// The general tab ("GÉNÉRALE") of a contact's record view. It always shows the contact that the
// tab's AppTab holds: the header (name, photo, active flag, record details) over the card
// "Emplacement" on the left; the actions "Rafraîchir", "Export PDF", "Supprimer" over the card
// "Informations du Contact" on the right; the switch "Afficher les éléments inactifs"; and the
// grid of the six sub-record sections. The two cards save the whole contact to "person.contact"
// with the keys their forms edit; the tab's record then becomes what was sent (its relations and
// company links kept). The forms' texts and pending choices are the tab's own: taken from the
// contact when the tab is created and by each card's "Annuler", never by saves or reloads.
// Right after it is built (once the first frame is out) the contact is reloaded silently.
class GeneralTabClient : public RecordGeneralTab
{
    Q_OBJECT
public:
    // The six sections, in the grid's order.
    enum class Section { products, extraInfos, communications, addresses, relations, companies };

    GeneralTabClient(AppContainer* container, std::shared_ptr<const Contact> contact,
        const QString& tabId, QWidget* parent = nullptr);

    void saveEditingCards() override;

    const std::shared_ptr<const Contact>& contact() const { return m_contact; }
    const QString& tabId() const { return m_tabId; }
    // The reload, sub-record save and soft delete shared with the company tab; its busy flag is
    // the tab's.
    GeneralTabOperations* operations() const { return m_operations; }
    ContactFormState* formState() const { return m_formState; }
    RecordHeader* header() const { return m_header; }
    EditableSectionCard* contactCard() const { return m_contactCard; }
    EditableSectionCard* locationCard() const { return m_locationCard; }
    ContactDetailsView* detailsView() const { return m_details; }
    ContactEditForm* contactForm() const { return m_contactForm; }
    InfoRow* locationRow(const QString& label) const;
    SectionListCard* section(Section section) const
    {
        return m_sections.value(static_cast<int>(section));
    }
    QWidget* sectionGrid() const { return m_grid; }
    QCheckBox* showInactiveSwitch() const { return m_showInactive; }
    // The add and edit actions of the six sections.
    SubRecordActions* subRecordActions() const { return m_actions; }
    // The products section's button that flips between the favourite lines and all of them.
    ShowAllProductsButton* showAllProductsButton() const;
    QPushButton* refreshButton() const { return m_refresh; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* deleteButton() const { return m_delete; }

    // The action of "Export PDF"; the button is disabled while there is none.
    void setExportAction(std::function<void()> action);
    // The contact sheet export that "Export PDF" opens.
    ContactSheetExport* sheetExport() const { return m_sheetExport; }

    // The contact save: the contact's JSON form with `keys` written over it (and the pending
    // photo) to "person.contact"; success replaces the tab's record and is told in green,
    // failure through the failure reporter; a save that the server did not confirm reads the
    // record again before it is told. It is sent through `write`, the card's action
    // (write_action.h). Answers whether the server confirmed the save; never throws.
    QCoro::Task<bool> updateClient(Json keys, WriteAction write);
    // The cards' saves; false leaves the card in edit mode with what was typed.
    QCoro::Task<bool> saveContactCard(WriteAction write);
    QCoro::Task<bool> saveLocationCard(WriteAction write);
    // "Supprimer": asks, then saves "is_deleted" 1.
    QCoro::Task<> deactivateClient();
    // The cards' "Annuler": takes the pending choices from the tab's current contact again, with
    // the texts (the contact card, `withTexts`), or only the site and room (the location card),
    // so that the other card keeps what was typed in it.
    void resetFields(bool withTexts);

protected:
    // Shows the record that replaced the tab's, when it is of the tab's kind.
    void recordReplaced() override;

private:
    QWidget* _buildLeftColumn();
    // The card's typed values join the session's unsaved work as work of this tab.
    void _trackWork(EditableSectionCard* card);
    QWidget* _buildRightColumn();
    QWidget* _buildSections();
    void _render();
    void _renderSections();
    void _renderBusy();
    void _pickPhoto();

    AppContainer* m_container;
    QString m_tabId;
    std::shared_ptr<const Contact> m_contact;
    ReferenceDataNotifier* m_referenceData;
    GeneralTabOperations* m_operations;
    ContactFormState* m_formState;
    LinearProgressBar* m_progress = nullptr;
    RecordHeader* m_header = nullptr;
    EditableSectionCard* m_contactCard = nullptr;
    EditableSectionCard* m_locationCard = nullptr;
    ContactDetailsView* m_details = nullptr;
    ContactEditForm* m_contactForm = nullptr;
    SiteRoomChoices* m_locationForm = nullptr;
    InfoRow* m_locationSite = nullptr;
    InfoRow* m_locationLocal = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_delete = nullptr;
    std::function<void()> m_exportAction;
    QCheckBox* m_showInactive = nullptr;
    SubRecordActions* m_actions = nullptr;
    ContactSheetExport* m_sheetExport = nullptr;
    OwnerSections* m_ownerSections = nullptr;
    QWidget* m_grid = nullptr;
    QList<SectionListCard*> m_sections;
};

#pragma once

#include "data/models/json.h"
#include "data/services/write_action.h"
#include "presentation/widgets/shared/record_sub_tab.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class AppContainer;
class EditableSectionCard;
class GeneralTabOperations;
class InfoGrid;
class Item;
class LinearProgressBar;
class ProductEditForm;
class QPushButton;
class RecordHeader;
class SectionListCard;

// The general tab ("GÉNÉRALE") of a product's record view. It always shows the product that the
// tab's AppTab holds: the header (name, photo, reference and dates) on the left; "Rafraîchir"
// and the always disabled "Désactiver" over the card "Informations du Produit" on the right; and
// the active extra information, communications and addresses of the product, which can be
// deactivated (after a confirmation) but not added or edited here. The card saves the whole
// product to "product.item" with the keys its form edits, then reloads it silently. The form's
// texts are the tab's own: taken from the product when the tab is created and by "Annuler",
// never by saves or reloads; the selected warranty unit follows the product's unit whenever a
// new product brings another one. Right after it is built the product is reloaded silently.
class GeneralTabItem : public RecordGeneralTab
{
    Q_OBJECT
public:
    // The three sections, in the grid's order.
    enum class Section { extraInfos, communications, addresses };

    GeneralTabItem(AppContainer* container, std::shared_ptr<const Item> item, const QString& tabId,
        QWidget* parent = nullptr);

    void saveEditingCards() override;

    const std::shared_ptr<const Item>& item() const { return m_item; }
    GeneralTabOperations* operations() const { return m_operations; }
    RecordHeader* header() const { return m_header; }
    EditableSectionCard* productCard() const { return m_card; }
    InfoGrid* detailsView() const { return m_details; }
    ProductEditForm* editForm() const { return m_form; }
    SectionListCard* section(Section section) const
    {
        return m_sections.value(static_cast<int>(section));
    }
    QPushButton* refreshButton() const { return m_refresh; }
    QPushButton* deactivateButton() const { return m_deactivate; }

    // The product save: its JSON form with `keys` written over it, to "product.item". Success
    // reloads the product silently, writes the "UPDATE" activity row and sets the saved mark;
    // failure is told in red, or by the session warning, a save that the server did not confirm
    // in amber. It is sent through `write`, the card's action (write_action.h). Answers whether
    // it was saved; never throws.
    QCoro::Task<bool> updateItem(Json keys, WriteAction write);
    // The card's save: refuses, with an amber message, a price that is not a number; false
    // after a refusal or a failure, so that the card stays in edit mode with what was typed.
    QCoro::Task<bool> saveProductCard(WriteAction write);
    // The card's "Annuler": the form from the tab's current product.
    void resetFields();

protected:
    // Shows the record that replaced the tab's, when it is of the tab's kind.
    void recordReplaced() override;

private:
    QWidget* _buildSections();
    void _render();
    void _renderBusy();

    AppContainer* m_container;
    QString m_tabId;
    std::shared_ptr<const Item> m_item;
    GeneralTabOperations* m_operations;
    LinearProgressBar* m_progress = nullptr;
    RecordHeader* m_header = nullptr;
    EditableSectionCard* m_card = nullptr;
    InfoGrid* m_details = nullptr;
    ProductEditForm* m_form = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_deactivate = nullptr;
    QList<SectionListCard*> m_sections;
};

/*
 * Shows one product and lets its card be edited, working from m_item, a shared read-only snapshot.
 * The constructor builds the widgets, fills the form, renders once and queues a silent reload. A
 * save goes from the form through saveProductCard() and updateItem() to GeneralTabOperations,
 * which sends it and reads the product again. The new record comes back through recordReplaced(),
 * which swaps the snapshot and renders it. Rendering leaves the form alone, so typed text survives
 * a reload.
 */
#include "presentation/widgets/record/general_tab_item.h"

#include "config/themes/fixed_palette.h"
#include "data/models/item.h"
#include "data/models/response.h"
#include "data/platform/toast_host.h"
#include "data/providers/app_container.h"
#include "data/providers/busy_guard.h"
#include "data/providers/locale_notifier.h"
#include "data/providers/tab_notifier.h"
#include "data/services/api_service.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "presentation/kit/linear_progress_bar.h"
#include "presentation/widgets/record/editable_section_card.h"
#include "presentation/widgets/record/general_tab_frame.h"
#include "presentation/widgets/record/general_tab_operations.h"
#include "presentation/widgets/record/info_grid.h"
#include "presentation/widgets/record/info_row.h"
#include "presentation/widgets/record/product_edit_form.h"
#include "presentation/widgets/record/record_header.h"
#include "presentation/widgets/record/section_list_card.h"
#include "presentation/widgets/record/section_rows.h"
#include "presentation/widgets/record/warranty_units.h"
#include "utils/helper.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {
// In the grid's order (GeneralTabItem::Section).
const QList<GeneralTabFrame::SectionLook> sectionLooks {
    { "Infos Supplémentaires", AppIcon::Symbol::info },
    { "Communications", AppIcon::Symbol::phone },
    { "Adresses", AppIcon::Symbol::locationPin },
};

// In columns of two.
const QList<InfoGrid::Line> productDetailLines {
    { { { "Prix Vente", 1 }, { "Prix Achat", 1 } }, false },
    { { { "Garantie", 2 } }, true },
    { { { "Description", 2 } }, false },
};

// The three labels go by position with the reference, creation date and update date that _render()
// passes to show(); a change of order has to be made in both places.
const RecordHeader::Look headerLook { AppIcon::Symbol::inventory, false, false, QString(),
    { QStringLiteral("Référence"), QStringLiteral("Créé le"), QStringLiteral("Mis à jour") },
    false };

// Two decimals with a dot, whatever the language: 12.5 gives "12.50$", and an absent price gives
// "0.00$".
QString priceText(const std::optional<double>& price)
{
    return QString::number(price.value_or(0.0), 'f', 2) + QLatin1Char('$');
}

// An absent and an empty photo both answer nullopt. Each stored number becomes one byte, so 255 is
// written as 0xFF.
std::optional<QByteArray> photoOf(const Item& item)
{
    if (!item.bytePhotos || item.bytePhotos->isEmpty())
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve(item.bytePhotos->size());
    for (int byte : *item.bytePhotos)
        bytes.append(static_cast<char>(byte));
    return bytes;
}
} // namespace

// The base class copies the pointer before m_item moves it, so `item` is null in the body and the
// product has to be read through m_item.
GeneralTabItem::GeneralTabItem(AppContainer* container, std::shared_ptr<const Item> item,
    const QString& tabId, QWidget* parent)
    : RecordGeneralTab(item, parent)
    , m_container(container)
    , m_tabId(tabId)
    , m_item(std::move(item))
    , m_operations(new GeneralTabOperations(
          container, tabId, { QStringLiteral("product"), false, false, true }, this))
{
    AppLogger::info(QStringLiteral("initState _GeneralTabItemState"));
    m_header = new RecordHeader(headerLook);
    m_refresh = GeneralTabFrame::refreshButton(m_operations);
    m_deactivate = GeneralTabFrame::actionButton(
        QStringLiteral("Désactiver"), AppIcon::Symbol::deleteBin, FixedPalette::darkRed());
    // What it would do is not settled: it shows, always disabled.
    m_deactivate->setEnabled(false);
    m_card = new EditableSectionCard(QStringLiteral("Informations du Produit"),
        AppIcon::symbol(AppIcon::Symbol::info, FixedPalette::deepPurpleAccent()));
    m_details = new InfoGrid(productDetailLines, 2);
    m_card->setViewContent(m_details);
    m_form = new ProductEditForm(Helper::languageOf(m_container));
    connect(m_form, &ProductEditForm::edited, m_card, &EditableSectionCard::markTyped);
    m_card->setEditContent(m_form);
    // The label is worked out when it is asked for, so it names the product held at that moment
    // and not the one the tab opened with.
    m_card->setWork(
        m_container->unsavedWork(), [this] { return GeneralTabOperations::unsavedLabel(*m_item); },
        m_tabId);
    m_card->setOnSave([this](WriteAction write) { return saveProductCard(std::move(write)); });
    m_card->setOnCancel([this] { resetFields(); });
    QVBoxLayout* layout = GeneralTabFrame::build(this, m_header,
        GeneralTabFrame::actionsOver({ m_refresh, m_deactivate }, m_card), &m_progress);
    layout->addWidget(_buildSections());
    layout->addStretch();

    m_form->setTexts(ProductTexts::onOpen(*m_item));
    // The form works with the normalised unit code, while the details grid shows the unit as
    // stored.
    m_form->setUnit(WarrantyUnits::normalize(m_item->warrantyUnit));
    connect(m_operations->busy(), &NotifierBase::changed, this, &GeneralTabItem::_renderBusy);
    connect(
        container->currentLocaleProvider(), &NotifierBase::changed, this, &GeneralTabItem::_render);
    // The signals connected above report later changes only, so the first display is made by hand.
    // It has to follow the building of the frame and the sections: until then m_progress is null
    // and section() answers null.
    _render();
    _renderBusy();
    // The reload waits on a zero timer, so it starts once control is back in the event loop, and
    // the product passed in can be shown meanwhile.
    m_operations->reloadAfterFirstFrame();
}

QWidget* GeneralTabItem::_buildSections()
{
    QWidget* grid = GeneralTabFrame::sectionGrid(sectionLooks, &m_sections);
    // Records are neither added nor edited from here.
    for (SectionListCard* card : m_sections)
        card->addButton()->setToolTip(QString());
    return grid;
}

void GeneralTabItem::recordReplaced()
{
    // The cast gives null for a record of another kind, and the current product then stays on
    // show.
    auto item = std::dynamic_pointer_cast<const Item>(record());
    if (!item || item == m_item)
        return;
    // The old and new units are compared before m_item is replaced. When the stored unit is
    // unchanged the form is left alone, so a unit that the user has picked but not saved survives
    // a silent reload.
    if (item->warrantyUnit != m_item->warrantyUnit)
        m_form->setUnit(WarrantyUnits::normalize(item->warrantyUnit));
    m_item = std::move(item);
    _render();
}

void GeneralTabItem::saveEditingCards()
{
    // A card whose save is still running is skipped, so the same edit is not sent twice.
    if (m_card->isEditing() && !m_card->isSaving())
        runDetached(m_card->save(), QStringLiteral("GeneralTabItem::saveEditingCards"));
}

void GeneralTabItem::_render()
{
    const Item& item = *m_item;
    const QString language = Helper::languageOf(m_container);
    const QString name = item.getFullname();
    m_header->show({ name.isEmpty() ? QStringLiteral("Produit sans nom") : name, photoOf(item),
        true, QString(),
        { item.ref.value_or(QStringLiteral("---")), Helper::getStringFromDatetime(item.createDate),
            Helper::getStringFromDatetime(item.updateDate) } });
    // Rows are looked up by their label, so these texts have to match those in productDetailLines
    // exactly.
    m_details->row(QStringLiteral("Prix Vente"))
        ->setValue(priceText(item.priceUnitSell), FixedPalette::green());
    // A product without a buy price shows none: "0.00$" would be a price it does not have.
    m_details->row(QStringLiteral("Prix Achat"))
        ->setValue(
            item.priceUnitBuy ? priceText(item.priceUnitBuy) : QString(), FixedPalette::orange());
    // The unit as stored, not its normalised code.
    m_details->row(QStringLiteral("Garantie"))
        ->setValue(QString::number(item.warranty.value_or(0)) + QLatin1Char(' ')
            + Helper::getTraductionIn(item.warrantyUnit.value_or(QStringLiteral("s.o")), language));
    m_details->row(QStringLiteral("Description"))
        ->setValue(item.description.value_or(QStringLiteral("Aucune description")));

    // The row actions hold a guarded pointer, which turns null if the operations object is
    // destroyed before an action is chosen.
    const QPointer<GeneralTabOperations> operations(m_operations);
    SectionRows::Actions actions;
    actions.toggle = [operations](const MotherObject& row, const QString& table) {
        if (operations)
            runDetached(
                operations->deleteSubItem(row, table), QStringLiteral("GeneralTabItem::toggle"));
    };
    const SectionRows::Style style = SectionRows::Style::ofProduct();
    // Only the active records: none can be brought back from here.
    const SubRecordRowRule rule = [](const SubRecordRowData& row) { return !row.inactive; };
    using S = Section;
    section(S::extraInfos)
        ->setRows(SectionRows::extraInfos(item, nullptr, style, actions, language), rule);
    section(S::communications)
        ->setRows(SectionRows::communications(item, style, actions, language), rule);
    section(S::addresses)->setRows(SectionRows::addresses(item, style, actions), rule);
}

void GeneralTabItem::_renderBusy()
{
    const bool busy = m_operations->isBusy();
    m_progress->setVisible(busy);
    // A save marks the operations as busy too, so a manual refresh cannot be started while one is
    // running.
    m_refresh->setEnabled(!busy);
}

void GeneralTabItem::resetFields()
{
    // Reloads replace m_item without touching the texts, so cancelling can bring in values newer
    // than those the form was first filled with.
    m_form->setTexts(ProductTexts::onCancel(*m_item));
    m_form->setUnit(WarrantyUnits::normalize(m_item->warrantyUnit));
}

QCoro::Task<bool> GeneralTabItem::saveProductCard(WriteAction write)
{
    // No keys means that a price could not be read as a number. The save stops here and `write` is
    // not used.
    std::optional<Json> keys = m_form->texts().saveKeys(m_form->selectedUnit());
    if (!keys) {
        Helper::showToaster(ToasterColor::orange, QStringLiteral("Le prix doit être un nombre"));
        co_return false;
    }
    // A buy price the product does not have is written only when one is typed.
    if (!m_item->priceUnitBuy && keys->value("price_unit_buy", std::string()).empty())
        keys->erase("price_unit_buy");
    // When the buy price key was dropped, saveRecord() leaves that entry as the product's own JSON
    // has it. A product without a buy price and with the field left empty thus sends no empty text
    // for it, while a typed "12" is sent.
    co_return co_await updateItem(std::move(*keys), std::move(write));
}

QCoro::Task<bool> GeneralTabItem::updateItem(Json keys, WriteAction write)
{
    // The task shares ownership of the current product, so the save keeps its starting record even
    // if a reload replaces m_item meanwhile. Fields missing from `keys` are sent with that
    // record's values: with only "description" in `keys`, the prices go out as they were. The
    // answer is also false when the tab closes before the save ends.
    return m_operations->saveRecord(m_item, std::move(keys), QStringLiteral("product.item"),
        { QStringLiteral("Mise à jour des informations produit"), QStringLiteral("PRODUCT"),
            QStringLiteral("product") },
        std::move(write));
}

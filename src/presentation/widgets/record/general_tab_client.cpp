#include "presentation/widgets/record/general_tab_client.h"

#include "config/themes/record_palette.h"
#include "data/models/contact.h"
#include "data/models/response.h"
#include "data/providers/app_container.h"
#include "data/providers/busy_guard.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/tab_notifier.h"
#include "data/services/api_service.h"
#include "data/services/app_exception.h"
#include "data/services/detached_task.h"
#include "data/services/toast_host.h"
#include "presentation/widgets/linear_progress_bar.h"
#include "presentation/widgets/record/contact_details_view.h"
#include "presentation/widgets/record/contact_display.h"
#include "presentation/widgets/record/contact_edit_form.h"
#include "presentation/widgets/record/contact_form_state.h"
#include "presentation/widgets/record/contact_header.h"
#include "presentation/widgets/record/contact_section_rows.h"
#include "presentation/widgets/record/contact_sheet_export.h"
#include "presentation/widgets/record/editable_section_card.h"
#include "presentation/widgets/record/general_tab_operations.h"
#include "presentation/widgets/record/info_row.h"
#include "presentation/widgets/record/record_icons.h"
#include "presentation/widgets/record/section_divider.h"
#include "presentation/widgets/record/section_grid_layout.h"
#include "presentation/widgets/record/section_list_card.h"
#include "presentation/widgets/record/site_room_choices.h"
#include "presentation/widgets/record/sub_record_actions.h"
#include "presentation/widgets/record/sub_record_owner.h"
#include "utils/app_logger.h"
#include "utils/helper.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {
QPushButton* actionButton(
    const QString& text, RecordIcons::Kind icon, const QColor& color, QWidget* parent)
{
    auto* button = new QPushButton(RecordIcons::icon(icon, Qt::white, 18), text, parent);
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, color);
    palette.setColor(QPalette::ButtonText, Qt::white);
    button->setPalette(palette);
    button->setMinimumHeight(36);
    return button;
}

struct SectionLook
{
    const char* title;
    RecordIcons::Kind icon;
};

// In the grid's order (GeneralTabClient::Section).
const SectionLook sectionLooks[] = {
    { "Produits / Services", RecordIcons::Kind::inventory },
    { "Infos Supplémentaires", RecordIcons::Kind::info },
    { "Communications", RecordIcons::Kind::phone },
    { "Adresses", RecordIcons::Kind::locationPin },
    { "Relations", RecordIcons::Kind::people },
    { "Compagnies", RecordIcons::Kind::business },
};
} // namespace

GeneralTabClient::GeneralTabClient(AppContainer* container, std::shared_ptr<const Contact> contact,
    const QString& tabId, QWidget* parent)
    : RecordGeneralTab(parent)
    , m_container(container)
    , m_tabId(tabId)
    , m_contact(std::move(contact))
    , m_referenceData(container->records()->referenceDataNotifierProvider())
    , m_operations(new GeneralTabOperations(container, tabId, { QStringLiteral("person") }, this))
    , m_formState(new ContactFormState(*m_contact, this))
{
    m_actions = new SubRecordActions(
        container, m_operations,
        [this] { return SubRecordOwner::ofContact(*m_contact, [this] { _markDirty(); }); }, this);
    AppLogger::info(QStringLiteral("initState _GeneralTabClientState"));
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 16, 24, 24);
    layout->setSpacing(24);
    m_progress
        = new LinearProgressBar(RecordPalette::white(10), RecordPalette::blueAccent(), content);
    m_progress->setFixedHeight(4);
    layout->addWidget(m_progress);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(24);
    columns->addWidget(_buildLeftColumn(), 3, Qt::AlignTop);
    columns->addWidget(_buildRightColumn(), 7, Qt::AlignTop);
    layout->addLayout(columns);
    layout->addWidget(_buildSwitchRow());
    layout->addWidget(_buildSections());
    layout->addStretch();

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    m_contactForm->setTexts(ContactTexts::of(*m_contact));
    connect(m_referenceData, &NotifierBase::changed, this, [this] {
        m_contactForm->refreshChoices();
        m_locationForm->refresh();
        _render();
    });
    connect(m_operations->busy(), &NotifierBase::changed, this, &GeneralTabClient::_renderBusy);
    m_sheetExport = new ContactSheetExport(
        container, m_operations, [this] { return m_contact; }, this);
    setExportAction([this] { m_sheetExport->showExportPdfDialog(); });
    _render();
    _renderBusy();
    // After the first frame: the record the tab was opened with is shown first.
    QTimer::singleShot(0, this, [this] {
        runDetached(m_operations->reload(false), QStringLiteral("GeneralTabClient::firstReload"));
    });
}

QWidget* GeneralTabClient::_buildLeftColumn()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    m_header = new ContactHeader(column);
    connect(m_header, &ContactHeader::pickPhotoRequested, this,
        [this] { runDetached(_pickPhoto(), QStringLiteral("GeneralTabClient::pickPhoto")); });
    layout->addWidget(m_header);

    m_locationCard = new EditableSectionCard(QStringLiteral("Emplacement"),
        RecordIcons::icon(RecordIcons::Kind::locationPin, RecordPalette::deepPurpleAccent()),
        column);
    auto* view = new QWidget;
    auto* viewLayout = new QVBoxLayout(view);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    m_locationSite = new InfoRow(QStringLiteral("Site"), QString(), view);
    m_locationLocal = new InfoRow(QStringLiteral("Local"), QString(), view);
    viewLayout->addWidget(m_locationSite);
    viewLayout->addWidget(newSectionDivider(view));
    viewLayout->addWidget(m_locationLocal);
    m_locationCard->setViewContent(view);
    m_locationForm = new SiteRoomChoices(m_formState, m_referenceData, Qt::Vertical);
    connect(m_locationForm, &SiteRoomChoices::edited, this, &GeneralTabClient::_markDirty);
    m_locationCard->setEditContent(m_locationForm);
    m_locationCard->setOnSave([this] { return saveLocationCard(); });
    m_locationCard->setOnCancel([this] { resetFields(false); });
    layout->addWidget(m_locationCard);
    return column;
}

QWidget* GeneralTabClient::_buildRightColumn()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    m_refresh = actionButton(QStringLiteral("Rafraîchir"), RecordIcons::Kind::refresh,
        RecordPalette::blueAccent(), column);
    m_export = actionButton(
        QStringLiteral("Export PDF"), RecordIcons::Kind::pdf, RecordPalette::orange(), column);
    m_delete = actionButton(QStringLiteral("Supprimer"), RecordIcons::Kind::deleteBin,
        RecordPalette::darkRed(), column);
    for (QPushButton* button : { m_refresh, m_export, m_delete })
        actions->addWidget(button);
    connect(m_refresh, &QPushButton::clicked, this, [this] {
        runDetached(m_operations->reload(true), QStringLiteral("GeneralTabClient::refresh"));
    });
    connect(m_export, &QPushButton::clicked, this, [this] {
        if (m_exportAction)
            m_exportAction();
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        runDetached(deactivateClient(), QStringLiteral("GeneralTabClient::deactivate"));
    });
    layout->addLayout(actions);

    m_contactCard = new EditableSectionCard(QStringLiteral("Informations du Contact"),
        RecordIcons::icon(RecordIcons::Kind::person, RecordPalette::deepPurpleAccent()), column);
    m_details = new ContactDetailsView;
    m_contactCard->setViewContent(m_details);
    m_contactForm = new ContactEditForm(m_formState, m_referenceData);
    connect(m_contactForm, &ContactEditForm::edited, this, &GeneralTabClient::_markDirty);
    m_contactCard->setEditContent(m_contactForm);
    m_contactCard->setOnSave([this] { return saveContactCard(); });
    m_contactCard->setOnCancel([this] { resetFields(true); });
    layout->addWidget(m_contactCard);
    return column;
}

QWidget* GeneralTabClient::_buildSwitchRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    m_showInactive = new QCheckBox(QStringLiteral("Afficher les éléments inactifs"), row);
    connect(m_showInactive, &QCheckBox::toggled, this, &GeneralTabClient::_renderSections);
    layout->addWidget(m_showInactive);
    return row;
}

QWidget* GeneralTabClient::_buildSections()
{
    m_grid = new QWidget;
    auto* grid = new SectionGridLayout(m_grid);
    for (const SectionLook& look : sectionLooks) {
        auto* card = new SectionListCard(QString::fromUtf8(look.title),
            RecordIcons::icon(look.icon, RecordPalette::deepPurpleAccent()), m_grid);
        grid->addWidget(card);
        m_sections.append(card);
    }
    using S = Section;
    SubRecordActions* actions = m_actions;
    section(S::products)->setAddAction([actions] { actions->addProductLine(); });
    section(S::extraInfos)->setAddAction([actions] { actions->addExtraInfo(); });
    section(S::communications)->setAddAction([actions] { actions->addCommunication(); });
    section(S::addresses)->setAddAction([actions] { actions->addAddress(); });
    section(S::relations)->setAddAction([actions] { actions->addRelation(); });
    section(S::companies)->setAddAction([actions] { actions->addCompanyLink(); });
    m_showAllProducts = new QPushButton;
    m_showAllProducts->setFlat(true);
    m_showAllProducts->setFixedSize(28, 28);
    connect(m_showAllProducts, &QPushButton::clicked, this, [this] {
        m_showAllProductLines = !m_showAllProductLines;
        _renderShowAllProducts();
        _renderSections();
    });
    section(S::products)->setExtraAction(m_showAllProducts);
    _renderShowAllProducts();
    return m_grid;
}

InfoRow* GeneralTabClient::locationRow(const QString& label) const
{
    return label == QLatin1String("Site") ? m_locationSite
        : label == QLatin1String("Local") ? m_locationLocal
                                          : nullptr;
}

void GeneralTabClient::setExportAction(std::function<void()> action)
{
    m_exportAction = std::move(action);
    _renderBusy();
}

void GeneralTabClient::setRecord(std::shared_ptr<const Entity> record)
{
    auto contact = std::dynamic_pointer_cast<const Contact>(record);
    if (!contact || contact == m_contact)
        return;
    m_contact = std::move(contact);
    _render();
}

void GeneralTabClient::saveEditingCards()
{
    for (EditableSectionCard* card : { m_contactCard, m_locationCard }) {
        if (card->isEditing() && !card->isSaving())
            runDetached(card->save(), QStringLiteral("GeneralTabClient::saveEditingCards"));
    }
}

void GeneralTabClient::_render()
{
    const Contact& contact = *m_contact;
    m_header->show(contact, m_referenceData);
    m_details->show(contact, m_referenceData);
    m_locationSite->setValue(ContactDisplay::siteName(contact, m_referenceData));
    m_locationLocal->setValue(ContactDisplay::localName(contact, m_referenceData));
    _renderSections();
}

void GeneralTabClient::_renderSections()
{
    const Contact& contact = *m_contact;
    const QPointer<GeneralTabOperations> operations(m_operations);
    const QPointer<SubRecordActions> editor(m_actions);
    ContactSectionRows::Actions actions;
    actions.toggle = [operations](const MotherObject& row, const QString& table) {
        if (operations)
            runDetached(
                operations->deleteSubItem(row, table), QStringLiteral("GeneralTabClient::toggle"));
    };
    actions.edit = [editor](const MotherObject& row) {
        if (editor)
            editor->edit(row);
    };
    const bool showInactive = m_showInactive->isChecked();
    const SubRecordRowRule rule
        = [showInactive](const SubRecordRowData& row) { return showInactive || !row.inactive; };
    using S = Section;
    section(S::products)
        ->setRows(ContactSectionRows::productLines(contact, m_showAllProductLines, actions), rule);
    section(S::extraInfos)
        ->setRows(ContactSectionRows::extraInfos(contact, m_referenceData, actions), rule);
    section(S::communications)->setRows(ContactSectionRows::communications(contact, actions), rule);
    section(S::addresses)->setRows(ContactSectionRows::addresses(contact, actions), rule);
    section(S::relations)->setRows(ContactSectionRows::relations(contact, actions), rule);
    section(S::companies)->setRows(ContactSectionRows::companies(contact, actions), rule);
}

void GeneralTabClient::_renderShowAllProducts()
{
    m_showAllProducts->setIcon(m_showAllProductLines
            ? RecordIcons::icon(RecordIcons::Kind::starFilled, RecordPalette::amber(), 18)
            : RecordIcons::icon(RecordIcons::Kind::eye, RecordPalette::white(70), 18));
    m_showAllProducts->setToolTip(m_showAllProductLines
            ? QStringLiteral("Voir seulement les favoris")
            : QStringLiteral("Voir tous les produits"));
}

void GeneralTabClient::_renderBusy()
{
    const bool busy = m_operations->isBusy();
    m_progress->setVisible(busy);
    m_refresh->setEnabled(!busy);
    m_export->setEnabled(!busy && bool(m_exportAction));
    m_delete->setEnabled(!busy);
}

void GeneralTabClient::_markDirty()
{
    TabNotifier* tabs = m_container->tabProvider();
    const int index = tabs->state().indexOf(m_tabId);
    if (index >= 0 && !tabs->state().openedTabs[index].generalDirty)
        tabs->updateGeneralDirty(m_tabId, true);
}

void GeneralTabClient::resetFields(bool withTexts)
{
    m_container->tabProvider()->updateGeneralDirty(m_tabId, false);
    if (withTexts)
        m_contactForm->setTexts(ContactTexts::of(*m_contact));
    m_formState->resetSelections(*m_contact);
}

QCoro::Task<> GeneralTabClient::saveContactCard()
{
    return updateClient(ContactSaveKeys::contactCard(
        m_contactForm->texts(), m_formState->selections(), m_referenceData));
}

QCoro::Task<> GeneralTabClient::saveLocationCard()
{
    return updateClient(ContactSaveKeys::location(m_formState->selections(), m_referenceData));
}

QCoro::Task<> GeneralTabClient::deactivateClient()
{
    const QPointer<GeneralTabClient> self(this);
    const bool confirmed = co_await Helper::showConfirmationDialog(this,
        QStringLiteral("Voulez-vous désactiver le client?"),
        QStringLiteral("Supprimer le dossier?"));
    if (!confirmed || !self)
        co_return;
    Json keys = Json::object();
    keys["is_deleted"] = 1;
    co_await self->updateClient(std::move(keys));
}

QCoro::Task<> GeneralTabClient::updateClient(Json keys)
{
    const QPointer<GeneralTabClient> self(this);
    BusyGuard busy(m_operations->busy());
    m_operations->beginRecordSave();
    // Everything the save needs is taken now: the tab may close while it runs.
    const std::shared_ptr<const Contact> before = m_contact;
    const QString tabId = m_tabId;
    TabNotifier* tabs = m_container->tabProvider();
    ApiService* api = m_container->apiServiceProvider();
    const Json object = ContactSaveKeys::saveObject(*before, keys, m_formState->photo());
    try {
        const Response response
            = co_await api->saveMap(object, before->idClient, QStringLiteral("person.contact"));
        if (!self)
            co_return;
        if (!response.success) {
            Helper::showToaster(ToasterColor::red, QStringLiteral("Erreur à la sauvegarde !"));
            co_return;
        }
        auto saved = std::make_shared<Contact>(Contact::fromJson(object));
        // The contact's writer leaves its links out: the saved contact keeps the shown ones.
        saved->lstRelation = before->lstRelation;
        saved->lstContactCompany = before->lstContactCompany;
        tabs->updateTab(tabId, saved);
        runDetached(
            api->logActivity(QStringLiteral("UPDATE"),
                QStringLiteral("Mise à jour des informations de base"), before->id.value_or(0),
                QStringLiteral("CONTACT"), QStringLiteral("person"), before->getFullname()),
            QStringLiteral("GeneralTabClient::logActivity"));
        runDetached(
            tabs->triggerSaveSuccess(tabId, true), QStringLiteral("GeneralTabClient::saved"));
        Helper::showToaster(ToasterColor::green, QStringLiteral("Enregistré avec succès !"));
    } catch (const std::exception& error) {
        const QString text = exceptionText(error);
        AppLogger::error(text);
        if (self)
            self->m_operations->reportFailure(text, QStringLiteral("Erreur : "));
    }
}

QCoro::Task<> GeneralTabClient::_pickPhoto()
{
    const QPointer<GeneralTabClient> self(this);
    const std::optional<QByteArray> picked = co_await Helper::pickImage();
    if (self && picked)
        self->m_formState->setPhoto(*picked);
}

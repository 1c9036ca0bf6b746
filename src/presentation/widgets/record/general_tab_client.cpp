/*
 * Builds a contact's tab and keeps three things in step: the held contact, the widgets that show
 * it, and the texts and choices being edited. A new contact arrives through recordReplaced(),
 * which redraws the shown values and leaves the forms alone. Both cards and the deactivate button
 * end in updateClient(), which sends the whole contact with some keys replaced and then makes the
 * sent object the tab's record. Construction order matters, because the render methods use widgets
 * that the builders create.
 */
#include "presentation/widgets/record/general_tab_client.h"

#include "config/themes/fixed_palette.h"
#include "data/models/contact.h"
#include "data/models/response.h"
#include "data/platform/toast_host.h"
#include "data/providers/app_container.h"
#include "data/providers/busy_guard.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/locale_notifier.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/tab_notifier.h"
#include "data/services/api_service.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "data/services/request_failure.h"
#include "data/services/run_for.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/linear_progress_bar.h"
#include "presentation/kit/section_grid_layout.h"
#include "presentation/widgets/record/contact_details_view.h"
#include "presentation/widgets/record/contact_display.h"
#include "presentation/widgets/record/contact_edit_form.h"
#include "presentation/widgets/record/contact_form_state.h"
#include "presentation/widgets/record/contact_sheet_export.h"
#include "presentation/widgets/record/editable_section_card.h"
#include "presentation/widgets/record/general_tab_frame.h"
#include "presentation/widgets/record/general_tab_operations.h"
#include "presentation/widgets/record/info_row.h"
#include "presentation/widgets/record/owner_sections.h"
#include "presentation/widgets/record/record_display.h"
#include "presentation/widgets/record/record_header.h"
#include "presentation/widgets/record/section_divider.h"
#include "presentation/widgets/record/section_list_card.h"
#include "presentation/widgets/record/section_rows.h"
#include "presentation/widgets/record/show_all_products_button.h"
#include "presentation/widgets/record/site_room_choices.h"
#include "presentation/widgets/record/sub_record_actions.h"
#include "presentation/widgets/record/sub_record_owner.h"
#include "utils/helper.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {
// After the owner's four sections, in the grid's order (GeneralTabClient::Section).
const QList<GeneralTabFrame::SectionLook> contactLooks {
    { "Relations", AppIcon::Symbol::people },
    { "Compagnies", AppIcon::Symbol::business },
};
} // namespace

// The base class gets a copy of the pointer before it is moved into m_contact. The form state
// reads *m_contact because `contact` is empty by then, so m_contact must stay declared ahead of
// m_formState.
GeneralTabClient::GeneralTabClient(AppContainer* container, std::shared_ptr<const Contact> contact,
    const QString& tabId, QWidget* parent)
    : RecordGeneralTab(contact, parent)
    , m_container(container)
    , m_tabId(tabId)
    , m_contact(std::move(contact))
    , m_referenceData(container->records()->referenceDataNotifierProvider())
    , m_operations(new GeneralTabOperations(container, tabId, { QStringLiteral("person") }, this))
    , m_formState(new ContactFormState(*m_contact, this))
{
    // The owner is given as a function, so it is built from the contact held at the time of the
    // call and not from the one the tab opened with. The inner lambda reads m_actions only when it
    // runs, after this assignment. _buildSections() needs m_actions, so this comes first.
    m_actions = new SubRecordActions(
        container, m_operations,
        [this] {
            return SubRecordOwner::ofContact(*m_contact, [this] { m_actions->markTyped(); });
        },
        this);
    AppLogger::info(QStringLiteral("initState _GeneralTabClientState"));
    // Both builders are arguments of one call, so C++ does not fix which runs first. Neither may
    // use a member that the other sets.
    QVBoxLayout* layout
        = GeneralTabFrame::build(this, _buildLeftColumn(), _buildRightColumn(), &m_progress);
    // Creates m_showInactive, which _renderSections() reads without a null check, so it must exist
    // before the first render.
    layout->addWidget(GeneralTabFrame::inactiveSwitchRow(&m_showInactive));
    connect(m_showInactive, &QCheckBox::toggled, this, &GeneralTabClient::_renderSections);
    layout->addWidget(_buildSections());
    layout->addStretch();

    m_contactForm->setTexts(ContactTexts::of(*m_contact));
    // New reference rows or a new language: the choices and the shown texts follow, the typed
    // text stays.
    const auto refresh = [this] {
        m_contactForm->refreshChoices();
        m_locationForm->refresh();
        _render();
    };
    // Neither signal leads to setTexts(), which would overwrite what is being typed.
    connect(m_referenceData, &NotifierBase::changed, this, refresh);
    connect(container->currentLocaleProvider(), &NotifierBase::changed, this, refresh);
    connect(m_operations->busy(), &NotifierBase::changed, this, &GeneralTabClient::_renderBusy);
    // Takes a getter and not the contact itself, because m_contact is replaced after a save or a
    // reload and the export should use the current one.
    m_sheetExport = new ContactSheetExport(
        container, m_operations, [this] { return m_contact; }, this);
    // This also runs _renderBusy(), which touches the progress bar and the three buttons, so it
    // must come after GeneralTabFrame::build().
    setExportAction([this] { m_sheetExport->showExportPdfDialog(); });
    _render();
    _renderBusy();
    m_operations->reloadAfterFirstFrame();
}

// Makes the header and the location card. The card has two faces: a read-only view, whose rows
// _render() fills, and a form that works on the shared m_formState, so its choices are still there
// when a save gathers them.
QWidget* GeneralTabClient::_buildLeftColumn()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    m_header = new RecordHeader(RecordHeader::ownerLook(AppIcon::Symbol::person), column);
    connect(m_header, &RecordHeader::pickPhotoRequested, this, &GeneralTabClient::_pickPhoto);
    layout->addWidget(m_header);

    m_locationCard = new EditableSectionCard(QStringLiteral("Emplacement"),
        AppIcon::symbol(AppIcon::Symbol::locationPin, FixedPalette::deepPurpleAccent()), column);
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
    connect(
        m_locationForm, &SiteRoomChoices::edited, m_locationCard, &EditableSectionCard::markTyped);
    m_locationCard->setEditContent(m_locationForm);
    _trackWork(m_locationCard);
    m_locationCard->setOnSave(
        [this](WriteAction write) { return saveLocationCard(std::move(write)); });
    // Passing false limits the reset to the site and room. Passing true here would also discard
    // what is typed in the contact card.
    m_locationCard->setOnCancel([this] { resetFields(false); });
    layout->addWidget(m_locationCard);
    return column;
}

// Makes the three action buttons and the contact card under them. Their enabled state is left to
// _renderBusy(), which the constructor runs once everything is built.
QWidget* GeneralTabClient::_buildRightColumn()
{
    m_refresh = GeneralTabFrame::refreshButton(m_operations);
    m_export = GeneralTabFrame::actionButton(
        QStringLiteral("Export PDF"), AppIcon::Symbol::pdf, FixedPalette::orange());
    m_delete = GeneralTabFrame::actionButton(
        QStringLiteral("Supprimer"), AppIcon::Symbol::deleteBin, FixedPalette::darkRed());
    // The action is looked up at the click, so one set later through setExportAction() takes
    // effect without a new connection. The test is needed because calling an empty std::function
    // throws.
    connect(m_export, &QPushButton::clicked, this, [this] {
        if (m_exportAction)
            m_exportAction();
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        runDetached(deactivateClient(), QStringLiteral("GeneralTabClient::deactivate"));
    });

    m_contactCard = new EditableSectionCard(QStringLiteral("Informations du Contact"),
        AppIcon::symbol(AppIcon::Symbol::person, FixedPalette::deepPurpleAccent()));
    m_details = new ContactDetailsView;
    m_contactCard->setViewContent(m_details);
    m_contactForm
        = new ContactEditForm(m_formState, m_referenceData, m_container->currentLocaleProvider());
    connect(
        m_contactForm, &ContactEditForm::edited, m_contactCard, &EditableSectionCard::markTyped);
    m_contactCard->setEditContent(m_contactForm);
    _trackWork(m_contactCard);
    m_contactCard->setOnSave(
        [this](WriteAction write) { return saveContactCard(std::move(write)); });
    m_contactCard->setOnCancel([this] { resetFields(true); });
    return GeneralTabFrame::actionsOver({ m_refresh, m_export, m_delete }, m_contactCard);
}

QWidget* GeneralTabClient::_buildSections()
{
    // The order of the looks must match the Section enum, since section() uses the enum's number
    // as an index into m_sections. For example, relations is 4 and so must be the fifth look. The
    // call also fills m_sections, so section() gives null before it.
    m_grid = GeneralTabFrame::sectionGrid(OwnerSections::looks() + contactLooks, &m_sections);
    using Kind = Section;
    SubRecordActions* actions = m_actions;
    section(Kind::relations)->setAddAction([actions] { actions->addRelation(); });
    section(Kind::companies)->setAddAction([actions] { actions->addCompanyLink(); });
    m_ownerSections = new OwnerSections(
        m_sections, actions, m_referenceData, SectionRows::Style::ofContact(), this);
    connect(
        m_ownerSections, &OwnerSections::showAllFlipped, this, &GeneralTabClient::_renderSections);
    return m_grid;
}

// The label is a function, so it follows the contact if the name changes while the card is being
// edited.
void GeneralTabClient::_trackWork(EditableSectionCard* card)
{
    card->setWork(
        m_container->unsavedWork(),
        [this] { return GeneralTabOperations::unsavedLabel(*m_contact); }, m_tabId);
}

// Matches the exact label texts given to the two rows in _buildLeftColumn(). Any other label gives
// null, which the caller has to expect.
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

ShowAllProductsButton* GeneralTabClient::showAllProductsButton() const
{
    return m_ownerSections->showAllButton();
}

// Takes over the base class's new record. The comparison is by pointer: the same object is
// ignored, while a new object with equal contents is still drawn. The forms are not reset, so
// typed text survives a reload that ends here.
void GeneralTabClient::recordReplaced()
{
    auto contact = std::dynamic_pointer_cast<const Contact>(record());
    if (!contact || contact == m_contact)
        return;
    m_contact = std::move(contact);
    _render();
}

// Starts a save for each card in edit mode and returns without waiting for the answers. A card
// that is already saving is skipped, so its work is not sent a second time.
void GeneralTabClient::saveEditingCards()
{
    for (EditableSectionCard* card : { m_contactCard, m_locationCard }) {
        if (card->isEditing() && !card->isSaving())
            runDetached(card->save(), QStringLiteral("GeneralTabClient::saveEditingCards"));
    }
}

// Redraws everything that is read from the contact, in the header, both cards' views and the
// sections. It does not touch the forms, so it can run while a card is being edited.
void GeneralTabClient::_render()
{
    const Contact& contact = *m_contact;
    // Only 0 counts as active; a contact saved with is_deleted 1 is shown as "Client Inactif".
    const bool active = contact.isDeleted == 0;
    m_header->show({ contact.getFullname(), contact.bytePhotos, active,
        active ? QStringLiteral("Client Actif") : QStringLiteral("Client Inactif"),
        RecordDisplay::recordDetails(contact, m_referenceData) });
    m_details->show(contact, m_referenceData, Helper::languageOf(m_container));
    m_locationSite->setValue(ContactDisplay::siteName(contact, m_referenceData));
    m_locationLocal->setValue(ContactDisplay::localName(contact, m_referenceData));
    _renderSections();
}

void GeneralTabClient::_renderSections()
{
    const Contact& contact = *m_contact;
    const SectionRows::Actions actions = m_actions->rowActions();
    const bool showInactive = m_showInactive->isChecked();
    // The switch's state is copied into the rule, so a rule already handed out does not follow the
    // switch. That is why each toggle renders the sections again. With the switch off an inactive
    // row fails the rule; with it on, every row passes.
    const SubRecordRowRule rule
        = [showInactive](const SubRecordRowData& row) { return showInactive || !row.inactive; };
    using Kind = Section;
    m_ownerSections->render(contact, rule, Helper::languageOf(m_container));
    section(Kind::relations)->setRows(SectionRows::relations(contact, actions), rule);
    section(Kind::companies)->setRows(SectionRows::companies(contact, actions), rule);
}

// Runs on each change of the busy flag and whenever the export action changes. Export needs both
// an idle tab and an action, while the other two buttons need only an idle tab.
void GeneralTabClient::_renderBusy()
{
    const bool busy = m_operations->isBusy();
    m_progress->setVisible(busy);
    m_refresh->setEnabled(!busy);
    m_export->setEnabled(!busy && bool(m_exportAction));
    m_delete->setEnabled(!busy);
}

void GeneralTabClient::resetFields(bool withTexts)
{
    if (!withTexts) {
        // The location card's own choices: the contact card's typed work is not its to drop.
        m_formState->resetLocation(*m_contact);
        return;
    }
    m_contactForm->setTexts(ContactTexts::of(*m_contact));
    m_formState->resetSelections(*m_contact);
}

// The keys are gathered from the form at the call, so text typed while the save runs is not part
// of it. The task returned is updateClient()'s own.
QCoro::Task<bool> GeneralTabClient::saveContactCard(WriteAction write)
{
    return updateClient(ContactSaveKeys::contactCard(
                            m_contactForm->texts(), m_formState->selections(), m_referenceData),
        std::move(write));
}

QCoro::Task<bool> GeneralTabClient::saveLocationCard(WriteAction write)
{
    return updateClient(
        ContactSaveKeys::location(m_formState->selections(), m_referenceData), std::move(write));
}

// Sends the single key is_deleted, so the rest comes from the held contact and text still being
// typed in the cards is not saved along with it.
QCoro::Task<> GeneralTabClient::deactivateClient()
{
    // The tab can be closed while the dialog is open. The pointer then turns null, and nothing may
    // be used through `this` after the await.
    const QPointer<GeneralTabClient> self(this);
    const bool confirmed = co_await Helper::showConfirmationDialog(this,
        QStringLiteral("Voulez-vous désactiver le client?"),
        QStringLiteral("Supprimer le dossier?"));
    if (!confirmed || !self)
        co_return;
    Json keys = Json::object();
    keys["is_deleted"] = 1;
    // A switch is made once from its button: choosing it again is another switch.
    co_await self->updateClient(std::move(keys), WriteAction());
}

QCoro::Task<bool> GeneralTabClient::updateClient(Json keys, WriteAction write)
{
    const QPointer<GeneralTabClient> self(this);
    // Lives in the coroutine's frame, so the tab stays busy until the coroutine ends, including
    // the reload after an unconfirmed save.
    BusyGuard busy(m_operations->busy());
    m_operations->beginRecordSave();
    // Everything the save needs is taken now: the tab may close while it runs.
    const std::shared_ptr<const Contact> before = m_contact;
    const QString tabId = m_tabId;
    TabNotifier* tabs = m_container->tabProvider();
    ApiService* api = m_container->apiServiceProvider();
    FailureReporter* reporter = m_container->failureReporter();
    // This one object serves both ends: it is sent, with the stored id applied, and after success
    // it is parsed back into the tab's record. The pending photo goes into it whichever card is
    // saved.
    const Json object = ContactSaveKeys::saveObject(*before, keys, m_formState->photo());
    const QString unsaved = GeneralTabOperations::unsavedLabel(*before);
    // Made before the await: a lambda made inside an awaited call is destroyed twice by the
    // compiler we build with.
    const RowWrite::BuildRow build
        = [object](std::optional<int> storedId) { return RowWrite::withId(object, storedId); };
    const RowWrite::Result result = co_await RowWrite::save(
        api, std::move(write), QStringLiteral("person.contact"), before->idClient, build);
    if (!result.saved()) {
        // The server may have stored it: the record shows what is stored before the user is
        // told.
        const bool readAgain = self && GeneralTabOperations::readsAgainFirst(result);
        // The answer is kept in a variable because `self` has to be tested again below: the tab
        // may close during the reload, and then there is nobody left to tell.
        if (readAgain)
            co_await self->m_operations->reload(false);
        if (self)
            self->m_operations->tellUnsaved(
                result, QStringLiteral("Erreur à la sauvegarde !"), unsaved);
        co_return false;
    }
    // Saved after all, whichever card sent it: off the list of what a refused session left.
    reporter->resolved(unsaved);
    // Kept non-const just long enough to put the links back. They must be in place before
    // updateTab() hands the contact out, or the relations and companies sections would be drawn
    // empty.
    auto saved = std::make_shared<Contact>(Contact::fromJson(object));
    // The contact's writer leaves its links out: the saved contact keeps the shown ones.
    saved->lstRelation = before->lstRelation;
    saved->lstContactCompany = before->lstContactCompany;
    // From here on only the locals taken before the await are used, not members. The tab's widget
    // may be gone by now, and the record is still replaced through its id.
    tabs->updateTab(tabId, saved);
    // Detached, so the save's answer does not wait for the log entry. A contact without an id is
    // logged as 0.
    runDetached(api->logActivity(QStringLiteral("UPDATE"),
                    QStringLiteral("Mise à jour des informations de base"), before->id.value_or(0),
                    QStringLiteral("CONTACT"), QStringLiteral("person"), before->getFullname()),
        QStringLiteral("GeneralTabClient::logActivity"));
    runDetached(tabs->triggerSaveSuccess(tabId, true), QStringLiteral("GeneralTabClient::saved"));
    Helper::showToaster(ToasterColor::green, QStringLiteral("Enregistré avec succès !"));
    co_return true;
}

void GeneralTabClient::_pickPhoto()
{
    runFor(
        this, Helper::pickImage(),
        [this](std::optional<QByteArray> picked) {
            // No value means nothing was picked, and the pending photo stays as it was. A picked
            // one is only held in m_formState until the next save sends it.
            if (picked)
                m_formState->setPhoto(*picked);
        },
        QStringLiteral("GeneralTabClient::pickPhoto"));
}

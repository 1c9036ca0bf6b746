/*
 * Builds a company's tab around one editable card and the owner's sections. The held company feeds
 * the render methods, while the form keeps its own texts until a reset. A new company arrives
 * through recordReplaced(), which redraws the shown values without touching the form. The card's
 * save and the deactivate button both end in updateCompany(), which leaves the sending to the
 * shared GeneralTabOperations. Widgets must be built before the first render, since the render
 * methods use them without null checks.
 */
#include "presentation/widgets/record/general_tab_company.h"

#include "config/themes/fixed_palette.h"
#include "data/models/company.h"
#include "data/models/response.h"
#include "data/platform/toast_host.h"
#include "data/providers/app_container.h"
#include "data/providers/busy_guard.h"
#include "data/providers/locale_notifier.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/tab_notifier.h"
#include "data/services/api_service.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "data/services/run_for.h"
#include "presentation/kit/linear_progress_bar.h"
#include "presentation/widgets/record/company_edit_form.h"
#include "presentation/widgets/record/editable_section_card.h"
#include "presentation/widgets/record/general_tab_frame.h"
#include "presentation/widgets/record/general_tab_operations.h"
#include "presentation/widgets/record/info_grid.h"
#include "presentation/widgets/record/info_row.h"
#include "presentation/widgets/record/owner_sections.h"
#include "presentation/widgets/record/record_display.h"
#include "presentation/widgets/record/record_header.h"
#include "presentation/widgets/record/section_list_card.h"
#include "presentation/widgets/record/section_rows.h"
#include "presentation/widgets/record/show_all_products_button.h"
#include "presentation/widgets/record/sub_record_actions.h"
#include "presentation/widgets/record/sub_record_owner.h"
#include "utils/helper.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {

// In columns of six.
const QList<InfoGrid::Line> companyDetailLines {
    { { { "Code", 3 }, { "Statut", 3 } }, false },
    { { { "Nom", 6 } }, true },
    { { { "Téléphone", 3 }, { "Courriel", 3 } }, true },
    { { { "Rue", 4 }, { "Ville", 2 } }, true },
    { { { "Note", 6 } }, true },
};
} // namespace

// The base class copies the pointer before it is moved into m_company, so the code after that
// reads m_company and not the emptied `company`.
GeneralTabCompany::GeneralTabCompany(AppContainer* container,
    std::shared_ptr<const Company> company, const QString& tabId, QWidget* parent)
    : RecordGeneralTab(company, parent)
    , m_container(container)
    , m_tabId(tabId)
    , m_company(std::move(company))
    , m_referenceData(container->records()->referenceDataNotifierProvider())
    , m_operations(new GeneralTabOperations(
          container, tabId, { QStringLiteral("company"), true, true, true }, this))
{
    // The owner is rebuilt from the current m_company at each call, so sub-record actions do not
    // work on a company that has since been replaced. This must come before _buildSections(),
    // which passes m_actions on.
    m_actions = new SubRecordActions(
        container, m_operations,
        [this] {
            return SubRecordOwner::ofCompany(*m_company, [this] { m_actions->markTyped(); });
        },
        this);
    AppLogger::info(QStringLiteral("initState _GeneralTabCompanyState"));
    m_header = new RecordHeader(RecordHeader::ownerLook(AppIcon::Symbol::business));
    // What becomes of a picked logo is not settled: the picker opens and the logo stays.
    connect(m_header, &RecordHeader::pickPhotoRequested, this, [] {
        // The lambda is called on the spot and its closure is gone when the statement ends, while
        // the coroutine may still be waiting for the picker. It therefore must not capture
        // anything.
        runDetached([]() -> QCoro::Task<> { co_await Helper::pickImage(); }(),
            QStringLiteral("GeneralTabCompany::pickLogo"));
    });
    // _buildRightColumn() runs inside this call and creates m_card and m_form, so the form can be
    // reset only after it.
    QVBoxLayout* layout = GeneralTabFrame::build(this, m_header, _buildRightColumn(), &m_progress);
    layout->addWidget(GeneralTabFrame::inactiveSwitchRow(&m_showInactive));
    connect(m_showInactive, &QCheckBox::toggled, this, &GeneralTabCompany::_renderSections);
    layout->addWidget(_buildSections());
    layout->addStretch();

    m_form->reset(*m_company);
    // New reference rows or a new language: the choices and the shown texts follow, the typed
    // text stays.
    const auto refresh = [this] {
        // Refreshes the offered statuses without calling reset(), which would put the company's
        // own values back over the typed ones.
        m_form->refreshStatuses();
        _render();
    };
    connect(m_referenceData, &NotifierBase::changed, this, refresh);
    connect(container->currentLocaleProvider(), &NotifierBase::changed, this, refresh);
    connect(m_operations->busy(), &NotifierBase::changed, this, &GeneralTabCompany::_renderBusy);
    // The first render comes last because it needs the header, the details grid, the switch and
    // the sections together. The busy state is applied separately, as _render() does not touch the
    // buttons.
    _render();
    _renderBusy();
    m_operations->reloadAfterFirstFrame();
}

QWidget* GeneralTabCompany::_buildRightColumn()
{
    m_refresh = GeneralTabFrame::refreshButton(m_operations);
    m_deactivate = GeneralTabFrame::actionButton(
        QStringLiteral("Désactiver"), AppIcon::Symbol::deleteBin, FixedPalette::darkRed());
    connect(m_deactivate, &QPushButton::clicked, this, &GeneralTabCompany::deactivateCompany);

    m_card = new EditableSectionCard(QStringLiteral("Informations de l'Entreprise"),
        AppIcon::symbol(AppIcon::Symbol::business, FixedPalette::deepPurpleAccent()));
    // The widths on each line add up to the six columns, such as 3 + 3 for code and status or 4 +
    // 2 for street and city. A new field has to fit that sum.
    m_details = new InfoGrid(companyDetailLines, 6);
    m_card->setViewContent(m_details);
    m_form = new CompanyEditForm(m_referenceData, m_container->currentLocaleProvider());
    connect(m_form, &CompanyEditForm::edited, m_card, &EditableSectionCard::markTyped);
    m_card->setEditContent(m_form);
    // The label is worked out when it is asked for, so it names the company as it is then.
    m_card->setWork(
        m_container->unsavedWork(),
        [this] { return GeneralTabOperations::unsavedLabel(*m_company); }, m_tabId);
    m_card->setOnSave([this](WriteAction write) { return saveCompanyCard(std::move(write)); });
    m_card->setOnCancel([this] { resetFields(); });
    return GeneralTabFrame::actionsOver({ m_refresh, m_deactivate }, m_card);
}

QWidget* GeneralTabCompany::_buildSections()
{
    // Only the owner's sections are shown here, so their rows are drawn by OwnerSections alone and
    // _renderSections() has no lists of its own to fill.
    QWidget* grid = GeneralTabFrame::sectionGrid(OwnerSections::looks(), &m_sections);
    m_ownerSections = new OwnerSections(
        m_sections, m_actions, m_referenceData, SectionRows::Style::ofCompany(), this);
    connect(
        m_ownerSections, &OwnerSections::showAllFlipped, this, &GeneralTabCompany::_renderSections);
    return grid;
}

ShowAllProductsButton* GeneralTabCompany::showAllProductsButton() const
{
    return m_ownerSections->showAllButton();
}

// A record of another kind fails the cast and is ignored, as is the object already held. Otherwise
// the shown values are redrawn and the form keeps what was typed.
void GeneralTabCompany::recordReplaced()
{
    auto company = std::dynamic_pointer_cast<const Company>(record());
    if (!company || company == m_company)
        return;
    m_company = std::move(company);
    _render();
}

// Skips a card that is already saving, so the same work is not sent twice. The save is detached
// and its answer is not waited for.
void GeneralTabCompany::saveEditingCards()
{
    if (m_card->isEditing() && !m_card->isSaving())
        runDetached(m_card->save(), QStringLiteral("GeneralTabCompany::saveEditingCards"));
}

void GeneralTabCompany::_render()
{
    const Company& company = *m_company;
    const bool active = company.isDeleted == 0;
    // Kept in a variable because an empty name is replaced by "Entreprise sans nom" in the header.
    const QString name = company.getFullname();
    m_header->show(
        { name.isEmpty() ? QStringLiteral("Entreprise sans nom") : name, company.bytePhotos, active,
            active ? QStringLiteral("Entreprise Active") : QStringLiteral("Entreprise Inactive"),
            RecordDisplay::recordDetails(company, m_referenceData) });
    _renderDetails();
    _renderSections();
}

void GeneralTabCompany::_renderDetails()
{
    const Company& company = *m_company;
    const bool active = company.isDeleted == 0;
    // Finds a row by its label, so the texts below must match those in companyDetailLines exactly.
    // They are decoded as UTF-8 because "Téléphone" has letters outside ASCII.
    auto value = [this](const char* label) { return m_details->row(QString::fromUtf8(label)); };
    value("Code")->setValue(
        RecordDisplay::orDashes(company.codeCompany), FixedPalette::blueAccent());
    // Stands in only when the company has no status of its own. An active company with none shows
    // "Actif", while one with a status shows that text even if it is inactive. The colour is
    // chosen from the original status, not from this fallback.
    const QString fallback = active ? QStringLiteral("Actif") : QStringLiteral("Inactif");
    value("Statut")->setValue(company.status.value_or(fallback),
        RecordDisplay::statusColor(
            QStringLiteral("company"), company.status, active, m_referenceData));
    value("Nom")->setValue(RecordDisplay::orDashes(company.name));
    value("Téléphone")->setValue(RecordDisplay::orDashes(company.phone));
    value("Courriel")->setValue(RecordDisplay::orDashes(company.email));
    value("Rue")->setValue(RecordDisplay::orDashes(company.street));
    value("Ville")->setValue(RecordDisplay::orDashes(company.city));
    // The fallback is used only when there is no note at all; an empty text is passed on as it is.
    value("Note")->setValue(company.note.value_or(QStringLiteral("Aucune note")));
}

void GeneralTabCompany::_renderSections()
{
    const bool showInactive = m_showInactive->isChecked();
    // The rule holds a copy of the switch's state, so each toggle has to come back through here to
    // take effect.
    m_ownerSections->render(
        *m_company,
        [showInactive](const SubRecordRowData& row) { return showInactive || !row.inactive; },
        Helper::languageOf(m_container));
}

// The constructor calls this once and the busy flag's signal does so afterwards, so buttons follow
// a save or reload started from anywhere in the tab.
void GeneralTabCompany::_renderBusy()
{
    const bool busy = m_operations->isBusy();
    m_progress->setVisible(busy);
    m_refresh->setEnabled(!busy);
    m_deactivate->setEnabled(!busy);
}

void GeneralTabCompany::resetFields()
{
    m_form->reset(*m_company);
}

QCoro::Task<bool> GeneralTabCompany::saveCompanyCard(WriteAction write)
{
    // The keys are taken from the form before the await, so later typing does not change what this
    // save sends.
    Json keys = m_form->editKeys();
    co_return co_await updateCompany(std::move(keys), std::move(write));
}

void GeneralTabCompany::deactivateCompany()
{
    const QString context = QStringLiteral("GeneralTabCompany::deactivate");
    // Two steps in a chain: the answer to the dialog starts the save. `context` is captured by
    // value because this method has returned by the time the answer comes.
    runFor(
        this,
        Helper::showConfirmationDialog(this,
            QStringLiteral("Voulez-vous désactiver l'entreprise ?"),
            QStringLiteral("Désactiver ?")),
        [this, context](bool confirmed) {
            if (!confirmed)
                return;
            Json keys = Json::object();
            keys["is_deleted"] = 1;
            // The bool answer is not needed here, hence the empty callback. Each confirmation
            // makes a new WriteAction, so deactivating again counts as a separate write.
            runFor(
                this, updateCompany(std::move(keys), WriteAction()), [](bool) {}, context);
        },
        context);
}

// Passes the company pointer held at the call, so the save keeps working from that object even if
// m_company is replaced meanwhile. The keys hold only what changes: a whole form from the card, or
// just is_deleted from the deactivate button.
QCoro::Task<bool> GeneralTabCompany::updateCompany(Json keys, WriteAction write)
{
    return m_operations->saveRecord(m_company, std::move(keys), QStringLiteral("person.company"),
        { QStringLiteral("Mise à jour des informations entreprise"), QStringLiteral("COMPANY"),
            QStringLiteral("company") },
        std::move(write));
}

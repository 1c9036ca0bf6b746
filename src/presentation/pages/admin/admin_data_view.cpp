/*
 * Lets a user who holds the right edit reference data in five tabs, all drawn from one stored
 * bundle. The holders for resource, switches and site, and the reference data itself, all lead to
 * _update(), which rebuilds the body of each tab from the bundle through the filters in
 * AdminDataRules. Each table or grid keeps a copy of the rows it was built from, and its requests
 * open an editor or the shared delete with the row concerned. A successful delete invalidates the
 * reference data, which brings the change back through _update().
 */
#include "presentation/pages/admin/admin_data_view.h"

#include "config/themes/fixed_palette.h"
#include "data/platform/toast_host.h"
#include "data/providers/admin_data_rules.h"
#include "data/providers/admin_frame_rules.h"
#include "data/providers/admin_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/signed_in_session.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/kit/ink_keeper.h"
#include "presentation/pages/admin/categories_table.h"
#include "presentation/pages/admin/category_editor_dialog.h"
#include "presentation/pages/admin/local_card.h"
#include "presentation/pages/admin/local_editor_dialog.h"
#include "presentation/pages/admin/named_item_editor_dialog.h"
#include "presentation/pages/admin/named_items_table.h"
#include "presentation/pages/admin/reference_tab_frame.h"
#include "presentation/pages/admin/site_card.h"
#include "presentation/pages/admin/site_editor_dialog.h"
#include "presentation/widgets/admin_frame/admin_app_bar.h"
#include "presentation/widgets/admin_frame/admin_card_grid.h"
#include "presentation/widgets/admin_frame/admin_save.h"
#include "presentation/widgets/admin_frame/admin_screen_pages.h"
#include "presentation/widgets/shared/dialog_helper.h"
#include "presentation/widgets/shared/plain_text.h"
#include "utils/helper.h"

#include <nlohmann/json.hpp>

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// False when nobody is signed in, so a missing user gets the refusal page too.
bool holdsDataRight(AppContainer* container)
{
    const std::optional<User>& user = container->signedInSession()->signedInUser();
    return user && user->hasPermission(QString::fromLatin1(AdminDataView::requiredRight));
}

// The pointers lead into the elements of the given list, so they hold only as long as that list is
// neither changed nor destroyed.
QList<const NamedReferenceItem*> namedPointers(const QList<AdminDataRules::NamedRow>& rows)
{
    QList<const NamedReferenceItem*> pointers;
    for (const AdminDataRules::NamedRow& row : rows)
        pointers.append(&AdminDataRules::named(row));
    return pointers;
}

// Narrows the bundle's types to one resource code, for the editors that offer a choice of type.
QList<Type> typesOfResource(const ReferenceData& bundle, const QString& code)
{
    return AdminDataRules::ofResource(bundle.lstTypes, code);
}
} // namespace

AdminDataView::AdminDataView(AppContainer* container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    // Returning here leaves m_stack null and no holder connected, so _update(), which uses the
    // stack without a test, cannot run on a refused view.
    if (!holdsDataRight(container)) {
        _buildRefusal();
        return;
    }
    _buildScreen();
    AdminProviders* admin = container->administration();
    // The element type is spelled out because the holders differ in class and share only the base
    // that has the signal.
    for (NotifierBase* holder : std::initializer_list<NotifierBase*> {
             admin->adminSelectedResourceProvider(), admin->adminShowGlobalDataProvider(),
             admin->adminShowDeletedDataProvider(), admin->adminSelectedSiteForLocalsProvider(),
             container->records()->referenceDataNotifierProvider() })
        connect(holder, &NotifierBase::changed, this, &AdminDataView::_update);
    // The signals tell of later changes only; this call draws what the holders contain already.
    _update();
}

AdminDataView::Page AdminDataView::page() const
{
    // The values of Page are used as indexes of the stack, so the enum and the order in which
    // pages are added must stay in step. A refused view has no stack and answers unavailable.
    return m_stack ? static_cast<Page>(m_stack->currentIndex()) : Page::unavailable;
}

void AdminDataView::_buildRefusal()
{
    m_refused = true;
    AdminScreenPages::buildRefusal(this);
}

void AdminDataView::_buildScreen()
{
    m_stack = AdminScreenPages::buildStack(this, true);

    auto* screen = new QWidget(m_stack);
    auto* screenColumn = new QVBoxLayout(screen);
    screenColumn->setContentsMargins(0, 0, 0, 0);
    m_appBar = new AdminAppBar(QStringLiteral("Administration des données"),
        m_container->tabProvider(), QString::fromLatin1(tabId), screen);
    screenColumn->addWidget(m_appBar);
    AdminProviders* admin = m_container->administration();
    m_tabs = new QTabWidget(screen);
    // Tabs that do not fit the strip are reached by its arrows, whatever the style prefers.
    m_tabs->setUsesScrollButtons(true);
    const QColor ink = palette().color(QPalette::WindowText);
    // Types, statuses and categories share the same three holders: a resource or a switch changed
    // on one of these tabs applies to the other two as well.
    m_frames[typesTab] = new ReferenceTabFrame(QStringLiteral("Ajouter à types"),
        admin->adminSelectedResourceProvider(), admin->adminShowGlobalDataProvider(),
        admin->adminShowDeletedDataProvider(), m_tabs);
    m_frames[statusesTab] = new ReferenceTabFrame(QStringLiteral("Ajouter à statuts"),
        admin->adminSelectedResourceProvider(), admin->adminShowGlobalDataProvider(),
        admin->adminShowDeletedDataProvider(), m_tabs);
    m_frames[categoriesTab] = new ReferenceTabFrame(QStringLiteral("Ajouter une Catégorie"),
        admin->adminSelectedResourceProvider(), admin->adminShowGlobalDataProvider(),
        admin->adminShowDeletedDataProvider(), m_tabs);
    // Sites pass no resource holder because their rows are not filtered by resource. Rooms pass no
    // global holder either, as listedRooms() is given only the tenant and the switch for deleted
    // rows.
    m_frames[sitesTab] = new ReferenceTabFrame(QStringLiteral("Ajouter un Site"), nullptr,
        admin->adminShowGlobalDataProvider(), admin->adminShowDeletedDataProvider(), m_tabs);
    m_frames[roomsTab] = new ReferenceTabFrame(QStringLiteral("Ajouter un Local"), nullptr, nullptr,
        admin->adminShowDeletedDataProvider(), m_tabs);
    m_frames[sitesTab]->setHeading(QStringLiteral("SITES ET BUREAUX"));
    m_frames[roomsTab]->setHeading(QStringLiteral("LOCAUX DU SITE"));
    m_siteBox = new QComboBox(m_frames[roomsTab]);
    m_siteBox->setFixedWidth(300);
    m_siteBox->setAccessibleName(QStringLiteral("Site"));
    m_frames[roomsTab]->titles()->addWidget(m_siteBox);
    // QComboBox emits activated for a choice by the user, not for changes made by code. Refilling
    // the box in _buildLocalsGrid() therefore does not write to the holder, which would start
    // another update from inside the first.
    connect(m_siteBox, &QComboBox::activated, this, [this](int index) {
        m_container->administration()->adminSelectedSiteForLocalsProvider()->setState(
            m_siteBox->itemData(index).toInt());
    });
    // Entry n names and decorates m_frames[n], so the entries must follow the values of Tab; a new
    // tab needs its place in both, and a new count in the loop below.
    const struct
    {
        AppIcon::Glyph glyph;
        const char* label;
    } labels[5] = { { AppIcon::Glyph::dashboard, "Types" }, { AppIcon::Glyph::info, "Statuts" },
        { AppIcon::Glyph::folderOpen, "Catégories" }, { AppIcon::Glyph::business, "Sites" },
        { AppIcon::Glyph::inventory, "Locaux" } };
    // The labels are plain char literals and are read as UTF-8, which keeps the accent of
    // "Catégories".
    for (int tab = 0; tab < 5; ++tab)
        m_tabs->addTab(m_frames[tab], AppIcon::icon(labels[tab].glyph, ink),
            QString::fromUtf8(labels[tab].label));
    // Restores the tab that was last remembered; the holder is read once here and is not among
    // those that trigger _update().
    m_tabs->setCurrentIndex(admin->adminActiveTabIndexProvider()->state());
    // Only a tap on a tab is remembered.
    connect(m_tabs->tabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
        // The signal carries -1 for a press on the bar beside the tabs, which must not be stored
        // as a tab.
        if (index >= 0)
            m_container->administration()->adminActiveTabIndexProvider()->setState(index);
    });
    screenColumn->addWidget(m_tabs, 1);
    m_stack->addWidget(screen);

    const QString context = QStringLiteral("AdminDataView");
    // An empty row opens the editor for a new item. The table name goes along because types and
    // statuses share one editor.
    connect(m_frames[typesTab], &ReferenceTabFrame::addRequested, this, [this, context] {
        AdminSave::run(m_container, _showEditorDialog(std::nullopt, AdminTables::types), context);
    });
    connect(m_frames[statusesTab], &ReferenceTabFrame::addRequested, this, [this, context] {
        AdminSave::run(
            m_container, _showEditorDialog(std::nullopt, AdminTables::statuses), context);
    });
    connect(m_frames[categoriesTab], &ReferenceTabFrame::addRequested, this, [this, context] {
        AdminSave::run(m_container, _showEditorDialogForCategory(std::nullopt), context);
    });
    connect(m_frames[sitesTab], &ReferenceTabFrame::addRequested, this, [this, context] {
        AdminSave::run(m_container, _showEditorDialogForSite(std::nullopt), context);
    });
    connect(m_frames[roomsTab], &ReferenceTabFrame::addRequested, this, [this, context] {
        // Without a chosen site the box has no current entry and its data is invalid, so no editor
        // opens: a new room needs the id of its site.
        const QVariant site = m_siteBox->currentData();
        if (site.isValid())
            AdminSave::run(
                m_container, _showEditorDialogForLocal(std::nullopt, site.toInt()), context);
    });
}

// Callers must allow for an empty result; the editors below then work with empty lists.
std::optional<ReferenceData> AdminDataView::_bundle() const
{
    // The screen lists the rows as stored, deleted ones included, to restore them.
    return m_container->records()->referenceDataNotifierProvider()->state().storedBundle();
}

// Read from the session at each use rather than kept, so the filters go by the client id of the
// moment.
int AdminDataView::_tenant() const
{
    return m_container->signedInSession()->clientId();
}

void AdminDataView::_update()
{
    const ReferenceDataState& state
        = m_container->records()->referenceDataNotifierProvider()->state();
    // A failure counts only while there is no bundle. When a later reload fails but a bundle is
    // still held, the tabs stay on view with its rows.
    if (!state.bundle) {
        m_stack->setCurrentIndex(
            static_cast<int>(state.hasFailed() ? Page::unavailable : Page::progress));
        return;
    }
    const ReferenceData& bundle = *state.storedBundle();
    // All five bodies are rebuilt at each change, not just the one in front, so a tab is up to
    // date when the user turns to it. The page is switched last, once they are filled.
    _buildNamedTab(typesTab, bundle);
    _buildNamedTab(statusesTab, bundle);
    _buildCategoriesTable(bundle);
    _buildSitesGrid(bundle);
    _buildLocalsGrid(bundle);
    m_stack->setCurrentIndex(static_cast<int>(Page::screen));
}

// Serves both the types and the statuses tab: the two differ in the list they read, the word in
// the heading and the table they save to.
void AdminDataView::_buildNamedTab(Tab tab, const ReferenceData& bundle)
{
    AdminProviders* admin = m_container->administration();
    const QString code = admin->adminSelectedResourceProvider()->state();
    const bool global = admin->adminShowGlobalDataProvider()->state();
    const bool deleted = admin->adminShowDeletedDataProvider()->state();
    ReferenceTabFrame* frame = m_frames[tab];
    // The selector follows the shared holder, so a resource picked on another tab shows here too.
    // The index is right only while the selector lists the resources in the order of
    // resourceCodes().
    frame->resourceSelector()->setCurrentIndex(
        static_cast<int>(AdminDataRules::resourceCodes().indexOf(code)));
    const bool types = tab == typesTab;
    frame->setHeading(
        AdminDataRules::heading(types ? QStringLiteral("TYPES") : QStringLiteral("STATUTS"), code));
    const QString tableName = types ? AdminTables::types : AdminTables::statuses;
    const QString context = QStringLiteral("AdminDataView::named");
    // NamedRow takes a Type or a Status, which lets both kinds share the table, the editor and the
    // handlers below.
    QList<AdminDataRules::NamedRow> rows;
    if (types) {
        // Rows are narrowed by resource first, then by tenant and by the two switches.
        for (const Type& row : AdminDataRules::listedRows(
                 AdminDataRules::ofResource(bundle.lstTypes, code), _tenant(), global, deleted))
            rows.append(row);
    } else {
        for (const Status& row : AdminDataRules::listedRows(
                 AdminDataRules::ofResource(bundle.lstStatus, code), _tenant(), global, deleted))
            rows.append(row);
    }
    auto* table = new NamedItemsTable(namedPointers(rows), frame);
    // The index is a position in the list this table was built from. The handler keeps its own
    // copy of that list, so the index cannot be applied to rows of a later bundle.
    connect(
        table, &NamedItemsTable::editRequested, this, [this, rows, tableName, context](int index) {
            AdminSave::run(m_container, _showEditorDialog(rows[index], tableName), context);
        });
    connect(table, &NamedItemsTable::deleteRequested, this,
        [this, rows, tableName, context](int index) {
            // The delete works on JSON, so that one coroutine can serve rows of every kind here.
            AdminSave::run(m_container,
                _handleDelete(AdminDataRules::named(rows[index]).toJson(), tableName), context);
        });
    frame->setBody(table);
}

// Follows the steps of _buildNamedTab(), but with a table and an editor of its own for categories.
void AdminDataView::_buildCategoriesTable(const ReferenceData& bundle)
{
    AdminProviders* admin = m_container->administration();
    const QString code = admin->adminSelectedResourceProvider()->state();
    ReferenceTabFrame* frame = m_frames[categoriesTab];
    frame->resourceSelector()->setCurrentIndex(
        static_cast<int>(AdminDataRules::resourceCodes().indexOf(code)));
    frame->setHeading(AdminDataRules::heading(QStringLiteral("CATÉGORIES"), code));
    // The order matters to the handlers below: they look rows up by position in this very list.
    const QList<Category> rows
        = AdminDataRules::listedRows(AdminDataRules::ofResource(bundle.lstCategories, code),
            _tenant(), admin->adminShowGlobalDataProvider()->state(),
            admin->adminShowDeletedDataProvider()->state());
    auto* table = new CategoriesTable(rows, frame);
    const QString context = QStringLiteral("AdminDataView::categories");
    // The table has to report positions in the list it was given, whatever order it draws the rows
    // in, or the wrong category would be opened or deleted.
    connect(table, &CategoriesTable::editRequested, this, [this, rows, context](int index) {
        AdminSave::run(m_container, _showEditorDialogForCategory(rows[index]), context);
    });
    connect(table, &CategoriesTable::deleteRequested, this, [this, rows, context](int index) {
        AdminSave::run(
            m_container, _handleDelete(rows[index].toJson(), AdminTables::categories), context);
    });
    frame->setBody(table);
}

void AdminDataView::_buildSitesGrid(const ReferenceData& bundle)
{
    AdminProviders* admin = m_container->administration();
    // Sites are filtered by tenant and switches only; the selected resource plays no part.
    const QList<Site> rows = AdminDataRules::listedRows(bundle.lstSites, _tenant(),
        admin->adminShowGlobalDataProvider()->state(),
        admin->adminShowDeletedDataProvider()->state());
    auto* grid = new AdminCardGrid(SiteCard::maxWidth, SiteCard::height,
        QStringLiteral("Aucun site configuré."), m_frames[sitesTab]);
    const QString context = QStringLiteral("AdminDataView::sites");
    // The types are copied into the builder because the bundle is only a reference parameter and
    // must not be relied on after this method returns.
    grid->setCards(rows.size(),
        [this, rows, types = bundle.lstTypes, context](qsizetype index, QWidget* parent) {
            // A reference into the captured list is enough for building the card, while the
            // handlers below capture the site by value, since they run at a later click.
            const Site& site = rows.at(index);
            auto* card = new SiteCard(site, types, parent);
            card->onRequests(
                this,
                [this, site, context] {
                    AdminSave::run(m_container, _showEditorDialogForSite(site), context);
                },
                [this, site, context] {
                    AdminSave::run(
                        m_container, _handleDelete(site.toJson(), AdminTables::sites), context);
                });
            return card;
        });
    m_frames[sitesTab]->setBody(grid);
}

// Rooms belong to a site, so this tab has two forms: a hint that leads to the sites when none is
// offered, or the site box with the rooms of the selected site.
void AdminDataView::_buildLocalsGrid(const ReferenceData& bundle)
{
    AdminProviders* admin = m_container->administration();
    ReferenceTabFrame* frame = m_frames[roomsTab];
    const QList<Site> offered = AdminDataRules::offeredSites(bundle.lstSites);
    // The header is hidden along with the hint and shown again as soon as a site is offered; it is
    // set on every pass because the frame is kept between updates.
    frame->header()->setVisible(!offered.isEmpty());
    if (offered.isEmpty()) {
        auto* hint = new QWidget(frame);
        auto* column = new QVBoxLayout(hint);
        column->addStretch();
        auto* icon = new QLabel(hint);
        InkKeeper::keepGlyph(
            icon, AppIcon::Glyph::warning, LookInk::readableOf(FixedPalette::orange()), 64);
        column->addWidget(icon, 0, Qt::AlignCenter);
        column->addWidget(
            plainTextLabel(QStringLiteral("Aucun site disponible"), hint), 0, Qt::AlignCenter);
        column->addWidget(plainTextLabel(QStringLiteral("Vous devez d'abord ajouter un site avant "
                                                        "de créer des locaux."),
                              hint),
            0, Qt::AlignCenter);
        auto* go = new QPushButton(QStringLiteral("Aller aux Sites"), hint);
        // Moving by code does not emit tabBarClicked, so this jump leaves the remembered tab as it
        // was.
        connect(go, &QPushButton::clicked, this, [this] { m_tabs->setCurrentIndex(sitesTab); });
        column->addWidget(go, 0, Qt::AlignCenter);
        column->addStretch();
        frame->setBody(hint);
        // The box is not refilled on this path; its old entries stay until a later update offers a
        // site again.
        return;
    }
    // Reconciles the site held in the shared state with those on offer; the result may be empty,
    // which the lines below allow for.
    const std::optional<int> selected = AdminDataRules::selectedSiteId(
        offered, admin->adminSelectedSiteForLocalsProvider()->state());
    // The box is filled anew each time and its choice comes from the holder, so nothing of its
    // former selection needs saving.
    m_siteBox->clear();
    for (const Site& site : offered)
        m_siteBox->addItem(
            site.name.value_or(QStringLiteral("Site sans nom")), site.id.value_or(0));
    // Filling an empty box makes its first entry current, so the index is set in either case. With
    // sites 4 and 7 on offer and 7 selected, findData() gives 1; with none selected, -1 clears the
    // choice.
    m_siteBox->setCurrentIndex(selected ? m_siteBox->findData(*selected) : -1);
    // A room cannot be added without a site, so the button follows the box.
    frame->addButton()->setEnabled(m_siteBox->currentIndex() >= 0);
    // The rooms are taken from the offered sites and the selection, not from a list of their own
    // in the bundle.
    const QList<Local> rooms = AdminDataRules::listedRooms(
        offered, selected, _tenant(), admin->adminShowDeletedDataProvider()->state());
    auto* grid = new AdminCardGrid(LocalCard::maxWidth, LocalCard::height,
        QStringLiteral("Aucun local configuré pour ce site."), frame);
    const QString context = QStringLiteral("AdminDataView::rooms");
    // As for the sites, the builder keeps copies of the rooms and types, independent of the bundle
    // passed in.
    grid->setCards(rooms.size(),
        [this, rooms, types = bundle.lstTypes, context](qsizetype index, QWidget* parent) {
            const Local& room = rooms.at(index);
            auto* card = new LocalCard(room, types, parent);
            card->onRequests(
                this,
                [this, room, context] {
                    // An existing room is edited under its own site id, or 0 when it has none,
                    // whereas a new one takes the site chosen in the box.
                    AdminSave::run(m_container,
                        _showEditorDialogForLocal(room, room.idSite.value_or(0)), context);
                },
                [this, room, context] {
                    AdminSave::run(
                        m_container, _handleDelete(room.toJson(), AdminTables::rooms), context);
                });
            return card;
        });
    frame->setBody(grid);
}

// The row and the table name are taken by value: they must live in the coroutine, which may still
// be suspended after the caller has returned.
QCoro::Task<> AdminDataView::_showEditorDialog(
    std::optional<AdminDataRules::NamedRow> row, QString table)
{
    auto* editor
        = new NamedItemEditorDialog(m_container, std::move(row), std::move(table), window());
    // The view is not used after this wait, so it may be destroyed while the dialog is open. The
    // dialog itself belongs to the window.
    co_await openAndAwaitResult(editor);
}

QCoro::Task<> AdminDataView::_showEditorDialogForCategory(std::optional<Category> row)
{
    // The resource is read when the editor opens and handed over, so a later change of the
    // selector does not affect the category being edited.
    const QString code = m_container->administration()->adminSelectedResourceProvider()->state();
    const std::optional<ReferenceData> bundle = _bundle();
    // The id of the edited row is read here, before the row is moved into the dialog below; a new
    // category has no id to pass.
    const QList<Category> candidates
        = AdminDataRules::parentCandidates(bundle ? bundle->lstCategories : QList<Category>(), code,
            row ? row->id : std::optional<int>());
    auto* editor
        = new CategoryEditorDialog(m_container, std::move(row), code, candidates, window());
    co_await openAndAwaitResult(editor);
}

QCoro::Task<> AdminDataView::_showEditorDialogForSite(std::optional<Site> site)
{
    // Sites and types come from the bundle as it stands when the dialog opens; without a bundle
    // both lists are empty and the dialog still opens.
    const std::optional<ReferenceData> bundle = _bundle();
    const QList<Site> sites = bundle ? bundle->lstSites : QList<Site>();
    const QList<Type> types
        = bundle ? typesOfResource(*bundle, QStringLiteral("site")) : QList<Type>();
    auto* editor = new SiteEditorDialog(m_container, std::move(site), sites, types, window());
    co_await openAndAwaitResult(editor);
}

// The site id comes separately from the room because a new room has no row to read it from.
QCoro::Task<> AdminDataView::_showEditorDialogForLocal(std::optional<Local> room, int siteId)
{
    const std::optional<ReferenceData> bundle = _bundle();
    const QList<Type> types
        = bundle ? typesOfResource(*bundle, QStringLiteral("local")) : QList<Type>();
    auto* editor = new LocalEditorDialog(m_container, std::move(room), siteId, types, window());
    co_await openAndAwaitResult(editor);
}

// The one delete behind all five tabs: the caller supplies the row as JSON and the table it
// belongs to, and only the wording depends on the table.
QCoro::Task<> AdminDataView::_handleDelete(Json row, QString table)
{
    // The question can outlast the view. This pointer is checked before m_container is read, as a
    // member of a destroyed view must not be touched.
    QPointer<AdminDataView> self(this);
    // Kept in the coroutine because it is needed twice, in the question and again in the message
    // after the save.
    const QString word = AdminDataRules::tableWord(table);
    const bool confirmed
        = co_await DialogHelper::showConfirmationDialog(this, QStringLiteral("Supprimer ?"),
            QStringLiteral("Voulez-vous supprimer ce ") + word
                + QStringLiteral(" ? Cela peut affecter les données liées."),
            QStringLiteral("Supprimer"), FixedPalette::red());
    if (!confirmed || !self)
        co_return;
    // From here on only locals are used, so the save, the reload and the message go through even
    // when the view is closed meanwhile.
    AppContainer* app = m_container;
    // The row is not removed but written back, marked by softDeleteMap() with the current time,
    // which is what lets the screen list it later and offer to restore it.
    Json map = AdminFrameRules::softDeleteMap(std::move(row), true, QDateTime::currentDateTime());
    if (co_await AdminSave::saveOnce(app, std::move(map), table)) {
        // One invalidation is enough for every tab, since all of them draw from the same bundle.
        // After a failed save neither this nor the message happens.
        app->records()->referenceDataNotifierProvider()->invalidate();
        Helper::showToaster(ToasterColor::green, word + QStringLiteral(" supprimé"));
    }
}

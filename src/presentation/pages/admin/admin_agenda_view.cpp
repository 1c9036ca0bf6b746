/*
 * Builds a screen of two card tabs for users who hold the right, and redraws it from shared state
 * holders. A change in either list, in the switch for deleted rows or in the reference data leads
 * to _update(), which picks the page of the stack and, once there are values, refills both grids.
 * Buttons on the cards and tabs start coroutines through AdminSave::run(). A confirmed delete
 * saves the row and then invalidates the holders, so that the new rows come back through
 * _update(). A refused view has no stack, no connections and no watches.
 */
#include "presentation/pages/admin/admin_agenda_view.h"

#include "config/themes/fixed_palette.h"
#include "data/platform/toast_host.h"
#include "data/providers/admin_frame_rules.h"
#include "data/providers/admin_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/signed_in_session.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/pages/admin/day_type_card.h"
#include "presentation/pages/admin/day_type_editor_dialog.h"
#include "presentation/pages/admin/period_type_card.h"
#include "presentation/pages/admin/period_type_editor_dialog.h"
#include "presentation/widgets/admin_frame/admin_app_bar.h"
#include "presentation/widgets/admin_frame/admin_card_grid.h"
#include "presentation/widgets/admin_frame/admin_save.h"
#include "presentation/widgets/admin_frame/admin_screen_pages.h"
#include "presentation/widgets/admin_frame/admin_template_tab.h"
#include "presentation/widgets/shared/dialog_helper.h"
#include "utils/helper.h"

#include <nlohmann/json.hpp>

#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// False when nobody is signed in, so a missing user is refused just like one without the right.
bool holdsAgendaRight(AppContainer* container)
{
    const std::optional<User>& user = container->signedInSession()->signedInUser();
    return user && user->hasPermission(QString::fromLatin1(AdminAgendaView::requiredRight));
}

// Gives the users of the loaded reference data, or an empty list while there is no bundle yet.
QList<User> agendaUsers(AppContainer* container)
{
    const ReferenceDataState& state
        = container->records()->referenceDataNotifierProvider()->state();
    return state.bundle ? state.bundle->lstUsers : QList<User>();
}
} // namespace

AdminAgendaView::AdminAgendaView(AppContainer* container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    // Returning here leaves m_stack null and nothing watched. page() relies on the null stack, and
    // the destructor on m_refused, to tell this state apart.
    if (!holdsAgendaRight(container)) {
        _buildRefusal();
        return;
    }
    _buildScreen();
    AdminProviders* admin = container->administration();
    // The list names its element type because the holders are of different classes: the loop can
    // only treat them alike through their common base.
    for (NotifierBase* holder :
        std::initializer_list<NotifierBase*> { admin->adminDayTypesProvider(),
            admin->adminPeriodTypesProvider(), admin->adminAgendaShowDeletedProvider(),
            container->records()->referenceDataNotifierProvider() })
        connect(holder, &NotifierBase::changed, this, &AdminAgendaView::_update);
    // The connections are made before watch(), so a change signalled while it runs is not missed.
    // The explicit _update() then draws what the holders already have, for which no signal need
    // come.
    admin->adminDayTypesProvider()->watch();
    admin->adminPeriodTypesProvider()->watch();
    _update();
}

AdminAgendaView::~AdminAgendaView()
{
    // A refused view returned from the constructor before watch(), so it has nothing to give back;
    // an unwatch() here would have no watch() to match.
    if (m_refused)
        return;
    AdminProviders* admin = m_container->administration();
    // Disconnected before unwatch(), so that a change signalled by letting go of a holder cannot
    // run _update() on a view that is being destroyed.
    disconnect(admin->adminDayTypesProvider(), nullptr, this, nullptr);
    disconnect(admin->adminPeriodTypesProvider(), nullptr, this, nullptr);
    admin->adminDayTypesProvider()->unwatch();
    admin->adminPeriodTypesProvider()->unwatch();
}

AdminAgendaView::Page AdminAgendaView::page() const
{
    // The values of Page double as indexes of the stack, so the order of the enum has to match the
    // order in which the pages are added. Without a stack, which is the refused case, the answer
    // is unavailable.
    return m_stack ? static_cast<Page>(m_stack->currentIndex()) : Page::unavailable;
}

void AdminAgendaView::_buildRefusal()
{
    m_refused = true;
    AdminScreenPages::buildRefusal(this);
}

void AdminAgendaView::_buildScreen()
{
    m_stack = AdminScreenPages::buildStack(this, true);

    auto* screen = new QWidget(m_stack);
    auto* screenColumn = new QVBoxLayout(screen);
    screenColumn->setContentsMargins(0, 0, 0, 0);
    m_appBar = new AdminAppBar(QStringLiteral("Gestion de l'Agenda"), m_container->tabProvider(),
        QString::fromLatin1(tabId), screen);
    screenColumn->addWidget(m_appBar);
    // Both tabs get the same holder, so switching deleted rows on in one shows them in the other
    // too.
    StateNotifier<bool>* showDeleted
        = m_container->administration()->adminAgendaShowDeletedProvider();
    m_tabs = new QTabWidget(screen);
    // Tabs that do not fit the strip are reached by its arrows, whatever the style prefers.
    m_tabs->setUsesScrollButtons(true);
    m_dayTab = new AdminTemplateTab(QStringLiteral("MODÈLES DE JOURNÉES"), showDeleted,
        DayTypeCard::maxWidth, DayTypeCard::height,
        QStringLiteral("Aucun type de journée configuré."), m_tabs);
    m_periodTab = new AdminTemplateTab(QStringLiteral("TYPES DE PÉRIODES"), showDeleted,
        PeriodTypeCard::maxWidth, PeriodTypeCard::height,
        QStringLiteral("Aucun type de période configuré."), m_tabs);
    m_tabs->addTab(m_dayTab,
        AppIcon::icon(AppIcon::Glyph::schedule, palette().color(QPalette::WindowText)),
        QStringLiteral("Types de journée"));
    m_tabs->addTab(m_periodTab,
        AppIcon::icon(AppIcon::Glyph::calendarMonth, palette().color(QPalette::WindowText)),
        QStringLiteral("Types de période"));
    screenColumn->addWidget(m_tabs, 1);
    // Added after the pages that buildStack() made, as Page::screen is the last value of the enum.
    m_stack->addWidget(screen);
    const QString context = QStringLiteral("AdminAgendaView");
    // An empty optional opens the editor for a new row; the cards pass the row they show.
    connect(m_dayTab, &AdminTemplateTab::newRequested, this, [this, context] {
        AdminSave::run(m_container, _showDayTypeEditor(std::nullopt), context);
    });
    connect(m_periodTab, &AdminTemplateTab::newRequested, this, [this, context] {
        AdminSave::run(m_container, _showPeriodTypeEditor(std::nullopt), context);
    });
}

void AdminAgendaView::_update()
{
    AdminProviders* admin = m_container->administration();
    const AsyncValue<QList<DayType>>& days = admin->adminDayTypesProvider()->state();
    const AsyncValue<QList<TypePeriod>>& periods = admin->adminPeriodTypesProvider()->state();
    const ReferenceDataState& reference
        = m_container->records()->referenceDataNotifierProvider()->state();
    // Failure is tested first and any one of the three sources is enough: rows that did load are
    // not shown beside a source that failed.
    if (reference.hasFailed() || days.hasError() || periods.hasError()) {
        m_stack->setCurrentIndex(static_cast<int>(Page::unavailable));
        return;
    }
    // A reload keeps the rows on view; only a first load shows the progress indicator.
    const bool firstLoad = !reference.bundle
        || (days.isLoading() && admin->adminDayTypesProvider()->rows().isEmpty()
            && !days.hasValue())
        || (periods.isLoading() && admin->adminPeriodTypesProvider()->rows().isEmpty()
            && !periods.hasValue());
    // A list holds the screen back only while it loads with no rows and no value. One that loaded
    // as empty and is loading again has a value, so the tabs and their empty text stay on view.
    if (firstLoad) {
        m_stack->setCurrentIndex(static_cast<int>(Page::progress));
        return;
    }
    // Both grids are filled before the page is switched, so the screen does not appear with
    // outdated cards.
    _showDayTypes();
    _showPeriodTypes();
    m_stack->setCurrentIndex(static_cast<int>(Page::screen));
}

void AdminAgendaView::_showDayTypes()
{
    AdminProviders* admin = m_container->administration();
    // A row without a deletion flag counts as not deleted, as value_or(0) gives 0.
    const QList<DayType> shown = AdminFrameRules::visibleRows(
        admin->adminDayTypesProvider()->rows(), admin->adminAgendaShowDeletedProvider()->state(),
        [](const DayType& type) { return type.name; },
        [](const DayType& type) { return type.isDeleted.value_or(0) != 0; });
    const QList<User> users = agendaUsers(m_container);
    const QString context = QStringLiteral("AdminAgendaView::dayTypes");
    // The builder holds its own copies of the rows and users, so the cards it makes match this
    // update even if the holders have moved on since.
    m_dayTab->grid()->setCards(
        shown.size(), [this, shown, users, context](qsizetype index, QWidget* parent) {
            // This reference points into the captured list, but the handlers below capture the row
            // itself by value: a click can come long after this call has returned.
            const DayType& type = shown.at(index);
            auto* card = new DayTypeCard(type, users, parent);
            card->onRequests(
                this,
                [this, type, context] {
                    AdminSave::run(m_container, _showDayTypeEditor(type), context);
                },
                [this, type, context] {
                    AdminSave::run(m_container, _handleDelete(type), context);
                });
            return card;
        });
}

void AdminAgendaView::_showPeriodTypes()
{
    AdminProviders* admin = m_container->administration();
    // Same path as the day types, with the card's own test for deleted rows serving as the filter.
    const QList<TypePeriod> shown = AdminFrameRules::visibleRows(
        admin->adminPeriodTypesProvider()->rows(), admin->adminAgendaShowDeletedProvider()->state(),
        [](const TypePeriod& type) { return type.name; }, &PeriodTypeCard::isDeleted);
    const QString context = QStringLiteral("AdminAgendaView::periodTypes");
    m_periodTab->grid()->setCards(
        shown.size(), [this, shown, context](qsizetype index, QWidget* parent) {
            const TypePeriod& type = shown.at(index);
            auto* card = new PeriodTypeCard(type, parent);
            card->onRequests(
                this,
                [this, type, context] {
                    AdminSave::run(m_container, _showPeriodTypeEditor(type), context);
                },
                [this, type, context] {
                    AdminSave::run(m_container, _handleDeletePeriodType(type), context);
                });
            return card;
        });
}

// The row is taken by value because a coroutine outlives the call that started it; a reference
// could dangle once it suspends.
QCoro::Task<> AdminAgendaView::_showDayTypeEditor(std::optional<DayType> type)
{
    // A user without a contact id is nobody's professional: it would stand for "Tous" (0).
    QList<User> professionals;
    // Deleted users are left out as well, and an absent flag counts as not deleted.
    for (const User& user : agendaUsers(m_container)) {
        if (user.isProfessional() && user.isDeleted.value_or(0) == 0
            && user.idContact.value_or(0) > 0)
            professionals.append(user);
    }
    // The dialog's parent is the window, not this view, so it does not go away with the view.
    auto* editor
        = new DayTypeEditorDialog(m_container, std::move(type), std::move(professionals), window());
    // Nothing after this wait touches the view, which is why no guard is needed here.
    co_await openAndAwaitResult(editor);
}

QCoro::Task<> AdminAgendaView::_showPeriodTypeEditor(std::optional<TypePeriod> type)
{
    auto* editor = new PeriodTypeEditorDialog(m_container, std::move(type), window());
    co_await openAndAwaitResult(editor);
}

QCoro::Task<> AdminAgendaView::_handleDelete(DayType type)
{
    // The view may be destroyed while the question is open, so it is checked through this pointer
    // before any member is read again.
    QPointer<AdminAgendaView> self(this);
    const bool confirmed
        = co_await DialogHelper::showConfirmationDialog(this, QStringLiteral("Supprimer ?"),
            QStringLiteral("Voulez-vous supprimer le type '") + type.name + QStringLiteral("' ?"),
            QStringLiteral("Supprimer"), FixedPalette::red());
    if (!confirmed || !self)
        co_return;
    // Taken from the view while it is known to exist: after the save below only this local is
    // used, so the view may be gone by then.
    AppContainer* app = m_container;
    // Deleting is a save: the row's whole JSON, passed through softDeleteMap() with the current
    // time, is written back to its table.
    Json map = AdminFrameRules::softDeleteMap(type.toJson(), true, QDateTime::currentDateTime());
    if (co_await AdminSave::saveOnce(app, std::move(map), AdminTables::dayTypes)) {
        // Reached only when the save succeeded. The view is connected to both holders, so their
        // changes lead back to _update().
        app->records()->referenceDataNotifierProvider()->invalidate();
        app->administration()->adminDayTypesProvider()->invalidate();
        Helper::showToaster(ToasterColor::green, QStringLiteral("Type supprimé"));
    }
}

// Follows the steps of _handleDelete(), with the same guard before the save and the same local
// container after it.
QCoro::Task<> AdminAgendaView::_handleDeletePeriodType(TypePeriod type)
{
    QPointer<AdminAgendaView> self(this);
    const bool confirmed
        = co_await DialogHelper::showConfirmationDialog(this, QStringLiteral("Supprimer ?"),
            QStringLiteral("Voulez-vous supprimer le type de période '") + type.name
                + QStringLiteral("' ?"),
            QStringLiteral("Supprimer"), FixedPalette::red());
    if (!confirmed || !self)
        co_return;
    AppContainer* app = m_container;
    Json map = AdminFrameRules::softDeleteMap(type.toJson(), true, QDateTime::currentDateTime());
    if (co_await AdminSave::saveOnce(app, std::move(map), AdminTables::periodTypes)) {
        app->administration()->adminPeriodTypesProvider()->invalidate();
        Helper::showToaster(ToasterColor::green, QStringLiteral("Type supprimé"));
    }
}

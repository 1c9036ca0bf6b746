/*
 * Lets the user search by kind, open a record in a tab and move a contact to another room. Typing
 * and Enter go to the shared search holder; its change signal calls _showState, which fills both
 * tables from the holder's state, so the slots do not touch the rows themselves. Opening a record
 * from a row or from its menu goes through _openFolder2. A room change runs as a detached
 * coroutine that relies on the container, not on the panel, once it has started waiting.
 */
#include "presentation/widgets/right_sidebar_content.h"

#include "data/models/company.h"
#include "data/models/contact.h"
#include "data/models/item.h"
#include "data/providers/app_container.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/search_notifier.h"
#include "data/providers/tab_notifier.h"
#include "data/services/detached_task.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/busy_indicator.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/widgets/quick_add/quick_entity_add_dialog.h"
#include "presentation/widgets/search/contact_room_update.h"
#include "presentation/widgets/search/search_kind_tabs.h"
#include "presentation/widgets/search/search_record_menu.h"
#include "presentation/widgets/search/search_table_model.h"
#include "presentation/widgets/search/search_table_view.h"
#include "presentation/widgets/shared/horizontal_rule.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The tab of a record opened from the panel; none for a record of another kind.
std::optional<AppTab> tabFor(const std::shared_ptr<const Entity>& record)
{
    AppTab tab;
    tab.entity = record;
    // The prefix keeps kinds apart: contact 42 gives "con_42" and company 42 gives "comp_42". A
    // missing id counts as 0.
    const QString id = QString::number(record->id.value_or(0));
    if (const auto* contact = dynamic_cast<const Contact*>(record.get())) {
        tab.id = QStringLiteral("con_") + id;
        tab.title = contact->getFullname();
        tab.type = TabType::client;
    } else if (const auto* company = dynamic_cast<const Company*>(record.get())) {
        tab.id = QStringLiteral("comp_") + id;
        tab.title = company->name.value_or(QStringLiteral("Companie ?"));
        tab.type = TabType::company;
    } else if (const auto* item = dynamic_cast<const Item*>(record.get())) {
        tab.id = QStringLiteral("prod_") + id;
        tab.title = item->name.value_or(QStringLiteral("Produit ?"));
        tab.type = TabType::product;
    } else {
        return std::nullopt;
    }
    return tab;
}

// The kind's glyph with a small plus at its lower right: the icon of the add button.
QIcon addIcon(SearchType type, const QColor& color)
{
    constexpr int size = 24;
    const AppIcon::Glyph glyph = type == SearchType::client ? AppIcon::Glyph::person
        : type == SearchType::company                       ? AppIcon::Glyph::business
                                                            : AppIcon::Glyph::inventory;
    QPixmap pixmap = AppIcon::pixmap(glyph, size, color);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::RoundCap));
    // Both strokes are 8 long and cross at (18, 18), in the lower right quarter of the 24 by 24
    // drawing.
    painter.drawLine(QPointF(18, 14), QPointF(18, 22));
    painter.drawLine(QPointF(14, 18), QPointF(22, 18));
    return QIcon(pixmap);
}

QLabel* sectionTitle(const QString& title, QWidget* parent)
{
    auto* label = new QLabel(title, parent);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textStyle", QStringLiteral("caption"));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setContentsMargins(8, 6, 8, 4);
    return label;
}
} // namespace

RightSidebarContent::RightSidebarContent(AppContainer* container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("RightSidebarContent"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The parts are built before the signals are connected and _showKind runs, because _showKind
    // and _showState use the tabs, the field, the tables and the stack without testing for null.
    column->addWidget(_buildTabs());
    column->addWidget(_buildSearchRow());
    column->addWidget(_buildTableSection(QStringLiteral("RÉSULTATS DE RECHERCHE"), false), 1);
    column->addWidget(horizontalRule(this, QFrame::Sunken));
    column->addWidget(_buildTableSection(QStringLiteral("HISTORIQUE DES CONSULTATIONS"), true), 1);

    SearchNotifier* search = container->sidebarSearchProvider();
    connect(search, &NotifierBase::changed, this, &RightSidebarContent::_showState);
    // The models are given the reference data holder, so a change there, such as data arriving
    // after the panel was built, also refreshes the rows.
    connect(container->records()->referenceDataNotifierProvider(), &NotifierBase::changed, this,
        &RightSidebarContent::_showState);
    // A new panel starts on the client kind with an empty field, whatever the holder kept.
    _showKind();
}

namespace {
// The pages of the results: the progress indicator, the table, what failed.
enum SearchResultsPage { searchProgressPage, searchTablePage, searchFailurePage };
} // namespace

// Reads the page that _showState last brought to the front, not the holder's loading flag, so the
// answer matches what is on screen.
bool RightSidebarContent::showsProgress() const
{
    return m_resultsStack->currentIndex() == searchProgressPage;
}

bool RightSidebarContent::showsFailure() const
{
    return m_resultsStack->currentIndex() == searchFailurePage;
}

QWidget* RightSidebarContent::_buildTabs()
{
    m_tabs = new SearchKindTabs(this);
    connect(m_tabs, &SearchKindTabs::kindChosen, this, &RightSidebarContent::_selectKind);
    return m_tabs;
}

QWidget* RightSidebarContent::_buildSearchRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 8, 8, 8);
    m_field = new QLineEdit(row);
    m_field->setClearButtonEnabled(false);
    m_field->addAction(
        AppIcon::icon(AppIcon::Glyph::search, palette().color(QPalette::PlaceholderText), 18),
        QLineEdit::LeadingPosition);
    // textEdited reports the user's typing only, so the setText in _selectKind does not send a
    // query back to the holder.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_container->sidebarSearchProvider()->updateQuery(text, m_kind);
    });
    // Enter searches with the text as it stands in the field. The search is a coroutine and a slot
    // cannot await it, so runDetached takes it over.
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        runDetached(m_container->sidebarSearchProvider()->performSearch(m_field->text(), m_kind),
            QStringLiteral("RightSidebarContent::performSearch"));
    });
    m_addButton = new QToolButton(row);
    m_addButton->setAutoRaise(false);
    m_addButton->setIconSize(QSize(24, 24));
    m_addButton->setFixedSize(40, 40);
    // A filled button: the accent colour behind the icon.
    QPalette filled = m_addButton->palette();
    // _showKind draws the icon in HighlightedText, the palette's counterpart to Highlight; change
    // the two together or the icon may become hard to see.
    filled.setColor(QPalette::Button, filled.color(QPalette::Highlight));
    m_addButton->setPalette(filled);
    connect(m_addButton, &QToolButton::clicked, this, &RightSidebarContent::_showAddDialog);
    layout->addWidget(m_field, 1);
    layout->addWidget(m_addButton);
    return row;
}

QWidget* RightSidebarContent::_buildTableSection(const QString& title, bool isHistory)
{
    auto* section = new QWidget(this);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(sectionTitle(title, section));
    SearchTableView* table = _buildDataTable(isHistory);
    // The history has no progress or failure page, so its table goes straight into the section.
    if (isHistory) {
        layout->addWidget(table, 1);
        return section;
    }
    m_resultsStack = new QStackedWidget(section);
    auto* progress = new QWidget(m_resultsStack);
    auto* progressLayout = new QVBoxLayout(progress);
    progressLayout->addWidget(
        new BusyIndicator(progress, palette().color(QPalette::Highlight)), 0, Qt::AlignCenter);
    // The order in which the pages are added gives them their indexes and must follow
    // SearchResultsPage: 0 for progress, 1 for the table, 2 for the failure.
    m_resultsStack->addWidget(progress);
    m_resultsStack->addWidget(table);
    m_failure = new QLabel(m_resultsStack);
    m_failure->setTextFormat(Qt::PlainText);
    m_failure->setWordWrap(true);
    m_failure->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_failure->setContentsMargins(8, 12, 8, 12);
    m_resultsStack->addWidget(m_failure);
    layout->addWidget(m_resultsStack, 1);
    return section;
}

SearchTableView* RightSidebarContent::_buildDataTable(bool isHistory)
{
    auto* model
        = new SearchTableModel(m_container->records()->referenceDataNotifierProvider(), this);
    // The table is also kept in m_history or m_results, as isHistory says, which is where
    // _showState finds it.
    auto* table = new SearchTableView(model, this);
    (isHistory ? m_history : m_results) = table;
    connect(table, &SearchTableView::openRequested, this, &RightSidebarContent::_openFolder2);
    connect(table, &SearchTableView::menuRequested, this,
        [this](const std::shared_ptr<const Entity>& record, const QPoint& position) {
            _showContextMenu(position, record);
        });
    return table;
}

// Puts the query that the holder keeps for the new kind into the field, or an empty text when it
// has none. No search starts here: the results already held for that kind are shown. m_kind is set
// first because _showKind reads it.
void RightSidebarContent::_selectKind(SearchType type)
{
    m_kind = type;
    m_field->setText(m_container->sidebarSearchProvider()->state().queries.value(type));
    _showKind();
}

// Refreshes what depends on the kind, the chosen tab, the placeholder and the add icon, then the
// tables. The field's text is left to _selectKind, which is why a new panel opens with an empty
// field.
void RightSidebarContent::_showKind()
{
    m_tabs->setCurrent(m_kind);
    m_field->setPlaceholderText(
        QStringLiteral("Rechercher ") + searchTypeLabel(m_kind).toLower() + QStringLiteral("..."));
    m_addButton->setIcon(addIcon(m_kind, palette().color(QPalette::HighlightedText)));
    _showState();
}

// Results are picked by kind, while the history is one list for all the kinds: switching tabs
// changes its headings but not its records.
void RightSidebarContent::_showState()
{
    const SearchState& state = m_container->sidebarSearchProvider()->state();
    m_results->searchModel()->setHeadingKind(m_kind);
    m_history->searchModel()->setHeadingKind(m_kind);
    m_results->searchModel()->setRecords(state.results.value(m_kind));
    m_history->searchModel()->setRecords(state.history);
    // The rows kept from an earlier query never pass for the answer to the one that failed.
    const QString failure = state.failures.value(m_kind);
    m_failure->setText(failure);
    // Loading comes before failure, so a new search shows the indicator even while an older
    // failure text is still held. isLoading is not kept by kind: a search for clients shows the
    // indicator under the companies tab too.
    m_resultsStack->setCurrentIndex(state.isLoading ? searchProgressPage
            : failure.isEmpty()                     ? searchTablePage
                                                    : searchFailurePage);
}

// Null is ignored. A record for which tabFor gives nothing opens no tab but still enters the
// history.
void RightSidebarContent::_openFolder2(const std::shared_ptr<const Entity>& record)
{
    if (!record)
        return;
    if (const std::optional<AppTab> tab = tabFor(record))
        m_container->tabProvider()->addTab(*tab);
    m_container->sidebarSearchProvider()->addToHistory(record);
}

void RightSidebarContent::_showContextMenu(
    const QPoint& globalPosition, const std::shared_ptr<const Entity>& record)
{
    // Closes the former menu before a new one opens. m_menu is a QPointer, so it reads as null
    // here if that menu has already been deleted.
    if (m_menu)
        m_menu->close();
    // The rooms are read at each opening, so the menu offers those of the reference data held at
    // that moment.
    m_menu = new SearchRecordMenu(record, _roomsOffered(), this);
    connect(m_menu, &SearchRecordMenu::openChosen, this, &RightSidebarContent::_openFolder2);
    connect(m_menu, &SearchRecordMenu::roomChosen, this,
        [this](const std::shared_ptr<const Entity>& contact, const Local& room) {
            runDetached(_updateContactLocal(contact, room),
                QStringLiteral("RightSidebarContent::_updateContactLocal"));
        });
    m_menu->popup(globalPosition);
}

// Keeps the rooms not marked as deleted; a room without the mark counts as 0 and is offered. Until
// the reference data is there, the list is empty.
QList<Local> RightSidebarContent::_roomsOffered() const
{
    const std::optional<ReferenceData>& bundle
        = m_container->records()->referenceDataNotifierProvider()->state().bundle;
    QList<Local> rooms;
    if (!bundle)
        return rooms;
    for (const Local& room : bundle->lstLocals) {
        if (room.isDeleted.value_or(0) == 0)
            rooms.append(room);
    }
    return rooms;
}

// The contact and the room are taken by value so that the coroutine owns them: references to the
// slot's arguments could dangle after the first wait.
QCoro::Task<> RightSidebarContent::_updateContactLocal(
    std::shared_ptr<const Entity> contact, Local room)
{
    // Everything is taken now: the panel may be collapsed while the save runs.
    AppContainer* container = m_container;
    const int id = contact->id.value_or(0);
    const int idClient = contact->idClient;
    const bool saved = co_await ContactRoomUpdate::run(container, id, idClient, std::move(room));
    // ContactRoomUpdate::run has already reported the failure, so the rows simply stay as they
    // are.
    if (!saved)
        co_return;
    // The query is read after the save, so a change made to it in the meantime counts.
    SearchNotifier* search = container->sidebarSearchProvider();
    // The clients are searched again with their own query, whichever tab is shown.
    co_await search->performSearch(
        search->state().queries.value(SearchType::client), SearchType::client);
}

// The parent is the window rather than the panel, so collapsing the sidebar does not delete an
// open dialog. The dialog deletes itself on closing, and the QPointer m_addDialog then becomes
// null.
void RightSidebarContent::_showAddDialog()
{
    auto* dialog = new QuickEntityAddDialog(m_container, m_kind, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    m_addDialog = dialog;
    openDialog(dialog);
}

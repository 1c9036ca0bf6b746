#pragma once

#include "data/models/entity.h"
#include "data/models/local.h"
#include "data/providers/search_type.h"
#include "presentation/widgets/quick_add/quick_entity_add_dialog.h"
#include "presentation/widgets/search/search_record_menu.h"

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QWidget>

#include <memory>

class AppContainer;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class SearchKindTabs;
class SearchTableView;

// The search panel: the kind tabs, the search field with the add button, the results of the
// current kind (or, when the kind's last search failed, what failed in place of them) and the
// history of the records opened from here. The search itself, its results,
// queries and history live in the container's search holder, which outlives the panel: a new
// panel starts on the client kind with an empty field and shows what the holder kept.
class RightSidebarContent : public QWidget
{
    Q_OBJECT
public:
    explicit RightSidebarContent(AppContainer* container, QWidget* parent = nullptr);

    SearchType currentKind() const { return m_kind; }
    QLineEdit* searchField() const { return m_field; }
    QToolButton* addButton() const { return m_addButton; }
    SearchKindTabs* kindTabs() const { return m_tabs; }
    SearchTableView* resultsTable() const { return m_results; }
    SearchTableView* historyTable() const { return m_history; }
    // Whether the results show the progress indicator.
    bool showsProgress() const;
    // Whether the results show, in place of the table, that the kind's last search failed.
    bool showsFailure() const;
    QLabel* failureLabel() const { return m_failure; }
    // The context menu while it is open.
    SearchRecordMenu* contextMenu() const { return m_menu; }

    // Opens the record in its tab ("con_", "comp_" or "prod_" followed by its id) and puts it
    // first in the history.
    void _openFolder2(const std::shared_ptr<const Entity>& record);
    // Opens the row's menu at `globalPosition`.
    void _showContextMenu(
        const QPoint& globalPosition, const std::shared_ptr<const Entity>& record);
    // Saves the contact in `room`, then searches the clients again with the client query.
    QCoro::Task<> _updateContactLocal(std::shared_ptr<const Entity> contact, Local room);

private:
    QWidget* _buildTabs();
    QWidget* _buildSearchRow();
    QWidget* _buildTableSection(const QString& title, bool isHistory);
    SearchTableView* _buildDataTable(bool isHistory);
    void _selectKind(SearchType type);
    void _showKind();
    void _showState();
    void _showAddDialog();
    QList<Local> _roomsOffered() const;

    AppContainer* m_container;
    SearchType m_kind = SearchType::client;
    SearchKindTabs* m_tabs = nullptr;
    QLineEdit* m_field = nullptr;
    QToolButton* m_addButton = nullptr;
    QStackedWidget* m_resultsStack = nullptr;
    SearchTableView* m_results = nullptr;
    QLabel* m_failure = nullptr;
    SearchTableView* m_history = nullptr;
    QPointer<SearchRecordMenu> m_menu;
    QPointer<QuickEntityAddDialog> m_addDialog;
};

#pragma once

#include "data/models/category.h"
#include "data/models/json.h"
#include "data/models/local.h"
#include "data/models/reference_data.h"
#include "data/models/site.h"
#include "data/providers/admin_data_rules.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class AdminAppBar;
class AppContainer;
class QComboBox;
class QStackedWidget;
class QTabWidget;
class ReferenceTabFrame;

// The reference data screen (tab "admin_data"): "Administration des données" with the tabs
// "Types", "Statuts", "Catégories", "Sites" and "Locaux", all built from the reference data
// bundle and the screen's choices (resource, "Génériques", "Supprimés", tab, site), which outlive
// it. Every successful save or deletion reloads the bundle. Only a signed-in user who holds
// "menu.administration" sees it; anyone else sees the refusal page.
class AdminDataView : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char* requiredRight = "menu.administration";
    static constexpr const char* tabId = "admin_data";
    enum class Page { progress, unavailable, screen };
    enum Tab { typesTab, statusesTab, categoriesTab, sitesTab, roomsTab };

    explicit AdminDataView(AppContainer* container, QWidget* parent = nullptr);

    bool isRefused() const { return m_refused; }
    Page page() const;
    QTabWidget* tabs() const { return m_tabs; }
    ReferenceTabFrame* frame(Tab tab) const { return m_frames[tab]; }
    QComboBox* siteSelector() const { return m_siteBox; }

    QCoro::Task<> _showEditorDialog(std::optional<AdminDataRules::NamedRow> row, QString table);
    QCoro::Task<> _showEditorDialogForCategory(std::optional<Category> row);
    QCoro::Task<> _showEditorDialogForSite(std::optional<Site> site);
    QCoro::Task<> _showEditorDialogForLocal(std::optional<Local> room, int siteId);
    // Confirms, then saves `row` (its reference JSON form) with "is_deleted" 1 to `table`.
    QCoro::Task<> _handleDelete(Json row, QString table);

private:
    void _buildRefusal();
    void _buildScreen();
    void _update();
    void _buildNamedTab(Tab tab, const ReferenceData& bundle);
    void _buildCategoriesTable(const ReferenceData& bundle);
    void _buildSitesGrid(const ReferenceData& bundle);
    void _buildLocalsGrid(const ReferenceData& bundle);
    std::optional<ReferenceData> _bundle() const;
    int _tenant() const;

    AppContainer* m_container;
    bool m_refused = false;
    QStackedWidget* m_stack = nullptr;
    AdminAppBar* m_appBar = nullptr;
    QTabWidget* m_tabs = nullptr;
    ReferenceTabFrame* m_frames[5] = {};
    QComboBox* m_siteBox = nullptr;
};

#pragma once

#include "data/models/day_type.h"
#include "data/models/type_period.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class AdminAppBar;
class AdminTemplateTab;
class AppContainer;
class QLabel;
class QStackedWidget;
class QTabWidget;

// The agenda templates screen (tab "admin_agenda"): "Gestion de l'Agenda" with the tabs
// "Types de journée" and "Types de période", one switch holder showing the deleted rows of both.
// Only a signed-in user who holds "menu.agenda.management" sees it; anyone else sees the refusal
// page. It watches the day types and period types while it lives; a progress indicator stands in
// for the tabs until the reference data and both lists have their first value, and "Données non
// disponibles" when one of them failed.
class AdminAgendaView : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char* requiredRight = "menu.agenda.management";
    static constexpr const char* tabId = "admin_agenda";
    enum class Page { progress, unavailable, screen };

    explicit AdminAgendaView(AppContainer* container, QWidget* parent = nullptr);
    ~AdminAgendaView() override;

    bool isRefused() const { return m_refused; }
    Page page() const;
    AdminAppBar* appBar() const { return m_appBar; }
    QTabWidget* tabs() const { return m_tabs; }
    AdminTemplateTab* dayTypesTab() const { return m_dayTab; }
    AdminTemplateTab* periodTypesTab() const { return m_periodTab; }

    QCoro::Task<> _showDayTypeEditor(std::optional<DayType> type);
    QCoro::Task<> _showPeriodTypeEditor(std::optional<TypePeriod> type);
    QCoro::Task<> _handleDelete(DayType type);
    QCoro::Task<> _handleDeletePeriodType(TypePeriod type);

private:
    void _buildRefusal();
    void _buildScreen();
    void _update();
    void _showDayTypes();
    void _showPeriodTypes();

    AppContainer* m_container;
    bool m_refused = false;
    QStackedWidget* m_stack = nullptr;
    AdminAppBar* m_appBar = nullptr;
    QTabWidget* m_tabs = nullptr;
    AdminTemplateTab* m_dayTab = nullptr;
    AdminTemplateTab* m_periodTab = nullptr;
};

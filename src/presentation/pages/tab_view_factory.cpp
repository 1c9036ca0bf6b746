/*
 * Turns an open tab into its widget: standard() fills a map from tab kind to builder, build()
 * looks the kind up and falls back to a placeholder, and viewNameFor() supplies the name given to
 * that placeholder.
 */
#include "presentation/pages/tab_view_factory.h"

#include "data/providers/app_container.h"
#include "presentation/kit/busy_indicator.h"
#include "presentation/pages/admin/admin_users_view.h"
#include "presentation/pages/record/record_detail_view.h"
#include "presentation/pages/settings_page.h"
#include "presentation/widgets/agenda_area.h"
#include "presentation/widgets/screen_placeholder.h"

#include <QVBoxLayout>

namespace {
QWidget* progressView(QWidget* parent)
{
    auto* view = new QWidget(parent);
    auto* layout = new QVBoxLayout(view);
    layout->addWidget(
        new BusyIndicator(view, view->palette().color(QPalette::Highlight)), 0, Qt::AlignCenter);
    return view;
}
} // namespace

TabViewFactory TabViewFactory::standard()
{
    TabViewFactory factory;
    // Each screen registers its builder here as it joins the program.
    factory.setBuilder(
        TabType::agenda, [](AppContainer* container, const AppTab&, QWidget* parent) {
            return new AgendaArea(container->agenda(), parent);
        });
    factory.setBuilder(
        TabType::configuration, [](AppContainer* container, const AppTab&, QWidget* parent) {
            return new SettingsView(container, parent);
        });
    // The return type is spelled out because the two returns yield different widget classes.
    factory.setBuilder(TabType::administration,
        [](AppContainer* container, const AppTab& tab, QWidget* parent) -> QWidget* {
            // This kind covers several screens, so the id decides; ids other than the user list's
            // get a placeholder.
            if (tab.id == QLatin1String(AdminUsersView::tabId))
                return new AdminUsersView(container, parent);
            return new ScreenPlaceholder(tab.title, viewNameFor(tab), parent);
        });
    // One builder serves the three record kinds; create() may answer null, which leads to the
    // placeholder. Both returns must be QWidget* for the type to be deduced.
    for (const TabType type : { TabType::client, TabType::company, TabType::product })
        factory.setBuilder(type, [](AppContainer* container, const AppTab& tab, QWidget* parent) {
            if (QWidget* view = RecordDetailView::create(container, tab, parent))
                return view;
            // A record tab without its record.
            return static_cast<QWidget*>(
                new ScreenPlaceholder(tab.title, viewNameFor(tab), parent));
        });
    return factory;
}

// A second builder for the same kind replaces the first.
void TabViewFactory::setBuilder(TabType type, Builder builder)
{
    m_builders[type] = std::move(builder);
}

QWidget* TabViewFactory::build(AppContainer* container, const AppTab& tab, QWidget* parent) const
{
    // An empty std::function counts as no builder, since calling one would throw.
    if (const auto found = m_builders.find(tab.type); found != m_builders.end() && found->second)
        return found->second(container, tab, parent);
    // Checked after the map, so a builder set for home would take precedence.
    if (tab.type == TabType::home)
        return progressView(parent);
    return new ScreenPlaceholder(tab.title, viewNameFor(tab), parent);
}

QString TabViewFactory::viewNameFor(const AppTab& tab)
{
    // Without a default case, so that compilers can point out a kind added later; the return after
    // the switch covers values outside the enum.
    switch (tab.type) {
    case TabType::home:
        return QString();
    case TabType::agenda:
        return QStringLiteral("AgendaView");
    case TabType::configuration:
        return QStringLiteral("SettingsView");
    case TabType::administration:
        if (tab.id == QLatin1String("admin_agenda"))
            return QStringLiteral("AdminAgendaView");
        if (tab.id == QLatin1String("admin_users"))
            return QStringLiteral("AdminUsersView");
        return QStringLiteral("AdminDataView");
    case TabType::client:
        return QStringLiteral("ClientDetailView");
    case TabType::product:
        return QStringLiteral("ProductDetailView");
    case TabType::company:
        return QStringLiteral("CompanyDetailView");
    }
    return QString();
}

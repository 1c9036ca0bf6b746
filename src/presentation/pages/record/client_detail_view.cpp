/*
 * Builds a contact's record view by turning the tab's entity into a Contact for the general tab,
 * and answers the base class's hooks with a log line and an unsaved-changes call to the tab
 * notifier.
 */
#include "presentation/pages/record/client_detail_view.h"

#include "data/models/contact.h"
#include "data/providers/app_container.h"
#include "data/providers/tab_notifier.h"
#include "data/services/app_logger.h"
#include "presentation/widgets/record/general_tab_client.h"

ClientDetailView::ClientDetailView(AppContainer* container, const AppTab& tab, QWidget* parent)
    : RecordDetailView(container, tab, parent)
{
    auto contact = std::dynamic_pointer_cast<const Contact>(tab.entity);
    build(new GeneralTabClient(
        container, contact ? contact : std::make_shared<const Contact>(), tab.id, subTabParent()));
}

GeneralTabClient* ClientDetailView::generalTabClient() const
{
    // The cast needs no run-time check because the constructor hands build() a GeneralTabClient.
    return static_cast<GeneralTabClient*>(generalTab());
}

void ClientDetailView::onShown(const AppTab& tab)
{
    AppLogger::info(QStringLiteral("Affichage index: ") + QString::number(tab.activeSubTabIndex)
        + QStringLiteral(" pour le dossier ") + tab.id);
}

void ClientDetailView::onSaveShortcut()
{
    container()->tabProvider()->setUnsavedChanges(tabId());
}

/*
 * Describes a record as a tab and hands it to the container's tab provider.
 */
#include "utils/helper.h"

#include "data/models/entity.h"
#include "data/providers/app_container.h"
#include "data/providers/tab_notifier.h"

namespace {
TabType tabTypeOf(const QString& className)
{
    if (className == QLatin1String("Item"))
        return TabType::product;
    if (className == QLatin1String("Contact"))
        return TabType::client;
    return TabType::company;
}
} // namespace

void Helper::openTab(AppContainer& container, std::shared_ptr<const Entity> record)
{
    AppTab tab;
    // A Contact with id 12 gives "Contact_12"; a record without an id counts as 0.
    tab.id = record->className() + QLatin1Char('_') + QString::number(record->id.value_or(0));
    tab.title = record->getFullname();
    tab.type = tabTypeOf(record->className());
    // Moved last, because the id, title and type above still read `record`.
    tab.entity = std::move(record);
    container.tabProvider()->addTab(tab);
}

#pragma once

#include "data/providers/app_container.h"
#include "data/providers/record_list_holder.h"
#include "data/services/api_service.h"
#include "data/services/app_logger.h"

#include <QString>

#include <functional>
#include <utility>

// The load of a record list holder: the rows of `table` under the condition that `condition`
// answers when the load starts, each read by `read`. The condition is logged after `logPrefix`.
template<typename T, typename Reader>
typename RecordListHolder<T>::Load recordListLoad(AppContainer* container, QString table,
    Reader read, std::function<QString()> condition, QString logPrefix = {})
{
    return [container, table = std::move(table), read = std::move(read),
               condition = std::move(condition), logPrefix = std::move(logPrefix)] {
        QString where = condition();
        AppLogger::info(logPrefix + where);
        return container->apiServiceProvider()->template getListObject<T>(
            table, std::move(where), read);
    };
}

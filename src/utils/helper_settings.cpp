/*
 * Forwards to SettingsService and hands its task to the caller unawaited.
 */
#include "utils/helper.h"

#include "data/services/settings_service.h"

QCoro::Task<QString> Helper::propertyFile()
{
    return SettingsService::propertyFile();
}

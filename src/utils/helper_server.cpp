/*
 * Answers the base URL of the given or root container, or RequestContext's default when that
 * container is null.
 */
#include "utils/helper.h"

#include "data/providers/app_container.h"

QString Helper::defaultBaseUrl()
{
    return RequestContext::defaultBaseUrl();
}

QString Helper::baseUrl()
{
    return baseUrl(appContainerRef());
}

QString Helper::baseUrl(AppContainer* container)
{
    return container ? container->baseUrl() : defaultBaseUrl();
}

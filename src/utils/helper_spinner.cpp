/*
 * Passes a spinner request on to the container's notifier; `container` is dereferenced unchecked,
 * so callers need a non-null one.
 */
#include "utils/helper.h"

#include "data/providers/app_container.h"
#include "data/providers/spinner_notifier.h"

void Helper::showSpinner(AppContainer* container, bool visible, const QString& message)
{
    container->spinnerNotifierProvider()->showSpinner(message, visible);
}

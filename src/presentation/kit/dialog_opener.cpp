/*
 * Looks the opener up in the current environment at each call.
 */
#include "presentation/kit/dialog_opener.h"

#include "data/platform/environment.h"

DialogOpener* DialogOpener::instance()
{
    return Environment::current().seams().dialogOpener;
}

/*
 * Reads the opener from the current environment at each call.
 */
#include "utils/widgets/dialog_opener.h"

#include "data/providers/environment.h"

DialogOpener* DialogOpener::instance()
{
    return Environment::current().seams().dialogOpener;
}

/*
 * Gives access to the dialog presenter of the current environment, looked up at each call and not
 * cached, so a newly installed one takes effect at the next call.
 */
#include "data/platform/dialog_presenter.h"

#include "data/platform/environment.h"

DialogPresenter* DialogPresenter::instance()
{
    return Environment::current().seams().dialogs;
}

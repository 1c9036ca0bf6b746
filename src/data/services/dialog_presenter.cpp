/*
 * Looks the presenter up in the current environment at each call.
 */
#include "data/services/dialog_presenter.h"

#include "data/providers/environment.h"

DialogPresenter* DialogPresenter::instance()
{
    return Environment::current().seams().dialogs;
}

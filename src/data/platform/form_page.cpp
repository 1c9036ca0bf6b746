/*
 * Answers the form page factory installed in the environment, looked up afresh on each call.
 */
#include "data/platform/form_page.h"

#include "data/platform/environment.h"

FormPageFactory* FormPageFactory::instance()
{
    return Environment::current().seams().formPages;
}

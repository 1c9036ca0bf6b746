/*
 * Looks the launcher up in the current Environment at each call.
 */
#include "data/services/process_launcher.h"

#include "data/providers/environment.h"

ProcessLauncher* ProcessLauncher::instance()
{
    return Environment::current().seams().processLauncher;
}

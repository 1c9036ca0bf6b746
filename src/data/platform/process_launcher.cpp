/*
 * Answers the process launcher installed in the environment, looked up afresh on each call.
 */
#include "data/platform/process_launcher.h"

#include "data/platform/environment.h"

ProcessLauncher* ProcessLauncher::instance()
{
    return Environment::current().seams().processLauncher;
}

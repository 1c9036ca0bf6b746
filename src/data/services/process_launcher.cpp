#include "data/services/process_launcher.h"

namespace {
ProcessLauncher* installed = nullptr;
} // namespace

ProcessLauncher* ProcessLauncher::instance()
{
    return installed;
}

void ProcessLauncher::setInstance(ProcessLauncher* launcher)
{
    installed = launcher;
}

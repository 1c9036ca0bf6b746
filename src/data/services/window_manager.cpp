/*
 * Finds the window manager through the environment's seams, and turns a close into a signal while
 * closing is prevented.
 */
#include "data/services/window_manager.h"

#include "data/providers/environment.h"

WindowManager* WindowManager::instance()
{
    return Environment::current().seams().windowManager;
}

void WindowManager::close()
{
    if (isPreventClose())
        emit closeRequested();
    else
        destroy();
}

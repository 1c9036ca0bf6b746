/*
 * Finds the installed window and routes the program's own close request, which either emits
 * closeRequested() or destroys the window.
 */
#include "data/platform/window_manager.h"

#include "data/platform/environment.h"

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

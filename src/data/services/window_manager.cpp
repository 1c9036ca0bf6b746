#include "data/services/window_manager.h"

#include <QPointer>

namespace {
QPointer<WindowManager> installed;
}

WindowManager* WindowManager::instance()
{
    return installed.data();
}

void WindowManager::setInstance(WindowManager* manager)
{
    installed = manager;
}

#pragma once

#include "presentation/widgets/shared/qt_dialog_presenter.h"

class DialogPresenter;

// Installs the program's real dialogs in place of the environment's scripted ones while it
// lives, for a test that drives a question as the user sees it.
class RealDialogs
{
public:
    RealDialogs();
    ~RealDialogs();
    RealDialogs(const RealDialogs&) = delete;
    RealDialogs& operator=(const RealDialogs&) = delete;

private:
    QtDialogPresenter m_presenter;
    DialogPresenter* m_previous = nullptr;
};

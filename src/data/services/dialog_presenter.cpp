#include "data/services/dialog_presenter.h"

namespace {
DialogPresenter* installed = nullptr;
} // namespace

DialogPresenter* DialogPresenter::instance()
{
    return installed;
}

void DialogPresenter::setInstance(DialogPresenter* presenter)
{
    installed = presenter;
}

#pragma once

#include "data/platform/dialog_presenter.h"

// The dialogs of the program as Qt widgets, opened window-modal over the window of the asking
// view. Start-up installs one.
class QtDialogPresenter : public DialogPresenter
{
public:
    QCoro::Task<bool> confirm(QObject* context, ConfirmationRequest request) override;
    QCoro::Task<std::optional<FormInfo>> editFormInfo(QObject* context, FormInfo initial) override;
    QCoro::Task<> showMessage(QObject* context, MessageRequest request) override;
};

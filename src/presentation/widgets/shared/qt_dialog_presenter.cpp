/*
 * Shows the program's questions and messages as Qt dialogs. Each method builds its dialog as a
 * child of the window that holds `context`, then awaits runDialog, which opens it and reduces the
 * outcome to a bool. A context that is destroyed while the dialog is open turns even an acceptance
 * into false, so the asking code is not told to go on for a view that is gone.
 */
#include "presentation/widgets/shared/qt_dialog_presenter.h"

#include "presentation/kit/dialog_outcome.h"
#include "presentation/widgets/shared/alert_confirmation_dialog.h"
#include "presentation/widgets/shared/confirmation_dialog.h"
#include "presentation/widgets/shared/form_info_dialog.h"
#include "presentation/widgets/shared/plain_text.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

namespace {
// Null, or an object that is not a widget, gives null: the dialog then opens without a parent.
QWidget* windowOf(QObject* context)
{
    auto* widget = qobject_cast<QWidget*>(context);
    return widget ? widget->window() : nullptr;
}

// Opens `dialog` and waits until it closes. Answers whether it was accepted while `context` still
// exists; the dialog is deleted afterwards, once its answer has been read.
QCoro::Task<bool> runDialog(QPointer<QObject> context, QDialog* dialog)
{
    const int result = co_await openAndAwaitResult(dialog);
    co_return context&& result == QDialog::Accepted;
}
} // namespace

QCoro::Task<bool> QtDialogPresenter::confirm(QObject* context, ConfirmationRequest request)
{
    QDialog* dialog = nullptr;
    // The plain style has no icon; request.icon counts only for the other dialog.
    if (request.style == ConfirmationRequest::Style::plain)
        dialog = new AlertConfirmationDialog(request.title, request.message, request.confirmLabel,
            request.confirmColor, windowOf(context));
    else
        dialog = new ConfirmationDialog(request.title, request.message, request.confirmLabel,
            request.confirmColor, request.icon, windowOf(context));
    // The plain pointer becomes a QPointer as it is passed on, so the context is watched from
    // before the dialog opens.
    co_return co_await runDialog(context, dialog);
}

QCoro::Task<std::optional<FormInfo>> QtDialogPresenter::editFormInfo(
    QObject* context, FormInfo initial)
{
    // The dialog may be destroyed along with its parent window during the wait; the QPointer then
    // turns null instead of dangling.
    QPointer<FormInfoDialog> dialog = new FormInfoDialog(initial, windowOf(context));
    const bool saved = co_await runDialog(context, dialog.data());
    // Cancelling, a context that is gone and a dialog that is gone all give the same answer,
    // nothing.
    if (!saved || !dialog)
        co_return std::nullopt;
    // The fields are read straight after the wait. No other co_await may come in between, because
    // the dialog is deleted once it has closed.
    co_return dialog->value();
}

QCoro::Task<> QtDialogPresenter::showMessage(QObject* context, MessageRequest request)
{
    auto* dialog = new QDialog(windowOf(context));
    dialog->setWindowTitle(request.title);
    auto* layout = new QVBoxLayout(dialog);
    QLabel* message = plainTextLabel(request.message, dialog);
    message->setWordWrap(true);
    layout->addWidget(message);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    // The Close button has the reject role, so this one connection is enough to close the dialog;
    // the result is ignored.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    co_await runDialog(context, dialog);
}

#include "utils/widgets/dialog_helper.h"

#include "utils/widgets/confirmation_dialog.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

QCoro::Task<bool> DialogHelper::showConfirmationDialog(QWidget* context, QString title,
    QString message, QString confirmLabel, QColor confirmColor, DialogIconDisc::Icon icon)
{
    QPointer<QWidget> caller(context);
    QWidget* window = context ? context->window() : nullptr;
    // Deleted only once the answer has been read: the awaited signal is delivered after it is sent.
    QPointer<ConfirmationDialog> dialog
        = new ConfirmationDialog(title, message, confirmLabel, confirmColor, icon, window);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (dialog)
        dialog->deleteLater();
    co_return caller&& result == QDialog::Accepted;
}

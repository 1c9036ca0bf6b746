#include "utils/widgets/dialog_helper.h"

#include "utils/widgets/confirmation_dialog.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

QCoro::Task<bool> DialogHelper::showConfirmationDialog(QWidget* context, QString title,
                                                       QString message, QString confirmLabel,
                                                       QColor confirmColor, QString icon)
{
    QPointer<QWidget> caller(context);
    QWidget* window = context ? context->window() : nullptr;
    auto* dialog = new ConfirmationDialog(title, message, confirmLabel, confirmColor, icon, window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    const int result = co_await qCoro(dialog, &QDialog::finished);
    co_return caller && result == QDialog::Accepted;
}

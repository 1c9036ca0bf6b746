/*
 * Hands the question to the current dialog presenter and waits for its answer without blocking.
 * The texts are taken by value, so they live in the coroutine and can be moved into the request.
 */
#include "utils/widgets/dialog_helper.h"

#include "data/services/dialog_presenter.h"
#include "utils/app_logger.h"

QCoro::Task<bool> DialogHelper::showConfirmationDialog(QWidget* context, QString title,
    QString message, QString confirmLabel, QColor confirmColor, DialogIconDisc::Icon icon)
{
    DialogPresenter* presenter = DialogPresenter::instance();
    // Without a presenter nobody can agree, so the answer is no.
    if (!presenter) {
        AppLogger::warning(QStringLiteral("Aucun présentateur de dialogues : ") + title);
        co_return false;
    }
    co_return co_await presenter->confirm(context,
        ConfirmationRequest { std::move(title), std::move(message), std::move(confirmLabel),
            confirmColor, icon, ConfirmationRequest::Style::prominent });
}

/*
 * Puts questions to the user through the installed DialogPresenter and hands back its answer. When
 * none is installed, a warning is logged and the caller gets the same result as for a cancelled
 * dialog.
 */
#include "utils/helper.h"

#include "data/platform/dialog_presenter.h"
#include "data/services/app_logger.h"

#include <QGuiApplication>
#include <QPalette>

namespace {
DialogPresenter* presenterFor(const QString& question)
{
    DialogPresenter* presenter = DialogPresenter::instance();
    if (!presenter)
        AppLogger::warning(QStringLiteral("Aucun présentateur de dialogues : ") + question);
    return presenter;
}
} // namespace

QColor Helper::primaryColor()
{
    return QGuiApplication::palette().color(QPalette::Highlight);
}

QCoro::Task<bool> Helper::showConfirmationDialog(QObject* context, QString message, QString title,
    QString confirmLabel, std::optional<QColor> confirmColor)
{
    if (!context)
        co_return false;
    // The title is read for the log here, before it is moved into the request.
    DialogPresenter* presenter = presenterFor(title);
    if (!presenter)
        co_return false;
    // The theme's colour stands in when the caller gives none.
    ConfirmationRequest request { std::move(title), std::move(message), std::move(confirmLabel),
        confirmColor.value_or(primaryColor()) };
    request.style = ConfirmationRequest::Style::plain;
    co_return co_await presenter->confirm(context, std::move(request));
}

QCoro::Task<std::optional<FormInfo>> Helper::showEditDialog(
    QObject* context, QString description, QString name, QString note, bool active)
{
    DialogPresenter* presenter = presenterFor(QStringLiteral("Informations du formulaire"));
    if (!presenter)
        co_return std::nullopt;
    // Name comes before description here, the reverse of this function's parameters; both are
    // QString, so a swap would compile unnoticed.
    FormInfo initial { std::move(name), std::move(description), std::move(note), active };
    std::optional<FormInfo> edited = co_await presenter->editFormInfo(context, std::move(initial));
    co_return edited;
}

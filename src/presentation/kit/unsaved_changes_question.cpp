#include "presentation/kit/unsaved_changes_question.h"

#include "config/themes/fixed_palette.h"
#include "data/platform/dialog_presenter.h"
#include "data/services/app_logger.h"
#include "data/services/run_for.h"

#include <QDialog>

namespace {
ConfirmationRequest unsavedChangesRequest(QString message)
{
    return { QStringLiteral("Modifications non enregistrées"), std::move(message),
        QStringLiteral("Fermer"), FixedPalette::amber() };
}
} // namespace

UnsavedChangesQuestion::UnsavedChangesQuestion(
    QDialog* dialog, QString message, std::function<bool()> hasChanges)
    : QObject(dialog)
    , m_dialog(dialog)
    , m_message(std::move(message))
    , m_hasChanges(std::move(hasChanges))
{ }

void UnsavedChangesQuestion::closeOrAsk()
{
    if (!m_hasChanges()) {
        _close();
        return;
    }
    if (m_asking)
        return;
    DialogPresenter* presenter = DialogPresenter::instance();
    if (!presenter) {
        AppLogger::warning(QStringLiteral("Aucun présentateur de dialogues : ") + m_message);
        return;
    }
    m_asking = true;
    runFor(
        this, presenter->confirm(m_dialog, unsavedChangesRequest(m_message)),
        [this](bool discard) {
            m_asking = false;
            if (discard) {
                _close();
                return;
            }
            // The work goes on from the keyboard where it was left, whatever window the window
            // system activated when the question closed.
            m_dialog->activateWindow();
        },
        [this](const QString&) { m_asking = false; }, QStringLiteral("Fermeture"));
}

QCoro::Task<bool> UnsavedChangesQuestion::ask(QObject* context, QString message)
{
    DialogPresenter* presenter = DialogPresenter::instance();
    if (!presenter) {
        AppLogger::warning(QStringLiteral("Aucun présentateur de dialogues : ") + message);
        co_return false;
    }
    // A named request: GCC 12 destroys a temporary built inside a co_await expression twice.
    ConfirmationRequest request = unsavedChangesRequest(std::move(message));
    const bool discard = co_await presenter->confirm(context, std::move(request));
    co_return discard;
}

void UnsavedChangesQuestion::_close()
{
    // The dialog's own reject() asks: this closes past it.
    m_dialog->QDialog::reject();
}

#include "presentation/kit/unsaved_changes_question.h"

#include "config/themes/fixed_palette.h"
#include "data/platform/dialog_presenter.h"
#include "data/services/app_logger.h"
#include "data/services/run_for.h"

#include <QDialog>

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
    ConfirmationRequest request { QStringLiteral("Modifications non enregistrées"), m_message,
        QStringLiteral("Fermer"), FixedPalette::amber() };
    runFor(
        this, presenter->confirm(m_dialog, std::move(request)),
        [this](bool discard) {
            m_asking = false;
            if (discard)
                _close();
        },
        [this](const QString&) { m_asking = false; }, QStringLiteral("Fermeture"));
}

void UnsavedChangesQuestion::_close()
{
    // The dialog's own reject() asks: this closes past it.
    m_dialog->QDialog::reject();
}

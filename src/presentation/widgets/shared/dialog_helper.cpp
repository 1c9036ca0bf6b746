/*
 * Puts yes-or-no questions to the user through the installed DialogPresenter and hands the answer
 * back as a coroutine result. The delete question and the guard on closing a tab compose their
 * texts and colours, then both go through showConfirmationDialog, which builds the request and
 * awaits the presenter.
 */
#include "presentation/widgets/shared/dialog_helper.h"

#include "data/platform/dialog_presenter.h"
#include "data/providers/tab_notifier.h"
#include "data/providers/unsaved_work.h"
#include "data/providers/unsaved_work_list.h"
#include "data/services/app_logger.h"

QCoro::Task<bool> DialogHelper::showConfirmationDialog(QWidget* context, QString title,
    QString message, QString confirmLabel, QColor confirmColor, DialogIconDisc::Icon icon)
{
    DialogPresenter* presenter = DialogPresenter::instance();
    // With no presenter installed nobody can be asked: the title is logged and the answer counts
    // as a refusal.
    if (!presenter) {
        AppLogger::warning(QStringLiteral("Aucun présentateur de dialogues : ") + title);
        co_return false;
    }
    // A named request: GCC 12 destroys a temporary built inside a co_await expression twice.
    ConfirmationRequest request { std::move(title), std::move(message), std::move(confirmLabel),
        confirmColor, icon, ConfirmationRequest::Style::prominent };
    const bool confirmed = co_await presenter->confirm(context, std::move(request));
    co_return confirmed;
}

QCoro::Task<bool> DialogHelper::showDeleteDialog(QWidget* context, QString name)
{
    const QColor redAccent(0xFF, 0x52, 0x52);
    QString title = QStringLiteral("Supprimer ") + name + QStringLiteral(" ?");
    QString message = QStringLiteral("Cette action est irréversible. Toutes les données liées à "
                                     "cet élément seront définitivement effacées.");
    QString confirmLabel = QStringLiteral("Supprimer");
    const bool confirmed
        = co_await showConfirmationDialog(context, std::move(title), std::move(message),
            std::move(confirmLabel), redAccent, DialogIconDisc::Icon::deleteForever);
    co_return confirmed;
}

QCoro::Task<bool> DialogHelper::discardChangesGuard(
    QWidget* context, const TabNotifier& tabs, const UnsavedWorkList& work, QString tabId)
{
    const TabState& state = tabs.state();
    const int index = state.indexOf(tabId);
    // A tab that is not open has nothing to lose, and a negative index must not reach at() below.
    if (index < 0)
        co_return true;
    // This reference and `state` are read only before the question is awaited. The open tabs may
    // change while it is on screen, so neither should be used after the co_await.
    const AppTab& tab = state.openedTabs.at(index);
    const QStringList unsaved = work.unsavedNamesOf(tabId);
    // Unsaved work is known from three places, the two flags of the tab and the named editors of
    // the list; one of them is enough to ask.
    if (!tab.generalDirty && !tab.formDirty && unsaved.isEmpty())
        co_return true;
    const QColor amber(0xFF, 0xC1, 0x07);
    QString title = QStringLiteral("Modifications non enregistrées");
    QString message = QStringLiteral("Fermer cet onglet sans enregistrer les modifications ?");
    // The names follow a blank line. A tab that is dirty only by its flags has no names to give
    // and gets the bare question.
    if (!unsaved.isEmpty())
        message += QStringLiteral("\n\n") + UnsavedWork::text(unsaved);
    QString confirmLabel = QStringLiteral("Fermer");
    const bool confirmed = co_await showConfirmationDialog(
        context, std::move(title), std::move(message), std::move(confirmLabel), amber);
    co_return confirmed;
}

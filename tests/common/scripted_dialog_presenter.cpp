/*
 * Records each question, then answers it at once from the queue of its kind, so the order between
 * confirmations and forms is not checked; messages are only recorded.
 */
#include "scripted_dialog_presenter.h"

QCoro::Task<bool> ScriptedDialogPresenter::confirm(QObject*, ConfirmationRequest request)
{
    m_asked.append(std::move(request));
    co_return m_confirmations.isEmpty() ? false : m_confirmations.dequeue();
}

QCoro::Task<std::optional<FormInfo>> ScriptedDialogPresenter::editFormInfo(
    QObject*, FormInfo initial)
{
    m_formsShown.append(std::move(initial));
    co_return m_formInfos.isEmpty() ? std::nullopt : m_formInfos.dequeue();
}

QCoro::Task<> ScriptedDialogPresenter::showMessage(QObject*, MessageRequest request)
{
    m_messages.append(std::move(request));
    co_return;
}

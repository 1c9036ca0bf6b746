#pragma once

#include "data/platform/dialog_presenter.h"

#include <QList>
#include <QQueue>

// Answers the program's dialogs as the test has queued, and records every question asked with
// its texts and colours (TestEnvironment installs one). A question with no queued answer is
// answered as cancelled.
class ScriptedDialogPresenter : public DialogPresenter
{
public:
    // The answers to the next questions, in order.
    void queueConfirmation(bool confirmed) { m_confirmations.enqueue(confirmed); }
    void queueFormInfo(std::optional<FormInfo> answer) { m_formInfos.enqueue(std::move(answer)); }

    // What was asked, in order.
    const QList<ConfirmationRequest>& confirmations() const { return m_asked; }
    const QList<FormInfo>& formInfos() const { return m_formsShown; }
    const QList<MessageRequest>& messages() const { return m_messages; }
    // Queued answers that no question has taken yet.
    qsizetype pendingAnswers() const { return m_confirmations.size() + m_formInfos.size(); }

    QCoro::Task<bool> confirm(QObject* context, ConfirmationRequest request) override;
    QCoro::Task<std::optional<FormInfo>> editFormInfo(QObject* context, FormInfo initial) override;
    QCoro::Task<> showMessage(QObject* context, MessageRequest request) override;

private:
    QQueue<bool> m_confirmations;
    QQueue<std::optional<FormInfo>> m_formInfos;
    QList<ConfirmationRequest> m_asked;
    QList<FormInfo> m_formsShown;
    QList<MessageRequest> m_messages;
};

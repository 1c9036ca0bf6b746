/*
 * Turns toast requests into entries of one list, where an action toast's id is its position
 * counted from one.
 */
#include "toast_recorder.h"

#include <QStringList>

void ToastRecorder::showToast(
    ToasterColor kind, const QString& message, std::chrono::milliseconds duration)
{
    m_toasts.append({ kind, message, duration, std::nullopt });
}

ToastHost::ActionToastId ToastRecorder::showActionToast(ToasterColor kind, const QString& message,
    std::chrono::milliseconds duration, const ToastAction& action)
{
    m_toasts.append({ kind, message, duration, action });
    // Plain toasts take up positions too: an action toast after one plain toast gets id 2, which
    // is index 1.
    return static_cast<ActionToastId>(m_toasts.size());
}

void ToastRecorder::hideActionToast(ActionToastId id)
{
    // Zero and ids beyond the list are ignored.
    if (id > 0 && id <= static_cast<ActionToastId>(m_toasts.size()))
        m_toasts[static_cast<qsizetype>(id - 1)].hidden = true;
}

QStringList ToastRecorder::messages(ToasterColor kind) const
{
    QStringList result;
    for (const Toast& toast : m_toasts)
        if (toast.kind == kind)
            result << toast.message;
    return result;
}

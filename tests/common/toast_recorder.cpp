#include "toast_recorder.h"

#include <QStringList>

void ToastRecorder::showToast(
    ToasterColor kind, const QString& message, std::chrono::milliseconds duration)
{
    m_toasts.append({ kind, message, duration });
}

QStringList ToastRecorder::messages(ToasterColor kind) const
{
    QStringList result;
    for (const Toast& toast : m_toasts)
        if (toast.kind == kind)
            result << toast.message;
    return result;
}

void ToastRecorder::showSnackBar(
    const QString& message, const SnackBarAction& action, std::chrono::milliseconds duration)
{
    m_snackBars.append({ message, action, duration });
}

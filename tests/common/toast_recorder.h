#pragma once

#include "data/services/toast_host.h"

#include <QList>

// Stands in for the window's message area while it lives: every toast asked for is recorded,
// none is shown. The host registered before it is registered again when it ends.
class ToastRecorder : public ToastHost
{
public:
    struct Toast
    {
        ToasterColor kind;
        QString message;
        std::chrono::milliseconds duration;
    };

    ToastRecorder();
    ~ToastRecorder() override;
    ToastRecorder(const ToastRecorder&) = delete;
    ToastRecorder& operator=(const ToastRecorder&) = delete;

    void showToast(
        ToasterColor kind, const QString& message, std::chrono::milliseconds duration) override;

    const QList<Toast>& toasts() const { return m_toasts; }
    // The messages of the toasts of `kind`, in order.
    QStringList messages(ToasterColor kind) const;
    void clear() { m_toasts.clear(); }

private:
    ToastHost* m_previous;
    QList<Toast> m_toasts;
};

#pragma once

#include "data/platform/toast_host.h"

#include <QList>

#include <optional>

// Stands in for the window's message area (TestEnvironment installs one): every toast asked for
// is recorded, none is shown.
class ToastRecorder : public ToastHost
{
public:
    struct Toast
    {
        ToasterColor kind;
        QString message;
        std::chrono::milliseconds duration;
        // The bar's button, for a bar that has one.
        std::optional<ToastAction> action;
        // The bar was taken off the screen by the program.
        bool hidden = false;
    };

    void showToast(
        ToasterColor kind, const QString& message, std::chrono::milliseconds duration) override;
    ActionToastId showActionToast(ToasterColor kind, const QString& message,
        std::chrono::milliseconds duration, const ToastAction& action) override;
    void hideActionToast(ActionToastId id) override;

    const QList<Toast>& toasts() const { return m_toasts; }
    // The messages of the toasts of `kind`, in order.
    QStringList messages(ToasterColor kind) const;
    void clear() { m_toasts.clear(); }

private:
    QList<Toast> m_toasts;
};

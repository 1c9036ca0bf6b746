#pragma once

#include "data/services/toast_host.h"

#include <QList>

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
    };

    void showToast(
        ToasterColor kind, const QString& message, std::chrono::milliseconds duration) override;

    struct SnackBar
    {
        QString message;
        SnackBarAction action;
        std::chrono::milliseconds duration;
    };

    void showSnackBar(const QString& message, const SnackBarAction& action,
        std::chrono::milliseconds duration) override;

    const QList<Toast>& toasts() const { return m_toasts; }
    const QList<SnackBar>& snackBars() const { return m_snackBars; }
    // The messages of the toasts of `kind`, in order.
    QStringList messages(ToasterColor kind) const;
    void clear()
    {
        m_toasts.clear();
        m_snackBars.clear();
    }

private:
    QList<Toast> m_toasts;
    QList<SnackBar> m_snackBars;
};

/*
 * Forwards messages to the ToastHost registered at the moment of the call. Nothing is queued, so a
 * message sent while there is no host never appears later.
 */
#include "data/platform/toast_host.h"
#include "utils/helper.h"

void Helper::showToaster(ToasterColor kind, const QString& text, int durationSeconds)
{
    if (ToastHost* host = scaffoldMessengerKey().currentState())
        host->showToast(kind, text, std::chrono::seconds(durationSeconds));
}

quint64 Helper::showSnackBar(ToasterColor kind, const QString& text, int durationSeconds,
    const QString& actionLabel, std::function<void()> action)
{
    // Negative durations count as 0 here and keep the bar up, whereas showToaster passes its
    // seconds on unchanged.
    const std::chrono::milliseconds duration = durationSeconds > 0
        ? std::chrono::milliseconds(std::chrono::seconds(durationSeconds))
        : ToastHost::untilDismissed;
    if (ToastHost* host = scaffoldMessengerKey().currentState())
        return host->showActionToast(kind, text, duration, { actionLabel, std::move(action) });
    return 0;
}

void Helper::hideSnackBar(quint64 bar)
{
    if (ToastHost* host = scaffoldMessengerKey().currentState())
        host->hideActionToast(bar);
}

#include "data/platform/toast_host.h"
#include "utils/helper.h"

void Helper::showToaster(ToasterColor kind, const QString& text, int durationSeconds)
{
    if (ToastHost* host = scaffoldMessengerKey().currentState())
        host->showToast(kind, text, std::chrono::seconds(durationSeconds));
}

void Helper::showSnackBar(ToasterColor kind, const QString& text, int durationSeconds,
    const QString& actionLabel, std::function<void()> action)
{
    if (ToastHost* host = scaffoldMessengerKey().currentState())
        host->showActionToast(
            kind, text, std::chrono::seconds(durationSeconds), { actionLabel, std::move(action) });
}

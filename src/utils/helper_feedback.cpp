#include "data/services/toast_host.h"
#include "utils/helper.h"

void Helper::showToaster(ToasterColor kind, const QString& text, int durationSeconds)
{
    if (ToastHost* host = scaffoldMessengerKey().currentState())
        host->showToast(kind, text, std::chrono::seconds(durationSeconds));
}

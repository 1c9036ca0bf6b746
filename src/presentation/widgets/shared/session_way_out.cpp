/*
 * Asks before a session's unsaved work is thrown away, then clears that work in two places, the
 * failure reporter and the session lock.
 */
#include "presentation/widgets/shared/session_way_out.h"

#include "data/providers/app_container.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/session_lock.h"
#include "data/providers/unsaved_work.h"
#include "presentation/widgets/shared/dialog_helper.h"

#include <QPointer>

namespace {
const QColor giveUpRed(0xF4, 0x43, 0x36);
} // namespace

namespace SessionWayOut {

QString question(const QStringList& work)
{
    return UnsavedWork::text(work) + QStringLiteral("\n\nCe travail sera perdu.");
}

// The two texts are taken by value, so the suspended coroutine owns them while the dialog is open.
QCoro::Task<bool> giveUpWork(
    QWidget* context, AppContainer* container, QString title, QString confirmLabel)
{
    // The container can be destroyed while the dialog waits, and this guarded pointer then reads
    // null. Without any work nothing suspends, so it still holds.
    const QPointer<AppContainer> app(container);
    const QStringList work = UnsavedWork::ofSession(*container);
    if (!work.isEmpty()) {
        const bool confirmed = co_await DialogHelper::showConfirmationDialog(
            context, std::move(title), question(work), std::move(confirmLabel), giveUpRed);
        // Confirmed only while the asking view is there (a gone view answers false).
        if (!confirmed || !app)
            co_return false;
    }
    app->failureReporter()->clearUnsavedWork();
    app->sessionLock()->discardWork();
    co_return true;
}

} // namespace SessionWayOut

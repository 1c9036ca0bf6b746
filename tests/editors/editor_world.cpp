/*
 * Gives the sweeps a signed-in window whose toasts go to a recorder for as long as the world
 * lives, and takes it through its lock panel. Both sign-ins wait first for the lock, then for the
 * settings to be written, and only then submit. The row count reads the server's store directly,
 * so it does not depend on what the window shows.
 */
#include "editor_world.h"

#include "editor_driver.h"
#include "toast_recorder.h"

#include "data/platform/toast_host.h"
#include "data/providers/app_container.h"
#include "data/providers/settings_notifier2.h"
#include "presentation/pages/login_page.h"
#include "presentation/pages/session_lock_page.h"

#include <QTest>

#include <nlohmann/json.hpp>

QList<EditorDrivers::Factory>& EditorDrivers::all()
{
    // Built on the first call, so the list exists for whichever code reaches it first, static
    // initialisers included.
    static QList<Factory> drivers;
    return drivers;
}

EditorWorld::EditorWorld()
{
    scaffoldMessengerKey().attach(&toasts());
}

EditorWorld::~EditorWorld()
{
    scaffoldMessengerKey().detach(&toasts());
}

ToastRecorder& EditorWorld::toasts()
{
    return env().toasts();
}

bool EditorWorld::signInAgainAtTheLock()
{
    if (!awaitLock())
        return false;
    // The settings written at the lock are done before the next sign-in reads them.
    if (!QTest::qWaitFor([this] { return !container().appSettingsProvider()->isWriting(); }))
        return false;
    return signIn(lock()->loginView(), QString::fromLatin1(anaEmail));
}

bool EditorWorld::anotherSignsInAtTheLock(bool giveUp)
{
    if (!awaitLock())
        return false;
    if (!QTest::qWaitFor([this] { return !container().appSettingsProvider()->isWriting(); }))
        return false;
    // Queued before the submit, because the sign-in is what raises the question.
    env().dialogs().queueConfirmation(giveUp);
    submit(lock()->loginView(), QString::fromLatin1(beaEmail));
    // With `giveUp` false nobody new gets in, so this returns true straight after the submit; the
    // caller waits for the question itself.
    return !giveUp || awaitSignedIn();
}

bool EditorWorld::reopenFromTheBar()
{
    const QList<ToastRecorder::Toast> shown = toasts().toasts();
    // Newest first, over a copy of the list: when two bars offer the action, the later one runs,
    // and only that one.
    for (auto toast = shown.rbegin(); toast != shown.rend(); ++toast) {
        if (toast->action && toast->action->label == QStringLiteral("ROUVRIR")) {
            toast->action->run();
            return true;
        }
    }
    return false;
}

int EditorWorld::rowsHolding(
    const std::string& table, const std::string& column, const QString& text)
{
    int found = 0;
    for (const testserver::Json& row :
        server().store().list(table, std::nullopt, {}, std::nullopt)) {
        const auto value = row.find(column);
        // A row without the column, or with a null or a number in it, does not count; the match is
        // a case-sensitive substring.
        if (value != row.end() && value->is_string()
            && QString::fromStdString(value->get<std::string>()).contains(text))
            ++found;
    }
    return found;
}

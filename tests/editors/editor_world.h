#pragma once

#include "session_lock_fixture.h"

#include <QApplication>
#include <QString>

#include <string>

class ToastRecorder;

// The whole window over a fresh test server, signed in as "ana" (SessionLockFixture), in which
// the sweeps drive each editor of the program as a user does.
class EditorWorld : public SessionLockFixture
{
public:
    // The toasts and bars that the window would show go to the recorder, where the sweeps read
    // them.
    EditorWorld();
    ~EditorWorld();

    ToastRecorder& toasts();
    // Signs ana in again through the lock's panel, once the window is locked.
    bool signInAgainAtTheLock();
    // Another user, bea, signs in through the lock's panel; the question that lists the unsaved
    // work is answered `giveUp`.
    bool anotherSignsInAtTheLock(bool giveUp);
    // Runs the "ROUVRIR" of the last bar that offers it; false when none does.
    bool reopenFromTheBar();
    // The rows of `table` (any tenant) whose `column` holds `text`.
    int rowsHolding(const std::string& table, const std::string& column, const QString& text);
};

// The visible top-level dialog of class `Dialog` opened last, or null.
template<typename Dialog> Dialog* shownDialog()
{
    Dialog* found = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<Dialog*>(top); dialog && dialog->isVisible())
            found = dialog;
    }
    return found;
}

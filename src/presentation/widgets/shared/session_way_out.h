#pragma once

#include <QColor>
#include <QString>

#include <QCoro/QCoroTask>

class AppContainer;
class QWidget;

// The one question that every way out of a session asks before the session's work goes: the
// drawer's "Déconnexion", "⏻" and the window's close request, and the lock panel's sign-out,
// "Quitter" and another person's sign-in.
namespace SessionWayOut {

// Lists the session's unsaved work (UnsavedWork::ofSession), refused saves and open editors
// alike, under `title` and asks whether to give it up ("Annuler" keeps everything as it is).
// Answers true at once when there is none. On true the work is given up: the refused saves are
// forgotten and every view, editor and bar of the session goes (SessionLock::discardWork), so
// that nothing of it is shown to, reopened by, or saved under whoever comes next.
QCoro::Task<bool> giveUpWork(
    QWidget* context, AppContainer* container, QString title, QString confirmLabel);

// The message of that question for `work`: the list, then "Ce travail sera perdu.".
QString question(const QStringList& work);

} // namespace SessionWayOut

#pragma once

#include <QString>

#include <QCoro/QCoroTask>

// Hands an installer address to the system's handler for its scheme (the web browser for https,
// the package installer for "ms-appinstaller:"), through the process seam (ProcessLauncher): the
// address is the one argument of the handler program, never seen by a shell.
class UpdateLauncher
{
public:
    UpdateLauncher() = delete;

    // The program that opens an address with the desktop's handler on this platform.
    static QString handlerProgram();
    // Runs the handler with `address` and completes when it has ended. False when no process seam
    // is installed or the handler could not be started.
    static QCoro::Task<bool> launch(QString address);
};

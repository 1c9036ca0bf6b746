#pragma once

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

// Starts another program, behind a seam so that tests see what the program would run.
class ProcessLauncher
{
public:
    virtual ~ProcessLauncher() = default;

    // Runs `program` with `arguments`, each handed over as it is and never through a shell, in
    // the program's own environment and working folder, and completes when it has ended. False
    // when it could not be started.
    virtual QCoro::Task<bool> run(QString program, QStringList arguments) = 0;

    // The one of the environment's seams (Environment::installSeams); null when none is
    // installed.
    static ProcessLauncher* instance();
};

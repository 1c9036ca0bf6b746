#pragma once

#include "data/platform/process_launcher.h"

// Runs programs through QProcess, with an argument list (no shell).
class QtProcessLauncher : public ProcessLauncher
{
public:
    QCoro::Task<bool> run(QString program, QStringList arguments) override;
};

#pragma once

#include <QString>

#include <QCoro/QCoroTask>

// Starts `task` without waiting for it ("without waiting"). Any exception it raises is caught
// and logged at error level with `context` in front of it; nothing ever leaves a detached task.
void runDetached(QCoro::Task<> task, const QString& context = QString());

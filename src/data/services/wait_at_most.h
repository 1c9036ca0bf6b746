#pragma once

#include <QCoro/QCoroTask>

#include <chrono>

// Runs `work` and waits for it for at most `limit`: true when it ended in time, well or with a
// failure. Past the limit the work goes on without anyone waiting for it; its failures are
// logged, as a detached task's.
QCoro::Task<bool> waitAtMost(QCoro::Task<> work, std::chrono::milliseconds limit);

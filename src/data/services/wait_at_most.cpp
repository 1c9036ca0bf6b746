#include "data/services/wait_at_most.h"

#include "data/services/detached_task.h"

#include <QPointer>
#include <QTimer>

#include <QCoro/QCoroSignal>

#include <memory>

namespace {
// Marks the work ended and fires the waiting timer at once, however the work ends.
struct EndMark
{
    std::shared_ptr<bool> done;
    QPointer<QTimer> timer;

    ~EndMark()
    {
        *done = true;
        if (timer)
            timer->start(0);
    }
};

QCoro::Task<> finishThenFire(QCoro::Task<> work, std::shared_ptr<bool> done, QPointer<QTimer> timer)
{
    const EndMark mark { std::move(done), std::move(timer) };
    co_await std::move(work);
}
} // namespace

QCoro::Task<bool> waitAtMost(QCoro::Task<> work, std::chrono::milliseconds limit)
{
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    // Started before the work, so that work that ends at once fires it without waiting.
    timer->start(limit);
    auto done = std::make_shared<bool>(false);
    runDetached(finishThenFire(std::move(work), done, QPointer<QTimer>(timer.get())));
    if (!*done)
        co_await qCoro(timer.get(), &QTimer::timeout);
    co_return *done;
}

#pragma once

#include <QFuture>
#include <QPromise>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

// Runs `work` on a thread of its own and completes, on the awaiting thread, with its result, or
// throws what it threw. For slow file and disk work that must not hold up the UI thread: a
// stalled folder then delays only the awaiting coroutine. `work` must not touch widgets or
// objects of the UI thread, and takes its inputs by value. Make the task outside the co_await
// (`auto task = runOffThread(...); co_await std::move(task);`): GCC 12 destroys a temporary
// argument of an awaited call twice.
namespace offthread_detail {
// What the thread produced; shared with the thread, which may outlive an abandoned await.
template<typename Result> struct Outcome
{
    std::optional<std::conditional_t<std::is_void_v<Result>, bool, Result>> value;
    std::exception_ptr failure;
};

template<typename Result, typename Work>
void runInto(const std::shared_ptr<Outcome<Result>>& outcome, Work& work)
{
    try {
        if constexpr (std::is_void_v<Result>) {
            work();
            outcome->value = true;
        } else {
            outcome->value = work();
        }
    } catch (...) {
        outcome->failure = std::current_exception();
    }
}
} // namespace offthread_detail

template<typename Work> auto runOffThread(Work work) -> QCoro::Task<std::invoke_result_t<Work>>
{
    using Result = std::invoke_result_t<Work>;
    const auto outcome = std::make_shared<offthread_detail::Outcome<Result>>();
    const auto done = std::make_shared<QPromise<void>>();
    QFuture<void> finished = done->future();
    done->start();
    // Detached: a thread stalled on a dead disk must not hold up the program's end.
    std::thread([outcome, done, work]() mutable {
        offthread_detail::runInto<Result>(outcome, work);
        done->finish();
    }).detach();
    // The future's watcher lives on this thread: the coroutine resumes here.
    co_await finished;
    if (outcome->failure)
        std::rethrow_exception(outcome->failure);
    if constexpr (!std::is_void_v<Result>)
        co_return std::move(*outcome->value);
}

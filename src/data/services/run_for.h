#pragma once

#include "data/services/detached_task.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// The one way to run a coroutine on behalf of a QObject (a view, a holder) without waiting:
//
//     runFor(this, api->getListObject<Contact>(...),
//         [this](QList<Contact> rows) { setState(...); },
//         [this](const QString& error) { showError(error); });
//
// The task runs to its end whatever happens to `owner`. Its result reaches `onResult`, and a
// failure reaches `onError` with the exception's text (exceptionText), only while `owner` still
// exists; a failure is always logged (with `context` in front), so it is never lost, and an
// exception thrown by a handler is logged too. Handlers run on the owner's thread, in the event
// loop turn where the task completes.
//
// The rule for every member coroutine of a QObject: after a co_await, the object may be gone.
// Until it has checked that it still exists (a QPointer to itself taken before the co_await),
// the coroutine touches only its locals and parameters, never `this` or a member. runFor does
// that check for its handlers.
template<typename T, typename OnResult, typename OnError>
void runFor(QObject* owner, QCoro::Task<T> task, OnResult onResult, OnError onError,
    const QString& context = QString());

template<typename T, typename OnResult>
void runFor(
    QObject* owner, QCoro::Task<T> task, OnResult onResult, const QString& context = QString())
{
    runFor(
        owner, std::move(task), std::move(onResult), [](const QString&) {}, context);
}

namespace runfor_detail {
// Logs a failure of a task run on behalf of an object, as a detached task does.
void logFailure(const QString& context, const QString& text);
QString describe(std::exception_ptr failure);

template<typename T, typename OnResult, typename OnError>
QCoro::Task<> run(QPointer<QObject> owner, QCoro::Task<T> task, OnResult onResult, OnError onError,
    QString context)
{
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;
    std::optional<Stored> result;
    std::exception_ptr failure;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            result = true;
        } else {
            result = co_await std::move(task);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Only locals until the owner is known to exist.
    if (failure) {
        const QString text = describe(failure);
        logFailure(context, text);
        if (owner)
            onError(text);
        co_return;
    }
    if (!owner)
        co_return;
    if constexpr (std::is_void_v<T>)
        onResult();
    else
        onResult(std::move(*result));
}
} // namespace runfor_detail

template<typename T, typename OnResult, typename OnError>
void runFor(
    QObject* owner, QCoro::Task<T> task, OnResult onResult, OnError onError, const QString& context)
{
    runDetached(runfor_detail::run(QPointer<QObject>(owner), std::move(task), std::move(onResult),
                    std::move(onError), context),
        context);
}

#pragma once

#include "data/providers/async_value.h"
#include "data/providers/state_notifier.h"
#include "data/services/app_exception.h"

#include <QList>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <optional>
#include <utility>

// A value that is loaded again and again, where the latest load wins: each load is numbered when
// it starts, and the answer of a load that a newer one has overtaken is dropped, as is every
// answer that arrives after the holder is gone (a holder owned by a view goes with it).
//
//     QCoro::Task<> ContactsHolder::refresh()
//     {
//         co_await reload(m_api->getListObject<Contact>(...));
//     }
template<typename V> class LatestLoadNotifier : public StateNotifier<AsyncValue<V>>
{
public:
    using Value = AsyncValue<V>;

    explicit LatestLoadNotifier(Value initial = Value::loading(), QObject* parent = nullptr)
        : StateNotifier<Value>(std::move(initial), parent)
    { }

    // Starts `load` as the newest load; it is numbered at once, before the caller goes on. Once
    // it ends, answers its value, or its failure's text as an error, when it is still the newest
    // and the holder still exists; none otherwise, and then the caller must touch nothing of the
    // holder (nor of an owner that the holder goes with).
    QCoro::Task<std::optional<Value>> latest(QCoro::Task<V> load)
    {
        const quint64 number = ++m_loads;
        const QPointer<QObject> alive(this);
        std::optional<Value> answer;
        try {
            answer = Value::data(co_await std::move(load));
        } catch (const std::exception& error) {
            answer = Value::error(exceptionText(error));
        }
        // Only locals until the holder is known to exist.
        if (!alive || number != m_loads)
            co_return std::nullopt;
        co_return answer;
    }

    // Shows loading (unless it already does), then publishes what latest() answers for `load`.
    // Answers whether this load was published.
    QCoro::Task<bool> reload(QCoro::Task<V> load)
    {
        QCoro::Task<std::optional<Value>> newest = latest(std::move(load));
        if (!this->state().isLoading())
            this->setState(Value::loading());
        std::optional<Value> answer = co_await std::move(newest);
        if (!answer)
            co_return false;
        this->setState(std::move(*answer));
        co_return true;
    }

    // Drops the answer of the load on its way, if any (the holder was given another value).
    void dropPendingLoad() { ++m_loads; }

private:
    quint64 m_loads = 0;
};

// A list of records loaded asynchronously: loading, the list, or the failure's text.
template<typename T> using AsyncListNotifier = LatestLoadNotifier<QList<T>>;

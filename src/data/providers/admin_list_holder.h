#pragma once

#include "data/providers/async_list_notifier.h"
#include "data/services/detached_task.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <utility>

// The rows of one administration table, loaded when a view first watches them and dropped when
// the last view stops watching (closing the tab), so that reopening loads them again.
//
// invalidate() starts a new load at once; while it runs the holder reports loading and rows()
// still answers the rows it held before. The newest load wins (LatestLoadNotifier).
template<typename T> class AdminListHolder : public AsyncListNotifier<T>
{
public:
    using Load = std::function<QCoro::Task<QList<T>>()>;

    explicit AdminListHolder(Load load, QObject* parent = nullptr)
        : AsyncListNotifier<T>(AsyncValue<QList<T>>::loading(), parent)
        , m_load(std::move(load))
    { }

    // A view starts watching: the first watcher starts the load.
    void watch()
    {
        if (m_watchers++ == 0)
            _start();
    }

    // A view stops watching: when none is left the rows are dropped and a load on its way is
    // ignored.
    void unwatch()
    {
        if (m_watchers == 0 || --m_watchers > 0)
            return;
        this->dropPendingLoad();
        m_previous.clear();
        if (!this->state().isLoading())
            this->setState(AsyncValue<QList<T>>::loading());
    }

    // Loads again at once, keeping the rows held until the new ones arrive. Does nothing while
    // nobody watches.
    void invalidate()
    {
        if (m_watchers == 0)
            return;
        if (this->state().hasValue())
            m_previous = this->state().value();
        _start();
    }

    int watchers() const { return m_watchers; }

    // The rows held: the loaded ones, or during a reload the ones held before it; empty when
    // there are none (first load, failure).
    const QList<T>& rows() const
    {
        return this->state().hasValue() ? this->state().value() : m_previous;
    }

private:
    void _start() { runDetached(_reload(), QStringLiteral("AdminListHolder")); }

    QCoro::Task<> _reload() { co_await this->reload(m_load()); }

    Load m_load;
    QList<T> m_previous;
    int m_watchers = 0;
};

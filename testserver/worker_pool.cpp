/*
 * Queues jobs and runs them on threads started on demand. One mutex guards the queue, the idle
 * count and the stopping flag, and a condition variable wakes the waiting threads.
 */
#include "worker_pool.h"

#include <algorithm>
#include <utility>

namespace testserver {

// A limit of 0 becomes 1, since without a thread no job would run.
WorkerPool::WorkerPool(std::size_t limit)
    : m_limit(std::max<std::size_t>(limit, 1))
{ }

WorkerPool::~WorkerPool()
{
    shutdown();
}

void WorkerPool::enqueue(std::function<void()> job)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_jobs.push_back(std::move(job));
        // A waiting thread takes the job unless the jobs queued outnumber the waiting threads.
        if (m_jobs.size() > m_idle && m_threads.size() < m_limit)
            m_threads.emplace_back([this] { _work(); });
    }
    m_jobReady.notify_one();
}

void WorkerPool::shutdown()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_jobReady.notify_all();
    // No thread is added once stopping is set.
    for (std::thread& thread : m_threads) {
        // False on a second shutdown, such as the destructor's after an explicit one.
        if (thread.joinable())
            thread.join();
    }
}

std::size_t WorkerPool::threadCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_threads.size();
}

std::size_t WorkerPool::idleCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_idle;
}

void WorkerPool::_work()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            ++m_idle;
            m_jobReady.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            --m_idle;
            // Empty only when stopping, so the jobs already queued run before the threads leave.
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Runs without the lock, so other threads can take jobs meanwhile. A job must not throw:
        // an exception leaving a thread ends the program.
        job();
    }
}

} // namespace testserver

#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace testserver {

// Runs jobs on up to `limit` threads, started as the jobs come: a thread is added only when every
// thread already started is busy, so a server that serves one request at a time runs one. Started
// threads stay until shutdown().
class WorkerPool
{
public:
    explicit WorkerPool(std::size_t limit);
    // Shuts down if shutdown() has not been called.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Queues `job`; it runs as soon as a thread is free. Ignored once shutdown() has begun.
    void enqueue(std::function<void()> job);
    // Runs the jobs already queued, then stops and joins every thread.
    void shutdown();

    // Threads started so far.
    std::size_t threadCount() const;
    // Threads waiting for a job. A thread whose job has returned is still busy until it waits
    // again.
    std::size_t idleCount() const;

private:
    void _work();

    const std::size_t m_limit;
    mutable std::mutex m_mutex;
    std::condition_variable m_jobReady;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    // Threads waiting for a job.
    std::size_t m_idle = 0;
    bool m_stopping = false;
};

} // namespace testserver

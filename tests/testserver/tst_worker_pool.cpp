#include "test_registry.h"

#include "worker_pool.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Holds every job that waits on it until released.
class Gate
{
public:
    void wait()
    {
        std::unique_lock lock(m_mutex);
        ++m_waiting;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    bool awaitWaiting(int count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, 60s, [&] { return m_waiting >= count; });
    }
    int waiting()
    {
        const std::lock_guard lock(m_mutex);
        return m_waiting;
    }
    void open()
    {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_waiting = 0;
    bool m_open = false;
};

} // namespace

// The server's workers: started as requests need them, never past the limit, none lost at the end.
class TestWorkerPool : public QObject
{
    Q_OBJECT

private slots:
    void oneRequestAtATimeKeepsOneThread()
    {
        testserver::WorkerPool pool(32);
        for (int i = 0; i < 20; ++i) {
            std::mutex mutex;
            std::condition_variable done;
            bool ran = false;
            pool.enqueue([&] {
                const std::lock_guard lock(mutex);
                ran = true;
                done.notify_all();
            });
            std::unique_lock lock(mutex);
            QVERIFY(done.wait_for(lock, 60s, [&] { return ran; }));
            lock.unlock();
            // The next request comes once the thread that served this one is waiting again: a
            // thread still on its way back counts as busy, and the pool may add one for it.
            QTRY_COMPARE(pool.idleCount(), pool.threadCount());
        }
        QCOMPARE(pool.threadCount(), std::size_t(1));
    }

    void busyThreadsAddOnesUpToTheLimit()
    {
        testserver::WorkerPool pool(3);
        Gate gate;
        std::atomic<int> finished = 0;
        for (int i = 0; i < 5; ++i)
            pool.enqueue([&] {
                gate.wait();
                ++finished;
            });
        QVERIFY(gate.awaitWaiting(3));
        // The fourth and fifth wait in the queue for a thread to come free.
        std::this_thread::sleep_for(50ms);
        QCOMPARE(gate.waiting(), 3);
        QCOMPARE(pool.threadCount(), std::size_t(3));
        gate.open();
        pool.shutdown();
        QCOMPARE(finished.load(), 5);
    }
};

AUMIRA_TEST(TestWorkerPool)
#include "tst_worker_pool.moc"

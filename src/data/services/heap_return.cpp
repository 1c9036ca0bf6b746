#include "data/services/heap_return.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace HeapReturn {

namespace {

#if defined(__GLIBC__)
// The bytes of the heap in use (blocks in their own mappings aside: they go back when freed).
size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// The most the heap has held since the free memory was last handed back.
size_t heapHighWater = 0;

void returnWhatWasFreed()
{
    const size_t inUse = heapInUse();
    if (inUse >= heapHighWater) {
        heapHighWater = inUse;
        return;
    }
    if (heapHighWater - inUse < size_t(freedBytesWorthReturning))
        return;
    trimNow();
    heapHighWater = inUse;
}

// Started with the first large reply, for the rest of the run.
void watchFreedMemory()
{
    static QPointer<QTimer> watch;
    if (watch || !QCoreApplication::instance())
        return;
    watch = new QTimer(QCoreApplication::instance());
    QObject::connect(watch, &QTimer::timeout, &returnWhatWasFreed);
    watch->start(freedMemoryCheck);
    heapHighWater = heapInUse();
}
#endif

} // namespace

void afterReply(qint64 bytes)
{
    if (bytes < largeReplyBytes)
        return;
    QTimer::singleShot(firstTrimDelay, &trimNow);
    QTimer::singleShot(secondTrimDelay, &trimNow);
#if defined(__GLIBC__)
    watchFreedMemory();
#endif
}

void configureAllocator()
{
#if defined(__GLIBC__)
    // glibc raises both thresholds as the program frees large blocks: after one large reply,
    // blocks of up to 32 MB (a row's note, a picture, the text of a record) come from the heap
    // instead of a mapping of their own, and a freed heap stays with the program until the next
    // pass over it. Fixed thresholds keep every large block in a mapping that goes back to the
    // system when it is freed, whenever that is, and hand the heap's free top back at once.
    mallopt(M_MMAP_THRESHOLD, mapThresholdBytes);
    mallopt(M_TRIM_THRESHOLD, trimThresholdBytes);
#endif
}

void trimNow()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace HeapReturn

#include "data/services/heap_return.h"

#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace HeapReturn {

void afterReply(qint64 bytes)
{
    if (bytes < largeReplyBytes)
        return;
    QTimer::singleShot(firstTrimDelay, &trimNow);
    QTimer::singleShot(secondTrimDelay, &trimNow);
}

void trimNow()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace HeapReturn

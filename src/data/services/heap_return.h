#pragma once

#include <QtGlobal>

#include <chrono>

// Gives the C library's free memory back to the system after a large reply has been read. The
// allocator keeps the pages of a freed reply (its text, its parsed document and the rows built
// from it) for later use, so a single reply of many megabytes would leave the program that much
// larger for the rest of the run.
namespace HeapReturn {

// Replies below this size leave too little behind to be worth a pass over the heap.
constexpr qint64 largeReplyBytes = qint64(4) * 1024 * 1024;

// After a reply of `bytes`, when it is large, the free memory is handed back twice: a moment
// later, once its reader has let go of it, and again once the network's own buffers and the reply
// (deleted on a later turn of the event loop) have gone too.
constexpr std::chrono::milliseconds firstTrimDelay { 100 };
constexpr std::chrono::milliseconds secondTrimDelay { 1000 };
// What the reply leaves in records goes when those records go, which may be long after: from the
// first large reply on, the heap in use is looked at every freedMemoryCheck, and once it has
// fallen by freedBytesWorthReturning since its highest, the free memory is handed back.
constexpr std::chrono::milliseconds freedMemoryCheck { 5000 };
constexpr qint64 freedBytesWorthReturning = qint64(16) * 1024 * 1024;
void afterReply(qint64 bytes);

// Hands the free memory back now.
void trimNow();

// Sets the C library's allocator up for the program, first thing in main(): blocks of
// mapThresholdBytes and more each have a mapping of their own, given back when they are freed,
// and a free top of the heap larger than trimThresholdBytes goes back at once.
constexpr int mapThresholdBytes = 128 * 1024;
constexpr int trimThresholdBytes = 512 * 1024;
void configureAllocator();

} // namespace HeapReturn

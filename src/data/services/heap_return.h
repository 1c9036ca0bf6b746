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
void afterReply(qint64 bytes);

// Hands the free memory back now.
void trimNow();

} // namespace HeapReturn

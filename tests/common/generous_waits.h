#pragma once

#include <QSignalSpy>
#include <QTest>

// A suite waits for a receipt (a signal, a row, a state), never for a time: its deadline only ends
// a run that has already gone wrong, so it is set for the slowest machine that runs the suites, a
// sanitized build on a loaded one, ten times slower than a plain build on a quiet one.
namespace TestWaits {
// For a receipt that a quiet machine gives within a second or two.
inline constexpr int receiptMs = 60'000;
// For a receipt that moves tens of megabytes or starts the web engine.
inline constexpr int heavyReceiptMs = 180'000;
} // namespace TestWaits

// Qt's QTRY_ macros without a time-out give up after 5 s: here they wait as long as any receipt.
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, TestWaits::receiptMs)
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression)                                                      \
    QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, TestWaits::receiptMs)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, TestWaits::receiptMs)
#undef QTRY_COMPARE_EQ
#define QTRY_COMPARE_EQ(left, right) QTRY_COMPARE_EQ_WITH_TIMEOUT(left, right, TestWaits::receiptMs)
#undef QTRY_COMPARE_NE
#define QTRY_COMPARE_NE(left, right) QTRY_COMPARE_NE_WITH_TIMEOUT(left, right, TestWaits::receiptMs)
#undef QTRY_COMPARE_LT
#define QTRY_COMPARE_LT(left, right) QTRY_COMPARE_LT_WITH_TIMEOUT(left, right, TestWaits::receiptMs)
#undef QTRY_COMPARE_LE
#define QTRY_COMPARE_LE(left, right) QTRY_COMPARE_LE_WITH_TIMEOUT(left, right, TestWaits::receiptMs)
#undef QTRY_COMPARE_GT
#define QTRY_COMPARE_GT(left, right) QTRY_COMPARE_GT_WITH_TIMEOUT(left, right, TestWaits::receiptMs)
#undef QTRY_COMPARE_GE
#define QTRY_COMPARE_GE(left, right) QTRY_COMPARE_GE_WITH_TIMEOUT(left, right, TestWaits::receiptMs)

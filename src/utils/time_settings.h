#pragma once

#include <chrono>

// The agenda's working window and slot length, shared by every column: from earliestStart to
// latestEnd (durations from midnight), in slots of `granularity` minutes.
struct TimeSettings
{
    std::chrono::minutes earliestStart { 22 * 60 };
    std::chrono::minutes latestEnd { 6 * 60 };
    int granularity = 15;

    bool operator==(const TimeSettings&) const = default;
};

#pragma once

#include "await_task.h"

#include "data/services/app_exception.h"

#include <QString>

#include <optional>

// What an awaited task gave: its value, or the text of what it threw.
template<typename T> struct Outcome
{
    std::optional<T> value;
    std::optional<QString> error;
};

template<typename T> Outcome<T> awaitOutcome(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    try {
        outcome.value = awaitTask(std::move(task));
    } catch (const std::exception& error) {
        outcome.error = exceptionText(error);
    }
    return outcome;
}

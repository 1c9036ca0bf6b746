#pragma once

#include "data/providers/notifier_base.h"

#include <utility>

// Holds one immutable value of type T. A change replaces the whole value, then notifies.
template<typename T> class StateNotifier : public NotifierBase
{
public:
    explicit StateNotifier(T initial = T {}, QObject* parent = nullptr)
        : NotifierBase(parent)
        , m_state(std::move(initial))
    { }

    const T& state() const { return m_state; }

    // Replaces the held value and tells every watcher.
    void setState(T value)
    {
        m_state = std::move(value);
        emit changed();
    }

private:
    T m_state;
};

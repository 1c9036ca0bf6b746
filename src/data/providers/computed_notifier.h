#pragma once

#include "data/providers/state_notifier.h"

#include <functional>
#include <initializer_list>

// A holder whose value is derived from other holders: it recomputes and notifies
// whenever one of its sources changes.
template<typename T> class ComputedNotifier : public StateNotifier<T>
{
public:
    ComputedNotifier(std::function<T()> compute, std::initializer_list<NotifierBase*> sources,
        QObject* parent = nullptr)
        : StateNotifier<T>(compute(), parent)
        , m_compute(std::move(compute))
    {
        for (NotifierBase* source : sources)
            QObject::connect(source, &NotifierBase::changed, this, [this] { recompute(); });
    }

    void recompute() { this->setState(m_compute()); }

private:
    std::function<T()> m_compute;
};

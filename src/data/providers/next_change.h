#pragma once

#include "data/providers/notifier_base.h"

#include <QPointer>

#include <coroutine>

// Awaits the holder's next changed(), or its destruction: awaiting a signal of a destroyed sender
// would never resume. The coroutine resumes in the next event-loop turn, never inside the
// holder's signal; after it, a QPointer to the holder reads null when the holder is gone.
//
//     while (self && self->state().isLoading())
//         co_await nextChange(self.data());
class NextChange
{
public:
    explicit NextChange(NotifierBase* holder)
        : m_holder(holder)
    { }

    bool await_ready() const noexcept { return m_holder.isNull(); }
    void await_suspend(std::coroutine_handle<> awaiting);
    void await_resume() const noexcept { }

private:
    QPointer<NotifierBase> m_holder;
};

inline NextChange nextChange(NotifierBase* holder)
{
    return NextChange(holder);
}

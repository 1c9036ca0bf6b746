#pragma once

#include <QMetaObject>
#include <QNetworkReply>

#include <coroutine>

// Awaits `reply`'s end: goes on at once when it has already finished, else within its finished()
// (which an abort emits too), before that signal's other receivers, as the coroutine library's
// network module does, without loading that module.
class ReplyFinished
{
public:
    explicit ReplyFinished(QNetworkReply* reply)
        : m_reply(reply)
    { }

    bool await_ready() const { return m_reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> awaiter)
    {
        m_connection = QObject::connect(m_reply, &QNetworkReply::finished, [this, awaiter] {
            QObject::disconnect(m_connection);
            awaiter.resume();
        });
    }
    void await_resume() const { }

private:
    QNetworkReply* m_reply;
    QMetaObject::Connection m_connection;
};

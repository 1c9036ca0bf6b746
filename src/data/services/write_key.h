#pragma once

#include <QByteArray>
#include <QString>

// The "Idempotency-Key" of one user action that writes (a create, an update, a removal): a UUID
// sent as a header with every request of that action, so that the server stores the action once
// however often the request reaches it, whether the network layer sends it again on its own (a
// kept-alive connection that closed before the reply) or the program sends it again to learn what
// became of it. The server binds a key to the request that first carried it (its user, method,
// path and body): the same request again is answered with what the first one stored and writes
// nothing; another request under a key already stored is refused (422).
//
// Every write that the services offer takes a key, with no default. An editor's save takes it
// from its WriteAction, which keeps it across attempts and renews it once the server confirmed or
// refused the action; a write that the user never tries again as such (a drag, a removal from a
// menu, an activity row) takes oneOff(). An action that sends several requests gives each its own
// part(), the same on every attempt.
class WriteKey
{
public:
    // The header that carries the key.
    static constexpr const char* headerName = "Idempotency-Key";

    // The key of a write that is sent once by the user: enough against the network layer's own
    // replay. Editors do not use it: their key belongs to their WriteAction.
    static WriteKey oneOff();

    // The key as sent in the header.
    const QByteArray& value() const { return m_value; }
    QString text() const { return QString::fromLatin1(m_value); }

    // The key of the request `name` of this action ("line/2"): the same text for the same action
    // and name, distinct from the action's own key and from its other parts.
    WriteKey part(const QString& name) const;

    bool operator==(const WriteKey&) const = default;

private:
    friend class WriteAction;

    // A key never used before.
    WriteKey();
    explicit WriteKey(QByteArray value);

    QByteArray m_value;
};

#pragma once

#include <QByteArray>
#include <QString>

// The "Idempotency-Key" of one user action that writes (a create, an update, a removal): a UUID
// sent as a header with every request of that action, so that the server stores the action once
// however often the request reaches it, whether the network layer sends it again on its own (a
// kept-alive connection that closed before the reply) or the user tries the action again. A
// server that remembers the key answers a repeat with the reply of the first write and writes
// nothing; one that does not know the header ignores it.
//
// How a caller gets one: whoever owns the action (an editor's holder or draft, a dialog, the
// function that saves on a click) holds a WriteKey made when the action begins, and hands it to
// the service's save for every attempt of that action. When the user tries again after a failure,
// or after a save that the server did not confirm, the same key goes again: if the first attempt
// was stored, the server answers what it stored rather than storing it twice.
// When it is renewed: once the server has confirmed the save, the owner renews its key, so that
// the next action is a new one. A save that the server refused keeps its key: nothing was stored
// under it, and the server handles the retry anew.
// A save given no key makes one of its own: enough against the network layer's replay, for an
// action that the user does not try again as such (a drag, an activity row).
// An action that sends several requests gives each its own part(), the same on every attempt.
class WriteKey
{
public:
    // The header that carries the key.
    static constexpr const char* headerName = "Idempotency-Key";

    // A new action: a key never used before.
    WriteKey();

    // The key as sent in the header.
    const QByteArray& value() const { return m_value; }
    QString text() const { return QString::fromLatin1(m_value); }

    // The key of the request `name` of this action ("line/2"): the same text for the same action
    // and name, distinct from the action's own key and from its other parts.
    WriteKey part(const QString& name) const;

    // The key that goes with `content` (what the request sends): this key and a short digest of
    // the content (this key alone for no content). The same action sending the same content again
    // carries the same key, so the server answers what it stored; the same action sending content
    // that the user has changed since (a retry after correcting a field) carries another, so the
    // change is stored rather than answered with the first attempt's row.
    WriteKey forContent(const QByteArray& content) const;

    // Makes this a new action's key, after the server confirmed the last one.
    void renew();

    bool operator==(const WriteKey&) const = default;

private:
    explicit WriteKey(QByteArray value);

    QByteArray m_value;
};

#pragma once

#include "data/platform/toast_host.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class RequestFailure;
class SessionNotifier;

// Tells the user of failed server calls, the same way on every screen:
// - a session that the server refused locks the window (SessionNotifier::refuseSession), however
//   many calls fail with it, and the work named by `unsaved` joins the list of what was not saved;
//   its `reopen`, when given, is kept and offered ("ROUVRIR") once the same user is back
//   (offerRefusedWork), so that the refused save can be sent again. A later save of that work
//   takes it off the list (resolved);
// - any other failure is a red notice in French: the screen's heading for what failed, then the
//   failure's words (the server's own reason for a refusal that gave one). Given `reopen`, the
//   notice offers "ROUVRIR" until it is used or dismissed, so that what was typed comes back,
//   unless the server refused the request for its size (RequestFailure::refusesItsSize), which
//   the same save meets again;
// - a save that got no reply (RequestFailure::unconfirmed) is no failure: an amber notice says
//   that the server did not confirm it, with "ROUVRIR" likewise.
// - a read answered for a session that ended meanwhile (RequestFailure::Kind::endedSession, no
//   unsaved work) shows nothing: it is read again under the next session.
// Screens never show a failure's technical text; their callers log it.
class FailureReporter : public QObject
{
    Q_OBJECT
public:
    using Reopen = std::function<void()>;

    explicit FailureReporter(SessionNotifier* session, QObject* parent = nullptr);

    // Answers the notice's bar (ToastHost::ActionToastId) when it offers to reopen, else 0.
    quint64 report(const RequestFailure& failure, const QString& heading,
        const QString& unsaved = {}, const Reopen& reopen = {});

    // What the refused session left unsaved, in the order it failed, each named once.
    const QStringList& unsavedWork() const { return m_unsaved; }
    // The session's work is given up (another user, a sign-out, quitting): nothing of it is
    // listed or offered any more, and its bars go.
    void clearUnsavedWork();
    // The work named `unsaved` was saved after all: it leaves the list, and the bars that
    // offered it again after the refused session go (a screen's own failure bars are its own).
    void resolved(const QString& unsaved);
    // The same user is back: each refused save that can be reopened is offered again, once.
    void offerRefusedWork();

signals:
    void unsavedWorkChanged();

private:
    SessionNotifier* m_session;
    QStringList m_unsaved;
    // The refused saves that can be reopened, with the work they name.
    QList<std::pair<QString, Reopen>> m_refusedReopens;
    // A bar on show that offers to reopen a work: the session's bars go with it.
    struct Bar
    {
        QString unsaved;
        quint64 id = 0;
        bool refused = false; // offered again after the refused session
    };
    QList<Bar> m_bars;

    // Shows the bar that offers `reopen` for `unsaved`, and keeps it.
    quint64 _showBar(ToastHost* host, ToasterColor color, const QString& text, const Bar& bar,
        const Reopen& reopen);
    void _hideBars(const std::function<bool(const Bar&)>& which);
};

#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class RequestFailure;
class SessionNotifier;

// Tells the user of failed server calls, the same way on every screen:
// - a session that the server refused raises the one session announcement, however many calls
//   fail with it, and the work named by `unsaved` joins the list of what it says was not saved;
// - any other failure is a red notice in French: the screen's heading for what failed, then the
//   failure's words (the server's own reason for a refusal that gave one). Given `reopen`, the
//   notice offers "ROUVRIR" until it is used or dismissed, so that what was typed comes back;
// - a save that got no reply (RequestFailure::unconfirmed) is no failure: an amber notice says
//   that the server did not confirm it, with "ROUVRIR" likewise.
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
    // A new session starts: nothing of the old one is listed.
    void clearUnsavedWork();

signals:
    void unsavedWorkChanged();

private:
    SessionNotifier* m_session;
    QStringList m_unsaved;
};

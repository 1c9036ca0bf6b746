#pragma once

#include "data/models/agenda_rdvs_response.h"
#include "data/models/period.h"
#include "data/models/response.h"
#include "data/providers/async_list_notifier.h"
#include "data/services/request_failure.h"
#include "data/services/write_action.h"
#include "data/services/write_key.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class AgendaProviders;
class AppContainer;
class MotherObject;

// The appointments reply of the selected professional (rdvNotifierProvider): the selected day, or
// Monday to Friday of its week in the mode "week". Loading, data or error.
//
// Loads when it is made, and again when the selected date, the view mode or the selected
// professional changes, but never while signed out: a load asked then waits for the next
// sign-in, and after every save, batch save, delete and move that succeeded (started,
// not awaited). Only the latest load publishes; while a reload runs the previous reply stays
// readable through lastReply(). A successful load first refreshes the day holders of the group
// (day template, day type, message of the day) for the first day of the range; a failed load
// leaves them, is logged and becomes the error value.
//
// The operations report to the user by toast, not to the caller. They throw only an error value
// of this holder: updateRdvPosition when the current load failed, and a failure road whose
// awaited reload failed (that reload's error, with no red toast). A reply envelope that says
// `success` false is a failure like any other. A failure whose text holds "401" locks the window
// (through the failure reporter) instead of reloading. The saves and the delete clear the shared
// loading flag (isLoadingProvider), which the screens raise before them.
//
// Made by AgendaProviders::rdvNotifierProvider() and dropped at logoff (the views that watch it go
// with the main window); a view keeps it through a QPointer.
class RdvNotifier : public LatestLoadNotifier<AgendaRdvsResponse>
{
    Q_OBJECT
public:
    // `agenda` gives the selection and day holders and the agenda service, its container the
    // busy overlay, the loading flag and the failure reporter; both outlive the holder.
    explicit RdvNotifier(AgendaProviders* agenda, QObject* parent = nullptr);

    // The last reply loaded, kept while a reload runs and after a failed one; none before the
    // first reply.
    const std::optional<AgendaRdvsResponse>& lastReply() const { return m_lastReply; }

    // Loads again and completes once this load is published (or overtaken by a newer one).
    QCoro::Task<> reload();
    // Loads again without waiting (a screen that invalidates the holder).
    void invalidate();

    // Who tells the user that a save failed.
    enum class FailureNotice {
        // The holder, in a red toast.
        toast,
        // The caller, which may offer to reopen its editor; the holder still logs off on a 401.
        byCaller,
    };

    // Saves one agenda record (an appointment or a day template), read at once, so a temporary
    // may be passed. Saved means the reply says success and the row it answers, if any, keeps
    // the start and end times sent. Success: reload, green "object mis à jour avec succès.".
    // Failure: reload awaited, then (`FailureNotice::toast`) the failure reporter's notice under
    // `heading` ("Erreur: L'object n'a pas pu être sauvegardé!" unless given), with the
    // server's reason; lastFailure() holds it for a caller that tells it itself. Answers whether
    // the server saved it.
    // `key` is the caller's action key (write_key.h). A save that the server did not confirm
    // reloads too, and is told as such (FailureReporter, by the holder for
    // `FailureNotice::toast`), never as a failure nor a success.
    QCoro::Task<bool> saveObject(const MotherObject& record, WriteKey key,
        FailureNotice notice = FailureNotice::toast, QString heading = QString());
    // How a save ended.
    enum class SaveEnd { saved, failed, unconfirmed };
    // saveObject, telling an unconfirmed save from a failure.
    QCoro::Task<SaveEnd> saveRecord(const MotherObject& record, WriteKey key,
        FailureNotice notice = FailureNotice::toast, QString heading = QString());

    // Builds the record that one attempt of an editor's save sends. `storedId` is the id of the
    // row that an earlier attempt of the same action stored while its reply was lost (none when
    // there was none): a record without an id of its own carries it, so that it updates that row.
    using BuildRecord
        = std::function<std::shared_ptr<const MotherObject>(std::optional<int> storedId)>;
    // Takes the row that an attempt stored, as the server answered it, its child rows included
    // (an appointment's participants): the editor binds their ids, so that its next save
    // updates them rather than storing them again. Called for every attempt that the server
    // confirmed, the one sent again for a lost reply included, whether or not its editor is
    // still open.
    using TakeStored = std::function<void(const Json& stored)>;
    // An editor's save under its action (write_action.h), told as saveRecord tells it: an
    // attempt of the action left unconfirmed is sent again as it was before the record that
    // `build` makes now, so that a retry stores nothing twice whatever was corrected in between.
    // A save that stays unconfirmed (or whose earlier attempt met a refused session) is told as
    // such; a confirmed attempt whose row keeps other hours than those sent is a failure whose
    // row is stored (`take` has it).
    QCoro::Task<SaveEnd> saveRecord(WriteAction write, BuildRecord build,
        FailureNotice notice = FailureNotice::toast, QString heading = QString(),
        TakeStored take = {});
    // What the last failed save, delete or move met; none before the first failure.
    const std::optional<RequestFailure>& lastFailure() const { return m_lastFailure; }
    // Saves periods in one request; an empty list does nothing. Raises the busy overlay with
    // "Sauvegarde groupée en cours...", which the caller lowers. Success: reload, green "<n>
    // éléments enregistrés avec succès.". Failure: red "Erreur lors de la sauvegarde groupée.",
    // no reload; a 401 logs off without a toast.
    QCoro::Task<> saveObjects(QList<Period> periods, WriteKey key);
    // Deletes one period. Success: reload, green "Object supprimé avec succès.". Failure: reload
    // awaited, then red "Erreur: L'object n'a pas pu être supprimé!".
    QCoro::Task<> deleteObject(Period period, WriteKey key);
    // Moves or resizes appointment `rdvId` of the current reply to `date` ("yyyy-MM-dd") from
    // `startTime` to `endTime` ("HH:mm:ss" or "HH:mm"; note the end comes first). Waits for the
    // running load first and throws its error as an AppException when it failed. An end not after
    // the start or a drop at the same day and hours gives an amber toast and sends nothing; an
    // unknown id does nothing. Otherwise saves the moved appointment under the busy overlay
    // "Sauvegarde du RDV en cours...", and answers the reply as it was before the save. On
    // success the reload started then is the one state change that follows; on failure the
    // reload is awaited before the red toast, then the reply from before the save is published.
    QCoro::Task<AgendaRdvsResponse> updateRdvPosition(
        QString date, QString endTime, QString startTime, int rdvId);

private:
    // What a failed request said, and whether it ended the session.
    struct Failure
    {
        QString text;
        bool sessionExpired = false;
        // What the user is told of it.
        RequestFailure request = RequestFailure::fromText(text);

        // A write sent without a reply: the server may have stored it.
        bool unconfirmed() const;
    };
    // The texts of one operation's failure road.
    struct FailureRoad
    {
        QString logPrefix;
        QString disconnecting;
        QString toast;
    };

    // How one request of a save or a delete ended.
    struct Attempted
    {
        WriteAction::Outcome outcome;
        // None when the server says it succeeded and, given the row sent, answers no row that
        // changed its times.
        std::optional<Failure> failure;
        // The row that the server answered as stored.
        std::optional<Json> stored;
    };

    QCoro::Task<> _load();
    void _updateAuxiliaryProviders(const AgendaRdvsResponse& reply, const QString& day1);
    // Awaits a save or delete.
    static QCoro::Task<Attempted> _attempted(
        QCoro::Task<Response> request, std::optional<Json> sent = std::nullopt);
    // What is told of an action that ended with `end` when no attempt of this save said more.
    static Failure _failureOfEnd(WriteAction::End end);
    static SaveEnd _endOf(const std::optional<Failure>& failure);
    // Tells how a save ended (`failure` none: saved) and answers it.
    QCoro::Task<SaveEnd> _tellSave(
        std::optional<Failure> failure, FailureNotice notice, QString heading);
    // After a failed save, delete or move: logs, then logs off (401) or reloads and waits before
    // the red toast (none when the road has no toast text).
    QCoro::Task<> _failed(Failure failure, FailureRoad road);
    // A refused session: told through the failure reporter, which locks the window (nothing
    // when the session is already over).
    void _sessionRefused(const QString& failure);
    void _clearLoadingFlag();
    QCoro::Task<AgendaRdvsResponse> _currentReply();

    AgendaProviders* m_agenda;
    std::optional<RequestFailure> m_lastFailure;
    AppContainer* m_container;
    std::optional<AgendaRdvsResponse> m_lastReply;
    // A load was asked while signed out.
    bool m_awaitingSignIn = false;
};

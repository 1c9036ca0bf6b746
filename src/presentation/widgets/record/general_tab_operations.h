#pragma once

#include "data/models/json.h"
#include "data/providers/row_write.h"
#include "data/providers/state_notifier.h"
#include "data/services/write_action.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class AppContainer;
class Entity;
class MotherObject;
class RequestFailure;

// What differs between the owners of a general tab's sub-records.
struct RecordOwnerPolicy
{
    // The kind the record is read back with: "person" (contact), "company" or "product".
    QString entityKind;
    // Whether an announced reload that brings nothing back says "Erreur lors du
    // rafraîchissement" (otherwise it says nothing).
    bool announcesFailedReload = true;
    // Whether a successful save of a sub-record says "Enregistré !".
    bool announcesSubItemSave = true;
    // Whether the busy flag is raised while a reload runs.
    bool reloadSetsBusy = false;
};

// The activity row that a save of the record writes ("UPDATE").
struct RecordActivity
{
    QString text;
    // "COMPANY", "PRODUCT"...
    QString key;
    QString resource;
};

// The operations that the contact and company general tabs share on the record of their tab:
// the reload, the save of a sub-record, and its soft delete and restore. It is owned by the tab
// (its QObject parent) and does nothing after the tab is gone.
//
// Saves and reloads of one tab are ordered: a reload replaces the record shown only when no save
// of the record started after it, and no later reload has been applied already, so that the
// record shown, from which the next save is built, is never older than the last save.
class GeneralTabOperations : public QObject
{
    Q_OBJECT
public:
    GeneralTabOperations(AppContainer* container, const QString& tabId, RecordOwnerPolicy policy,
        QObject* parent = nullptr);

    const QString& tabId() const { return m_tabId; }
    AppContainer* container() const { return m_container; }
    // The record of the tab as the tab state holds it; null once the tab is closed.
    std::shared_ptr<const Entity> record() const;

    // Set while a save of the record or of a sub-record (or an export) runs; cleared at the end
    // of any of them. Raise it with a BusyGuard.
    StateNotifier<bool>* busy() { return &m_busy; }
    bool isBusy() const { return m_busy.state(); }

    // The silent reload once the first frame is out, so that the record the tab was opened with
    // shows first.
    void reloadAfterFirstFrame();

    // A save of the record itself starts now: reloads started before it are not applied.
    void beginRecordSave();
    // The save of the tab's record itself: `before`'s JSON form with `keys` written over it,
    // whole to `table`, through `write` (the card's action: write_action.h). Success starts a
    // silent reload, writes the activity row (with the name `before` had) and sets the tab's
    // saved mark; a failure goes to reportFailure ("Erreur à la sauvegarde !"), a save that the
    // server did not confirm is told in amber once the record is read again. Raises the busy
    // flag. Answers whether it was saved; never throws.
    QCoro::Task<bool> saveRecord(std::shared_ptr<const Entity> before, Json keys, QString table,
        RecordActivity activity, WriteAction write);
    // Whether a save of the tab (of the record or of a sub-record) that did not succeed left
    // its outcome unknown: the server may have stored it, so the record is read again before
    // the user is told (tellUnsaved), and the tab shows what is stored.
    static bool readsAgainFirst(const RowWrite::Result& result);
    // Tells the outcome of a save of the tab that did not succeed, as reportFailure does: a
    // save that the server did not confirm in amber, a failure in red.
    void tellUnsaved(const RowWrite::Result& result, const QString& heading, const QString& unsaved,
        std::function<void()> reopen = {});
    // Replaces the tab's record by the server's (updateTab), silently or with "Données
    // rafraîchies" / "Erreur lors du rafraîchissement"; a read that left child rows out is told by
    // their notice (UnreadableRowsNotice) alone, as the first read tells it. Never throws.
    QCoro::Task<> reload(bool announce);
    // Where a sub-record's save binds the row that it stored: `bind` is given the id of the row
    // that an earlier attempt of the save turned out to have stored, before the next attempt is
    // sent as its update (the dialog reopened afterwards edits that row).
    using BindStoredId = std::function<void(int storedId)>;
    // Saves one sub-record whole to `table` through `write` (the dialog's action:
    // write_action.h), then reloads the record silently and says "Enregistré !". Failures are
    // told in red (a 401 raises the session warning) and answered false; a save that the server
    // did not confirm is told in amber once the record is read again. Given `reopen`, the notice
    // offers it ("ROUVRIR") until it is used or dismissed, or until another save of the same
    // row, so that the dialog that built the row can be opened again with what was typed.
    // Never throws.
    QCoro::Task<bool> saveSubItem(const MotherObject& row, const QString& table, WriteAction write,
        std::function<void()> reopen = {}, BindStoredId bind = {});
    // Asks "Désactiver ?" for an active sub-record (is_deleted 0), "Réactiver ?" otherwise, then
    // saves it with the flag flipped. The record shown is not touched before the save: after a
    // failure it shows the flag as it was. Never throws.
    QCoro::Task<> deleteSubItem(const MotherObject& row, const QString& table);

    // The answer to a failed server call, through the program's failure reporter: `heading`
    // and the failure's words in red, with the offer to `reopen` the editor when one is given;
    // for a refused session, the session announcement that lists `unsaved` as not saved.
    void reportFailure(const RequestFailure& failure, const QString& heading,
        const QString& unsaved, const std::function<void()>& reopen = {});
    // How the announcement of a refused session names unsaved changes to `record`.
    // How the list of unsaved work names a sub-record of the tab's record.
    QString subItemLabel() const { return _subItemLabel(); }
    static QString unsavedLabel(const MotherObject& record);

private:
    QCoro::Task<bool> _saveRow(Json row, int idClient, QString table, WriteAction write,
        std::function<void()> reopen = {}, BindStoredId bind = {});
    QCoro::Task<> _toggleRow(Json row, bool active, int idClient, QString table);
    QCoro::Task<> _reload(bool announce, quint64 ticket, QString kind, int id);
    bool _mayApplyReload(quint64 ticket) const;
    // Remembers that the failed save of `row` ("table#id") is offered to reopen.
    void _offerReopen(const QString& row, const std::function<void()>& reopen);
    // How the announcement of a refused session names a sub-record of the tab's record.
    QString _subItemLabel() const;
    // The name of a row in the offers to reopen: its table and id, or for a row not saved yet
    // its table and a number of its own.
    QString _rowKey(const Json& row, const QString& table);

    AppContainer* m_container;
    QString m_tabId;
    RecordOwnerPolicy m_policy;
    StateNotifier<bool> m_busy { false };
    quint64 m_sequence = 0;
    quint64 m_lastRecordSave = 0;
    quint64 m_lastReloadApplied = 0;
    // The row whose failed save is offered to reopen, as "table#id"; empty for none.
    QString m_reopenOffer;
    // The bar of that offer (ToastHost::ActionToastId); 0 for none.
    quint64 m_reopenBar = 0;
    // The rows not saved yet that were given a name.
    quint64 m_newRows = 0;
};

#pragma once

#include "data/providers/editor_kind.h"
#include "data/services/write_action.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class UnsavedWorkList;

// One editor's typed work in its session's list of unsaved work (UnsavedWorkList). The object
// that owns the draft (a dialog, a card, a form page, the agenda's message of the day) makes it as
// its child: the entry joins the list at once and leaves it when it is destroyed, so the list never
// names work that is gone, and a save clears the entry of its own editor only.
//
// It also holds the editor's write action (write_action.h): the key of its saves, kept across
// attempts, across the lock and across a reopening, so that a retry stores nothing twice.
class WorkEntry : public QObject
{
    Q_OBJECT
public:
    // Joins `list` as the work of `owner`, which owns the entry; `name` is asked each time the list
    // is read, so that it follows the typing ("la fiche « Marie Curie »").
    WorkEntry(
        UnsavedWorkList* list, EditorKind kind, std::function<QString()> name, QObject* owner);
    ~WorkEntry() override;

    EditorKind kind() const { return m_kind; }
    QString name() const;

    // Whether the editor holds typed work that is not saved: the test given by setUnsavedTest
    // when there is one, else what setUnsaved said last (nothing at first).
    bool isUnsaved() const;
    // Said by the editor as the user types (true) and once the server confirmed its save, or the
    // typing was given up (false).
    void setUnsaved(bool unsaved);
    // The editor tells whether it holds unsaved work by `test` (its fields against what it
    // opened with), asked whenever the list is read.
    void setUnsavedTest(std::function<bool()> test);

    // The record tab that the work belongs to; empty for none.
    const QString& tabId() const { return m_tabId; }
    void setTabId(const QString& tabId);

    // The editor's saves: one action, renewed once the server confirmed or refused it.
    WriteAction& write() { return m_write; }
    // The editor goes on with `action`: a dialog reopened with what was typed keeps the key and
    // the unconfirmed attempt of the one that closed.
    void continueWith(WriteAction action);

signals:
    void unsavedChanged(bool unsaved);

private:
    QPointer<UnsavedWorkList> m_list;
    EditorKind m_kind;
    std::function<QString()> m_name;
    std::function<bool()> m_test;
    bool m_unsaved = false;
    QString m_tabId;
    WriteAction m_write;
};

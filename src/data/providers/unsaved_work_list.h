#pragma once

#include "data/providers/editor_kind.h"
#include "data/providers/notifier_base.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class WorkEntry;

// The editors of the signed-in session with their typed work (WorkEntry), in the order they
// opened. Every way out (the sign-out, quitting, closing the window, the lock's panel, another
// user signing in) lists its unsaved work before letting it go, a record tab's marks and its close
// question read it, and the suites' sweeps find the program's editors in it. Notifies when an
// entry says that its work became saved or unsaved, and on the next turn of the event loop when
// entries left (they leave as their editors are destroyed).
class UnsavedWorkList : public NotifierBase
{
    Q_OBJECT
public:
    using NotifierBase::NotifierBase;

    // Every open editor.
    QList<WorkEntry*> entries() const;
    // Those that hold unsaved work.
    QList<WorkEntry*> unsavedEntries() const;
    // Their names, each once, in the order the editors opened.
    QStringList unsavedNames() const;
    // Whether an editor of the record tab `tabId` holds unsaved work; with `kind`, an editor of
    // that kind only.
    bool hasUnsaved(const QString& tabId) const;
    bool hasUnsaved(const QString& tabId, EditorKind kind) const;
    // The names of the unsaved work of the record tab `tabId`.
    QStringList unsavedNamesOf(const QString& tabId) const;

private:
    friend class WorkEntry;

    void _add(WorkEntry* entry);
    void _remove(WorkEntry* entry);

    QList<QPointer<WorkEntry>> m_entries;
    bool m_removalPending = false;
};

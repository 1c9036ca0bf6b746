#pragma once

#include "data/providers/editor_kind.h"
#include "data/providers/notifier_base.h"
#include "data/services/write_action.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

class UnsavedWorkList;
class WorkEntry;

// What the user typed in fields that a reload also fills, kept apart from what the server holds,
// one text a key (a day's message, say). A reload shows the server's text only where no typed
// text is pending, so that neither a reload nor a failed save takes typed work away; the field
// says that its text is not saved while it is pending. A confirmed save, or typing the stored
// text back, ends it.
//
// Each key's text is one editor's work (WorkEntry): unsaved in the session's list while it is
// pending, and holding the write action of its saves, which lives on while an attempt of it is
// unconfirmed, so that the next save of the key goes on with it.
class DraftTexts : public NotifierBase
{
    Q_OBJECT
public:
    // The name of the work of `key` in the list of unsaved work.
    using Name = std::function<QString(const QString& key)>;

    explicit DraftTexts(QObject* parent = nullptr);
    // Each key's work is an entry of `list` of `kind`, named by `name`.
    DraftTexts(UnsavedWorkList* list, EditorKind kind, Name name, QObject* parent = nullptr);

    // The typed text of `key` not saved yet; none when nothing is pending.
    std::optional<QString> pending(const QString& key) const;
    // The text to show for `key`: the pending text, else `stored`.
    QString shown(const QString& key, const QString& stored) const;
    // The user typed `text` in the field of `key`, whose server text is `stored`: pending unless
    // it is that text.
    void type(const QString& key, const QString& text, const QString& stored);
    // The server confirmed the save of `key`: nothing pending.
    void saved(const QString& key);

    // The session's work is given up: nothing is pending any more, and no entry is left.
    void clear();

    // The action of the saves of `key`'s text: the same until the server confirmed or refused
    // one of them.
    WriteAction write(const QString& key);

private:
    WorkEntry* _entry(const QString& key);
    // Marks the entry of `key` as the pending text says, and lets it go once it holds nothing:
    // no pending text and no unconfirmed attempt.
    void _follow(const QString& key);

    QHash<QString, QString> m_pending;
    UnsavedWorkList* m_list = nullptr;
    EditorKind m_kind = EditorKind::dayMessage;
    Name m_name;
    QHash<QString, WorkEntry*> m_entries;
};

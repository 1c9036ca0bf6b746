#pragma once

#include "data/providers/notifier_base.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

// The editors open over the window (a note, a bill, an appointment, a reminder, a record's
// sub-record), each named as the list of unsaved work names it: what they hold is typed work
// until they are saved or closed, and a locked window lists it before anyone else signs in.
// An editor leaves the list when it is released or destroyed.
class OpenEditors : public NotifierBase
{
    Q_OBJECT
public:
    using NotifierBase::NotifierBase;

    // `editor` holds typed work, named by `name` (asked each time, so that it follows the typing).
    void hold(QObject* editor, std::function<QString()> name);
    // The same, until `editor` sends `closed` (a dialog's `finished`).
    template<typename Editor, typename Signal>
    void holdWhileOpen(Editor* editor, Signal closed, std::function<QString()> name)
    {
        hold(editor, std::move(name));
        connect(editor, closed, this, [this, editor] { release(editor); });
    }
    // `editor` was saved or closed.
    void release(QObject* editor);
    // The names of the editors held, in the order they opened.
    QStringList names() const;

private:
    struct Held
    {
        QPointer<QObject> editor;
        std::function<QString()> name;
    };

    QList<Held> m_held;
};

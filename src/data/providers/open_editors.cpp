/*
 * Keeps the open editors in order and emits changed() when one is added or removed.
 */
#include "data/providers/open_editors.h"

void OpenEditors::hold(QObject* editor, std::function<QString()> name)
{
    release(editor);
    m_held.append({ editor, std::move(name) });
    connect(editor, &QObject::destroyed, this, [this, editor] { release(editor); });
    emit changed();
}

void OpenEditors::release(QObject* editor)
{
    // Null entries go too: Qt clears a QPointer before it emits destroyed, so comparing addresses
    // alone would miss the dying editor.
    const qsizetype removed = m_held.removeIf(
        [editor](const Held& held) { return !held.editor || held.editor == editor; });
    if (removed > 0)
        emit changed();
}

QStringList OpenEditors::names() const
{
    QStringList names;
    for (const Held& held : m_held) {
        if (!held.editor)
            continue;
        const QString name = held.name();
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
}

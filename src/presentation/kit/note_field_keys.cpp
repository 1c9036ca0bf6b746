/*
 * Makes Tab leave a multi-line text field and Control+Tab insert a tab, through an event filter
 * that is a direct child of the field. The child both marks the field as served, which install
 * checks before adding another, and is deleted along with it.
 */
#include "presentation/kit/note_field_keys.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
bool hasKeys(const QObject* field)
{
    return field->findChild<NoteFieldKeys*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}
} // namespace

void NoteFieldKeys::install(QPlainTextEdit* field)
{
    field->setTabChangesFocus(true);
    if (!hasKeys(field))
        field->installEventFilter(new NoteFieldKeys(field));
}

void NoteFieldKeys::install(QTextEdit* field)
{
    field->setTabChangesFocus(true);
    if (!hasKeys(field))
        field->installEventFilter(new NoteFieldKeys(field));
}

NoteFieldKeys::NoteFieldKeys(QAbstractScrollArea* field)
    : QObject(field)
    , m_field(field)
{ }

bool NoteFieldKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Control must be the only modifier: Control+Shift+Tab fails this test and goes on to the
        // field.
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
            _typeTab();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void NoteFieldKeys::_typeTab() const
{
    const QString tab = QStringLiteral("\t");
    // insertPlainText edits even a read-only field, since that state bars only the user's own
    // input; hence the test in each branch.
    if (auto* plain = qobject_cast<QPlainTextEdit*>(m_field)) {
        if (!plain->isReadOnly())
            plain->insertPlainText(tab);
    } else if (auto* rich = qobject_cast<QTextEdit*>(m_field)) {
        if (!rich->isReadOnly())
            rich->insertPlainText(tab);
    }
}

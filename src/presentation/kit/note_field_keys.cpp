#include "presentation/kit/note_field_keys.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

void NoteFieldKeys::install(QPlainTextEdit* field)
{
    field->setTabChangesFocus(true);
    field->installEventFilter(new NoteFieldKeys(field));
}

NoteFieldKeys::NoteFieldKeys(QPlainTextEdit* field)
    : QObject(field)
    , m_field(field)
{ }

bool NoteFieldKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
            if (!m_field->isReadOnly())
                m_field->insertPlainText(QStringLiteral("\t"));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

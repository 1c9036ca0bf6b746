/*
 * Adds a save shortcut to a dialog and, through an event filter, settles its default button and
 * first focus when it is first shown. The default button is dealt with before the focus moves.
 * m_opened limits this to one time, so showing the dialog again leaves the focus where it was.
 */
#include "presentation/kit/editor_keys.h"

#include "presentation/kit/focus_chain.h"

#include <QAbstractButton>
#include <QDialog>
#include <QEvent>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>

EditorKeys* EditorKeys::install(
    QDialog* dialog, QAbstractButton* save, std::function<bool()> saving)
{
    return new EditorKeys(dialog, save, std::move(saving));
}

EditorKeys::EditorKeys(QDialog* dialog, QAbstractButton* save, std::function<bool()> saving)
    : QObject(dialog)
    , m_dialog(dialog)
    , m_save(save)
    , m_saving(std::move(saving))
{
    auto* saveKey = new QShortcut(QKeySequence::Save, dialog);
    saveKey->setContext(Qt::WindowShortcut);
    connect(saveKey, &QShortcut::activated, this, &EditorKeys::_save);
    dialog->installEventFilter(this);
    // A dialog already on screen has had its first show event, so the focus is placed here
    // instead.
    if (dialog->isVisible()) {
        m_opened = true;
        _focusFirstField();
    }
}

QWidget* EditorKeys::firstField(QDialog* dialog)
{
    // Visibility is tested as it is now: before the dialog is shown its controls count as hidden,
    // and the answer is null.
    for (QWidget* stop : FocusChain::stopsWithin(dialog)) {
        if (stop->isVisible() && stop->isEnabled() && !qobject_cast<QAbstractButton*>(stop))
            return stop;
    }
    return nullptr;
}

bool EditorKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Sent once the dialog and its own showEvent() have laid out its Tab round, and before the
    // dialog gives the focus to its default button for want of a focused control.
    if (watched == m_dialog && event->type() == QEvent::ShowToParent && !m_opened) {
        m_opened = true;
        _keepDefaultButton();
        _focusFirstField();
    }
    return QObject::eventFilter(watched, event);
}

void EditorKeys::_save()
{
    // The state is read at each key press. The button may have been destroyed, which empties the
    // guarded pointer, and an empty m_saving means that no save is ever under way.
    if (!m_save || !m_save->isVisible() || !m_save->isEnabled() || (m_saving && m_saving()))
        return;
    m_save->click();
}

void EditorKeys::_keepDefaultButton()
{
    const QList<QPushButton*> buttons = m_dialog->findChildren<QPushButton*>();
    if (std::any_of(buttons.cbegin(), buttons.cend(),
            [](const QPushButton* button) { return button->isDefault(); }))
        return;
    // A focused button still takes Enter (KeyboardRules), as it takes Space.
    for (QPushButton* button : buttons)
        button->setAutoDefault(false);
}

void EditorKeys::_focusFirstField()
{
    // This is the control the dialog remembers as focused, even while its window is not active. A
    // button does not count as a chosen start, so the focus still moves to a field.
    const QWidget* focused = m_dialog->focusWidget();
    if (focused && !qobject_cast<const QAbstractButton*>(focused))
        return;
    // The Tab reason makes a line edit select its text, as if the user had tabbed into it.
    if (QWidget* field = firstField(m_dialog))
        field->setFocus(Qt::TabFocusReason);
}
